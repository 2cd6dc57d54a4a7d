#include "app/ui/common/foundation/QXZipUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "foundation/files/Folders.h"
#include "foundation/files/Path.h"
#include "foundation/log/Log.h"
#include "foundation/value/UUID.h"

namespace lunvex {

namespace qx_zip_utils_detail {

namespace fs = std::filesystem;

struct ZipCloser {
    void operator()(zip_t* z) const {
        if (z) zip_discard(z);
    }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const {
        if (f) zip_fclose(f);
    }
};

// The entry's path below the target, normalised; nullopt when it would leave
// the target (absolute, "..", a drive letter or a backslash trick).
std::optional<std::string> safeEntryPath(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
    std::string n = name;
    std::replace(n.begin(), n.end(), '\\', '/');
    if (n.front() == '/') return std::nullopt;
    if (n.size() >= 2 && n[1] == ':') return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= n.size()) {
        std::size_t slash = n.find('/', start);
        std::string part = n.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (parts.empty()) return std::string();
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

enum class EntryKind { File, Folder, Skip };

EntryKind entryKind(zip_t* archive, zip_uint64_t index, const std::string& name) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX) {
        mode_t mode = static_cast<mode_t>(attributes >> 16);
        if (mode != 0) {
            if (S_ISLNK(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode))
                return EntryKind::Skip;
            if (S_ISDIR(mode)) return EntryKind::Folder;
        }
    }
    if (!name.empty() && (name.back() == '/' || name.back() == '\\')) return EntryKind::Folder;
    return EntryKind::File;
}

// Makes the folders of rel below root, refusing to pass through anything
// that is not a real folder (a link planted earlier, a file).
bool makeFolders(const fs::path& root, const std::string& rel, std::vector<fs::path>& created) {
    fs::path current = root;
    for (const auto& part : fs::path(rel)) {
        current /= part;
        std::error_code ec;
        auto st = fs::symlink_status(current, ec);
        if (!ec && fs::exists(st)) {
            if (!fs::is_directory(st)) return false;
            continue;
        }
        if (!fs::create_directory(current, ec) && ec) return false;
        created.push_back(current);
    }
    return true;
}

class Extraction {
public:
    Extraction(zip_t* archive, fs::path target, std::uint64_t maxBytes, QXZipUtils::Report& report)
        : archive_(archive), target_(std::move(target)), maxBytes_(maxBytes), report_(report) {}

    bool run() {
        zip_int64_t count = zip_get_num_entries(archive_, 0);
        if (count < 0) return fail("unreadable archive");
        if (count > QXZipUtils::kMaxEntries) return fail("too many entries");
        // The declared sizes first: a plainly oversized archive writes nothing.
        std::uint64_t declared = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name)
                return fail("unreadable entry");
            if (!safeEntryPath(st.name)) return fail(std::string("entry leaves the folder: ") + st.name);
            if (st.valid & ZIP_STAT_SIZE) declared += st.size;
            if (declared > maxBytes_) return fail("archive larger than allowed");
        }
        for (zip_int64_t i = 0; i < count; ++i)
            if (!extract(static_cast<zip_uint64_t>(i))) return false;
        return true;
    }

    const std::vector<fs::path>& created() const { return created_; }

private:
    bool fail(std::string why) {
        report_.failure = std::move(why);
        return false;
    }

    bool extract(zip_uint64_t index) {
        const char* raw = zip_get_name(archive_, index, 0);
        if (!raw) return fail("unreadable entry");
        std::string name = raw;
        auto rel = safeEntryPath(name);
        if (!rel) return fail("entry leaves the folder: " + name);
        EntryKind kind = entryKind(archive_, index, name);
        if (kind == EntryKind::Skip) {
            // Never created; an archive that carries one is not trusted.
            ++report_.entriesSkipped;
            return fail("symbolic link or device entry: " + name);
        }
        if (rel->empty()) return true;
        if (kind == EntryKind::Folder) {
            if (!makeFolders(target_, *rel, created_)) return fail("cannot make folder " + *rel);
            return true;
        }
        fs::path rp(*rel);
        if (rp.has_parent_path() && !makeFolders(target_, rp.parent_path().string(), created_))
            return fail("cannot make folder for " + *rel);
        fs::path out = target_ / rp;
        std::error_code ec;
        auto st = fs::symlink_status(out, ec);
        if (!ec && fs::exists(st)) {
            if (fs::is_directory(st)) return fail("a folder stands where a file goes: " + *rel);
            fs::remove(out, ec);  // replace files (and never write through a link)
        }
        std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive_, index, 0));
        if (!file) return fail("cannot open entry " + *rel);
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return fail("cannot write " + *rel);
        created_.push_back(out);
        std::vector<char> buffer(64 * 1024);
        bool ok = true;
        while (true) {
            zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
            if (n < 0) {
                ok = fail("damaged entry " + *rel);
                break;
            }
            if (n == 0) break;
            if (report_.bytesWritten + static_cast<std::uint64_t>(n) > maxBytes_) {
                ok = fail("archive inflates beyond the allowed size");
                break;
            }
            const char* p = buffer.data();
            zip_int64_t left = n;
            while (left > 0) {
                ssize_t w = ::write(fd, p, static_cast<std::size_t>(left));
                if (w <= 0) break;
                p += w;
                left -= w;
            }
            if (left > 0) {
                ok = fail("cannot write " + *rel);
                break;
            }
            report_.bytesWritten += static_cast<std::uint64_t>(n);
        }
        ::close(fd);
        if (ok) ++report_.filesWritten;
        return ok;
    }

    zip_t* archive_;
    fs::path target_;
    std::uint64_t maxBytes_;
    QXZipUtils::Report& report_;
    std::vector<fs::path> created_;
};

std::string withoutTrailingSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

}  // namespace qx_zip_utils_detail

std::optional<std::string> QXZipUtils::UnZipFile(const std::string& zipPath, std::uint64_t maxBytes, Report* report) {
    namespace d = qx_zip_utils_detail;
    namespace fs = std::filesystem;
    Report local;
    Report& r = report ? *report : local;
    r = Report{};
    std::string tmp = d::withoutTrailingSlash(pf::folders::tmpDir());
    std::string candidate = pf::path::extension(zipPath).empty() ? pf::path::deletingLastComponent(zipPath)
                                                                 : pf::path::deletingExtension(zipPath);
    std::string normal = pf::path::normalize(candidate);
    if (!pf::path::isInside(normal, tmp)) candidate = pf::path::appendComponent(tmp, pf::uuidString());
    else candidate = normal;

    int zerr = 0;
    std::unique_ptr<zip_t, d::ZipCloser> archive(zip_open(zipPath.c_str(), ZIP_RDONLY, &zerr));
    if (!archive) {
        r.failure = "not a readable archive";
        return std::nullopt;
    }
    std::error_code ec;
    bool existed = fs::exists(fs::symlink_status(candidate, ec));
    if (existed && !fs::is_directory(fs::symlink_status(candidate, ec))) {
        r.failure = "target is not a folder";
        return std::nullopt;
    }
    if (!existed && !fs::create_directories(candidate, ec)) {
        r.failure = "cannot make the target folder";
        return std::nullopt;
    }
    d::Extraction extraction(archive.get(), candidate, maxBytes, r);
    if (!extraction.run()) {
        pf::log::write("unzip of " + zipPath + " refused: " + r.failure);
        if (!existed) {
            fs::remove_all(candidate, ec);
        } else {
            const auto& created = extraction.created();
            for (auto it = created.rbegin(); it != created.rend(); ++it) fs::remove(*it, ec);
        }
        return std::nullopt;
    }
    return candidate;
}

std::optional<std::vector<std::string>> QXZipUtils::PathsFromZipFile(const std::string& zipPath,
                                                                     const FolderBlock& unZipFolder,
                                                                     const FilterBlock& filter,
                                                                     std::uint64_t maxBytes) {
    namespace fs = std::filesystem;
    auto folder = UnZipFile(zipPath, maxBytes);
    if (!folder) return std::nullopt;
    std::error_code ec;
    auto st = fs::symlink_status(*folder, ec);
    if (ec || !fs::exists(st)) return std::nullopt;
    if (!fs::is_directory(st)) return std::vector<std::string>{*folder};
    if (unZipFolder) unZipFolder(zipPath, *folder);
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(*folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::string full = pf::path::appendComponent(*folder, name);
        if (!filter) {
            out.push_back(full);
            continue;
        }
        std::int64_t answer = filter(name, full);
        if (answer == 0) {
            out.push_back(full);
        } else if (answer == 2) {
            out.push_back(full);
            break;
        } else if (answer < 0) {
            break;
        }
    }
    return out;
}

std::optional<std::string> QXZipUtils::firstPathsFromUnZipFile(const std::string& zipPath,
                                                               const FolderBlock& unZipFolder) {
    std::optional<std::string> first;
    auto paths = PathsFromZipFile(zipPath, unZipFolder, [&first](const std::string&, const std::string& full) {
        if (!first) first = full;
        return std::int64_t{2};
    });
    if (!paths) return std::nullopt;
    return first;
}

std::optional<std::string> QXZipUtils::firstPathsFromUnZipData(const std::optional<pf::Data>& zipData,
                                                               const FolderBlock& unZipFolder) {
    if (!zipData) return std::nullopt;
    std::string path = pf::path::appendComponent(pf::folders::tmpDir(), "zipdata_" + pf::uuidString() + ".zip");
    std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(zipData->data()), static_cast<std::streamsize>(zipData->size()));
        if (!out) return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) return std::nullopt;
    return firstPathsFromUnZipFile(path, unZipFolder);
}

}  // namespace lunvex
