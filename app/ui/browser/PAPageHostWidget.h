#pragma once

#include <memory>

namespace Gtk {
class Widget;
}

namespace lunvex::browser {

class PABaseViewController;

// A widget holding a page controller's view: it gives the view the widget's
// whole size and tells the controller when it appears and disappears.
std::unique_ptr<Gtk::Widget> makePageHostWidget(std::shared_ptr<PABaseViewController> page);

}  // namespace lunvex::browser
