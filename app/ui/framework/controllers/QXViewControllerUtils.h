#pragma once
// Controller utilities every screen shares: content-inset adjustment, a tap
// recogniser that runs a block, ending editing, the landscape test, the
// default way to leave a screen, the visible-top test and the main
// navigation's edge-pan recogniser. Main thread only.
#include <functional>

#include "ui/GestureRecognizer.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

// Stops the scroll view's inset from growing by the safe area (nullptr: nothing).
void utils_fixContentInsetAdjustment(pf::ui::ScrollView* scrollView);

// Adds a one-tap recogniser that does not cancel the view's touches and runs
// block with itself; false for no view. The recogniser keeps its block, so
// several on one controller all stay alive.
bool utils_addGestureRecognizerFor(pf::ui::View* view, std::function<void(pf::ui::GestureRecognizer&)> block);

// The controller's view gives up the key focus (its own or a subview's).
void utils_viewEndEditing(pf::ui::ViewController& controller);

enum class QXDeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };
// The device's orientation: the desktop does not rotate, so unknown.
QXDeviceOrientation currentDeviceOrientation();
bool deviceIsLandscape(QXDeviceOrientation orientation);
inline bool deviceIsLandscape() { return deviceIsLandscape(currentDeviceOrientation()); }

// Runs body with the controller on the main queue (inline when already
// there), only while the controller lives: any thread may call it.
void utils_onMainWhileAlive(pf::ui::ViewController& controller, std::function<void(pf::ui::ViewController&)> body);

// Leaves the screen the default way (dismiss when presented, else pop); whether it did.
bool defaultExitVc(pf::ui::ViewController& controller);

// Whether the controller is the top one the user sees. Loads the view.
bool qx_isTopVisiable(pf::ui::ViewController& controller);

// The screen-edge pan of the main navigation: the pop gesture of the
// controller's navigation controller (or of itself, or of its tab bar
// controller's); nullptr without one.
pf::ui::GestureRecognizer* mainNavigationEdgePanGestureRecognizer(pf::ui::ViewController& controller);

// Refreshes the cell menus of a list screen when it appears. Our context
// menus are built when they open, so there is nothing to refresh.
inline void update_tableViewCell_MenuIOS12(pf::ui::ViewController& controller) { (void)controller; }

}  // namespace lunvex::ui
