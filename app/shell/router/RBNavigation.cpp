#include "app/shell/router/RBNavigation.h"

#include <gtkmm.h>

#include <algorithm>

namespace lunvex::shell {

struct RBNavigation::Impl {
    Gtk::Stack stack;
    // The pages of pushed screens (bar plus the screen's widget).
    std::vector<std::unique_ptr<Gtk::Box>> pages;
};

RBNavigation::RBNavigation(Gtk::Widget& root, std::string rootClassName)
    : impl_(std::make_unique<Impl>()), rootClass_(std::move(rootClassName)) {
    impl_->stack.set_hexpand(true);
    impl_->stack.set_vexpand(true);
    impl_->stack.add(root, "root");
}

RBNavigation::~RBNavigation() {
    // Each screen's widget leaves its page before either goes.
    while (!screens_.empty()) popViewController(false);
}

Gtk::Widget& RBNavigation::widget() { return impl_->stack; }

std::string RBNavigation::topClassName() const {
    return screens_.empty() ? rootClass_ : screens_.back()->className();
}

void RBNavigation::pushViewController(const RBScreenPtr& screen, bool animated) {
    if (!screen) return;
    auto page = std::make_unique<Gtk::Box>(Gtk::Orientation::VERTICAL);
    auto* bar = Gtk::make_managed<Gtk::CenterBox>();
    bar->add_css_class("toolbar");
    auto* back = Gtk::make_managed<Gtk::Button>();
    back->set_icon_name("go-previous-symbolic");
    back->set_tooltip_text("Back");
    back->signal_clicked().connect([this] { popViewController(true); });
    auto* title = Gtk::make_managed<Gtk::Label>(screen->title());
    title->add_css_class("title");
    bar->set_start_widget(*back);
    bar->set_center_widget(*title);
    page->append(*bar);
    page->append(screen->widget());
    impl_->stack.add(*page);
    impl_->pages.push_back(std::move(page));
    screens_.push_back(screen);
    impl_->stack.set_transition_type(Gtk::StackTransitionType::SLIDE_LEFT);
    show(animated);
}

void RBNavigation::popViewController(bool animated) {
    if (screens_.empty()) return;
    impl_->stack.set_transition_type(Gtk::StackTransitionType::SLIDE_RIGHT);
    auto page = std::move(impl_->pages.back());
    impl_->pages.pop_back();
    auto screen = std::move(screens_.back());
    screens_.pop_back();
    show(animated);
    page->remove(screen->widget());
    impl_->stack.remove(*page);
}

void RBNavigation::popToRootViewController(bool animated) {
    while (!screens_.empty()) popViewController(animated && screens_.size() == 1);
}

bool RBNavigation::popToViewController(const RBScreen* screen, bool animated) {
    auto it = std::find_if(screens_.begin(), screens_.end(), [&](const RBScreenPtr& s) { return s.get() == screen; });
    if (it == screens_.end()) return false;
    while (screens_.back().get() != screen) popViewController(animated);
    return true;
}

void RBNavigation::show(bool animated) {
    impl_->stack.set_transition_duration(animated ? 200 : 0);
    if (impl_->pages.empty())
        impl_->stack.set_visible_child("root");
    else
        impl_->stack.set_visible_child(*impl_->pages.back());
}

}  // namespace lunvex::shell
