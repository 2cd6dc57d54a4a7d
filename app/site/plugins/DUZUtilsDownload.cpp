#include <chrono>
#include <condition_variable>
#include <mutex>

#include "app/site/center/DUZCenterDownload.h"
#include "app/site/plugins/DUZUtils.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"

namespace lunvex {

std::optional<pf::URL> DUZUtils::AppServerURL() { return pf::URL::parse(AppServerURLString()); }

std::optional<pf::Data> DUZUtils::CommonGetContentDataFromURL(const std::optional<pf::URL>& url, double timeout) {
    if (!url) return std::nullopt;
    if (corvik::QXDispatch::CURRENT_QUEUE_IS_MAIN()) {
        // The answer arrives through the main loop: waiting here would never end.
        pf::log::write("start failed!");
        return std::nullopt;
    }
    const double seconds = timeout > 0 ? timeout : 20.0;
    struct Wait {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::optional<pf::Data> data;
    };
    auto wait = std::make_shared<Wait>();
    auto request = DUZCenterDownload::shared()->downloadDataFromURL(
        url, std::nullopt, seconds, false, true, {}, {},
        [wait](const DUZCenterDownload::RequestPtr& r, const std::optional<pf::Data>& data,
               const std::optional<pf::Error>& error) {
            std::lock_guard lock(wait->mutex);
            if (!error && r && r->responseStatusCode() == 200) wait->data = data;
            wait->finished = true;
            wait->done.notify_all();
        });
    if (!request) {
        pf::log::write("start failed!");
        return std::nullopt;
    }
    std::unique_lock lock(wait->mutex);
    // The request ends by its own time-out; the margin only guards against a lost answer.
    if (!wait->done.wait_for(lock, std::chrono::duration<double>(seconds + 5.0), [&] { return wait->finished; })) {
        lock.unlock();
        DUZCenterDownload::shared()->removeRequest(request);
        return std::nullopt;
    }
    return wait->data;
}

}  // namespace lunvex
