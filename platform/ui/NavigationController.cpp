#include "ui/NavigationController.h"

#include <algorithm>

#include "ui/FrameClock.h"
#include "ui/MainThread.h"
#include "ui/ViewPeer.h"

namespace pf::ui {

std::unique_ptr<ViewPeer> makeNavigationPeer(NavigationView& view);

void NavigationView::layoutSubviews() {
    if (!owner_) return;
    double top = owner_->navigationBarHeight();
    double bottom = owner_->isToolbarHidden() ? 0 : 44;
    for (auto& s : subviews()) {
        s->setFrame(makeRect(0, top, frame().size.width, std::max(0.0, frame().size.height - top - bottom)));
    }
}

std::unique_ptr<ViewPeer> NavigationView::makePeer() { return makeNavigationPeer(*this); }

NavigationController::NavigationController(const ViewControllerPtr& root) {
    if (root) {
        addChild(root);
        stack_.push_back(root);
        root->didMoveToParent(this);
    }
}

NavigationController::~NavigationController() {
    if (isViewLoaded()) {
        if (auto* v = dynamic_cast<NavigationView*>(view().get())) v->detachOwner();
    }
}

void NavigationController::loadView() {
    auto v = std::make_shared<NavigationView>(this);
    v->setFrame(makeRect(0, 0, 320, 480));
    setView(v);
    if (auto top = topViewController()) v->addSubview(top->view());
}

std::vector<ViewControllerPtr> NavigationController::childrenForAppearance() const {
    if (stack_.empty()) return {};
    return {stack_.back()};
}

ViewControllerPtr NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (presentedViewController()) return presentedViewController();
    return top;
}

void NavigationController::push(const ViewControllerPtr& controller, bool animated) {
    if (!isMainThread()) return postToMain([self = sharedFrom(this), controller, animated] { self->push(controller, animated); });
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    auto next = stack_;
    next.push_back(controller);
    transition(std::move(next), animated);
}

ViewControllerPtr NavigationController::pop(bool animated) {
    // From another thread the stack is not ours to read: post, answer nothing.
    if (!isMainThread()) {
        postToMain([self = sharedFrom(this), animated] { self->pop(animated); });
        return nullptr;
    }
    if (stack_.size() < 2) return nullptr;
    auto top = stack_.back();
    auto next = stack_;
    next.pop_back();
    transition(std::move(next), animated);
    return top;
}

std::vector<ViewControllerPtr> NavigationController::popTo(const ViewControllerPtr& controller, bool animated) {
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<ViewControllerPtr> popped(it + 1, stack_.end());
    std::vector<ViewControllerPtr> next(stack_.begin(), it + 1);
    transition(std::move(next), animated);
    return popped;
}

std::vector<ViewControllerPtr> NavigationController::popToRoot(bool animated) {
    if (stack_.empty()) return {};
    return popTo(stack_.front(), animated);
}

void NavigationController::setViewControllers(std::vector<ViewControllerPtr> controllers, bool animated) {
    controllers.erase(std::remove(controllers.begin(), controllers.end(), nullptr), controllers.end());
    transition(std::move(controllers), animated);
}

void NavigationController::transition(std::vector<ViewControllerPtr> next, bool animated) {
    // A transition still running ends first, so hooks stay paired.
    if (transitioning_) FrameClock::shared().flush();
    ViewControllerPtr from = topViewController();
    ViewControllerPtr to = next.empty() ? nullptr : next.back();
    // Containment: new ones join, gone ones leave.
    for (auto& c : next) {
        if (c->parent() != this) addChild(c);
    }
    std::vector<ViewControllerPtr> removed;
    for (auto& c : stack_) {
        if (std::find(next.begin(), next.end(), c) == next.end()) removed.push_back(c);
    }
    for (auto& c : removed) c->willMoveToParent(nullptr);
    stack_ = std::move(next);

    bool shown = isShown();
    bool changeTop = from != to;
    if (!shown) animated = false;
    auto delegate = delegate_.lock();
    if (to && delegate && changeTop) delegate->willShow(*this, *to, animated);
    if (shown && changeTop) {
        if (to) to->beginAppearanceTransition(true, animated);
        if (from) from->beginAppearanceTransition(false, animated);
    }
    if (isViewLoaded() && changeTop) {
        if (to) view()->addSubview(to->view());
        view()->setNeedsLayout();
        view()->layoutIfNeeded();
        view()->notifyPeer(ViewChange::Content);
    }
    if (!changeTop) {
        for (auto& c : removed) c->removeFromParent();
        return;
    }
    transitioning_ = true;
    std::weak_ptr<NavigationController> weakSelf = sharedFrom(this);
    runTransition(animated, kTransitionDuration, [weakSelf, from, to, removed, shown, animated] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->transitioning_ = false;
        // The old view leaves when the transition is over.
        if (from && from != self->topViewController() && from->isViewLoaded() &&
            from->view()->superview() == self->view_) {
            from->view()->removeFromSuperview();
        }
        if (shown) {
            if (from) from->endAppearanceTransition();
            if (to) to->endAppearanceTransition();
        }
        for (auto& c : removed) c->removeFromParent();
        if (self->isViewLoaded()) self->view()->notifyPeer(ViewChange::Content);
        if (auto d = self->delegate_.lock(); d && to) d->didShow(*self, *to, animated);
    });
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    if (isViewLoaded()) {
        view()->setNeedsLayout();
        view()->notifyPeer(ViewChange::Content);
    }
}

void NavigationController::setBarAppearance(BarAppearance appearance) {
    barAppearance_ = std::move(appearance);
    if (isViewLoaded()) view()->notifyPeer(ViewChange::Content);
}

graphics::Color BarAppearance::colorOfImage(const graphics::Image& image) {
    if (image.isNull() || image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return graphics::Color::clear();
    const std::uint32_t p = image.pixel(image.pixelWidth() / 2, image.pixelHeight() / 2);
    return graphics::Color::rgb(((p >> 24) & 0xff) / 255.0, ((p >> 16) & 0xff) / 255.0, ((p >> 8) & 0xff) / 255.0,
                                (p & 0xff) / 255.0);
}

void NavigationController::setNavigationBarHeight(double height) {
    if (height <= 0 || height == barHeight_) return;
    barHeight_ = height;
    if (isViewLoaded()) {
        view()->setNeedsLayout();
        view()->notifyPeer(ViewChange::Content);
    }
}

void NavigationController::setToolbarHidden(bool hidden, bool) {
    toolbarHidden_ = hidden;
    if (isViewLoaded()) {
        view()->setNeedsLayout();
        view()->notifyPeer(ViewChange::Content);
    }
}

}  // namespace pf::ui
