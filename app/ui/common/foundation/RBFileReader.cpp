#include "app/ui/common/foundation/RBFileReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "foundation/text/Utf16.h"

namespace lunvex {

namespace rb_file_reader_detail {

// Most lines are plain ASCII: check eight bytes at a time before the full
// UTF-8 decoder runs.
bool isValidLine(const std::string& line) {
    const char* p = line.data();
    std::size_t n = line.size(), i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull) return pf::text::isValidUtf8(line);
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) & 0x80) return pf::text::isValidUtf8(line);
    return true;
}

}  // namespace rb_file_reader_detail

std::unique_ptr<RBFileReader> RBFileReader::initWithFilePath(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::unique_ptr<RBFileReader>(new RBFileReader(fd));
}

RBFileReader::RBFileReader(int fd) : fd_(fd) {
    off_t end = ::lseek(fd_, 0, SEEK_END);
    totalFileLength_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    ::lseek(fd_, 0, SEEK_SET);
}

RBFileReader::~RBFileReader() {
    if (fd_ >= 0) ::close(fd_);
}

void RBFileReader::setLineDelimiter(std::string delimiter) { lineDelimiter_ = std::move(delimiter); }

bool RBFileReader::fill() {
    // Drop what lies before the current line, then append one buffer's worth.
    if (currentOffset_ > bufferOffset_) {
        std::uint64_t drop = std::min<std::uint64_t>(currentOffset_ - bufferOffset_, buffer_.size());
        buffer_.erase(0, static_cast<std::size_t>(drop));
        bufferOffset_ += drop;
    }
    std::uint64_t readAt = bufferOffset_ + buffer_.size();
    if (readAt >= totalFileLength_) return false;
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, totalFileLength_ - readAt));
    std::size_t old = buffer_.size();
    buffer_.resize(old + want);
    ssize_t n = ::pread(fd_, buffer_.data() + old, want, static_cast<off_t>(readAt));
    if (n <= 0) {
        buffer_.resize(old);
        totalFileLength_ = readAt;  // the file shrank; stop here
        return false;
    }
    buffer_.resize(old + static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> RBFileReader::readLine() {
    if (currentOffset_ >= totalFileLength_) return std::nullopt;
    if (currentOffset_ < bufferOffset_ || currentOffset_ > bufferOffset_ + buffer_.size()) {
        buffer_.clear();
        bufferOffset_ = currentOffset_;
    }
    std::size_t start = static_cast<std::size_t>(currentOffset_ - bufferOffset_);
    std::size_t searchFrom = start;
    std::size_t end = std::string::npos;
    // A delimiter may straddle two reads: after each read the search starts
    // delimiter length - 1 bytes before the end of what was scanned.
    const std::size_t carry = lineDelimiter_.empty() ? 0 : lineDelimiter_.size() - 1;
    while (true) {
        if (!lineDelimiter_.empty()) {
            std::size_t p = buffer_.find(lineDelimiter_, searchFrom);
            if (p != std::string::npos) {
                end = p + lineDelimiter_.size();
                break;
            }
        }
        std::size_t scanned = buffer_.size() - start;
        bool more = fill();
        start = static_cast<std::size_t>(currentOffset_ - bufferOffset_);
        if (!more) {
            end = buffer_.size();
            break;
        }
        searchFrom = start + (scanned > carry ? scanned - carry : 0);
    }
    std::string line = buffer_.substr(start, end - start);
    currentOffset_ += line.size();
    if (!rb_file_reader_detail::isValidLine(line)) return std::nullopt;
    return line;
}

std::optional<std::string> RBFileReader::readTrimmedLine() {
    auto line = readLine();
    if (!line) return line;
    const char* ws = " \t\r\n\v\f";
    std::size_t b = line->find_first_not_of(ws);
    if (b == std::string::npos) return std::string();
    std::size_t e = line->find_last_not_of(ws);
    return line->substr(b, e - b + 1);
}

void RBFileReader::enumerateLinesUsingBlock(const std::function<void(const std::string& line, bool& stop)>& block) {
    if (!block) return;
    bool stop = false;
    while (!stop) {
        auto line = readLine();
        if (!line) break;
        block(*line, stop);
    }
}

RBDataRange rangeOfData_dd(const pf::Data& data, const pf::Data& pattern) {
    if (pattern.empty() || pattern.size() > data.size()) return {std::string::npos, pattern.size()};
    auto it = std::search(data.begin(), data.end(), pattern.begin(), pattern.end());
    if (it == data.end()) return {std::string::npos, pattern.size()};
    return {static_cast<std::size_t>(it - data.begin()), pattern.size()};
}

}  // namespace lunvex
