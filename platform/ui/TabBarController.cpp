#include "ui/TabBarController.h"

#include "ui/MainThread.h"
#include "ui/ViewPeer.h"

namespace pf::ui {

std::unique_ptr<ViewPeer> makeTabBarPeer(TabBarView& view);

void TabBarView::layoutSubviews() {
    constexpr double kSwitcherHeight = 46;
    for (auto& s : subviews()) {
        s->setFrame(makeRect(0, kSwitcherHeight, frame().size.width, std::max(0.0, frame().size.height - kSwitcherHeight)));
    }
}

std::unique_ptr<ViewPeer> TabBarView::makePeer() { return makeTabBarPeer(*this); }

TabBarController::~TabBarController() {
    if (isViewLoaded()) {
        if (auto* v = dynamic_cast<TabBarView*>(view().get())) v->detachOwner();
    }
}

void TabBarController::loadView() {
    auto v = std::make_shared<TabBarView>(this);
    v->setFrame(makeRect(0, 0, 320, 480));
    setView(v);
    if (auto s = selectedViewController()) v->addSubview(s->view());
}

std::vector<ViewControllerPtr> TabBarController::childrenForAppearance() const {
    if (auto s = selectedViewController()) return {s};
    return {};
}

ViewControllerPtr TabBarController::selectedViewController() const {
    if (selected_ < 0 || std::size_t(selected_) >= tabs_.size()) return nullptr;
    return tabs_[std::size_t(selected_)];
}

void TabBarController::setViewControllers(std::vector<ViewControllerPtr> controllers) {
    auto old = selectedViewController();
    bool shown = isShown();
    if (old && shown) old->beginAppearanceTransition(false, false);
    if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
    if (old && shown) old->endAppearanceTransition();
    for (auto& c : tabs_) c->removeFromParent();
    tabs_.clear();
    items_.clear();
    for (auto& c : controllers) {
        if (!c) continue;
        addChild(c);
        tabs_.push_back(c);
        items_.push_back(TabBarItem{c->title(), {}, {}, 0, {}});
        c->didMoveToParent(this);
    }
    selected_ = tabs_.empty() ? -1 : 0;
    auto now = selectedViewController();
    if (now && shown) now->beginAppearanceTransition(true, false);
    if (now && isViewLoaded()) view()->addSubview(now->view());
    if (isViewLoaded()) view()->notifyPeer(ViewChange::Content);
    if (now && shown) now->endAppearanceTransition();
}

void TabBarController::setSelectedIndex(long index) {
    if (!isMainThread()) return postToMain([self = sharedFrom(this), index] { self->setSelectedIndex(index); });
    if (index < 0 || std::size_t(index) >= tabs_.size() || index == selected_) return;
    auto from = selectedViewController();
    auto to = tabs_[std::size_t(index)];
    bool shown = isShown();
    if (shown) {
        to->beginAppearanceTransition(true, false);
        if (from) from->beginAppearanceTransition(false, false);
    }
    selected_ = index;
    if (isViewLoaded()) {
        if (from && from->isViewLoaded()) from->view()->removeFromSuperview();
        view()->addSubview(to->view());
        view()->layoutIfNeeded();
        view()->notifyPeer(ViewChange::Content);
    }
    if (shown) {
        if (from) from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
}

void TabBarController::userSelected(long index) {
    if (index < 0 || std::size_t(index) >= tabs_.size() || index == selected_) return;
    auto d = delegate_.lock();
    if (d && !d->shouldSelect(*this, *tabs_[std::size_t(index)])) {
        if (isViewLoaded()) view()->notifyPeer(ViewChange::Content);
        return;
    }
    setSelectedIndex(index);
    if (d) d->didSelect(*this, *tabs_[std::size_t(index)]);
}

TabBarItem& TabBarController::tabBarItem(std::size_t index) {
    static TabBarItem none;
    if (index >= items_.size()) return none = TabBarItem{};
    return items_[index];
}

void TabBarController::setBadgeValue(std::size_t index, std::string badge) {
    if (index >= items_.size()) return;
    items_[index].badgeValue = std::move(badge);
    if (isViewLoaded()) view()->notifyPeer(ViewChange::Content);
}

}  // namespace pf::ui
