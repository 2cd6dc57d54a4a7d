#include "foundation/files/FileHandle.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace pf {

FileHandle::~FileHandle() {
    if (owns_) closeFile();
}

Data FileHandle::readDataOfLength(std::size_t length) {
    Data out;
    std::uint8_t buf[65536];
    while (fd_ >= 0 && out.size() < length) {
        std::size_t want = std::min(sizeof buf, length - out.size());
        ssize_t n = ::read(fd_, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

Data FileHandle::readDataToEndOfFile() { return readDataOfLength(SIZE_MAX); }

bool FileHandle::writeData(const Data& data) {
    const std::uint8_t* p = data.data();
    std::size_t left = data.size();
    while (fd_ >= 0 && left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= std::size_t(n);
    }
    return fd_ >= 0;
}

std::int64_t FileHandle::offsetInFile() const { return fd_ < 0 ? -1 : ::lseek(fd_, 0, SEEK_CUR); }
std::int64_t FileHandle::seekToEndOfFile() { return fd_ < 0 ? -1 : ::lseek(fd_, 0, SEEK_END); }
bool FileHandle::seekToFileOffset(std::int64_t offset) { return fd_ >= 0 && ::lseek(fd_, offset, SEEK_SET) == offset; }
bool FileHandle::synchronizeFile() { return fd_ >= 0 && ::fsync(fd_) == 0; }

void FileHandle::closeFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace pf
