#include "YWKit/QXUtils/QXFileUtil.h"

#include <dirent.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "YWKit/QXUtils/QXRandom.h"
#include "foundation/crypto/Digest.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/FileName.h"
#include "foundation/files/Folders.h"
#include "foundation/files/Path.h"

namespace yw {

namespace {

pf::FileManager& fm() { return pf::FileManager::defaultManager(); }

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return {};
    return pf::path::joinInside(folder, name).value_or(std::string());
}

std::string firstSearchPath(pf::SearchPathDirectory d) {
    auto list = fm().searchPaths(d, pf::UserDomainMask);
    return list.empty() ? std::string() : pf::path::expandTilde(list.front());
}

bool existsNoFollow(const std::string& p) {
    struct stat st {};
    return !p.empty() && ::lstat(p.c_str(), &st) == 0;
}

std::string infoString(const char* key) {
    const pf::Value& v = pf::Bundle::main().objectForInfoDictionaryKey(key);
    return v.isString() ? v.asString() : std::string();
}

// Sizes of the direct folder walk: links are counted, never followed.
std::int64_t walkSize(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::int64_t total = 0;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string child = folder;
        if (child.empty() || child.back() != '/') child += '/';
        child += name;
        struct stat st {};
        bool statted = ::lstat(child.c_str(), &st) == 0;
        bool isDir = statted ? S_ISDIR(st.st_mode) : e->d_type == DT_DIR;
        if (isDir) {
            total += (statted ? st.st_size : 0) + walkSize(child);
        } else if (statted && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
            total += st.st_size;
        }
    }
    ::closedir(dir);
    return total;
}

}  // namespace

// --- paths -------------------------------------------------------------------

std::string QXFileUtil::getDocFolder() { return firstSearchPath(pf::SearchPathDirectory::Documents); }
std::string QXFileUtil::appDocumentsDir() { return getDocFolder(); }
std::string QXFileUtil::getFileFullPathInDocument(const std::string& name) { return join(getDocFolder(), name); }
std::string QXFileUtil::appDocumentsFile(const std::string& name) { return join(appDocumentsDir(), name); }
std::string QXFileUtil::getLibFolder() { return firstSearchPath(pf::SearchPathDirectory::Library); }
std::string QXFileUtil::getFileFullPathInLibFolder(const std::string& name) { return join(getLibFolder(), name); }
std::string QXFileUtil::getBundleFolder() { return pf::Bundle::main().bundlePath(); }
std::string QXFileUtil::getFileFullPathInBundlePath(const std::string& name) { return join(getBundleFolder(), name); }
std::string QXFileUtil::appResourceDir() { return pf::Bundle::main().resourcePath(); }
std::string QXFileUtil::bundlePathWithName(const std::string& name) { return join(appResourceDir(), name); }
std::string QXFileUtil::appResourceFile(const std::string& name) { return join(appResourceDir(), name); }

std::string QXFileUtil::appResourceURLFilePath(const std::string& name) {
    std::string p = appResourceFile(name);
    if (p.empty() || !pf::path::isAbsolute(p)) return "";
    gchar* uri = g_filename_to_uri(p.c_str(), nullptr, nullptr);
    std::string out = uri ? uri : "";
    g_free(uri);
    return out;
}

std::string QXFileUtil::appTempDirFile(const std::string& name) { return join(fm().temporaryDirectory(), name); }
std::string QXFileUtil::appCacheDirectory() { return firstSearchPath(pf::SearchPathDirectory::Caches); }
std::string QXFileUtil::appCacheDirectoryFile(const std::string& name) { return join(appCacheDirectory(), name); }

std::string QXFileUtil::documentDirectoryPathWithName(const std::string& name) {
    std::string p = join(getDocFolder(), name);
    if (!p.empty()) createDirectoryIfNecessary(p);
    return p;
}

std::string QXFileUtil::cacheDirectoryPathWithName(const std::string& name) {
    return cacheDirectoryPathWithName(name, true);
}

std::string QXFileUtil::cacheDirectoryPathWithName(const std::string& name, bool create) {
    std::string p = join(appCacheDirectory(), name);
    if (create && !p.empty()) createDirectoryIfNecessary(p);
    return p;
}

std::string QXFileUtil::getHomeDir() { return fm().homeDirectory(); }
std::string QXFileUtil::getCurrentDirectory() { return fm().currentDirectoryPath(); }
bool QXFileUtil::changeCurrentDirectoryToDirectory(const std::string& path) {
    return fm().changeCurrentDirectoryPath(path);
}

std::string QXFileUtil::systemLibraryPath(const std::string& name) {
    return "/System/Library/Frameworks/" + name + ".framework/" + name;
}

bool QXFileUtil::isAbsolutePath(const std::string& path) { return pf::path::isAbsolute(path); }

std::string QXFileUtil::appBundleIdentifierCacheDirectory() {
    return join(appCacheDirectory(), pf::Bundle::main().bundleIdentifier());
}

std::string QXFileUtil::appCacheDirectoryBundleFile(const std::string& name) {
    return join(appBundleIdentifierCacheDirectory(), name);
}

std::string QXFileUtil::applicationSupportDir() { return firstSearchPath(pf::SearchPathDirectory::ApplicationSupport); }

std::string QXFileUtil::applicationSupportFolder(const std::string& name) {
    std::string p = join(applicationSupportDir(), name);
    if (!p.empty()) createFullDirectoryIfNecessary(p);
    return p;
}

std::string QXFileUtil::appBundleIdentifierSupportDirectory() {
    return applicationSupportFolder(pf::Bundle::main().bundleIdentifier());
}

std::string QXFileUtil::appName() { return infoString("CFBundleName"); }
std::string QXFileUtil::appShortVersion() { return infoString("CFBundleShortVersionString"); }
std::string QXFileUtil::appSupportFolderName() { return appName() + "_" + appShortVersion(); }
std::string QXFileUtil::applicationSupportFolderPath() { return applicationSupportFolder(appSupportFolderName()); }

std::string QXFileUtil::applicationLogsDir() {
    std::string lib = getLibFolder();
    if (lib.empty()) return "";
    std::string logs = pf::path::appendComponent(lib, "Logs");
    for (const char* key : {"CFBundleDisplayName", "CFBundleName", "CFBundleExecutable"}) {
        std::string v = infoString(key);
        if (!v.empty()) return join(logs, v);
    }
    return logs;
}

// --- tests and listings --------------------------------------------------------

bool QXFileUtil::isFileExist(const std::string& path) { return fm().fileExistsAtPath(path); }

bool QXFileUtil::isFolder(const std::string& path) {
    bool dir = false;
    return fm().fileExistsAtPath(path, &dir) && dir;
}

std::optional<std::vector<std::string>> QXFileUtil::getAllFilesAtFolder(const std::string& folder) {
    return fm().contentsOfDirectoryAtPath(folder);
}

std::vector<std::string> QXFileUtil::enumAllFilesInFolder(const std::string& folder) {
    return fm().enumeratorAtPath(folder);
}

std::optional<pf::Date> QXFileUtil::getModificationDate(const std::string& path) {
    auto a = fm().attributesOfItemAtPath(path);
    if (!a) return std::nullopt;
    return a->get(pf::kFileModificationDate).asDate();
}

std::optional<pf::Date> QXFileUtil::getFileLastDate(const std::string& path) {
    auto a = fm().attributesOfItemAtPath(path);
    if (!a) return std::nullopt;
    if (a->get(pf::kFileModificationDate).isDate()) return a->get(pf::kFileModificationDate).asDate();
    if (a->get(pf::kFileCreationDate).isDate()) return a->get(pf::kFileCreationDate).asDate();
    return std::nullopt;
}

std::string QXFileUtil::FileMIMEType(const std::string& path) {
    std::string ext = pf::path::extension(path);
    if (ext.empty()) return "";
    // Guess from the name alone: the registry's answer for the extension.
    std::string probe = "file." + ext;
    gboolean uncertain = FALSE;
    gchar* type = g_content_type_guess(probe.c_str(), nullptr, 0, &uncertain);
    std::string out;
    if (type) {
        gchar* mime = g_content_type_get_mime_type(type);
        if (mime && !(uncertain && g_strcmp0(mime, "application/octet-stream") == 0)) out = mime;
        g_free(mime);
        g_free(type);
    }
    return out;
}

// --- creation --------------------------------------------------------------------

bool QXFileUtil::createDirectoryIfNecessary(const std::string& path, bool intermediates,
                                            const pf::Dictionary* attributes, pf::ErrorOut error) {
    if (path.empty()) return false;
    if (isFileExist(path)) return true;
    return fm().createDirectoryAtPath(path, intermediates, attributes, error);
}

bool QXFileUtil::createDirectoryIfNecessary(const std::string& path) {
    return createDirectoryIfNecessary(path, true, nullptr, nullptr);
}

bool QXFileUtil::createFullDirectoryIfNecessary(const std::string& path) {
    return createFullDirectoryIfNecessary(path, true, nullptr, nullptr);
}

bool QXFileUtil::CreaterFolder(const std::string& path) { return createDirectoryIfNecessary(path); }

bool QXFileUtil::createFilePathIfNecessary(const std::string& path, const pf::Data* contents,
                                           const pf::Dictionary* attributes) {
    if (path.empty()) return false;
    if (isFileExist(path)) return true;
    return fm().createFileAtPath(path, contents, attributes);
}

bool QXFileUtil::createFilePathIfNecessary(const std::string& path) {
    return createFilePathIfNecessary(path, nullptr, nullptr);
}

bool QXFileUtil::createFullDirectoryIfNecessary(const std::string& path, bool intermediates,
                                                const pf::Dictionary* attributes, pf::ErrorOut error) {
    return fileutil_detail::createFullDirectory(fileutil_detail::filterControlString(path), intermediates,
                                                attributes, error);
}

bool QXFileUtil::createFullPathIfNecessary(const std::string& path, const pf::Data* contents,
                                           const pf::Dictionary* attributes) {
    return fileutil_detail::createFullFile(fileutil_detail::filterControlString(path), contents, attributes);
}

bool QXFileUtil::createFullPathIfNecessary(const std::string& path, const pf::Data* contents) {
    return createFullPathIfNecessary(path, contents, nullptr);
}

bool QXFileUtil::createFullPathIfNecessary(const std::string& path) {
    return createFullPathIfNecessary(path, nullptr, nullptr);
}

std::string QXFileUtil::generateNewFile(const std::string& folder) {
    return fileutil_detail::generateNewFile(folder, &QXRandom::generateRandomStringByLen);
}

std::string QXFileUtil::createNewFileInFolder(const std::string& folder) {
    // O_EXCL makes the name ours alone even when another caller drew the same digits.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = generateNewFile(folder);
        if (name.empty()) return "";
        std::string p = folder + "/" + name;
        int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST) return "";
    }
    return "";
}

namespace {
constexpr int kMaxNameTries = 100000;

bool isDigits(const std::string& s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

void removeAll(std::string& s, const std::string& what) {
    if (what.empty()) return;
    for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p)) s.erase(p, what.size());
}
}  // namespace

std::string QXFileUtil::OnlyOnePathFrom(const std::string& name, bool isFile, const std::string& folder) {
    std::string candidate = join(folder, name);
    if (candidate.empty()) return "";
    const std::string ext = pf::path::extension(candidate);
    if (!existsNoFollow(candidate)) return candidate;
    const std::string dir = pf::path::deletingLastComponent(candidate);
    long long counter = 1;
    for (int tries = 0; tries < kMaxNameTries; ++tries) {
        bool isDir = false;
        fm().fileExistsAtPath(candidate, &isDir);
        if (isFile == isDir) return candidate;  // an item of the other kind ends the search
        // Only the last component carries the number; folders named "(2)" stay as they are.
        std::string stem = pf::path::deletingExtension(pf::path::lastComponent(candidate));
        std::size_t open = stem.find('(');
        std::size_t close = open == std::string::npos ? std::string::npos : stem.find(')', open + 1);
        if (close != std::string::npos) {
            std::string inner = stem.substr(open + 1, close - open - 1);
            if (isDigits(inner) && inner.size() < 18) {
                counter = (inner.empty() ? 0 : std::stoll(inner)) + 1;
                removeAll(stem, "(" + inner + ")");
            }
        }
        std::string next = stem + "(" + std::to_string(counter) + ")";
        if (!ext.empty()) next += "." + ext;
        candidate = pf::path::appendComponent(dir, next);
        if (!existsNoFollow(candidate)) return candidate;
    }
    return "";
}

// --- deletion ---------------------------------------------------------------------

bool QXFileUtil::DeleteFile(const std::string& path) { return DeleteFile(path, nullptr); }

bool QXFileUtil::DeleteFile(const std::string& path, pf::ErrorOut error) {
    if (!existsNoFollow(path)) return true;
    return fm().removeItemAtPath(path, error);
}

bool QXFileUtil::deleteFileInFolder(const std::string& folder, const std::string& name) {
    std::string p = join(folder, name);
    if (p.empty() || !existsNoFollow(p)) return false;
    // A name that comes out empty ("", ".", "a/..") names the folder itself: refused.
    auto plain = [](const std::string& s) {
        std::string n = std::filesystem::path(s).lexically_normal().string();
        while (n.size() > 1 && n.back() == '/') n.pop_back();
        return n;
    };
    if (plain(p) == plain(folder)) return false;
    return fm().removeItemAtPath(p);
}

bool QXFileUtil::deleteFileInDocFolder(const std::string& name) { return deleteFileInFolder(getDocFolder(), name); }

bool QXFileUtil::deleteFolder(const std::string& folder) {
    if (folder.empty() || !existsNoFollow(folder)) return false;
    return fm().removeItemAtPath(folder);
}

bool QXFileUtil::deleteAllFilesInFolder(const std::string& folder) {
    auto names = fm().contentsOfDirectoryAtPath(folder);
    if (!names) return false;
    for (const auto& n : *names)
        if (!deleteFileInFolder(folder, n)) return false;
    return true;
}

void QXFileUtil::ClearDirectoryAllFile(const std::string& folder) {
    if (folder.empty()) return;
    fm().removeItemAtPath(folder);
    fm().createDirectoryAtPath(folder, true);
}

void QXFileUtil::CleanDirectorySubFile(const std::string& folder, std::optional<pf::Date> filterDate) {
    fileutil_detail::cleanDirectory(folder, filterDate, fileutil_detail::CleanRule::NotLaterThan);
}

// --- copying and moving -------------------------------------------------------------

namespace fileutil_copy_detail {
// Copies src to a temporary beside target and renames it over target, so a
// failed copy leaves the old target as it was.
bool copyReplacing(const std::string& src, const std::string& target) {
    std::filesystem::path t(target);
    std::string tmp = (t.parent_path() / ("." + t.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
                          .string();
    if (!fm().copyItemAtPath(src, tmp)) {
        std::error_code ec;
        std::filesystem::remove_all(tmp, ec);
        return false;
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        std::error_code ec;
        std::filesystem::remove_all(tmp, ec);
        return false;
    }
    return true;
}
}  // namespace fileutil_copy_detail

bool QXFileUtil::CpFileToFolder(const std::string& src, const std::string& folder, bool atomically) {
    if (src.empty() || folder.empty() || !isFileExist(src) || !isFileExist(folder)) return false;
    std::string target = join(folder, pf::path::lastComponent(src));
    if (target.empty()) return false;
    if (existsNoFollow(target)) {
        if (!atomically) return true;
        return fileutil_copy_detail::copyReplacing(src, target);
    }
    return fm().copyItemAtPath(src, target);
}

bool QXFileUtil::CpFileToPath(const std::string& src, const std::string& target, bool atomically) {
    if (src.empty() || target.empty() || !isFileExist(src)) return false;
    if (existsNoFollow(target)) {
        if (!atomically) return true;
        return fileutil_copy_detail::copyReplacing(src, target);
    }
    return fm().copyItemAtPath(src, target);
}

bool QXFileUtil::MVFileToFolder(const std::string& src, const std::string& folder, bool atomically) {
    if (src.empty() || folder.empty() || !isFileExist(src) || !isFileExist(folder)) return false;
    std::string target = join(folder, pf::path::lastComponent(src));
    if (target.empty()) return false;
    if (existsNoFollow(target)) {
        if (!atomically) return true;
        if (isFolder(target)) deleteFolder(target);
        else DeleteFile(target);
    }
    return fm().moveItemAtPath(src, target);
}

bool QXFileUtil::MVFileToPath(const std::string& src, const std::string& target, bool atomically) {
    if (src.empty() || target.empty() || !isFileExist(src)) return false;
    if (existsNoFollow(target)) {
        if (!atomically) {
            if (isFolder(target) == isFolder(src)) return true;
            return fm().moveItemAtPath(src, target);  // fails: something is there
        }
        DeleteFile(target);
    }
    return fm().moveItemAtPath(src, target);
}

bool QXFileUtil::copyFileToDocumentFolderIfNotExist(const std::string& name) {
    std::string target = join(getDocFolder(), name);
    std::string source = join(appResourceDir(), name);
    if (target.empty() || source.empty()) return false;
    if (isFileExist(target)) return true;
    return fm().copyItemAtPath(source, target);
}

bool QXFileUtil::copyFileToDocumentFolder(const std::string& name) {
    std::string target = join(getDocFolder(), name);
    std::string source = join(appResourceDir(), name);
    if (target.empty() || source.empty()) return false;
    if (existsNoFollow(target) && !fm().removeItemAtPath(target)) return false;
    return fm().copyItemAtPath(source, target);
}

bool QXFileUtil::rename(const std::string& srcFolder, const std::string& srcFileName, const std::string& destFolder,
                        const std::string& destFileName) {
    std::string src = join(srcFolder, srcFileName);
    std::string dst = join(destFolder, destFileName);
    if (src.empty() || dst.empty() || !isFileExist(src)) return false;
    if (srcFolder == destFolder) {
        if (srcFileName == destFileName) return true;
        return fm().moveItemAtPath(src, dst);
    }
    if (!fm().copyItemAtPath(src, dst)) return false;
    return fm().removeItemAtPath(src);
}

bool QXFileUtil::rename(const std::string& folder, const std::string& srcFileName, const std::string& toFileName) {
    return rename(folder, srcFileName, folder, toFileName);
}

// --- paths and names ------------------------------------------------------------------

std::string QXFileUtil::sanitizeFileNameString(const std::string& name) { return pf::safeFileName(name); }

std::string QXFileUtil::getParentFolder(const std::string& path) {
    if (path.empty()) return "";
    std::string p = path;
    if (p.size() > 1 && p.back() == '/') p.pop_back();
    std::size_t s = p.rfind('/');
    if (s == std::string::npos || s == 0) return "";
    return p.substr(0, s);
}

std::string QXFileUtil::RelativePathTo(const std::string& to, const std::string& from) {
    return fileutil_detail::relativePath(to, from);
}

// --- sizes -----------------------------------------------------------------------------

std::int64_t QXFileUtil::fileSizeAtPath1(const std::string& path) {
    auto a = fm().attributesOfItemAtPath(path);
    return a ? a->get(pf::kFileSize).integerValue() : 0;
}

std::int64_t QXFileUtil::fileSizeAtPath2(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return 0;
    return st.st_size;
}

std::int64_t QXFileUtil::folderSizeAtPath1(const std::string& folder) {
    if (!isFileExist(folder)) return 0;
    std::int64_t total = 0;
    for (const auto& sub : fm().enumeratorAtPath(folder)) total += fileSizeAtPath1(folder + "/" + sub);
    return total;
}

std::int64_t QXFileUtil::folderSizeAtPath2(const std::string& folder) {
    if (!isFileExist(folder)) return 0;
    std::int64_t total = 0;
    for (const auto& sub : fm().enumeratorAtPath(folder)) total += fileSizeAtPath2(folder + "/" + sub);
    return total;
}

std::int64_t QXFileUtil::folderSizeAtPath3(const std::string& folder) {
    return folder.empty() ? 0 : walkSize(folder);
}

std::int64_t QXFileUtil::commonSizeAtPath(const std::string& path) {
    return isFolder(path) ? folderSizeAtPath3(path) : fileSizeAtPath2(path);
}

// --- digest ----------------------------------------------------------------------------

std::optional<std::string> FileMD5HashCreateWithPath(const std::string& path, std::size_t chunkSize) {
    if (chunkSize == 0) chunkSize = 4096;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    pf::Digester md5(pf::DigestAlgorithm::MD5);
    std::vector<std::uint8_t> buf(chunkSize);
    for (;;) {
        ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        md5.update(buf.data(), std::size_t(n));
    }
    ::close(fd);
    return pf::hexString(md5.finish());
}

std::string QXFileUtil::FileMD5String(const std::string& path) {
    if (path.empty() || !isFileExist(path)) return "";
    return FileMD5HashCreateWithPath(path, 4096).value_or("");
}

// --- shared with the network copy ----------------------------------------------------------

namespace fileutil_detail {

std::string filterControlString(const std::string& path) {
    std::string s;
    s.reserve(path.size());
    for (char c : path)
        if (c != '\r' && c != '\t' && c != '\n') s.push_back(c);
    auto trimmable = [](unsigned char c) { return c < 0x20 || c == 0x7f || c == ' '; };
    std::size_t b = 0, e = s.size();
    while (b < e && trimmable(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && trimmable(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

namespace {
// Walks the components; the last one is made by finish(path).
template <class Last>
bool walkComponents(const std::string& path, Last finish) {
    if (path.empty() || path.front() != '/') return false;
    auto comps = pf::path::components(path);
    std::string built;
    for (std::size_t i = 0; i < comps.size(); ++i) {
        if (comps[i].empty()) continue;
        built = (built.empty() && comps[i] == "/") ? std::string("/") : pf::path::appendComponent(built, comps[i]);
        bool last = i + 1 == comps.size();
        bool ok = last ? finish(built) : QXFileUtil::createDirectoryIfNecessary(built);
        if (!ok) return false;
    }
    return true;
}
}  // namespace

bool createFullDirectory(const std::string& path, bool intermediates, const pf::Dictionary* attributes,
                         pf::ErrorOut error) {
    return walkComponents(path, [&](const std::string& p) {
        return QXFileUtil::createDirectoryIfNecessary(p, intermediates, attributes, error);
    });
}

bool createFullFile(const std::string& path, const pf::Data* contents, const pf::Dictionary* attributes) {
    return walkComponents(path, [&](const std::string& p) {
        return QXFileUtil::createFilePathIfNecessary(p, contents, attributes);
    });
}

void cleanDirectory(const std::string& folder, std::optional<pf::Date> filterDate, CleanRule rule) {
    if (folder.empty()) return;
    auto& m = pf::FileManager::defaultManager();
    for (const auto& sub : m.enumeratorAtPath(folder)) {
        std::string p = folder + "/" + sub;
        if (!existsNoFollow(p)) continue;  // went with its folder
        if (!filterDate) {
            m.removeItemAtPath(p);
            continue;
        }
        auto a = m.attributesOfItemAtPath(p);
        if (!a) continue;
        pf::Date modified = a->get(pf::kFileModificationDate).asDate();
        bool remove = rule == CleanRule::NotLaterThan ? !(modified > *filterDate) : modified < *filterDate;
        if (remove) m.removeItemAtPath(p);
    }
}

std::string generateNewFile(const std::string& folder, std::string (*digits)(std::int32_t)) {
    // Names longer than a file system allows would all look free.
    for (std::int32_t len = 4; len <= 255; ++len) {
        std::string d = digits(len);
        if (d.empty()) return "";
        if (!existsNoFollow(folder + "/" + d)) return d;
    }
    return "";
}

std::string relativePath(const std::string& to, const std::string& from) {
    auto f = pf::path::components(from);
    auto t = pf::path::components(to);
    if (f.empty()) return "";
    std::size_t i = 0;
    while (i < f.size() && i < t.size() && f[i] == t[i]) ++i;
    std::vector<std::string> out;
    for (std::size_t k = i + 1; k < f.size(); ++k) out.emplace_back("..");
    for (std::size_t k = i; k < t.size(); ++k) out.push_back(t[k]);
    std::string r;
    for (const auto& c : out) r = pf::path::appendComponent(r, c);
    return r;
}

}  // namespace fileutil_detail

}  // namespace yw
