#include "app/ui/articles/list/RBBaseRefreshTVController.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

namespace base_refresh_detail {

std::string filled(const char* key, std::int64_t n) {
    std::string format = yw::localized(key);
    auto at = format.find("%@");
    if (at != std::string::npos) format.replace(at, 2, std::to_string(n));
    return format;
}

}  // namespace base_refresh_detail

void RBBaseRefreshTVController::viewDidLoad() { initMore(); }

void RBBaseRefreshTVController::initMore() {
    _enablePreMoreRefresh(true);
    _enableNextMoreRefresh(true);
}

void RBBaseRefreshTVController::setPreMoreCount(std::int64_t n) {
    if (preMoreCount_.exchange(n) == n) return;
    updatePreMoreText();
}

std::string RBBaseRefreshTVController::preMoreDesc() const {
    const std::int64_t n = preMoreCount();
    return n > 0 ? base_refresh_detail::filled("%@ more in front", n) : preMoreDesc_;
}

void RBBaseRefreshTVController::setPreMoreDesc(std::string text) {
    if (text == preMoreDesc_) return;
    preMoreDesc_ = std::move(text);
    updatePreMoreText();
}

std::string RBBaseRefreshTVController::nextMoreDesc() const {
    const std::int64_t n = nextMoreCount();
    return n > 0 ? base_refresh_detail::filled("%@ more", n) : nextMoreDesc_;
}

void RBBaseRefreshTVController::setNextMoreDesc(std::string text) {
    if (text == nextMoreDesc_) return;
    nextMoreDesc_ = std::move(text);
    footer_.subText = nextMoreDesc();
    controlsChanged();
}

long RBBaseRefreshTVController::setPageSize() const { return Settings::defaultPageSize(); }
long RBBaseRefreshTVController::loadPrePageSize() const { return Settings::defaultPageSize(); }
long RBBaseRefreshTVController::loadNextPageSize() const { return Settings::defaultPageSize(); }

long RBBaseRefreshTVController::loadSizeOf(long kind) const {
    return kind == 1 || kind == 2 ? setPageSize() : loadNextPageSize();
}

bool RBBaseRefreshTVController::modelListDBReverseOrder() const { return Settings::set()->listReverseOrder(); }

bool RBBaseRefreshTVController::shouldSkipToEnd() const {
    return static_cast<std::uint64_t>(nextMoreCount()) > static_cast<std::uint64_t>(loadNextPageSize());
}

void RBBaseRefreshTVController::_enablePreMoreRefresh(bool enable) {
    if (!enable || header_.installed) {
        _endPreMoreRefresh();
        return;
    }
    headerRefreshCount_ = 0;
    header_.installed = true;
    header_.hideText = hideRefreshHeaderText();
    std::weak_ptr<RBBaseRefreshTVController> weak = shared_from_this();
    header_.action = [weak] {
        if (auto self = weak.lock()) {
            ++self->headerRefreshCount_;
            self->_loadPreMoreAction();
        }
    };
    header_.subText = preMoreDesc();
    controlsChanged();
    if (fixableFirstPreMoreLoad()) _beginRefreshingPreMore();
}

void RBBaseRefreshTVController::_enableNextMoreRefresh(bool enable, bool autoHideShow) {
    if (enable && !footer_.installed) {
        footer_.installed = true;
        footer_.hideText = hideRefreshFooterText();
        footer_.subText = nextMoreDesc();
        controlsChanged();
        return;
    }
    if (autoHideShow) setHideNextMoreRefresh(true);
    if (enable) {
        if (footer_.state == RBRefreshControl::State::NoMoreData) footer_.state = RBRefreshControl::State::Idle;
        _endNextMoreRefresh();
    } else {
        _endNextNoMoreDataRefresh();
    }
    footer_.subText = nextMoreDesc();
    controlsChanged();
    if (autoHideShow) {
        std::weak_ptr<RBBaseRefreshTVController> weak = shared_from_this();
        pf::DispatchQueue::main()->after(1.0, [weak] {
            if (auto self = weak.lock()) self->setHideNextMoreRefresh(false);
        });
    }
}

void RBBaseRefreshTVController::_beginRefreshingPreMore() {
    if (!header_.installed || header_.refreshing()) return;
    header_.state = RBRefreshControl::State::Refreshing;
    controlsChanged();
    if (header_.action) header_.action();
}

void RBBaseRefreshTVController::_endPreMoreRefresh() {
    if (!header_.refreshing()) return;
    header_.state = RBRefreshControl::State::Idle;
    controlsChanged();
}

void RBBaseRefreshTVController::_beginNextMoreRefresh() {
    if (!footer_.installed || footer_.refreshing()) return;
    footer_.state = RBRefreshControl::State::Refreshing;
    controlsChanged();
    _loadNextMoreAction();
}

void RBBaseRefreshTVController::_endNextMoreRefresh() {
    if (!footer_.refreshing()) return;
    footer_.state = RBRefreshControl::State::Idle;
    controlsChanged();
}

void RBBaseRefreshTVController::_endNextNoMoreDataRefresh() {
    if (!footer_.refreshing()) return;
    footer_.state = RBRefreshControl::State::NoMoreData;
    controlsChanged();
}

void RBBaseRefreshTVController::setHideNextMoreRefresh(bool hide) {
    if (!footer_.installed || footer_.hidden == hide) return;
    footer_.hidden = hide;
    controlsChanged();
}

void RBBaseRefreshTVController::delaySetHideNextMoreRefresh(bool hide) {
    std::weak_ptr<RBBaseRefreshTVController> weak = shared_from_this();
    pf::DispatchQueue::main()->after(0.5, [weak, hide] {
        if (auto self = weak.lock()) self->setHideNextMoreRefresh(hide);
    });
}

void RBBaseRefreshTVController::updatePreMoreText() {
    header_.subText = header_.hideText ? std::string() : preMoreDesc();
    controlsChanged();
}

void RBBaseRefreshTVController::headerPulled() { _beginRefreshingPreMore(); }

void RBBaseRefreshTVController::footerPulled(bool longPull) {
    if (!footer_.installed || footer_.refreshing()) return;
    if (longPull && shouldSkipToEnd()) {
        footer_.state = RBRefreshControl::State::Refreshing;
        controlsChanged();
        _loadSkipToEndAction();
        return;
    }
    _beginNextMoreRefresh();
}

void RBBaseRefreshTVController::scrolledToTopEdge() {
    // The header starts only while the footer is installed and idle.
    if (isNextMoreIdle()) _beginRefreshingPreMore();
}

void RBBaseRefreshTVController::scrolledToBottomEdge() {
    if (!isPreMoreRefreshing() && footer_.state == RBRefreshControl::State::Idle) _beginNextMoreRefresh();
    else noteMissedBottomEdge();
}

void RBBaseRefreshTVController::controlsChanged() {
    if (table_) table_->refreshControlsChanged();
}

}  // namespace lunvex::ui
