#pragma once
// pf::FileHandle: an open file descriptor, closed when the handle goes away.
#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/value/Data.h"

namespace pf {

class FileHandle {
public:
    explicit FileHandle(int fd, bool closeOnDealloc = true) : fd_(fd), owns_(closeOnDealloc) {}
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int fileDescriptor() const { return fd_; }
    Data readDataToEndOfFile();
    Data readDataOfLength(std::size_t length);
    bool writeData(const Data& data);
    std::int64_t offsetInFile() const;
    std::int64_t seekToEndOfFile();
    bool seekToFileOffset(std::int64_t offset);
    bool synchronizeFile();
    void closeFile();

private:
    int fd_;
    bool owns_;
};

using FileHandlePtr = std::shared_ptr<FileHandle>;

}  // namespace pf
