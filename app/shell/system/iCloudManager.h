#pragma once
// The iCloud Documents service. The desktop has no ubiquity container:
// iCloudEnable is NO (logged), the Documents folder is nil, a listing finds
// nothing, and reading a document reads a local file. Main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/value/Data.h"

namespace lunvex::shell {

class iCloudManager {
public:
    iCloudManager() = delete;
    static bool iCloudEnable();
    static std::optional<std::string> iCloudDocumentUrl();
    // (busy, finished, document URLs); a listing asked while one runs answers busy.
    static void iCloudDocumentListQuery(std::function<void(bool busy, bool finished, std::vector<std::string> urls)> block);
    // The document's bytes on the main queue; nothing when it cannot be read.
    static void downloadWithDocumentURL(const std::string& fileURL, std::function<void(const pf::Data& data)> callBack);
};

}  // namespace lunvex::shell
