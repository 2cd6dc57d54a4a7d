#pragma once
// QXAutoTopNavProtocol: a screen shows its title and its back and right
// buttons either in the navigation bar or, while the bar is hidden, in its own
// top navigation header, built on the first appearance with a hidden bar and
// filled from the hooks below. The navigation controller that pushes the
// screen decides once, at the push, whether the header may be used.
// RBEmptyDataProtocol: the placeholder of one of the screen's scroll views.
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/Controls.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

class NavigationHeaderView;
class RB_Empty;

class QXAutoTopNavProtocol {
public:
    virtual ~QXAutoTopNavProtocol() = default;
    bool disableNavigationView = false;

    // Hooks.
    virtual bool enableAutoNavigationView() const { return false; }
    virtual bool enableConfigNavigationView() const { return true; }
    virtual bool canBack() const { return true; }
    // Asset names of theme icons; titles win over images.
    virtual std::optional<std::string> leftNavButtonImage() const;
    virtual std::optional<std::string> leftNavButtonTitle() const { return std::nullopt; }
    // Default: pops the screen's navigation controller.
    virtual void leftNavButtonAction(pf::ui::ViewController& self, pf::ui::Control& sender);
    virtual std::optional<std::string> rightNavButtonImage() const { return std::nullopt; }
    virtual std::optional<std::string> rightNavButtonSelectedImage() const { return std::nullopt; }
    virtual std::optional<std::string> rightNavButtonTitle() const { return std::nullopt; }
    virtual std::optional<std::string> rightNavButtonSelectedTitle() const { return std::nullopt; }
    virtual void rightNavButtonAction(pf::ui::BarButtonItem* item, pf::ui::Control* button) { (void)item, (void)button; }
    virtual void navItemsConfig() {}
    virtual bool navLeftItemFillWillAppear() const { return false; }

    // State (one per screen).
    const std::shared_ptr<NavigationHeaderView>& prd_autoTopNavigationView() const { return header_; }
    std::optional<std::string> navTitleString;
    std::shared_ptr<pf::ui::Button> navLeftButton, navRightButton;
    pf::ui::BarButtonItemPtr navLeftItem, navRightItem;
    bool navRightItemFlag = false;
    long navShowCount = -1, didNavShowCount = -1;

    // The three appearance hooks a host runs (will-appear before the inherited
    // one, the switch right after it, did-appear at the end of did-appear).
    void navigationViewWillAppear(pf::ui::ViewController& self, bool animated);
    void navigationViewSwitchWillAppear(pf::ui::ViewController& self, bool animated);
    void navigationViewDidAppear(pf::ui::ViewController& self, bool animated);
    void configNavigationViewTitle(pf::ui::ViewController& self);
    void configLeftNavButton(pf::ui::ViewController& self);
    void configRightNavButton(pf::ui::ViewController& self);
    void configRightNavigationButtonItem(pf::ui::ViewController& self);
    virtual void navItemsLoadWillAppear(pf::ui::ViewController& self, bool animated);
    bool private_willAppearShouldHideNHV(const pf::ui::ViewController& self) const;
    bool private_autoUseNavigationBar(const pf::ui::ViewController& self) const;
    void autoSetRightButtonEnable(bool enable);
    // The title of the right item and of the right button (every state).
    void autoSetRightButtonTilte(const std::string& title);
    // Rebuilds the right item on the bar in use, else the header's right button.
    void resetRightNavButton(pf::ui::ViewController& self);
    // Theme colours of the right button and the header (unless switched off).
    void private_autoTopNav_UpdateBackground();

private:
    void fillHeader(pf::ui::ViewController& self);
    void private_navItemsConfig(pf::ui::ViewController& self);
    std::shared_ptr<NavigationHeaderView> header_;
};

// The status bar's frame in window coordinates: the frame a window reports
// (one reported less than a point high reads as (0, 0, view width, 36)
// through the navigation controller); the zero rectangle when no window has
// one, as on the desktop.
pf::Rect currentStatusBarFrame(pf::ui::ViewController& controller);

class RBEmptyDataProtocol {
public:
    virtual ~RBEmptyDataProtocol() = default;
    virtual bool enableEmptyData() const { return false; }
    virtual bool shouldEmptyData() const { return false; }
    virtual std::shared_ptr<pf::ui::ScrollView> emptyScrollView() const { return nullptr; }
    virtual void emptyAction(pf::ui::Button& button, const std::shared_ptr<RB_Empty>& data) { (void)button, (void)data; }
    const std::shared_ptr<RB_Empty>& emptyData() const { return emptyData_; }
    // Replaces the placeholder (the same one again does nothing).
    void updateEmptyData(pf::ui::ViewController& self, std::shared_ptr<RB_Empty> data);
    // Refreshes the shown placeholder when one is enabled, stored, wanted and
    // has a scroll view. Any thread: off the main thread it moves to the main
    // queue, holding the screen weakly.
    void updateEmpty(pf::ui::ViewController& self);
    bool isEmptyDataSetVisible() const;

private:
    std::shared_ptr<RB_Empty> emptyData_;
};

}  // namespace lunvex::ui
