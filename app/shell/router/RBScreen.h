#pragma once
// A screen the router places: its class name (what routes look for), its
// title, and its widget, made only when first shown. RBPlaceholderScreen
// stands for a screen whose own class comes later: its title on an empty
// page. Main thread only.
#include <memory>
#include <string>

#include "foundation/value/Value.h"

namespace Gtk {
class Widget;
}

namespace lunvex::shell {

class RBScreen {
public:
    // Out of line: the widget's type is complete only there.
    RBScreen();
    virtual ~RBScreen();
    virtual std::string className() const = 0;
    virtual std::string title() const = 0;
    // What the screen was made with ("source", "flagType", "page", ...).
    virtual const pf::Dictionary& parameters() const {
        static const pf::Dictionary none;
        return none;
    }
    // The screen shows no navigation view of its own (it sits in the router's).
    bool disableNavigationView() const { return disableNavigationView_; }
    void setDisableNavigationView(bool on) { disableNavigationView_ = on; }
    // The widget, made on first call; the screen owns it.
    Gtk::Widget& widget();
    bool hasWidget() const { return widget_ != nullptr; }

protected:
    virtual std::unique_ptr<Gtk::Widget> makeWidget() = 0;

private:
    std::unique_ptr<Gtk::Widget> widget_;
    bool disableNavigationView_ = false;
};
using RBScreenPtr = std::shared_ptr<RBScreen>;

class RBPlaceholderScreen : public RBScreen {
public:
    RBPlaceholderScreen(std::string className, std::string title, pf::Dictionary parameters = {},
                        std::string iconName = "view-more-symbolic")
        : className_(std::move(className)),
          title_(std::move(title)),
          icon_(std::move(iconName)),
          parameters_(std::move(parameters)) {}
    std::string className() const override { return className_; }
    std::string title() const override { return title_; }
    const pf::Dictionary& parameters() const override { return parameters_; }

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    std::string className_, title_, icon_;
    pf::Dictionary parameters_;
};

}  // namespace lunvex::shell
