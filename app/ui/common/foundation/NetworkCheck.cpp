#include "app/ui/common/foundation/NetworkCheck.h"

#include <string>

#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace network_check_detail {

// Association keys: compared by address.
const char kNoDevMaxCheckCount[] = "__noDevMaxCheckCount__";
const char kNonetMaxCheckCount[] = "__nonetMaxCheckCount__";

// The number stored under the key, or nothing when absent or not a number.
std::optional<double> number(const char* key) {
    pf::Value v = pf::UserDefaults::standard()->objectForKey(key);
    if (!(v.isInteger() || v.isReal() || v.isBool())) return std::nullopt;
    return v.doubleValue();
}

std::int64_t counter(const pf::Object& object, const void* key) {
    pf::Value v = yw::qx_ValueForKey(object, key);
    return v.isNumber() ? v.integerValue() : 0;
}

}  // namespace network_check_detail

bool qx_haveWiFi(const pf::Object&) { return network_check_detail::number("af_netstatus") == 2.0; }
bool qx_haveWWAN(const pf::Object&) { return network_check_detail::number("af_netstatus") == 1.0; }
bool qx_haveNet(const pf::Object&) {
    auto n = network_check_detail::number("af_netstatus");
    return n == 1.0 || n == 2.0;
}
bool qx_NetChecked(const pf::Object&) { return pf::UserDefaults::standard()->boolForKey("af_net_checked"); }

bool qx_NetOpen(const pf::Object& object) {
    auto n = network_check_detail::number("cell_netstatus");
    if (n == 1.0) return true;
    return n == 0.0 && qx_haveWiFi(object);
}

bool qx_NetNoOpen(const pf::Object& object) {
    return network_check_detail::number("cell_netstatus") == 0.0 && !qx_haveWiFi(object);
}

std::int64_t noDevMaxCheckCount(const pf::Object& object) {
    return network_check_detail::counter(object, network_check_detail::kNoDevMaxCheckCount);
}
void setNoDevMaxCheckCount(pf::Object& object, std::int64_t count) {
    yw::qx_SetValue(object, pf::Value(count), network_check_detail::kNoDevMaxCheckCount);
}
std::int64_t nonetMaxCheckCount(const pf::Object& object) {
    return network_check_detail::counter(object, network_check_detail::kNonetMaxCheckCount);
}
void setNonetMaxCheckCount(pf::Object& object, std::int64_t count) {
    yw::qx_SetValue(object, pf::Value(count), network_check_detail::kNonetMaxCheckCount);
}
std::int64_t requestNetCheckMaxCount(const pf::Object&) { return 3; }

bool shouldRequestNetResource(pf::Object& object) {
    if (qx_haveNet(object)) return true;
    if (qx_NetChecked(object)) {
        std::int64_t count = nonetMaxCheckCount(object) + 1;
        setNonetMaxCheckCount(object, count);
        if (count < requestNetCheckMaxCount(object)) {
            pf::log::write("无网络【" + std::to_string(count) + "】，news 不需要更新!");
            return false;
        }
        if (qx_NetNoOpen(object)) {
            pf::log::write("拒绝网络访问，【" + std::to_string(count) + "】，news 不需要更新!");
            return false;
        }
        setNonetMaxCheckCount(object, 0);
        pf::log::write("无网络，达到次数上限，开始请求。。。");
        return true;
    }
    std::int64_t count = noDevMaxCheckCount(object) + 1;
    setNoDevMaxCheckCount(object, count);
    if (count < requestNetCheckMaxCount(object)) {
        pf::log::write("网络还没有check 不需要更新!");
        return false;
    }
    setNoDevMaxCheckCount(object, 0);
    pf::log::write("网络还没有check 尝试更新!");
    return true;
}

}  // namespace lunvex
