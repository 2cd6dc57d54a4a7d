#include "ui/SplitViewController.h"

#include "ui/ViewPeer.h"

namespace pf::ui {

std::unique_ptr<ViewPeer> makeSplitPeer(SplitView& view);

void SplitView::layoutSubviews() {
    if (!owner_) return;
    double w = frame().size.width, h = frame().size.height;
    bool primaryShown = !owner_->isPrimaryHidden();
    double pw = primaryShown ? std::min(owner_->preferredPrimaryColumnWidth(), w) : 0;
    auto primary = owner_->primary();
    auto secondary = owner_->secondary();
    if (primary && primary->isViewLoaded()) {
        primary->view()->setFrame(makeRect(0, 0, pw, h));
        primary->view()->setHidden(!primaryShown);
    }
    if (secondary && secondary->isViewLoaded()) secondary->view()->setFrame(makeRect(pw, 0, w - pw, h));
}

std::unique_ptr<ViewPeer> SplitView::makePeer() { return makeSplitPeer(*this); }

SplitViewController::~SplitViewController() {
    if (isViewLoaded()) {
        if (auto* v = dynamic_cast<SplitView*>(view().get())) v->detachOwner();
    }
}

void SplitViewController::loadView() {
    auto v = std::make_shared<SplitView>(this);
    v->setFrame(makeRect(0, 0, 1024, 768));
    setView(v);
    for (auto& c : columns_) v->addSubview(c->view());
}

std::vector<ViewControllerPtr> SplitViewController::childrenForAppearance() const {
    std::vector<ViewControllerPtr> out;
    if (primary() && !isPrimaryHidden()) out.push_back(primary());
    if (secondary()) out.push_back(secondary());
    return out;
}

void SplitViewController::setViewControllers(std::vector<ViewControllerPtr> controllers) {
    bool shown = isShown();
    auto old = childrenForAppearance();
    for (auto& c : old) {
        if (shown) c->beginAppearanceTransition(false, false);
    }
    for (auto& c : columns_) {
        if (c->isViewLoaded()) c->view()->removeFromSuperview();
    }
    for (auto& c : old) {
        if (shown) c->endAppearanceTransition();
    }
    for (auto& c : columns_) c->removeFromParent();
    columns_.clear();
    for (auto& c : controllers) {
        if (!c || columns_.size() == 2) continue;
        addChild(c);
        columns_.push_back(c);
        c->didMoveToParent(this);
    }
    if (isViewLoaded()) {
        for (auto& c : columns_) view()->addSubview(c->view());
        view()->setNeedsLayout();
        view()->layoutIfNeeded();
    }
    auto now = childrenForAppearance();
    for (auto& c : now) {
        if (shown) c->beginAppearanceTransition(true, false);
    }
    for (auto& c : now) {
        if (shown) c->endAppearanceTransition();
    }
}

SplitDisplayMode SplitViewController::displayMode() const {
    return preferredMode_ == SplitDisplayMode::Automatic ? SplitDisplayMode::OneBesideSecondary : preferredMode_;
}

void SplitViewController::setPreferredDisplayMode(SplitDisplayMode mode) {
    bool wasHidden = isPrimaryHidden();
    preferredMode_ = mode;
    bool hidden = isPrimaryHidden();
    auto p = primary();
    if (p && isShown() && wasHidden != hidden) {
        p->beginAppearanceTransition(!hidden, false);
        p->endAppearanceTransition();
    }
    if (isViewLoaded()) {
        view()->setNeedsLayout();
        view()->layoutIfNeeded();
        view()->notifyPeer(ViewChange::Content);
    }
}

void SplitViewController::setPreferredPrimaryColumnWidth(double width) {
    primaryWidth_ = width;
    if (isViewLoaded()) {
        view()->setNeedsLayout();
        view()->notifyPeer(ViewChange::Content);
    }
}

}  // namespace pf::ui
