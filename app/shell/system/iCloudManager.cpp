#include "app/shell/system/iCloudManager.h"

#include <atomic>

#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/files/FileManager.h"
#include "foundation/log/Log.h"
#include "foundation/url/URL.h"

namespace lunvex::shell {

namespace icloud_manager_detail {
std::atomic<bool> gListing{false};
}

bool iCloudManager::iCloudEnable() {
    pf::log::write("iCloud 不可用");
    return false;
}

std::optional<std::string> iCloudManager::iCloudDocumentUrl() {
    iCloudEnable();  // never available here: logged, no folder
    return std::nullopt;
}

void iCloudManager::iCloudDocumentListQuery(std::function<void(bool, bool, std::vector<std::string>)> block) {
    if (icloud_manager_detail::gListing.exchange(true)) {
        if (block) block(true, false, {});
        return;
    }
    // The gathering of an absent container ends with nothing, on a later turn.
    corvik::QXDispatch::ASYN_After(0.0, [block] {
        icloud_manager_detail::gListing = false;
        if (block) block(false, true, {});
    });
}

void iCloudManager::downloadWithDocumentURL(const std::string& fileURL, std::function<void(const pf::Data&)> callBack) {
    auto url = pf::URL::parse(fileURL);
    if (!url || !url->isFileURL() || !callBack) return;
    const std::string path = url->path();
    pf::DispatchQueue::global(pf::QoS::Utility)->async([path, callBack] {
        auto bytes = pf::FileManager::defaultManager().contentsAtPath(path);
        if (!bytes) return;
        pf::Data data = *bytes;
        corvik::QXDispatch::ASYN_MainForce([data, callBack] { callBack(data); });
    });
}

}  // namespace lunvex::shell
