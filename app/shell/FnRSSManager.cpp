#include "app/shell/FnRSSManager.h"

#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/shell/ListMenu.h"
#include "app/shell/router/RBRouter.h"
#include "app/shell/SiteDBService.h"
#include "app/shell/station/QXWebStation.h"
#include "app/shell/system/AppleDonate.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::shell {

namespace {
void postRefreshMain(std::int64_t state) {
    pf::Dictionary info;
    info.set("state", pf::Value(state));
    pf::NotificationCenter::defaultCenter().post(kListRefreshMainNotification, nullptr, info);
}
}  // namespace

FnRSSManager::FnRSSManager() {
    // Until the source manager takes over: no refresh starts, and the
    // observers still hear the end 2 s later.
    homeRefresh_ = [](std::function<void()> done) {
        pf::DispatchQueue::main()->after(2.0, std::move(done));
        return false;
    };
}

// The station checks its servers a few seconds after launch and after every
// return to the foreground; the site database asks the station for its
// service at each of its own checks.
void FnRSSManager::APP_DID_LAUNCH(const pf::Dictionary&) {
    AppleDonate::applicationPreload(kDonateProductIdentifier);
    QXWebStation::Center()->appToActive(5.0);
    // Opening the site database reads SQLite: off the main thread.
    pf::DispatchQueue::global(pf::QoS::Background)->async(
        [] { startSiteDBService(QXEgConfigure::sharedConfigure(), [] { return QXWebStation::Center(); }); });
}
void FnRSSManager::APP_TO_FOREGROUND() {
    QXWebStation::Center()->appToActive(3.0);
    sourcesAppEvent(SourcesEvent::Foreground);
}
void FnRSSManager::APP_TO_BACKGROUND() { sourcesAppEvent(SourcesEvent::Background); }
void FnRSSManager::APP_TO_TERMINATE() { sourcesAppEvent(SourcesEvent::Exit); }

void FnRSSManager::readyDataOnWindow(std::function<void()> begin, ReadyFinished finished) {
    if (begin) begin();
    // Opening the database may upgrade it: never on the main thread.
    pf::DispatchQueue::global(pf::QoS::Utility)->async([this, finished] {
        const bool ok = QXNewsManager::mg() != nullptr;
        if (ok && useSources_) connectSourceManager();
        pf::DispatchQueue::main()->async([this, finished, ok] {
            if (finished) finished(*this, ok);
        });
    });
}

bool FnRSSManager::openDocFileUrl(const pf::URL& url) {
    const std::string& text = url.absoluteString();
    return RBRouter::CanAutoRouterFileUrl(text) && RBRouter::AutoRouterFileUrl(text);
}

bool FnRSSManager::reMenuActionHandle(const pf::Value& propertyList) {
    if (!propertyList.isString()) return false;
    const std::string& command = propertyList.asString();
    if (command == "menu_refreshHomeAction") {
        if (homeRefresh_([] { postRefreshMain(0); })) postRefreshMain(1);
        return true;
    }
    if (command == "menu_refreshAction") {
        pf::NotificationCenter::defaultCenter().post(kListRefreshSourceNotification);
        return true;
    }
    if (const std::string reader = readerKeyForPropertyList(command); !reader.empty()) {
        pf::Dictionary info;
        info.set(reader, pf::Value(std::int64_t(1)));
        pf::NotificationCenter::defaultCenter().post(kReaderToolbarNotification, nullptr, info);
        return true;
    }
    const std::string key = gotoKeyForPropertyList(command);
    if (key.empty()) return false;
    pf::Dictionary info;
    info.set(key, pf::Value(std::int64_t(1)));
    pf::NotificationCenter::defaultCenter().post(kListGotoNotification, nullptr, info);
    return true;
}

}  // namespace lunvex::shell
