#include "app/site/center/DUZCenter.h"

#include <filesystem>

#include "foundation/defaults/UserDefaults.h"
#include "foundation/files/Folders.h"

namespace lunvex {

DUZCenter& DUZCenter::shared() {
    static DUZCenter center;
    return center;
}

std::string DUZCenter::signatureValue() const {
    auto v = pf::UserDefaults::standard()->stringForKey("DUZCenterSignature");
    return v && !v->empty() ? *v : std::string("Zaraza Lunvex");
}

bool DUZCenter::didSimulate(const std::string& pid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return simulated_.count(pid) > 0;
}

void DUZCenter::addSimulated(const std::string& pid) {
    std::lock_guard<std::mutex> lock(mutex_);
    simulated_.insert(pid);
}

std::string DUZCenter::uploadFolder() const { return (std::filesystem::path(pf::folders::libraryDir()) / "uploads").string(); }

void DUZCenter::addPickedUploadFile(const std::string& path) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(path, ec);
    std::lock_guard<std::mutex> lock(mutex_);
    picked_.insert(ec ? path : canonical.string());
}

std::optional<std::string> DUZCenter::checkedUploadPath(const std::string& path, pf::ErrorOut error) const {
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = pf::Error::make(kDUZUploadErrorDomain, 1, "Upload refused for \"" + path + "\": " + why);
        return std::nullopt;
    };
    if (path.empty()) return refuse("empty path");
    if (path.find('\0') != std::string::npos) return refuse("NUL in path");
    namespace fs = std::filesystem;
    fs::path p(path);
    for (const auto& part : p)
        if (part == "..") return refuse("\"..\" in path");
    if (!p.is_absolute()) p = fs::path(uploadFolder()) / p;
    std::error_code ec;
    // Symlinks are resolved, so a link out of the folder is seen for what it points at.
    fs::path resolved = fs::weakly_canonical(p, ec);
    if (ec) return refuse("cannot resolve");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (picked_.count(resolved.string())) return resolved.string();
    }
    fs::path folder = fs::weakly_canonical(uploadFolder(), ec);
    if (ec) return refuse("no upload folder");
    auto rel = resolved.lexically_relative(folder);
    if (rel.empty() || *rel.begin() == ".." || rel == ".") return refuse("outside the upload folder");
    return resolved.string();
}

}  // namespace lunvex
