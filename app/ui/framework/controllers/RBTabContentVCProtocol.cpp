#include "app/ui/framework/controllers/RBTabContentVCProtocol.h"

#include "ui/MainThread.h"
#include "ui/NavigationController.h"

namespace lunvex::ui {

std::optional<std::string> RBTabContentVCProtocol::tabBarTitle(const pf::ui::ViewController& self) const {
    if (self.title().empty()) return std::nullopt;
    return self.title();
}

std::shared_ptr<pf::ui::TabBarController> RBTabContentVCProtocol::tabContentTabBarController(
    const pf::ui::ViewController& self) {
    if (auto* tabs = self.tabBarController()) {
        auto shared = pf::ui::sharedFrom(tabs);
        if (mainTab_.lock() != shared) mainTab_ = shared;
        return shared;
    }
    return mainTab_.lock();
}

pf::ui::TabBarItem& RBTabContentVCProtocol::tabContentBarItem(const pf::ui::ViewController& self) {
    if (auto tabs = tabContentTabBarController(self)) {
        const auto& children = tabs->viewControllers();
        // The tab is the screen itself or the container it sits in.
        for (const pf::ui::ViewController* c = &self; c; c = c->parent()) {
            for (std::size_t i = 0; i < children.size(); ++i)
                if (children[i].get() == c) return tabs->tabBarItem(i);
        }
    }
    return ownItem_;
}

void RBTabContentVCProtocol::RBTabContentVCProtocol_viewDidLoad(pf::ui::ViewController& self) {
    if (!self.title().empty()) return;
    if (auto title = tabBarTitle(self)) self.setTitle(*title);
    if (self.title().empty()) self.setTitle(tabContentBarItem(self).title);
}

void RBTabContentVCProtocol::RBTabContentVCProtocol_viewWillAppear(pf::ui::ViewController& self, bool animated) {
    (void)animated;
    updateBarItem(self);
    setNavTitle(self, navTitle(self));
}

void RBTabContentVCProtocol::setNavTitle(pf::ui::ViewController& self, const std::string& title) {
    auto tabs = tabContentTabBarController(self);
    if (tabs && tabs->navigationController()) tabs->setTitle(title);
    else self.setTitle(title);
}

void RBTabContentVCProtocol::updateBarItem(pf::ui::ViewController& self) {
    updateBarItemImage(self);
    updateBarTitle(self);
}

void RBTabContentVCProtocol::updateBarItemImage(pf::ui::ViewController& self) {
    auto& item = tabContentBarItem(self);
    item.imageName = tabBarImage().value_or("");
    item.selectedImageName = tabBarSelectedImage().value_or("");
}

void RBTabContentVCProtocol::updateBarTitle(pf::ui::ViewController& self) {
    auto title = tabBarTitle(self);
    if (!title) return;
    auto& item = tabContentBarItem(self);
    if (!item.title.empty() && item.title == *title) return;
    item.title = *title;
    if (self.title() != *title) superSetTitle(self, *title);
}

pf::ui::BarButtonItemPtr RBTabContentVCProtocol::nextPageBackBarButtonItem() const {
    auto title = nextPageBackBarButtonItemTitle();
    if (!title) return nullptr;
    return std::make_shared<pf::ui::BarButtonItem>(*title);
}

}  // namespace lunvex::ui
