#pragma once
// The Me tab: the grouped rows of RSMySectionData, rebuilt whenever the tab
// is shown; a row opens its destination through the router (list screens on
// the master navigation, the other screens in the detail column). The
// widget is made when first shown. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/shell/root/RSMySectionData.h"

namespace Gtk {
class Widget;
class Box;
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

private:
    void rebuild();
    // Managed: owned by the tab it is shown in.
    Gtk::Widget* scroller_ = nullptr;
    Gtk::Box* content_ = nullptr;
    std::vector<RSMySectionData> sections_;
};

}  // namespace lunvex::shell
