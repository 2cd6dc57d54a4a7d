#pragma once
// Network tests: a stored header file read straight from disk, so the check
// does not go through the cache's own reader.
#include <optional>
#include <string>

#include "foundation/files/FileManager.h"
#include "foundation/value/PropertyList.h"

namespace lunvex::test {

// The dictionary in the property-list file; nullopt without a path, a file or a dictionary.
inline std::optional<pf::Dictionary> readPlistDictionary(const std::optional<std::string>& path) {
    if (!path) return std::nullopt;
    auto bytes = pf::FileManager::defaultManager().contentsAtPath(*path);
    if (!bytes) return std::nullopt;
    auto v = pf::plistParse(*bytes);
    if (!v || !v->isDictionary()) return std::nullopt;
    return v->asDictionary();
}

}  // namespace lunvex::test
