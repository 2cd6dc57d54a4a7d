#include "app/site/download/SiteZip.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/files/Folders.h"

namespace lunvex {

namespace fs = std::filesystem;

namespace {
namespace site_zip_detail {

bool szUnsafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return true;
    if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return true;
    if (name.size() > 1 && name[1] == ':') return true;  // a drive letter
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

bool szIsSymlink(zip_t* za, zip_uint64_t index) {
    zip_uint8_t os = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &os, &attributes) != 0) return false;
    if (os != ZIP_OPSYS_UNIX) return false;
    mode_t mode = static_cast<mode_t>(attributes >> 16);
    return S_ISLNK(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

}  // namespace site_zip_detail
}  // namespace

using namespace site_zip_detail;

void SiteZip::removeFolder(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code ec;
    fs::remove_all(folder, ec);
}

SiteZipResult SiteZip::extract(const std::string& zipPath, const std::function<bool(const std::string&)>& select,
                               std::int64_t maxEntries, std::uint64_t maxBytes) {
    SiteZipResult result;
    int err = 0;
    zip_t* za = zip_open(zipPath.c_str(), ZIP_RDONLY, &err);
    if (!za) {
        result.failure = "not a zip archive";
        return result;
    }
    auto fail = [&](std::string why) {
        zip_discard(za);
        removeFolder(result.folder);
        result.folder.clear();
        result.files.clear();
        result.failure = std::move(why);
        return result;
    };
    zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0 || count > maxEntries) return fail("too many entries");
    std::error_code ec;
    fs::create_directories(pf::folders::tmpDir(), ec);
    std::string pattern = (fs::path(pf::folders::tmpDir()) / "sitezip-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return fail("no temporary folder");
    result.folder = pattern;
    ::chmod(result.folder.c_str(), 0700);
    std::uint64_t written = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
        if (!raw) return fail("unreadable entry");
        std::string name = raw;
        if (szUnsafeName(name)) return fail("unsafe entry name: " + name);
        if (szIsSymlink(za, static_cast<zip_uint64_t>(i))) return fail("link entry: " + name);
        if (name.back() == '/') continue;
        if (select && !select(name)) continue;
        fs::path target = fs::path(result.folder) / name;
        fs::create_directories(target.parent_path(), ec);
        if (ec) return fail("cannot make folder");
        zip_file_t* zf = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        if (!zf) return fail("unreadable entry: " + name);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        char buffer[64 * 1024];
        bool ok = static_cast<bool>(out);
        for (zip_int64_t n; ok && (n = zip_fread(zf, buffer, sizeof buffer)) != 0;) {
            if (n < 0) {
                ok = false;
                break;
            }
            written += static_cast<std::uint64_t>(n);
            if (written > maxBytes) {
                zip_fclose(zf);
                return fail("archive too large");
            }
            out.write(buffer, n);
            ok = static_cast<bool>(out);
        }
        zip_fclose(zf);
        if (!ok) return fail("cannot write entry: " + name);
        result.files.push_back(target.string());
    }
    zip_discard(za);
    return result;
}

}  // namespace lunvex
