#pragma once
// RBFileReader: reads a text file line by line without holding it whole.
// Lines keep their delimiter; a line that is not valid UTF-8 ends reading.
// A delimiter split across two reads is still found, and the file is read
// through a 64 KiB buffer whatever chunkSize says (the lines are the same).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/value/Data.h"

namespace lunvex {

class RBFileReader {
public:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    // nullptr when the file cannot be opened.
    static std::unique_ptr<RBFileReader> initWithFilePath(const std::string& path);
    ~RBFileReader();
    RBFileReader(const RBFileReader&) = delete;
    RBFileReader& operator=(const RBFileReader&) = delete;

    std::string filePath;
    std::uint64_t currentOffset() const { return currentOffset_; }
    std::uint64_t totalFileLength() const { return totalFileLength_; }
    const std::string& lineDelimiter() const { return lineDelimiter_; }
    void setLineDelimiter(std::string delimiter);
    std::uint64_t chunkSize = 10;

    std::optional<std::string> readLine();
    std::optional<std::string> readTrimmedLine();
    void enumerateLinesUsingBlock(const std::function<void(const std::string& line, bool& stop)>& block);

private:
    explicit RBFileReader(int fd);
    // Makes sure the buffer holds bytes from `offset` on; false at the end.
    bool fill();

    int fd_;
    std::uint64_t currentOffset_ = 0;
    std::uint64_t totalFileLength_ = 0;
    std::string lineDelimiter_ = "\n";
    std::string buffer_;        // file bytes from bufferOffset_ on
    std::uint64_t bufferOffset_ = 0;
};

// The range of the first occurrence of pattern in data: (location, pattern
// length), location npos when absent.
struct RBDataRange {
    std::size_t location;
    std::size_t length;
};
RBDataRange rangeOfData_dd(const pf::Data& data, const pf::Data& pattern);

}  // namespace lunvex
