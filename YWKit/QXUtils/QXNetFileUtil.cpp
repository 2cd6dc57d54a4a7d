#include "YWKit/QXUtils/QXNetFileUtil.h"

#include <algorithm>

#include "YWKit/QXUtils/QXARandom.h"
#include "foundation/files/FileManager.h"
#include "foundation/log/Log.h"

namespace yw {

std::string QXNetFileUtil::generateNewFile(const std::string& folder) {
    return fileutil_detail::generateNewFile(folder, &QXARandom::generateRandomStringByLen);
}

bool QXNetFileUtil::MVFileToPath(const std::string& src, const std::string& target, bool atomically) {
    if (src.empty() || target.empty() || !isFileExist(src)) return false;
    if (isFileExist(target) && !atomically) return true;
    return QXFileUtil::MVFileToPath(src, target, true);
}

std::string QXNetFileUtil::RelativePathTo(const std::string& to, const std::string& from) {
    std::string r = fileutil_detail::relativePath(to, from);
    pf::log::write("sourcePath:" + from + ", destinationPath:" + to + ",newPath:" + r);
    return r;
}

std::optional<std::string> GFileMD5HashCreateWithPath(const std::string& path, std::size_t chunkSize) {
    return FileMD5HashCreateWithPath(path, chunkSize);
}

std::string QXNetFileUtil::FileMD5String(const std::string& path) {
    if (path.empty() || !isFileExist(path)) return "";
    return GFileMD5HashCreateWithPath(path, 4096).value_or("");
}

std::optional<std::vector<std::string>> QXNetFileUtil::SubFilesAtPath(const std::string& folder,
                                                                     const std::string& filter) {
    if (!isFolder(folder)) return std::nullopt;
    auto names = getAllFilesAtFolder(folder);
    if (!names || names->empty()) return std::nullopt;
    std::vector<std::pair<double, std::string>> kept;
    for (const auto& n : *names) {
        if (!filter.empty() && n.find(filter) != std::string::npos) continue;
        std::string p = folder + "/" + n;
        auto d = getFileLastDate(p);
        kept.emplace_back(d ? d->secondsSince1970 : 0.0, p);
    }
    if (kept.empty()) return std::nullopt;
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& k : kept) out.push_back(std::move(k.second));
    return out;
}

}  // namespace yw
