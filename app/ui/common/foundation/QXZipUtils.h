#pragma once
// QXZipUtils: unzips an archive file (or archive data) into a folder under
// the temporary folder and lists what came out.
//
// Extraction is guarded: an entry whose normalised name leaves the target
// (".." or an absolute name) fails the whole archive; symbolic links and
// device entries are never created and fail it too; the total of inflated
// bytes (counted as they are written, whatever the archive declares) and the
// number of entries are capped. A failed extraction answers nothing and removes what it wrote.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/value/Data.h"

namespace lunvex {

class QXZipUtils {
public:
    QXZipUtils() = delete;

    static constexpr std::uint64_t kDefaultMaxBytes = 512ull << 20;
    static constexpr std::int64_t kMaxEntries = 10000;

    // What one extraction did (for callers that log or test it).
    struct Report {
        std::uint64_t bytesWritten = 0;
        std::int64_t filesWritten = 0;
        std::int64_t entriesSkipped = 0;
        std::string failure;  // empty on success
    };

    using FolderBlock = std::function<void(const std::string& zipPath, const std::string& folder)>;
    // (entry name, full path) → 0 add, 2 add and stop, negative stop, other positive skip.
    using FilterBlock = std::function<std::int64_t(const std::string& name, const std::string& fullPath)>;

    // The extraction folder, or nullopt when unzipping fails.
    static std::optional<std::string> UnZipFile(const std::string& zipPath, std::uint64_t maxBytes = kDefaultMaxBytes,
                                                Report* report = nullptr);
    static std::optional<std::vector<std::string>> PathsFromZipFile(const std::string& zipPath,
                                                                    const FolderBlock& unZipFolder,
                                                                    const FilterBlock& filter,
                                                                    std::uint64_t maxBytes = kDefaultMaxBytes);
    static std::optional<std::string> firstPathsFromUnZipFile(const std::string& zipPath,
                                                              const FolderBlock& unZipFolder);
    static std::optional<std::string> firstPathsFromUnZipData(const std::optional<pf::Data>& zipData,
                                                              const FolderBlock& unZipFolder);
};

}  // namespace lunvex
