#include "app/ui/framework/placeholder/QXActivityIndicator.h"

#include <map>

#include "corvik/QXDispatch.h"
#include "ui/MainThread.h"

namespace lunvex::ui {

namespace activity_indicator_detail {

// The indicator of each controller; an entry whose controller is gone is dropped.
struct Entry {
    std::weak_ptr<pf::Object> controller;
    std::shared_ptr<pf::ui::ActivityIndicator> indicator;
};
std::map<const pf::ui::ViewController*, Entry>& store() {
    static std::map<const pf::ui::ViewController*, Entry> s;
    return s;
}

Entry* find(const pf::ui::ViewController& c) {
    auto& s = store();
    auto it = s.find(&c);
    if (it == s.end()) return nullptr;
    auto owner = it->second.controller.lock();
    if (!owner || owner.get() != static_cast<const pf::Object*>(&c)) {
        s.erase(it);
        return nullptr;
    }
    return &it->second;
}

void centre(pf::ui::ViewController& controller, pf::ui::ActivityIndicator& indicator) {
    auto b = controller.view()->bounds();
    auto f = indicator.frame();
    indicator.setFrame(pf::makeRect((b.size.width - f.size.width) / 2, (b.size.height - f.size.height) / 2,
                                    f.size.width, f.size.height));
}

}  // namespace activity_indicator_detail

std::shared_ptr<pf::ui::ActivityIndicator> qx_ass_activityIndicatorView(const pf::ui::ViewController& controller) {
    auto* e = activity_indicator_detail::find(controller);
    return e ? e->indicator : nullptr;
}

bool hasQxActivityIndicatorView(const pf::ui::ViewController& controller) {
    return qx_ass_activityIndicatorView(controller) != nullptr;
}

void setQx_activityIndicatorView(pf::ui::ViewController& controller,
                                 std::shared_ptr<pf::ui::ActivityIndicator> indicator) {
    auto& s = activity_indicator_detail::store();
    if (!indicator) {
        s.erase(&controller);
        return;
    }
    s[&controller] = {controller.shared_from_this(), std::move(indicator)};
}

std::shared_ptr<pf::ui::ActivityIndicator> qx_activityIndicatorView(pf::ui::ViewController& controller) {
    if (auto existing = qx_ass_activityIndicatorView(controller)) return existing;
    if (!controller.isViewLoaded()) return nullptr;
    // The large style: 37 points.
    auto indicator = std::make_shared<pf::ui::ActivityIndicator>(pf::makeRect(0, 0, 37, 37));
    indicator->hidesWhenStopped = true;
    indicator->addStyleClass("BigIndicator");
    indicator->setTag(kQXBigIndicatorTag);
    setQx_activityIndicatorView(controller, indicator);
    controller.view()->addSubview(indicator);
    activity_indicator_detail::centre(controller, *indicator);
    controller.view()->bringSubviewToFront(indicator);
    return indicator;
}

void startQxActivityIndicatorView(pf::ui::ViewController& controller, bool start) {
    std::weak_ptr<pf::ui::ViewController> weak = pf::ui::sharedFrom(&controller);
    corvik::QXDispatch::ASYN_Main([weak, start] {
        auto c = weak.lock();
        if (!c) return;
        if (start) {
            // Before the view loads there is nothing to spin.
            if (auto indicator = qx_activityIndicatorView(*c); indicator && !indicator->isAnimating())
                indicator->startAnimating();
            return;
        }
        auto indicator = qx_ass_activityIndicatorView(*c);
        if (!indicator || !indicator->isAnimating()) return;
        indicator->stopAnimating();
        indicator->removeFromSuperview();
        setQx_activityIndicatorView(*c, nullptr);
    });
}

void qx_activity_viewDidLayoutSubviews(pf::ui::ViewController& controller) {
    auto indicator = qx_ass_activityIndicatorView(controller);
    if (!indicator || indicator->isHidden() || !controller.isViewLoaded()) return;
    activity_indicator_detail::centre(controller, *indicator);
    controller.view()->bringSubviewToFront(indicator);
}

}  // namespace lunvex::ui
