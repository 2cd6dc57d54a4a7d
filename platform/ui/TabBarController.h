#pragma once
// pf::ui::TabBarController: one shown child of several, chosen by a switcher
// (AdwViewStack and its switcher on GTK). A switch: the new child
// will-appear, the old will-disappear, the old did-disappear, the new
// did-appear. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"
#include "ui/ViewController.h"

namespace pf::ui {

class TabBarController;

struct TabBarItem {
    std::string title;
    std::string imageName;
    std::string badgeValue;
    long tag = 0;
    std::string selectedImageName;
};

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelect(TabBarController& tabs, ViewController& controller) {
        (void)tabs, (void)controller;
        return true;
    }
    virtual void didSelect(TabBarController& tabs, ViewController& controller) { (void)tabs, (void)controller; }
};

class TabBarView : public View {
public:
    explicit TabBarView(TabBarController* owner) : owner_(owner) {}
    TabBarController* tabBarController() const { return owner_; }
    void layoutSubviews() override;
    void detachOwner() { owner_ = nullptr; }

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    TabBarController* owner_;
};

class TabBarController : public ViewController {
public:
    ~TabBarController() override;
    std::string className() const override { return "UITabBarController"; }

    const std::vector<ViewControllerPtr>& viewControllers() const { return tabs_; }
    void setViewControllers(std::vector<ViewControllerPtr> controllers);
    long selectedIndex() const { return selected_; }
    void setSelectedIndex(long index);
    ViewControllerPtr selectedViewController() const;
    // The tab's item (title, badge) of a child.
    TabBarItem& tabBarItem(std::size_t index);
    void setBadgeValue(std::size_t index, std::string badge);
    // A choice from the switcher: asks the delegate first.
    void userSelected(long index);
    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadView() override;
    std::vector<ViewControllerPtr> childrenForAppearance() const override;

private:
    std::vector<ViewControllerPtr> tabs_;
    std::vector<TabBarItem> items_;
    long selected_ = -1;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace pf::ui
