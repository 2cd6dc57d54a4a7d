#include "app/shell/system/AppleHelper.h"

#include <atomic>

#include "corvik/QXDispatch.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/log/Log.h"

namespace lunvex::shell {

namespace apple_helper_detail {
std::atomic<int> gReviewRequests{0};
}

void AppleHelper::review() {
    auto defaults = pf::UserDefaults::standard();
    const std::int64_t count = defaults->integerForKey("review");
    if (count == 3) {
        ++apple_helper_detail::gReviewRequests;
        RequestAppleReview();
    }
    defaults->setInteger(count + 1, "review");
    defaults->synchronize();
}

int AppleHelper::reviewRequests() { return apple_helper_detail::gReviewRequests; }

void AppleHelper::openAppStore(const std::string&, const std::function<void(bool)>& complete) {
    if (complete) corvik::QXDispatch::ASYN_Main([complete] { complete(false); });
}

void AppleHelper::testForStore(const std::set<std::string>&) {}

void AppleHelper::setIconname(const std::string&) {
    pf::log::write("error==> alternate icons are not supported");
}

}  // namespace lunvex::shell
