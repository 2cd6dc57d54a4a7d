#pragma once
// Forward declarations of the pf::ui classes.
#include <memory>

namespace pf::graphics {
class GraphicsContext;
}

namespace pf::ui {
class Application;
class Window;
class View;
class ViewController;
class NavigationController;
class TabBarController;
class SplitViewController;
class TableView;
class TableViewCell;
class GestureRecognizer;
class ViewPeer;
class TraitCollection;
class MenuBuilder;
using ViewPtr = std::shared_ptr<View>;
using ViewControllerPtr = std::shared_ptr<ViewController>;
using WindowPtr = std::shared_ptr<Window>;
}  // namespace pf::ui
