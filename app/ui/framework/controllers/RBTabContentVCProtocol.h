#pragma once
// RBTabContentVCProtocol: a screen shown in a tab keeps its tab's item (title,
// images) and its titles in step with itself, and remembers its tab bar
// controller after the platform stops reporting one. Screens override the
// hooks; the tab content controllers call the two life-cycle steps at the end
// of their view-did-load and view-will-appear. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

class RBTabContentVCProtocol {
public:
    virtual ~RBTabContentVCProtocol() = default;

    // Hooks (titles: none for an empty title; images: theme icon names).
    virtual std::optional<std::string> tabBarTitle(const pf::ui::ViewController& self) const;
    virtual std::optional<std::string> tabBarImage() const { return std::nullopt; }
    virtual std::optional<std::string> tabBarSelectedImage() const { return std::nullopt; }
    virtual std::string navTitle(const pf::ui::ViewController& self) const { return self.title(); }
    // Empty by default, which hides the back title of the next page; none: no item.
    virtual std::optional<std::string> nextPageBackBarButtonItemTitle() const { return std::string(); }
    // Sets the title without the tab update (tab screens make it the inherited setter).
    virtual void superSetTitle(pf::ui::ViewController& self, const std::string& title) { (void)self, (void)title; }
    virtual void updateBadgeValue(unsigned long count) { (void)count; }

    // The remembered tab bar controller. It is held weakly: the tab bar
    // controller owns the screen, so a strong hold would keep both alive.
    std::shared_ptr<pf::ui::TabBarController> rbMainTabBarController() const { return mainTab_.lock(); }
    void setRbMainTabBarController(const std::shared_ptr<pf::ui::TabBarController>& tabs) { mainTab_ = tabs; }
    // The platform's tab bar controller (remembered when it differs), else the remembered one.
    std::shared_ptr<pf::ui::TabBarController> tabContentTabBarController(const pf::ui::ViewController& self);
    // The item of the screen's tab (its own item while it sits in no tab).
    pf::ui::TabBarItem& tabContentBarItem(const pf::ui::ViewController& self);

    void RBTabContentVCProtocol_viewDidLoad(pf::ui::ViewController& self);
    void RBTabContentVCProtocol_viewWillAppear(pf::ui::ViewController& self, bool animated);
    void setNavTitle(pf::ui::ViewController& self, const std::string& title);
    void updateBarItem(pf::ui::ViewController& self);
    void updateBarItemImage(pf::ui::ViewController& self);
    void updateBarTitle(pf::ui::ViewController& self);
    pf::ui::BarButtonItemPtr nextPageBackBarButtonItem() const;

private:
    std::weak_ptr<pf::ui::TabBarController> mainTab_;
    pf::ui::TabBarItem ownItem_;
};

}  // namespace lunvex::ui
