#pragma once
// The shared folder of the application group: the program and the
// subscribe helper keep their common store and defaults there.
#include <optional>
#include <string>

namespace lunvex::group {

inline constexpr const char* kQXGroupIdentifier = "group.app.lunvex.appextension";

// The group's folder (made on first use, private to the user); nullopt for a
// group this installation has no folder for, or one that cannot be made.
std::optional<std::string> QXGroupContainerPath(const std::string& groupid);

class QXGroupFile {
public:
    explicit QXGroupFile(std::string groupid) : groupid_(std::move(groupid)) {}

    const std::string& groupid() const { return groupid_; }
    // Looked up on first use and kept.
    const std::optional<std::string>& groupURL();
    void setGroupURL(std::optional<std::string> url) {
        groupURL_ = std::move(url);
        looked_ = true;
    }

private:
    std::string groupid_;
    std::optional<std::string> groupURL_;
    bool looked_ = false;
};

}  // namespace lunvex::group
