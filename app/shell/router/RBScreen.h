#pragma once
// A screen the router places: its class name (what routes look for), its
// title, and its widget, made only when first shown. RBPlaceholderScreen
// stands for a screen whose own class comes later: its title on an empty
// page. Main thread only.
#include <memory>
#include <string>

namespace Gtk {
class Widget;
}

namespace lunvex::shell {

class RBScreen {
public:
    virtual ~RBScreen() = default;
    virtual std::string className() const = 0;
    virtual std::string title() const = 0;
    // The widget, made on first call; the screen owns it.
    Gtk::Widget& widget();
    bool hasWidget() const { return widget_ != nullptr; }

protected:
    virtual std::unique_ptr<Gtk::Widget> makeWidget() = 0;

private:
    std::unique_ptr<Gtk::Widget> widget_;
};
using RBScreenPtr = std::shared_ptr<RBScreen>;

class RBPlaceholderScreen : public RBScreen {
public:
    RBPlaceholderScreen(std::string className, std::string title, std::string iconName = "view-more-symbolic")
        : className_(std::move(className)), title_(std::move(title)), icon_(std::move(iconName)) {}
    std::string className() const override { return className_; }
    std::string title() const override { return title_; }

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    std::string className_, title_, icon_;
};

}  // namespace lunvex::shell
