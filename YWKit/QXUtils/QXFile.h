#pragma once
// QXFile: a thin object around a stdio stream. One thread at a time.
// After close, positions answer -1 and reads and writes move no bytes.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace yw {

class QXFile {
public:
    // nullptr when the stream cannot be opened with the mode.
    static std::shared_ptr<QXFile> initWithFilePath(const std::string& path, const std::string& openOptions);
    ~QXFile();
    QXFile(const QXFile&) = delete;
    QXFile& operator=(const QXFile&) = delete;

    const std::string& filePath() const { return filePath_; }
    const std::string& openOptions() const { return openOptions_; }

    std::int64_t getFileSize();
    std::int64_t currPos();
    void moveToBegin();
    void moveToPos(std::int64_t offset);
    void moveToEnd();
    std::int32_t flush();
    std::uint64_t read(void* buffer, std::uint64_t size);
    std::uint64_t write(const void* bytes, std::uint64_t size);
    void close();

    // The file as UTF-8 lines split at "\n"; nothing when it is not UTF-8 or unreadable.
    static std::optional<std::vector<std::string>> readFileToLines(const std::string& path);

private:
    QXFile(std::FILE* f, std::string path, std::string mode)
        : file_(f), filePath_(std::move(path)), openOptions_(std::move(mode)) {}
    std::FILE* file_;
    std::string filePath_;
    std::string openOptions_;
};

using QXFilePtr = std::shared_ptr<QXFile>;

}  // namespace yw
