#include "app/ui/browser/PluginViewController.h"

#include "foundation/log/Log.h"
#include "ui/View.h"

namespace lunvex::browser {

void QXScreenEdgePanGestureRecognizer::touch(pf::ui::TouchPhase phase, pf::Point location) {
    if (phase == pf::ui::TouchPhase::Began) fromEdge_ = location.x <= edgeWidth;
    if (!fromEdge_) return;
    // Admission is asked when the drag would begin, not on every touch.
    if (phase == pf::ui::TouchPhase::Moved && state() == pf::ui::GestureState::Possible && shouldBegin && !shouldBegin()) {
        fromEdge_ = false;
        return;
    }
    pf::ui::PanGestureRecognizer::touch(phase, location);
}

PluginViewController::PluginViewController() = default;

void PluginViewController::viewDidLoad() {
    ui::BaseViewController::viewDidLoad();
    // The recogniser holds the screen weakly: the screen owns the recogniser.
    std::weak_ptr<PluginViewController> weak = std::static_pointer_cast<PluginViewController>(shared_from_this());
    pluginScreenPan_ = std::make_shared<QXScreenEdgePanGestureRecognizer>([weak](pf::ui::GestureRecognizer& pan) {
        auto self = weak.lock();
        if (self && self->handlePluginScreenGuesture) self->handlePluginScreenGuesture(pan, *self);
    });
    pluginScreenPan_->shouldBegin = [weak] {
        auto self = weak.lock();
        return self && self->shouldHandlePluginScreenGuesture && self->shouldHandlePluginScreenGuesture(*self);
    };
    view()->addGestureRecognizer(pluginScreenPan_);
}

QXPluginScreenRegistry& QXPluginScreenRegistry::shared() {
    static auto* registry = new QXPluginScreenRegistry();
    return *registry;
}

void QXPluginScreenRegistry::registerScreen(const std::string& storyboard, const std::string& controller, Factory factory) {
    factories_[{storyboard, controller}] = std::move(factory);
}

void QXPluginScreenRegistry::unregisterScreen(const std::string& storyboard, const std::string& controller) {
    factories_.erase({storyboard, controller});
}

PluginViewControllerPtr QXPluginScreenRegistry::make(const std::string& storyboard, const std::string& controller) const {
    auto it = factories_.find({storyboard, controller});
    if (it == factories_.end() || !it->second) {
        pf::log::write("plug-in screen not registered: " + storyboard + "/" + controller);
        return nullptr;
    }
    return it->second();
}

}  // namespace lunvex::browser
