#pragma once
// pf::ui::NavigationItem and BarButtonItem: what a controller shows in the
// navigation bar and the toolbar. Plain state; main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object/Object.h"

namespace pf::ui {

enum class BarButtonSystemItem { None, Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace, Action, Refresh };
enum class BarButtonItemStyle { Plain, Done };

class BarButtonItem : public pf::Object {
public:
    using Action = std::function<void(BarButtonItem&)>;
    BarButtonItem(std::string title, Action action = {}) : title_(std::move(title)), action_(std::move(action)) {}
    BarButtonItem(BarButtonSystemItem system, Action action = {}) : system_(system), action_(std::move(action)) {}
    std::string className() const override { return "UIBarButtonItem"; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    // A symbolic icon name.
    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name) { imageName_ = std::move(name); }
    BarButtonSystemItem systemItem() const { return system_; }
    BarButtonItemStyle style = BarButtonItemStyle::Plain;
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    long tag = 0;
    double width = 0;
    void sendAction() {
        if (enabled_ && action_) action_(*this);
    }

private:
    std::string title_;
    std::string imageName_;
    BarButtonSystemItem system_ = BarButtonSystemItem::None;
    Action action_;
    bool enabled_ = true;
};
using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

class NavigationItem {
public:
    std::string title;
    std::string prompt;
    std::shared_ptr<class View> titleView;
    std::vector<BarButtonItemPtr> leftBarButtonItems;
    std::vector<BarButtonItemPtr> rightBarButtonItems;
    BarButtonItemPtr backBarButtonItem;
    bool hidesBackButton = false;
};

}  // namespace pf::ui
