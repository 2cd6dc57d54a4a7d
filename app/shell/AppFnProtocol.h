#pragma once
// What the delegate asks of each application function: launch, background,
// foreground and termination steps, data readiness of the first window and
// the menu commands. The delegate knows no screen and no feed itself.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/RUIItemManger.h"
#include "foundation/url/URL.h"
#include "foundation/value/Value.h"

namespace Gtk {
class ApplicationWindow;
}

namespace lunvex::shell {

class QXAppBgTaskManager;

class AppFnProtocol {
public:
    virtual ~AppFnProtocol() = default;
    virtual void APP_WILL_LAUNCH(const pf::Dictionary& options) = 0;
    virtual void APP_DID_LAUNCH(const pf::Dictionary& options) = 0;
    virtual void APP_TO_BACKGROUND() = 0;
    virtual void APP_TO_FOREGROUND() = 0;
    virtual void APP_TO_TERMINATE() = 0;
    // Runs begin, then its work, and calls finished on the main queue with
    // its result.
    using ReadyFinished = std::function<void(AppFnProtocol& fn, bool result)>;
    virtual void readyDataOnWindow(std::function<void()> begin, ReadyFinished finished) = 0;
    // A menu command, by the string its command carries; false when it is
    // not this function's.
    virtual bool reMenuActionHandle(const pf::Value& propertyList) = 0;
    // A permitted background task identifier; true when this function
    // registered it with the manager.
    virtual bool RegisterBackgroundTask(const std::string& identifier, QXAppBgTaskManager& manager) = 0;

    // The URL schemes this function takes; the first function with a list
    // gets every application URL (functions without one answer nothing).
    virtual const std::vector<std::string>* APPSCHEMEList() const { return nullptr; }
    // An application URL: scheme, host in lower case, query dictionary.
    virtual bool window(Gtk::ApplicationWindow*, const std::string& /*scheme*/, const std::string& /*host*/,
                        const pf::Dictionary& /*query*/, const pf::Dictionary& /*options*/) {
        return false;
    }
    // A desktop quick action; the completion, when given, is called once.
    virtual bool window(Gtk::ApplicationWindow*, const ShortcutItem& /*item*/, const ShortcutCompletion& /*completion*/) {
        return false;
    }
    virtual bool openAppInBoxDocFileUrl(const pf::URL&) { return false; }
    virtual bool openDocFileUrl(const pf::URL&) { return false; }
    virtual bool openDeskLinkCallBack(const pf::URL&) { return false; }
};

using AppFnPtr = std::shared_ptr<AppFnProtocol>;

}  // namespace lunvex::shell
