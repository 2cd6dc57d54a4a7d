#include "app/shell/router/RBPresentation.h"

#include <gtkmm.h>

#include <algorithm>

namespace lunvex::shell {

RBPresentedPtr RBPresented::withScreen(RBScreenPtr screen) {
    if (!screen) return nullptr;
    RBPresentedPtr p(new RBPresented);
    p->className_ = screen->className();
    p->screen_ = std::move(screen);
    return p;
}

RBPresentedPtr RBPresented::withNavigation(RBScreenPtr root, std::string className) {
    if (!root) return nullptr;
    RBPresentedPtr p(new RBPresented);
    p->className_ = std::move(className);
    p->screen_ = std::move(root);
    p->navigation_ = std::make_unique<RBNavigation>(p->screen_->widget(), p->screen_->className());
    return p;
}

RBPresented::~RBPresented() {
    if (window_) {
        window_->unset_child();
        window_->destroy();
    }
    // The navigation lets go of the root screen's widget before the screen goes.
    navigation_.reset();
}

RBScreen* RBPresented::visibleViewController() const {
    if (navigation_ && navigation_->topViewController()) return navigation_->topViewController();
    return screen_.get();
}

RBPresented* RBPresented::presentedViewController() const { return chain_ ? chain_->presentedBy(this) : nullptr; }

Gtk::Widget& RBPresented::contentWidget() { return navigation_ ? navigation_->widget() : screen_->widget(); }

RBPresentation::RBPresentation(std::function<Gtk::Window*()> rootWindow) : rootWindow_(std::move(rootWindow)) {}

RBPresentation::~RBPresentation() {
    // Top first, as they were shown; one still held elsewhere no longer
    // names this chain.
    while (!chain_.empty()) {
        RBPresentedPtr top = std::move(chain_.back());
        chain_.pop_back();
        takeDown(*top);
    }
}

void RBPresentation::takeDown(RBPresented& presented) {
    presented.chain_ = nullptr;
    if (!presented.window_) return;
    // The content stays with its screen or navigation.
    presented.window_->unset_child();
    presented.window_->destroy();
    presented.window_.reset();
}

RBPresented* RBPresentation::presentedViewController() const { return presentedBy(nullptr); }

RBPresented* RBPresentation::presentedBy(const RBPresented* presenter) const {
    if (!presenter) return chain_.empty() ? nullptr : chain_.front().get();
    auto it = std::find_if(chain_.begin(), chain_.end(), [&](const RBPresentedPtr& p) { return p.get() == presenter; });
    if (it == chain_.end() || ++it == chain_.end()) return nullptr;
    return it->get();
}

bool RBPresentation::present(RBPresenter& from, const RBPresentedPtr& presented, bool animated,
                             const std::function<void()>& completion) {
    if (!presented || presented->chain_ || from.presentation() != this || from.presentedViewController()) return false;
    auto* fromPresented = dynamic_cast<RBPresented*>(&from);
    Gtk::Window* over = fromPresented ? fromPresented->window() : (rootWindow_ ? rootWindow_() : nullptr);
    if (!over) return false;

    auto window = std::make_unique<Gtk::Window>();
    window->set_transient_for(*over);
    window->set_modal(true);
    window->set_title(presented->screen().title());
    if (presented->modalPresentationStyle() == RBPresented::kFullScreen)
        window->set_default_size(std::max(over->get_width(), 360), std::max(over->get_height(), 360));
    else
        window->set_default_size(540, 620);
    window->set_child(presented->contentWidget());
    std::weak_ptr<RBPresented> weak = presented;
    // Closed by the user: it goes like a dismissal, once the close is handled.
    window->signal_close_request().connect(
        [this, weak] {
            Glib::signal_idle().connect_once([this, weak] {
                if (auto p = weak.lock(); p && p->chain_ == this) dismiss(*p, false, {});
            });
            return true;
        },
        false);
    presented->window_ = std::move(window);
    presented->chain_ = this;
    chain_.push_back(presented);
    (void)animated;
    presented->window_->present();
    if (completion) completion();
    return true;
}

void RBPresentation::dismiss(RBPresented& presented, bool animated, const std::function<void()>& completion) {
    (void)animated;
    auto it = std::find_if(chain_.begin(), chain_.end(), [&](const RBPresentedPtr& p) { return p.get() == &presented; });
    if (it != chain_.end()) {
        // What it presents goes with it, top first.
        const auto index = static_cast<std::size_t>(it - chain_.begin());
        while (chain_.size() > index) {
            RBPresentedPtr top = std::move(chain_.back());
            chain_.pop_back();
            takeDown(*top);
        }
    }
    if (completion) completion();
}

}  // namespace lunvex::shell
