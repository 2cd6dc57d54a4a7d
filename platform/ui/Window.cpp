#include "ui/Window.h"

#include <algorithm>

#include "ui/Application.h"
#include "ui/MainThread.h"
#include "ui/ViewController.h"
#include "ui/ViewPeer.h"
#include "ui/gtk/Backend.h"

namespace pf::ui {

void OverlayLayer::addToast(Toast toast) {
    toasts_.push_back(toast);
    if (window_ && window_->isVisible() && Application::shared().isGtk()) {
        gtk::showToast(*window_, toast.title, toast.timeout);
    }
}

void OverlayLayer::addView(const ViewPtr& view) {
    if (window_) window_->overlayView()->addSubview(view);
}

void OverlayLayer::removeView(const ViewPtr& view) {
    if (view && window_ && view->superview() == window_->overlayView()) view->removeFromSuperview();
}

namespace window_detail {
// Touches pass through the overlay except where a popup or HUD is.
class OverlayContentView : public View {
public:
    using View::View;
    ViewPtr hitTest(Point point) override {
        auto hit = View::hitTest(point);
        return hit.get() == this ? nullptr : hit;
    }
};
}  // namespace window_detail

std::shared_ptr<Window> Window::create(Rect frame) { return std::make_shared<Window>(frame); }

Window::Window(Rect frame) : View(frame) {
    overlay_.window_ = this;
    overlayView_ = std::make_shared<window_detail::OverlayContentView>(bounds());
    overlayView_->addStyleClass("pf-overlay");
}

Window::~Window() {
    overlay_.window_ = nullptr;
    if (native_ && Application::shared().isGtk()) gtk::hideWindow(*this);
    Application::shared().removeWindow(this);
}

void Window::setRootViewController(ViewControllerPtr controller) {
    if (controller == root_) return;
    bool shown = visible_;
    if (root_) {
        if (shown) {
            root_->beginAppearanceTransition(false, false);
            root_->endAppearanceTransition();
        }
        if (root_->isViewLoaded()) root_->view()->removeFromSuperview();
    }
    root_ = std::move(controller);
    if (root_) {
        auto v = root_->view();
        v->setFrame(bounds());
        insertSubview(v, 0);
        if (shown) {
            root_->beginAppearanceTransition(true, false);
            root_->endAppearanceTransition();
        }
    }
}

void Window::didChangeSize() {
    // The root view keeps its old frame until the next layout, so the
    // controller can compare the two sizes.
    if (visible_ && root_ && root_->isViewLoaded()) root_->viewWillTransitionToSize(bounds().size, 0);
}

void Window::layoutSubviews() {
    if (root_ && root_->isViewLoaded()) {
        root_->viewWillLayoutSubviews();
        root_->view()->setFrame(bounds());
    }
    overlayView_->setFrame(bounds());
    if (root_ && root_->isViewLoaded()) root_->viewDidLayoutSubviews();
}

void Window::makeKeyAndVisible() {
    if (!isMainThread()) return postToMain([self = sharedFrom(this)] { self->makeKeyAndVisible(); });
    auto self = sharedFrom(this);
    Application::shared().addWindow(self);
    Application::shared().setKeyWindow(this);
    if (visible_) return;
    if (overlayView_->superview().get() != this) addSubview(overlayView_);
    visible_ = true;
    layoutIfNeeded();
    if (root_) root_->beginAppearanceTransition(true, false);
    showNative();
    if (root_) root_->endAppearanceTransition();
}

void Window::close() {
    if (!isMainThread()) return postToMain([self = sharedFrom(this)] { self->close(); });
    if (!visible_) return;
    auto keep = sharedFrom(this);
    if (root_) {
        if (auto presented = root_->presentedViewController()) root_->dismiss(false);
        root_->beginAppearanceTransition(false, false);
    }
    visible_ = false;
    hideNative();
    if (root_) root_->endAppearanceTransition();
    Application::shared().removeWindow(this);
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow() == this; }

void Window::becomeKey() { Application::shared().setKeyWindow(this); }

void Window::setTitle(std::string title) {
    title_ = std::move(title);
    if (native_) gtk::setWindowTitle(*this);
}

std::shared_ptr<Window> Window::makePresentationWindow(Window* parent, const ViewControllerPtr& root) {
    Rect frame = parent ? parent->bounds() : Rect{{0, 0}, {640, 480}};
    if (root->modalPresentationStyle != ModalPresentationStyle::FullScreen && parent) {
        // Sheets take most of their parent.
        frame.size.width = std::min(frame.size.width, 720.0);
        frame.size.height = std::min(frame.size.height, 600.0);
    }
    auto w = std::make_shared<Window>(frame);
    w->kind_ = Kind::Presentation;
    if (parent) w->parent_ = sharedFrom(parent);
    w->root_ = root;
    auto v = root->view();
    v->setFrame(w->bounds());
    w->insertSubview(v, 0);
    return w;
}

void Window::showPresentation() {
    if (visible_) return;
    Application::shared().addWindow(sharedFrom(this));
    if (overlayView_->superview().get() != this) addSubview(overlayView_);
    visible_ = true;
    layoutIfNeeded();
    showNative();
}

void Window::hidePresentation() {
    if (!visible_) return;
    auto keep = sharedFrom(this);
    visible_ = false;
    hideNative();
    Application::shared().removeWindow(this);
}

void Window::showNative() {
    if (Application::shared().isGtk()) gtk::showWindow(*this);
}

void Window::hideNative() {
    if (native_ && Application::shared().isGtk()) gtk::hideWindow(*this);
}

std::vector<ViewController*> Window::shownControllers() const {
    std::vector<ViewController*> out;
    std::function<void(ViewController*)> walk = [&](ViewController* c) {
        if (!c || !c->isShown()) return;
        out.push_back(c);
        for (auto& child : c->childrenForAppearance()) walk(child.get());
    };
    walk(root_.get());
    return out;
}

void Window::traitsChanged(const TraitCollection& previous) {
    // Presented controllers have their own window and hear it there.
    if (!root_ || !root_->isShown()) return;
    std::function<void(ViewController*)> walk = [&](ViewController* c) {
        if (!c || !c->isShown()) return;
        c->traitCollectionDidChange(&previous);
        for (auto& child : c->childrenForAppearance()) walk(child.get());
    };
    walk(root_.get());
}

void Window::memoryWarning() {
    if (root_) root_->propagateMemoryWarning();
}

std::unique_ptr<ViewPeer> Window::makePeer() { return makeFramePeer(*this); }

}  // namespace pf::ui
