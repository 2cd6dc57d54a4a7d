#pragma once
// The in-app product page for store links. There is no store on the
// desktop: a load reports NO at once with the store's "product not
// available" error; a nil identifier reports NO with no error. The 15 s
// time-out stays for a page that never answers. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/error/Error.h"

namespace lunvex::shell {

inline constexpr const char* kSKErrorDomain = "SKErrorDomain";
inline constexpr std::int64_t kSKErrorStoreProductNotAvailable = 5;

class QXSKStoreProductViewController : public std::enable_shared_from_this<QXSKStoreProductViewController> {
public:
    using LoadCompletion = std::function<void(QXSKStoreProductViewController&, bool loaded, const pf::Error* error)>;
    using EndPushCompletion = std::function<void(QXSKStoreProductViewController&, bool)>;

    static std::shared_ptr<QXSKStoreProductViewController> create();
    ~QXSKStoreProductViewController();

    LoadCompletion loadCompletionBlock;
    EndPushCompletion endPushCompletionBlock;
    std::optional<std::string> originURL;

    void loadProductId(const std::optional<std::int64_t>& appID);
    std::optional<std::int64_t> appID() const { return appID_; }
    bool isShow() const { return isShow_; }
    bool isLoadingProduct() const { return isLoadingProduct_; }
    void didPush() { isShow_ = true; }
    void didDismiss() { isShow_ = false; }
    void productViewControllerDidFinish();

private:
    QXSKStoreProductViewController() = default;
    void startTimer();
    void endTimter();
    void timerHandle();
    void loaded(bool ok, const std::optional<pf::Error>& error);

    std::optional<std::int64_t> appID_;
    bool isShow_ = false, isLoadingProduct_ = false;
    unsigned timer_ = 0;
};

}  // namespace lunvex::shell
