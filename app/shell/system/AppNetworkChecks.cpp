#include "app/shell/system/AppNetworkChecks.h"

#include "YWKit/Category/NS_Category/NSUserDefaults+QXSync.h"
#include "YWKit/Network/QXAFNetworkCenter.h"
#include "app/ui/common/foundation/NetworkCheck.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::shell {

namespace app_network_checks_detail {

const pf::Object& asker() {
    static const pf::Object* object = new pf::Object;
    return *object;
}

pf::Dictionary marks(bool app, bool active, bool launch) {
    pf::Dictionary info;
    info.set("app_f", pf::Value(app));
    info.set("active_f", pf::Value(active));
    info.set("launch_f", pf::Value(launch));
    return info;
}

void store(const pf::Value& value, const char* key) { yw::syn_setObject(*pf::UserDefaults::standard(), value, key); }

}  // namespace app_network_checks_detail

std::shared_ptr<AppNetworkChecks> AppNetworkChecks::create(CellularCheck cellular) {
    return std::shared_ptr<AppNetworkChecks>(new AppNetworkChecks(std::move(cellular)));
}

AppNetworkChecks::AppNetworkChecks(CellularCheck cellular) : cellular_(std::move(cellular)) {
    if (!cellular_) cellular_ = [](std::function<void(int)> result) { result(1); };
}

void AppNetworkChecks::startAtLaunch() {
    app_network_checks_detail::store(pf::Value(false), "af_net_checked");
    launchNetCheckFinished_ = false;
    launchNetCellCheckFinished_ = false;
    private_checkCellNetWork(true);
    private_checkNetState(true);
}

void AppNetworkChecks::resetActiveFlags() {
    activeNetCheckFinished_ = false;
    activeNetCellCheckFinished_ = false;
}

void AppNetworkChecks::private_checkCellNetWork(bool countFirst) {
    const bool appFirst = pf::UserDefaults::standard()->objectForKey("cell_netstatus").isNull();
    std::weak_ptr<AppNetworkChecks> weak = weak_from_this();
    cellular_([weak, countFirst, appFirst](int state) {
        if (auto self = weak.lock()) self->cellularResult(state, countFirst, appFirst);
    });
}

void AppNetworkChecks::cellularResult(int state, bool countFirst, bool appFirst) {
    using namespace app_network_checks_detail;
    store(pf::Value(std::int64_t(state)), "cell_netstatus");
    if (state == 0)
        pf::log::write("网络权限关闭");
    else if (state == -1)
        pf::log::write("网络权限未知");
    else if (state != 1)
        pf::log::write("网络权限无效");
    bool launch = false, active = false;
    if (countFirst) {
        if (!launchNetCellCheckFinished_.exchange(true)) {
            store(pf::Value(true), "af_net_checked");
            launch = true;
        }
        if (!activeNetCellCheckFinished_.exchange(true)) active = true;
    }
    pf::Dictionary info = marks(appFirst, active, launch);
    info.set("state", pf::Value(std::int64_t(state)));
    pf::NotificationCenter::defaultCenter().post(kNetDevCheckFinishedNotification, nullptr, info);
    private_new_changed_type(1);
}

void AppNetworkChecks::private_checkNetState(bool) {
    const bool appFirst = pf::UserDefaults::standard()->objectForKey("af_netstatus").isNull();
    std::weak_ptr<AppNetworkChecks> weak = weak_from_this();
    yw::QXAFNetworkCenter::networkStatusWithBlock([weak, appFirst](yw::NetworkReachabilityStatus status) {
        if (auto self = weak.lock()) self->reachabilityResult(std::int64_t(status), appFirst);
    });
    // A monitor that already has its reading reports only changes: start from it.
    const auto known = yw::QXAFNetworkCenter::networkReachabilityStatus();
    if (known != yw::NetworkReachabilityStatus::Unknown)
        corvik::QXDispatch::ASYN_Main([weak, appFirst, known] {
            if (auto self = weak.lock()) self->reachabilityResult(std::int64_t(known), appFirst);
        });
}

void AppNetworkChecks::reachabilityResult(std::int64_t status, bool appFirst) {
    using namespace app_network_checks_detail;
    store(pf::Value(status), "af_netstatus");
    bool launch = false, active = false;
    if (!launchNetCheckFinished_.exchange(true)) {
        store(pf::Value(true), "af_net_checked");
        launch = true;
    }
    if (!activeNetCheckFinished_.exchange(true)) active = true;
    std::int64_t passed = status;
    switch (status) {
        case -1: pf::log::write("t 未知网络络"); break;
        case 0: pf::log::write("t 无网络"); break;
        case 1: pf::log::write("t 手机网络"); break;
        case 2: pf::log::write("t WIFI网络"); break;
        default: passed = -2; break;
    }
    netChanged(passed, appFirst, launch, active);
    auto& centre = pf::NotificationCenter::defaultCenter();
    pf::Dictionary finished = marks(appFirst, active, launch);
    finished.set("state", pf::Value(std::int64_t(0)));
    centre.post(kNetCheckFinishedNotification, nullptr, finished);
    // The screens' own observers hear the monitor's status.
    pf::Dictionary info;
    info.set("status", pf::Value(status));
    centre.post(kReachabilityStatusDidChangeNotification, nullptr, info);
    private_new_changed_type(0);
}

std::int64_t AppNetworkChecks::derivedState() {
    const auto& object = app_network_checks_detail::asker();
    if (qx_haveWiFi(object)) return 1;
    if (qx_haveWWAN(object)) return 2;
    return 0;
}

void AppNetworkChecks::private_new_changed_type(int) {
    const auto& object = app_network_checks_detail::asker();
    if (!qx_NetChecked(object)) return;
    if (qx_NetOpen(object)) {
        _app_netstate_changed(derivedState());
        return;
    }
    std::weak_ptr<AppNetworkChecks> weak = weak_from_this();
    corvik::QXDispatch::ASYN_After(1.0, [weak] {
        if (auto self = weak.lock()) self->_app_netstate_changed(derivedState());
    });
}

void AppNetworkChecks::_app_netstate_changed(std::int64_t state) {
    if (appNetStatus_.exchange(state) == state) return;
    pf::Dictionary info;
    info.set("state", pf::Value(state));
    pf::NotificationCenter::defaultCenter().post(kNetStateChangedNotification, nullptr, info);
}

}  // namespace lunvex::shell
