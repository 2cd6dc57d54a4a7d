#pragma once
// pf::ui::Toolbar: a row of bar button items (a GtkActionBar's buttons on GTK).
// Navigation controllers show their top controller's toolbar items in one.
// Main thread only.
#include <vector>

#include "ui/NavigationItem.h"
#include "ui/View.h"

namespace pf::ui {

class Toolbar : public View {
public:
    using View::View;
    std::string className() const override { return "UIToolbar"; }
    const std::vector<BarButtonItemPtr>& items() const { return items_; }
    void setItems(std::vector<BarButtonItemPtr> items);

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    std::vector<BarButtonItemPtr> items_;
};

// The symbolic icon of a system item ("" for spaces and None).
const char* iconNameFor(BarButtonSystemItem item);

}  // namespace pf::ui
