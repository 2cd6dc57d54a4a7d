#pragma once
// Guarded zip extraction for downloaded archives: entries go into a new
// private temporary folder; an absolute name, "..", a symbolic link, more
// than `maxEntries` entries or more than `maxBytes` unpacked (counted as
// written, whatever the archive declares) refuses the whole archive and
// removes what was written.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lunvex {

struct SiteZipResult {
    std::string folder;              // the private folder, empty on failure
    std::vector<std::string> files;  // extracted paths, in archive order
    std::string failure;             // why the archive was refused
};

class SiteZip {
public:
    static constexpr std::int64_t kMaxEntries = 1000;
    static constexpr std::uint64_t kMaxBytes = 200ull << 20;

    // Entries for which `select` answers false are skipped (after the name checks).
    static SiteZipResult extract(const std::string& zipPath, const std::function<bool(const std::string&)>& select = {},
                                 std::int64_t maxEntries = kMaxEntries, std::uint64_t maxBytes = kMaxBytes);
    // Removes a folder that extract made.
    static void removeFolder(const std::string& folder);
};

}  // namespace lunvex
