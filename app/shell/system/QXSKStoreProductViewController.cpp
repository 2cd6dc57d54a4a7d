#include "app/shell/system/QXSKStoreProductViewController.h"

#include <glib.h>

#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"

namespace lunvex::shell {

std::shared_ptr<QXSKStoreProductViewController> QXSKStoreProductViewController::create() {
    return std::shared_ptr<QXSKStoreProductViewController>(new QXSKStoreProductViewController);
}

QXSKStoreProductViewController::~QXSKStoreProductViewController() { endTimter(); }

void QXSKStoreProductViewController::loadProductId(const std::optional<std::int64_t>& appID) {
    std::weak_ptr<QXSKStoreProductViewController> weak = weak_from_this();
    corvik::QXDispatch::ASYN_Main([weak, appID] {
        auto self = weak.lock();
        if (!self) return;
        if (!appID) {
            self->endTimter();
            if (self->loadCompletionBlock) self->loadCompletionBlock(*self, false, nullptr);
            self->isLoadingProduct_ = false;
            return;
        }
        self->startTimer();
        self->isLoadingProduct_ = true;
        self->appID_ = appID;
        // The store answers on a later turn, as a real load would.
        corvik::QXDispatch::ASYN_After(0.0, [weak] {
            if (auto s = weak.lock())
                s->loaded(false, pf::Error::make(kSKErrorDomain, kSKErrorStoreProductNotAvailable,
                                                 "The store is not available on this system."));
        });
    });
}

void QXSKStoreProductViewController::loaded(bool ok, const std::optional<pf::Error>& error) {
    endTimter();
    const bool outcome = ok && !error;
    if (!outcome)
        pf::log::write("load app id[" + (appID_ ? std::to_string(*appID_) : std::string("(null)")) +
                       "] error:" + (error ? error->localizedDescription() : std::string("(null)")));
    if (loadCompletionBlock) loadCompletionBlock(*this, outcome, error ? &*error : nullptr);
}

void QXSKStoreProductViewController::startTimer() {
    endTimter();
    auto* weak = new std::weak_ptr<QXSKStoreProductViewController>(weak_from_this());
    timer_ = g_timeout_add_seconds_full(
        G_PRIORITY_DEFAULT, 15,
        +[](gpointer data) -> gboolean {
            if (auto self = static_cast<std::weak_ptr<QXSKStoreProductViewController>*>(data)->lock()) {
                self->timer_ = 0;
                self->timerHandle();
            }
            return G_SOURCE_REMOVE;
        },
        weak, +[](gpointer data) { delete static_cast<std::weak_ptr<QXSKStoreProductViewController>*>(data); });
}

void QXSKStoreProductViewController::endTimter() {
    if (timer_) g_source_remove(timer_);
    timer_ = 0;
}

void QXSKStoreProductViewController::timerHandle() {
    endTimter();
    pf::Error timeout("QXSKStoreProductViewController", -66, pf::Dictionary{{"ERROR", pf::Value("Timout")}});
    if (loadCompletionBlock) loadCompletionBlock(*this, false, &timeout);
    // A late answer of this load reaches nobody.
    loadCompletionBlock = nullptr;
}

void QXSKStoreProductViewController::productViewControllerDidFinish() {
    if (endPushCompletionBlock) endPushCompletionBlock(*this, true);
}

}  // namespace lunvex::shell
