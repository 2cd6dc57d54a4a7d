#pragma once
// A defaults suite two processes share: one property-list file in the group
// folder. Every read takes the file as it is now and every write is a
// read-change-replace under an exclusive lock on a lock file beside it, so
// neither process loses the keys the other wrote.
#include <optional>
#include <string>

#include "foundation/value/Value.h"

namespace lunvex::group {

class QXGroupDefaults {
public:
    // folder: the group folder; the suite is "<folder>/<suiteName>.plist".
    QXGroupDefaults(std::string folder, const std::string& suiteName);

    const std::string& filePath() const { return path_; }
    // Null for a missing key or an unreadable file.
    pf::Value objectForKey(const std::string& key) const;
    // A null value removes the key. False when the value has no property-list
    // form or the file cannot be written.
    bool setObject(const pf::Value& value, const std::string& key);
    bool removeObjectForKey(const std::string& key) { return setObject(pf::Value(), key); }

private:
    pf::Dictionary readUnlocked() const;
    std::string path_;
    std::string lockPath_;
};

}  // namespace lunvex::group
