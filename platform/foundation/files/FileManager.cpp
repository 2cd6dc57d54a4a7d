#include "foundation/files/FileManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "foundation/files/Folders.h"

namespace pf {

namespace fs = std::filesystem;

void setPOSIXError(ErrorOut error, int code, const std::string& path) {
    if (!error) return;
    Dictionary info{{kLocalizedDescriptionKey, Value(std::string(std::strerror(code)))}};
    if (!path.empty()) info.set("NSFilePath", Value(path));
    *error = Error(kPOSIXErrorDomain, code, std::move(info));
}

namespace {

bool fail(ErrorOut error, const std::error_code& ec, const std::string& path) {
    setPOSIXError(error, ec.value() ? ec.value() : EIO, path);
    return false;
}

bool existsNoFollow(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

Date toDate(const struct statx_timestamp& t) { return Date{double(t.tv_sec) + double(t.tv_nsec) / 1e9}; }

}  // namespace

FileManager& FileManager::defaultManager() {
    static FileManager manager;
    return manager;
}

bool FileManager::fileExistsAtPath(const std::string& path, bool* isDirectory) const {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        // A dangling link still is an item.
        if (!path.empty() && ::lstat(path.c_str(), &st) == 0) {
            if (isDirectory) *isDirectory = false;
            return true;
        }
        return false;
    }
    if (isDirectory) *isDirectory = S_ISDIR(st.st_mode);
    return true;
}

bool FileManager::createDirectoryAtPath(const std::string& path, bool intermediates, const Dictionary* attributes,
                                        ErrorOut error) const {
    if (path.empty()) return fail(error, std::make_error_code(std::errc::invalid_argument), path);
    std::error_code ec;
    if (intermediates) {
        bool isDir = false;
        if (fileExistsAtPath(path, &isDir) && isDir) return attributes ? setAttributes(*attributes, path, error) : true;
        fs::create_directories(path, ec);
        if (ec) return fail(error, ec, path);
    } else if (::mkdir(path.c_str(), 0777) != 0) {
        return fail(error, std::error_code(errno, std::generic_category()), path);
    }
    return attributes ? setAttributes(*attributes, path, error) : true;
}

bool FileManager::createFileAtPath(const std::string& path, const Data* contents, const Dictionary* attributes) const {
    if (path.empty()) return false;
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    bool ok = true;
    if (contents) {
        const std::uint8_t* p = contents->data();
        std::size_t left = contents->size();
        while (left > 0 && ok) {
            ssize_t n = ::write(fd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ok = false;
            else p += n, left -= std::size_t(n);
        }
    }
    mode_t mode = 0644;
    if (attributes && attributes->get(kFilePosixPermissions).isInteger())
        mode = mode_t(attributes->get(kFilePosixPermissions).integerValue());
    ok = ok && ::fchmod(fd, mode) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

bool FileManager::removeItemAtPath(const std::string& path, ErrorOut error) const {
    if (path.empty() || !existsNoFollow(path)) return fail(error, std::make_error_code(std::errc::no_such_file_or_directory), path);
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) return fail(error, ec, path);
    return true;
}

bool FileManager::copyItemAtPath(const std::string& src, const std::string& dst, ErrorOut error) const {
    if (src.empty() || !existsNoFollow(src)) return fail(error, std::make_error_code(std::errc::no_such_file_or_directory), src);
    if (dst.empty() || existsNoFollow(dst)) return fail(error, std::make_error_code(std::errc::file_exists), dst);
    std::error_code ec;
    fs::copy(src, dst, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove_all(dst, ignored);
        return fail(error, ec, dst);
    }
    return true;
}

bool FileManager::moveItemAtPath(const std::string& src, const std::string& dst, ErrorOut error) const {
    if (src.empty() || !existsNoFollow(src)) return fail(error, std::make_error_code(std::errc::no_such_file_or_directory), src);
    if (dst.empty() || existsNoFollow(dst)) return fail(error, std::make_error_code(std::errc::file_exists), dst);
    if (::rename(src.c_str(), dst.c_str()) == 0) return true;
    if (errno != EXDEV) return fail(error, std::error_code(errno, std::generic_category()), dst);
    if (!copyItemAtPath(src, dst, error)) return false;
    return removeItemAtPath(src, error);
}

std::optional<std::vector<std::string>> FileManager::contentsOfDirectoryAtPath(const std::string& path,
                                                                               ErrorOut error) const {
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec || path.empty()) {
        fail(error, ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory), path);
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> FileManager::enumeratorAtPath(const std::string& path) const {
    std::vector<std::string> out;
    std::function<void(const std::string&, const std::string&)> walk = [&](const std::string& dir,
                                                                           const std::string& rel) {
        auto names = contentsOfDirectoryAtPath(dir);
        if (!names) return;
        for (const auto& n : *names) {
            std::string r = rel.empty() ? n : rel + "/" + n;
            std::string full = dir + "/" + n;
            out.push_back(r);
            struct stat st {};
            if (::lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) walk(full, r);
        }
    };
    if (!path.empty()) walk(path, "");
    return out;
}

std::optional<Dictionary> FileManager::attributesOfItemAtPath(const std::string& path, ErrorOut error) const {
    struct statx sx {};
    if (path.empty() || ::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW,
                                STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
        setPOSIXError(error, path.empty() ? ENOENT : errno, path);
        return std::nullopt;
    }
    Dictionary d;
    const char* type = kFileTypeUnknown;
    if (S_ISDIR(sx.stx_mode)) type = kFileTypeDirectory;
    else if (S_ISREG(sx.stx_mode)) type = kFileTypeRegular;
    else if (S_ISLNK(sx.stx_mode)) type = kFileTypeSymbolicLink;
    d.set(kFileType, Value(type));
    d.set(kFileSize, Value(static_cast<long long>(sx.stx_size)));
    d.set(kFileModificationDate, Value(toDate(sx.stx_mtime)));
    // Without a birth time the change time is the closest the system knows.
    d.set(kFileCreationDate, Value(toDate((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime)));
    d.set(kFilePosixPermissions, Value(static_cast<long long>(sx.stx_mode & 07777)));
    return d;
}

bool FileManager::setAttributes(const Dictionary& attributes, const std::string& path, ErrorOut error) const {
    if (const Value* p = attributes.find(kFilePosixPermissions); p && p->isInteger()) {
        if (::chmod(path.c_str(), mode_t(p->integerValue())) != 0) {
            setPOSIXError(error, errno, path);
            return false;
        }
    }
    if (const Value* m = attributes.find(kFileModificationDate); m && m->isDate()) {
        double s = m->asDate().secondsSince1970;
        struct timespec times[2];
        times[0].tv_sec = 0;
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = time_t(s);
        times[1].tv_nsec = long((s - double(time_t(s))) * 1e9);
        if (times[1].tv_nsec < 0) times[1].tv_nsec = 0;
        if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
            setPOSIXError(error, errno, path);
            return false;
        }
    }
    return true;
}

std::optional<Data> FileManager::contentsAtPath(const std::string& path) const {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    Data out;
    std::uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

bool FileManager::createSymbolicLinkAtPath(const std::string& path, const std::string& destination,
                                           ErrorOut error) const {
    if (::symlink(destination.c_str(), path.c_str()) != 0) {
        setPOSIXError(error, errno, path);
        return false;
    }
    return true;
}

std::optional<std::string> FileManager::destinationOfSymbolicLinkAtPath(const std::string& path) const {
    std::error_code ec;
    fs::path target = fs::read_symlink(path, ec);
    if (ec) return std::nullopt;
    return target.string();
}

std::string FileManager::currentDirectoryPath() const {
    std::error_code ec;
    auto p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

bool FileManager::changeCurrentDirectoryPath(const std::string& path) const {
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

std::string FileManager::homeDirectory() const { return folders::homeDir(); }

std::string FileManager::temporaryDirectory() const { return folders::tmpDir(); }

std::vector<std::string> FileManager::searchPaths(SearchPathDirectory directory, unsigned domainMask) const {
    if (!(domainMask & UserDomainMask)) return {};
    switch (directory) {
        case SearchPathDirectory::Documents: return {folders::documentsDir()};
        case SearchPathDirectory::Caches: return {folders::cachesDir()};
        case SearchPathDirectory::Library: return {folders::libraryDir()};
        case SearchPathDirectory::ApplicationSupport: return {folders::applicationSupportDir()};
        case SearchPathDirectory::GroupContainer: return {folders::groupContainerDir()};
    }
    return {};
}

}  // namespace pf
