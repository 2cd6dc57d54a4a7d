#pragma once
// pf::ui::ContextMenuInteraction: a menu for a view, asked of the provider at
// the point of a secondary click (or of present()). On GTK it shows as a
// GtkPopoverMenu built from a GMenu; items with an identifier run the
// application action of that name and show its accelerator, the others run
// their handler. Main thread only.
#include <functional>
#include <memory>

#include "foundation/geometry/Geometry.h"
#include "ui/Menu.h"
#include "ui/View.h"

namespace pf::ui {

class ContextMenuInteraction {
public:
    using Provider = std::function<std::shared_ptr<Menu>(Point location)>;
    ContextMenuInteraction(std::weak_ptr<View> view, Provider provider)
        : view_(std::move(view)), provider_(std::move(provider)) {}
    ~ContextMenuInteraction();

    // Shows the menu at a point of the view; false when there is no menu.
    bool present(Point location);
    void dismiss();
    const std::shared_ptr<Menu>& menu() const { return menu_; }
    // The popover while shown (GtkWidget*; GTK backend only).
    void* nativePopover() const { return popover_; }

private:
    std::weak_ptr<View> view_;
    Provider provider_;
    std::shared_ptr<Menu> menu_;
    void* popover_ = nullptr;
};

}  // namespace pf::ui
