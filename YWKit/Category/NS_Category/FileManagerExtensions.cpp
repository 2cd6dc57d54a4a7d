#include "YWKit/Category/NS_Category/FileManagerExtensions.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "foundation/crypto/Gzip.h"
#include "foundation/files/Path.h"

namespace yw {

namespace {

// mkdtemp wants the "X"s last. With an extension it draws the random part and
// the final name is then made with mkdir, which fails rather than reuse a folder.
std::string makeUniqueDirectory(const std::string& templ) {
    if (templ.empty()) return "";
    std::string ext = pf::path::extension(templ);
    if (ext.empty()) {
        std::string buf = templ;
        return ::mkdtemp(buf.data()) ? buf : std::string();
    }
    std::string stem = pf::path::deletingExtension(templ);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string buf = stem;
        if (!::mkdtemp(buf.data())) return "";
        std::string final = buf + "." + ext;
        if (::mkdir(final.c_str(), 0700) == 0) {
            ::rmdir(buf.c_str());
            return final;
        }
        ::rmdir(buf.c_str());
    }
    return "";
}

}  // namespace

std::string qxe_createDirectoryWithUniqueNameBasedOn(pf::FileManager&, const std::string& templ) {
    return makeUniqueDirectory(templ);
}

std::string qxe_createDirectoryWithUniqueNameBasedOn(pf::FileManager& fm, const std::string& templ,
                                                     const std::string& directory) {
    if (templ.empty() || directory.empty()) return "";
    auto joined = pf::path::joinInside(directory, templ);
    return joined ? qxe_createDirectoryWithUniqueNameBasedOn(fm, *joined) : std::string();
}

std::string qxe_createDirectoryWithUniqueNameBasedOn(pf::FileManager& fm, const std::string& templ,
                                                     pf::SearchPathDirectory directory, unsigned domainMask) {
    auto list = fm.searchPaths(directory, domainMask);
    if (list.empty()) return "";
    return qxe_createDirectoryWithUniqueNameBasedOn(fm, templ, list.front());
}

std::string qxe_createTemporaryDirectoryBasedOn(pf::FileManager& fm, const std::string& templ) {
    return qxe_createDirectoryWithUniqueNameBasedOn(fm, templ, fm.temporaryDirectory());
}

std::int64_t fileSizeLongLongValueAtPath(pf::FileManager& fm, const std::string& path) {
    auto a = fm.attributesOfItemAtPath(path);
    return a ? a->get(pf::kFileSize).integerValue() : -1;
}

std::string fileSizeStringAtPath(pf::FileManager& fm, const std::string& path) {
    std::int64_t n = fileSizeLongLongValueAtPath(fm, path);
    if (n < 0) return std::to_string(n) + " bytes";
    gchar* s = g_format_size(guint64(n));
    std::string out = s;
    g_free(s);
    return out;
}

std::uint64_t sizeAtPath(pf::FileManager& fm, const std::string& path, bool diskMode) {
    std::deque<std::string> work{path};
    std::uint64_t total = 0;
    while (!work.empty()) {
        std::string p = std::move(work.front());
        work.pop_front();
        struct stat st {};
        if (p.empty() || ::lstat(p.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (auto names = fm.contentsOfDirectoryAtPath(p))
                for (const auto& n : *names) work.push_front(p + "/" + n);
            continue;
        }
        total += diskMode ? std::uint64_t(st.st_blocks) * 512 : std::uint64_t(st.st_size);
    }
    return total;
}

std::uint64_t fileSizeAtPath(pf::FileManager& fm, const std::string& path) { return sizeAtPath(fm, path, false); }
std::uint64_t diskSizeAtPath(pf::FileManager& fm, const std::string& path) { return sizeAtPath(fm, path, true); }

std::optional<std::vector<std::string>> qxe_filePathsWithExtensions(pf::FileManager& fm,
                                                                    const std::vector<std::string>& extensions,
                                                                    const std::string& directory) {
    if (directory.empty()) return std::nullopt;
    auto names = fm.contentsOfDirectoryAtPath(directory);
    if (!names) return std::nullopt;
    if (names->empty()) return names;
    std::vector<std::string> out;
    for (const auto& n : *names) {
        if (!extensions.empty() &&
            std::find(extensions.begin(), extensions.end(), pf::path::extension(n)) == extensions.end())
            continue;
        out.push_back(pf::path::appendComponent(directory, n));
    }
    return out;
}

std::optional<std::vector<std::string>> qxe_filePathsWithExtension(pf::FileManager& fm, const std::string& extension,
                                                                   const std::string& directory) {
    std::vector<std::string> list;
    if (!extension.empty()) list.push_back(extension);
    return qxe_filePathsWithExtensions(fm, list, directory);
}

bool forceCreateDirectory(pf::FileManager& fm, const std::string& path) {
    bool dir = false;
    if (fm.fileExistsAtPath(path, &dir)) return dir;
    return fm.createDirectoryAtPath(path, true);
}

bool isAlias(pf::FileManager&, const std::string& path) {
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string resolvingAlias(pf::FileManager& fm, const std::string& path) {
    if (!isAlias(fm, path)) return "";
    auto target = fm.destinationOfSymbolicLinkAtPath(path);
    if (!target || target->empty()) return "";
    std::string t = pf::path::isAbsolute(*target)
                        ? *target
                        : pf::path::appendComponent(pf::path::deletingLastComponent(path), *target);
    t = pf::path::normalize(t);
    return fm.fileExistsAtPath(t) ? t : std::string();
}

bool createAlias(pf::FileManager& fm, const std::string& aliasPath, const std::string& targetPath) {
    if (aliasPath.empty() || targetPath.empty() || !fm.fileExistsAtPath(targetPath)) return false;
    std::string target = targetPath;
    if (!pf::path::isAbsolute(target)) target = pf::path::appendComponent(fm.currentDirectoryPath(), target);
    return fm.createSymbolicLinkAtPath(aliasPath, pf::path::normalize(target));
}

namespace {

// Runs fill(tempPath) and renames the result onto target when it succeeded.
template <class Fill>
bool writeThroughTemporary(const std::string& target, Fill fill) {
    if (target.empty()) return false;
    std::string temp = target + ".part-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    ::close(fd);
    bool ok = fill(temp) && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace

bool qxe_gzipFileAtPath(pf::FileManager& fm, const std::string& source, const std::string& target) {
    return qxe_gzipFileAtPath(fm, source, target, Z_DEFAULT_COMPRESSION);
}

bool qxe_gzipFileAtPath(pf::FileManager&, const std::string& source, const std::string& target, int level) {
    if (level < Z_DEFAULT_COMPRESSION || level > 9) return false;
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) return false;
    bool ok = writeThroughTemporary(target, [&](const std::string& temp) {
        std::string mode = level == Z_DEFAULT_COMPRESSION ? "wb" : "wb" + std::to_string(level);
        gzFile out = gzopen(temp.c_str(), mode.c_str());
        if (!out) return false;
        char buf[65536];
        bool good = true;
        for (std::size_t n; good && (n = std::fread(buf, 1, sizeof buf, in)) > 0;)
            good = gzwrite(out, buf, unsigned(n)) == int(n);
        good = good && !std::ferror(in);
        return (gzclose(out) == Z_OK) && good;
    });
    std::fclose(in);
    return ok;
}

bool qxe_gunzipFileAtPath(pf::FileManager&, const std::string& source, const std::string& target) {
    gzFile in = gzopen(source.c_str(), "rb");
    if (!in) return false;
    const std::size_t cap = pf::inflateOutputCap();
    bool ok = writeThroughTemporary(target, [&](const std::string& temp) {
        std::FILE* out = std::fopen(temp.c_str(), "wb");
        if (!out) return false;
        char buf[65536];
        std::size_t total = 0;
        bool good = true;
        for (;;) {
            int n = gzread(in, buf, sizeof buf);
            if (n < 0) good = false;
            if (n <= 0) break;
            total += std::size_t(n);
            if (total > cap || std::fwrite(buf, 1, std::size_t(n), out) != std::size_t(n)) {
                good = false;
                break;
            }
        }
        int err = Z_OK;
        gzerror(in, &err);
        good = good && (err == Z_OK || err == Z_STREAM_END);
        return (std::fclose(out) == 0) && good;
    });
    gzclose(in);
    return ok;
}

}  // namespace yw
