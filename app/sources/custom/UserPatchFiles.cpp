#include "app/sources/custom/UserPatchFiles.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>

#include "YWKit/Category/NS_Category/FileManagerAppFolders.h"
#include "foundation/url/URL.h"

namespace lunvex {

namespace user_patch_files_detail {

namespace fs = std::filesystem;

pf::Error error(std::int64_t code, const std::string& text) {
    return pf::Error::make(kUserPatchErrorDomain, code, text);
}

// "..", absolute names, NUL and control characters are refused.
bool acceptableName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    for (const auto& part : fs::path(name))
        if (part == ".." || part == ".") return false;
    return true;
}

// Whether path lies inside folder once both are resolved.
bool inside(const fs::path& folder, const fs::path& path) {
    std::error_code ec;
    fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    fs::path full = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto b = base.begin(), f = full.begin();
    for (; b != base.end(); ++b, ++f)
        if (f == full.end() || *b != *f) return false;
    return f != full.end();
}

bool writeAtomically(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp-write";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    fs::rename(tmp, path, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

const std::string kBOM = "\xEF\xBB\xBF";

UserPatchPath freePath(const std::string& fileName) {
    std::string folder = AppDocLocalPatchFolder();
    std::string path = yw::getNotExistPathInDirectory(pf::FileManager::defaultManager(), folder, fileName);
    if (path.empty() || !inside(folder, path)) return {{}, error(kUserPatchBadName, "no free name for " + fileName)};
    return {path, std::nullopt};
}

}  // namespace user_patch_files_detail

std::string AppDocLocalPatchFolder() {
    std::string folder = yw::appDocDir(pf::FileManager::defaultManager(), "ParserScript");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

UserPatchPath AppDocLocalPatchParserFilePath(const std::string& name) {
    namespace d = user_patch_files_detail;
    if (!d::acceptableName(name)) return {{}, d::error(kUserPatchBadName, "invalid script name")};
    std::string folder = AppDocLocalPatchFolder();
    std::filesystem::path path = std::filesystem::path(folder) / (name + ".xml");
    if (!d::inside(folder, path)) return {{}, d::error(kUserPatchBadName, "script name leaves the script folder")};
    return {path.string(), std::nullopt};
}

std::optional<std::string> AppDocLocalPatchParserFilePathURL(const std::string& name) {
    auto p = AppDocLocalPatchParserFilePath(name);
    if (!p || p.path.size() <= 4) return std::nullopt;
    return pf::URL::fileURLWithPath(p.path).absoluteString();
}

std::vector<UserPatchEntry> UserPatchList() {
    namespace fs = std::filesystem;
    std::vector<UserPatchEntry> out;
    fs::path folder = AppDocLocalPatchFolder();
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& p = it->path();
        std::error_code fec;
        if (p.extension() != ".xml" || !it->is_regular_file(fec)) continue;
        std::string rel = p.lexically_relative(folder).generic_string();
        if (rel.size() <= 4) continue;
        out.push_back(UserPatchEntry{rel.substr(0, rel.size() - 4), p.string()});
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

bool isUserPatchScriptText(const std::string& text) {
    if (text.empty()) return false;
    static const std::regex tag("<[^>]*>");
    return std::regex_search(text, tag);
}

UserPatchPath addUserPatchScript(const std::string& text, double now) {
    namespace d = user_patch_files_detail;
    if (!isUserPatchScriptText(text)) return {{}, d::error(kUserPatchNotScript, "Invalid Script")};
    if (text.size() > kUserPatchMaxBytes) return {{}, d::error(kUserPatchTooLarge, "script too large")};
    std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    auto path = d::freePath(std::string("uScript-") + stamp + ".xml");
    if (!path) return path;
    if (!d::writeAtomically(path.path, d::kBOM + text)) return {{}, d::error(kUserPatchIO, "cannot write script")};
    return path;
}

UserPatchPath importUserPatchScript(const std::string& sourcePath) {
    namespace d = user_patch_files_detail;
    namespace fs = std::filesystem;
    std::string name = fs::path(sourcePath).filename().string();
    if (!d::acceptableName(name)) return {{}, d::error(kUserPatchBadName, "invalid script name")};
    std::error_code ec;
    auto size = fs::file_size(sourcePath, ec);
    if (ec) return {{}, d::error(kUserPatchIO, "cannot read " + name)};
    if (size > kUserPatchMaxBytes) return {{}, d::error(kUserPatchTooLarge, "script too large")};
    std::ifstream in(sourcePath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) return {{}, d::error(kUserPatchIO, "cannot read " + name)};
    auto path = d::freePath(name);
    if (!path) return path;
    if (!d::writeAtomically(path.path, bytes.str())) return {{}, d::error(kUserPatchIO, "cannot write script")};
    return path;
}

UserPatchPath writeUserPatchScript(const std::string& name, const std::string& text) {
    namespace d = user_patch_files_detail;
    auto path = AppDocLocalPatchParserFilePath(name);
    if (!path) return path;
    if (text.size() > kUserPatchMaxBytes) return {{}, d::error(kUserPatchTooLarge, "script too large")};
    if (!d::writeAtomically(path.path, d::kBOM + text)) return {{}, d::error(kUserPatchIO, "cannot write script")};
    return path;
}

std::optional<std::string> readUserPatchScript(const std::string& name) {
    namespace d = user_patch_files_detail;
    auto path = AppDocLocalPatchParserFilePath(name);
    if (!path) return std::nullopt;
    std::error_code ec;
    auto size = std::filesystem::file_size(path.path, ec);
    if (ec || size > kUserPatchMaxBytes) return std::nullopt;
    std::ifstream in(path.path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    if (text.compare(0, d::kBOM.size(), d::kBOM) == 0) text.erase(0, d::kBOM.size());
    return text;
}

}  // namespace lunvex
