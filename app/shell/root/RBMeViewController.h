#pragma once
// The Me tab: the grouped rows of RSMySectionData, rebuilt whenever the tab
// is shown; a row opens its destination through the router (list screens on
// the master navigation, the other screens in the detail column). Its bar's
// right button switches between the day and night themes and shows the
// theme it switches to. The widget is made when first shown. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/shell/root/RSMySectionData.h"

namespace Gtk {
class Widget;
class Box;
class Button;
}  // namespace Gtk

namespace lunvex::shell {

class RBMeViewController {
public:
    RBMeViewController();
    ~RBMeViewController();
    Gtk::Widget& widget();

    // Rebuilds the rows from the table (the tab was chosen).
    void _loadDataSource();
    const std::vector<RSMySectionData>& dataSource() const { return sections_; }
    // A row's destination by its flagType; false for an unknown type.
    bool selectFlagType(std::int64_t flagType, const std::string& title);

    // The right button's icon asset: the day icon while the night theme is
    // on, else the night one.
    static std::string rightNavButtonImage();
    // The day/night switch, with the wait and done messages.
    void rightNavButtonAction();
    // The theme changed: the button follows it.
    void setThemeIDChanged();
    Gtk::Button* rightNavButton() const { return rightButton_; }

private:
    void rebuild();
    void resetRightNavButton();
    // Managed: owned by the tab it is shown in.
    Gtk::Widget* scroller_ = nullptr;
    Gtk::Box* content_ = nullptr;
    Gtk::Button* rightButton_ = nullptr;
    std::vector<RSMySectionData> sections_;
    // The theme-change observer; alive as long as this controller.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t themeToken_ = 0;
};

}  // namespace lunvex::shell
