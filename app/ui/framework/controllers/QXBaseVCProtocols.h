#pragma once
// The hooks every screen and navigation controller may answer, and the
// per-controller state the base classes keep. A hook is delivered only to a
// controller that adopts its interface; others are left alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/notification/NotificationCenter.h"
#include "foundation/value/Dictionary.h"
#include "foundation/object/Object.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

// Pops reported to the popped controller.
class QXBaseViewControllerNavProtocol {
public:
    virtual ~QXBaseViewControllerNavProtocol() = default;
    virtual void willPopViewControllerAnimated(bool animated) = 0;
    virtual void didPopViewControllerAnimated(bool animated) = 0;
};

// Dismissals reported to the dismissed controller and to its presenter.
class QXBaseViewControllerDismissProtocol {
public:
    virtual ~QXBaseViewControllerDismissProtocol() = default;
    virtual void willDismissViewControllerAnimated(bool animated) = 0;
    virtual void didDismissViewControllerAnimated(bool animated, bool dismissFlag) = 0;
    // The controller presented from this one really left the screen.
    virtual void dismissVCSuccess(pf::ui::ViewController* dismissed) = 0;
};

// The window's main controller as the screens reach it (the toolbar passes
// its events on to it).
class QXMainControllerEvents {
public:
    virtual ~QXMainControllerEvents() = default;
    // Answers whether the event was taken (an object was returned).
    virtual bool openEvent(long tag) = 0;
    // An event with its user information (1009: open {"url", "OpenUrlMethod"});
    // false: not taken.
    virtual bool openEventWithUserInfo(long tag, const pf::Dictionary& userInfo) {
        (void)tag;
        (void)userInfo;
        return false;
    }
    // The count of open windows (the windows item shows it).
    virtual long numberOfWindows() const { return 1; }
    // The main controller as a controller: screens that ask for the main
    // toolbar use its navigation controller's. None by default.
    virtual pf::ui::ViewController* mainViewController() const { return nullptr; }
};

// The controllers that share a window's identity hear when its context changes.
class QXBaseVCProtocol {
public:
    virtual ~QXBaseVCProtocol() = default;
    // Default: passes it on to the navigation controller when that adopts this interface.
    virtual void contextChanged();
};

// The state a base controller keeps for the shared life-cycle hooks.
struct QXBaseVCState {
    bool isVisible = false;
    long showCount = 0;
    bool isAddedObservers = false;
    bool isAddedObserversAtV = false;
    // Theme observation, live from viewDidLoad to destruction.
    pf::Object::Token themeModeToken = 0;
    pf::NotificationCenter::Token themeNotificationToken = 0;
    bool firstShow() const { return showCount == 0; }
};

// Hook delivery: sends when the controller adopts the interface.
void qx_deliverWillPop(pf::ui::ViewController* controller, bool animated);
void qx_deliverDidPop(pf::ui::ViewController* controller, bool animated);
void qx_deliverWillDismiss(pf::ui::ViewController* controller, bool animated);
void qx_deliverDidDismiss(pf::ui::ViewController* controller, bool animated, bool dismissFlag);

// Closes the controller as its automatic close asks: pops it when it tops a
// stack of two or more; at the root of a stack dismisses what the navigation
// controller presents, or the navigation controller when presented; outside a
// stack dismisses what it presents, or itself when presented. A window's root
// is never closed. Answers whether something was closed.
bool qx_acp_start_handle(pf::ui::ViewController& controller, bool animated);

// Theme observation: calls changed on the main queue (always later) whenever
// the settings' theme mode changes or the theme notification is posted.
// held is the object whose lifetime bounds the call.
void qx_observeTheme(QXBaseVCState& state, std::weak_ptr<pf::Object> held, std::function<void()> changed);
void qx_stopObservingTheme(QXBaseVCState& state);

}  // namespace lunvex::ui
