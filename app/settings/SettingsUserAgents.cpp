// The user agents the browser offers, and the selected one.
#include "app/settings/Settings.h"
#include "app/settings/SettingsEnvironment.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {

namespace {

pf::Dictionary agentEntry(const char* label, const std::string& value) {
    pf::Dictionary d;
    d.set("name", pf::Value(yw::localized(label)));
    d.set("value", pf::Value(value));
    return d;
}

}  // namespace

pf::Array Settings::buildAgentList() {
    UserAgentRegistry r = SettingsEnvironment::userAgents();
    pf::Array list;
    std::string system = r.appWebKitModalUseragent
                             ? *r.appWebKitModalUseragent
                             : (SettingsEnvironment::isiPhone() ? r.iPhone : r.iPad).value_or(std::string());
    list.emplace_back(agentEntry("系统", system));
    if (r.iPhone) list.emplace_back(agentEntry("iPhone", *r.iPhone));
    list.emplace_back(agentEntry("电脑", r.pc));
    list.emplace_back(agentEntry("Android", r.android));
    if (r.iPad) list.emplace_back(agentEntry("iPad", *r.iPad));
    return list;
}

pf::Array Settings::webAgentList() {
    std::lock_guard g(lock_);
    if (!webAgentList_) webAgentList_ = buildAgentList();
    return *webAgentList_;
}

void Settings::setWebAgentList(const pf::Array& list) {
    applyChange("webAgentList", pf::NotifyMode::EverySet, [] { return true; }, [&] { webAgentList_ = list; }, false);
}

void Settings::loadUserAgent() {
    pf::Array fresh = buildAgentList();
    {
        std::lock_guard g(lock_);
        if (webAgentList_ && *webAgentList_ == fresh) return;
        webAgentList_ = std::move(fresh);
    }
    postUserAgentChanged();
}

void Settings::postUserAgentChanged() {
    pf::Dictionary info;
    if (auto entry = currentAgentInfo()) info = *entry;
    pf::NotificationCenter::defaultCenter().post(kQXSettingsWebUserAgentChanged, shared_from_this(), info);
}

bool Settings::validateAgentSelctedIndex(std::int64_t index) {
    return index >= 0 && index < static_cast<std::int64_t>(webAgentList().size());
}

std::int64_t Settings::agentSelectedIndex() {
    std::lock_guard g(lock_);
    if (validateAgentSelctedIndex(agentSelectedIndex_)) return agentSelectedIndex_;
    agentSelectedIndex_ = 0;
    return 0;
}

void Settings::setAgentSelectedIndex(std::int64_t index) {
    bool changed = applyChange("agentSelectedIndex", pf::NotifyMode::EverySet,
                               [&] { return index != agentSelectedIndex_ && validateAgentSelctedIndex(index); },
                               [&] { agentSelectedIndex_ = index; });
    if (changed) postUserAgentChanged();
}

std::optional<pf::Dictionary> Settings::agentInfoAtIndex(std::int64_t index) {
    pf::Array list = webAgentList();
    if (index < 0 || index >= static_cast<std::int64_t>(list.size())) return std::nullopt;
    return list[static_cast<std::size_t>(index)].asDictionary();
}

std::optional<pf::Dictionary> Settings::currentAgentInfo() { return agentInfoAtIndex(agentSelectedIndex()); }

std::string Settings::agentNameAtIndex(std::int64_t index) {
    auto e = agentInfoAtIndex(index);
    return e ? e->get("name").asString() : std::string();
}

std::string Settings::agentStringAtIndex(std::int64_t index) {
    auto e = agentInfoAtIndex(index);
    return e ? e->get("value").asString() : std::string();
}

std::string Settings::currentAgentName() { return agentNameAtIndex(agentSelectedIndex()); }
std::string Settings::currentAgentString() { return agentStringAtIndex(agentSelectedIndex()); }

bool Settings::setUAToPC() {
    if (agentSelectedIndex() == 2) return false;
    setAgentSelectedIndex(2);
    return agentSelectedIndex() == 2;
}

bool Settings::setUAToSystem() {
    if (agentSelectedIndex() == 0) return false;
    setAgentSelectedIndex(0);
    return agentSelectedIndex() == 0;
}

void Settings::autoUASwitch(const std::function<void(bool changed, bool toPC)>& block) {
    if (isPCUA()) {
        if (setUAToSystem() && block) block(true, false);
    } else {
        if (setUAToPC() && block) block(true, true);
    }
}

// Site pages that ask for a phone agent get the tablet form on purpose.
std::string Settings::iPhoneUseragent() const {
    return SettingsEnvironment::filterUserAgentSuffix(SettingsEnvironment::userAgents().iPad.value_or(std::string()));
}

std::string Settings::iPadUseragent() const { return iPhoneUseragent(); }

std::string Settings::pcUseragent() const {
    return SettingsEnvironment::filterUserAgentSuffix(SettingsEnvironment::userAgents().pc);
}

}  // namespace lunvex
