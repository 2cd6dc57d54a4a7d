#include "app/group/QXGroupFile.h"

#include <filesystem>
#include <sys/stat.h>

#include "foundation/files/Folders.h"

namespace lunvex::group {

std::optional<std::string> QXGroupContainerPath(const std::string& groupid) {
    if (groupid != kQXGroupIdentifier) return std::nullopt;
    std::string dir = pf::folders::groupContainerDir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
    ::chmod(dir.c_str(), 0700);
    return dir;
}

const std::optional<std::string>& QXGroupFile::groupURL() {
    if (!looked_) {
        groupURL_ = QXGroupContainerPath(groupid_);
        looked_ = true;
    }
    return groupURL_;
}

}  // namespace lunvex::group
