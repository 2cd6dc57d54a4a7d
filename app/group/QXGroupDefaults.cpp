#include "app/group/QXGroupDefaults.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

#include "foundation/files/FileManager.h"
#include "foundation/value/PropertyList.h"

namespace lunvex::group {

namespace {

// Holds flock() on the lock file for one scope.
class FileLock {
public:
    FileLock(const std::string& path, int operation) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0 && ::flock(fd_, operation) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

std::string sanitized(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c == '/' || c == '\0') c = '_';
    if (out.find_first_not_of('.') == std::string::npos) out = "_" + out;
    return out;
}

bool writeReplacing(const std::string& path, const pf::Data& bytes) {
    std::string tmp = path + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

}  // namespace

QXGroupDefaults::QXGroupDefaults(std::string folder, const std::string& suiteName)
    : path_(folder + "/" + sanitized(suiteName) + ".plist"), lockPath_(path_ + ".lock") {}

pf::Dictionary QXGroupDefaults::readUnlocked() const {
    auto bytes = pf::FileManager::defaultManager().contentsAtPath(path_);
    if (!bytes || bytes->empty()) return {};
    auto value = pf::plistParse(*bytes);
    return value && value->isDictionary() ? value->asDictionary() : pf::Dictionary();
}

pf::Value QXGroupDefaults::objectForKey(const std::string& key) const {
    // The file is replaced whole by rename, so a read needs no lock.
    return readUnlocked().get(key);
}

bool QXGroupDefaults::setObject(const pf::Value& value, const std::string& key) {
    FileLock lock(lockPath_, LOCK_EX);
    if (!lock.held()) return false;
    pf::Dictionary values = readUnlocked();
    if (value.isNull()) {
        if (!values.remove(key)) return true;
    } else {
        values.set(key, value);
    }
    auto bytes = pf::plistSerialize(pf::Value(values), pf::PropertyListFormat::XML);
    return bytes && writeReplacing(path_, *bytes);
}

}  // namespace lunvex::group
