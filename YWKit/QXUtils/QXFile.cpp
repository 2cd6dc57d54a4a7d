#include "YWKit/QXUtils/QXFile.h"

#include "foundation/files/FileManager.h"
#include "foundation/text/Utf16.h"

namespace yw {

std::shared_ptr<QXFile> QXFile::initWithFilePath(const std::string& path, const std::string& mode) {
    if (path.empty() || mode.empty()) return nullptr;
    std::FILE* f = std::fopen(path.c_str(), mode.c_str());
    if (!f) return nullptr;
    return std::shared_ptr<QXFile>(new QXFile(f, path, mode));
}

QXFile::~QXFile() { close(); }

std::int64_t QXFile::getFileSize() {
    if (!file_) return -1;
    off_t here = ftello(file_);
    fseeko(file_, 0, SEEK_END);
    off_t size = ftello(file_);
    fseeko(file_, here, SEEK_SET);
    return size;
}

std::int64_t QXFile::currPos() { return file_ ? ftello(file_) : -1; }

void QXFile::moveToBegin() {
    if (file_) std::rewind(file_);
}

void QXFile::moveToPos(std::int64_t offset) {
    if (file_) fseeko(file_, off_t(offset), SEEK_SET);
}

void QXFile::moveToEnd() {
    if (file_) fseeko(file_, 0, SEEK_END);
}

std::int32_t QXFile::flush() { return file_ ? std::fflush(file_) : EOF; }

std::uint64_t QXFile::read(void* buffer, std::uint64_t size) {
    if (!file_ || !buffer) return 0;
    return std::fread(buffer, 1, std::size_t(size), file_);
}

std::uint64_t QXFile::write(const void* bytes, std::uint64_t size) {
    if (!file_ || !bytes) return 0;
    return std::fwrite(bytes, 1, std::size_t(size), file_);
}

void QXFile::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

std::optional<std::vector<std::string>> QXFile::readFileToLines(const std::string& path) {
    auto data = pf::FileManager::defaultManager().contentsAtPath(path);
    if (!data) return std::nullopt;
    std::string_view text = data->view();
    if (!pf::text::isValidUtf8(text)) return std::nullopt;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

}  // namespace yw
