// An account feed's options, kept in the account's metadata under
// "config_..." keys, and its update-interval texts and quick choices.
#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/sources/manager/QXENewsUtils.h"
#include "app/sources/manager/RBSourceCommonItem.h"

namespace lunvex {

namespace common_item_options_detail {
std::string fillOne(std::string text, const std::string& value) {
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

pf::Dictionary ttlEntry(const pf::Value& name, const pf::Value& value, bool selected) {
    return pf::Dictionary{{"name", name}, {"value", value}, {"selected", pf::Value(std::int64_t(selected ? 1 : 0))}};
}

bool presentNotNegative(const pf::Value& v) { return v.isNumber() && v.integerValue() >= 0; }

// Reads a key of the bound account's extra options; none without an account.
pf::Value optionOf(const RBAccountPtr& account, const char* key) {
    return account ? account->othersObjectForKey(key) : pf::Value::null();
}

bool boolOption(const RBAccountPtr& account, const char* key, bool fallback) {
    if (!account) return false;
    const pf::Value v = account->othersObjectForKey(key);
    return v.isNumber() ? v.boolValue() : fallback;
}

OptText textOption(const RBAccountPtr& account, const char* key) {
    const pf::Value v = optionOf(account, key);
    if (!v.isString()) return std::nullopt;
    return v.asString();
}

void setOption(const RBAccountPtr& account, const char* key, const pf::Value& value) {
    if (account) account->setOthersObject(value, key);
}

pf::Value textValue(const OptText& t) { return t ? pf::Value(*t) : pf::Value::null(); }
}  // namespace common_item_options_detail

using namespace common_item_options_detail;

bool RBSourceCommonItem::config_bsession() const { return boolOption(acc(), "config_bsession", false); }
void RBSourceCommonItem::setConfig_bsession(bool on) { setOption(acc(), "config_bsession", pf::Value(on)); }
bool RBSourceCommonItem::config_bsubscribe() const { return boolOption(acc(), "config_bsubscribe", false); }
void RBSourceCommonItem::setConfig_bsubscribe(bool on) { setOption(acc(), "config_bsubscribe", pf::Value(on)); }
OptText RBSourceCommonItem::config_tag() const { return textOption(acc(), "config_tag"); }
void RBSourceCommonItem::setConfig_tag(const OptText& tag) { setOption(acc(), "config_tag", textValue(tag)); }
OptText RBSourceCommonItem::config_remarks() const { return textOption(acc(), "config_remarks"); }
void RBSourceCommonItem::setConfig_remarks(const OptText& remarks) {
    setOption(acc(), "config_remarks", textValue(remarks));
}
bool RBSourceCommonItem::config_remind() const { return boolOption(acc(), "config_remind", true); }
void RBSourceCommonItem::setConfig_remind(bool on) { setOption(acc(), "config_remind", pf::Value(on)); }
bool RBSourceCommonItem::config_doNotDisturb() const { return boolOption(acc(), "config_doNotDisturb", false); }
void RBSourceCommonItem::setConfig_doNotDisturb(bool on) { setOption(acc(), "config_doNotDisturb", pf::Value(on)); }
bool RBSourceCommonItem::config_autoUpdate() const { return boolOption(acc(), kConfigAutoUpdate, true); }
void RBSourceCommonItem::setConfig_autoUpdate(bool on) { setOption(acc(), kConfigAutoUpdate, pf::Value(on)); }
bool RBSourceCommonItem::config_allowsCellularAccess() const {
    return boolOption(acc(), "config_allowsCellularAccess", true);
}
void RBSourceCommonItem::setConfig_allowsCellularAccess(bool on) {
    setOption(acc(), "config_allowsCellularAccess", pf::Value(on));
}
bool RBSourceCommonItem::config_enableBurnAfterReading() const {
    return boolOption(acc(), "config_enableBurnAfterReading", false);
}
void RBSourceCommonItem::setConfig_enableBurnAfterReading(bool on) {
    setOption(acc(), "config_enableBurnAfterReading", pf::Value(on));
}

pf::Value RBSourceCommonItem::config_ttl() const {
    if (!acc()) return pf::Value::null();
    const pf::Value v = acc()->othersObjectForKey("config_ttl");
    return v.isNull() ? pf::Value(std::int64_t(5)) : v;
}
void RBSourceCommonItem::setConfig_ttl(const pf::Value& minutes) { setOption(acc(), "config_ttl", minutes); }

pf::Value RBSourceCommonItem::config_uttl() const {
    if (!acc()) return pf::Value::null();
    const pf::Value v = acc()->othersObjectForKey("config_uttl");
    return v.isNull() ? pf::Value(std::int64_t(10)) : v;
}
void RBSourceCommonItem::setConfig_uttl(const pf::Value& minutes) { setOption(acc(), "config_uttl", minutes); }

std::int64_t RBSourceCommonItem::config_readType() const {
    const pf::Value v = optionOf(acc(), "config_readType");
    return v.isNumber() ? v.integerValue() : 0;
}
void RBSourceCommonItem::setConfig_readType(std::int64_t type) {
    setOption(acc(), "config_readType", pf::Value(type));
}
std::int64_t RBSourceCommonItem::config_browserType() const {
    const pf::Value v = optionOf(acc(), "config_browserType");
    return v.isNumber() ? v.integerValue() : 0;
}
void RBSourceCommonItem::setConfig_browserType(std::int64_t type) {
    setOption(acc(), "config_browserType", pf::Value(type));
}

std::string RBSourceCommonItem::readTypeDesc() const { return QXENewsUtils::ReadTypeDesc(config_readType()); }
std::string RBSourceCommonItem::browserTypeDesc() const { return QXENewsUtils::BrowserTypeDesc(config_browserType()); }
std::string RBSourceCommonItem::fromString() const { return yw::localized("URL添加"); }

// ---------------------------------------------------------------- update interval

bool RBSourceCommonItem::_haveServerTtl() const { return presentNotNegative(itemTTL()); }

OptText RBSourceCommonItem::_serverTTLStringDesc() const {
    if (!_haveServerTtl()) return std::nullopt;
    return fillOne(yw::localized("默认%@(分钟)"), std::to_string(itemTTL().integerValue()));
}

OptText RBSourceCommonItem::_userTTLStringDesc() const {
    const pf::Value u = itemUTTL();
    if (!presentNotNegative(u)) return std::nullopt;
    return std::to_string(u.integerValue()) + "(" + yw::localized("分钟") + ")";
}

std::optional<pf::Dictionary> RBSourceCommonItem::_serverttlInformation() const {
    auto name = _serverTTLStringDesc();
    if (!name) return std::nullopt;
    return ttlEntry(pf::Value(*name), itemTTL(), false);
}

pf::Dictionary RBSourceCommonItem::_currentTTLInformation() const {
    if (auto user = _userTTLStringDesc()) return ttlEntry(pf::Value(*user), itemUTTL(), true);
    if (auto server = _serverTTLStringDesc()) return ttlEntry(pf::Value(*server), itemTTL(), true);
    return ttlEntry(pf::Value(yw::localized("自动")), pf::Value(std::int64_t(-1)), true);
}

std::string RBSourceCommonItem::_ttlStringDesc() const {
    const pf::Dictionary current = _currentTTLInformation();
    const pf::Value& name = current.get("name");
    return name.isString() ? name.asString() : std::string();
}

std::vector<pf::Dictionary> RBSourceCommonItem::_userFastSetTTLList() const {
    const pf::Dictionary current = _currentTTLInformation();
    const std::int64_t value = current.get("value").integerValue();
    std::vector<pf::Dictionary> list;
    bool found = value == -1;
    list.push_back(found ? current
                         : ttlEntry(pf::Value(yw::localized("自动")), pf::Value(std::int64_t(-1)), false));
    bool currentAdded = found;
    for (std::int64_t preset : {std::int64_t(10), std::int64_t(30), std::int64_t(60), std::int64_t(1440)}) {
        if (value == preset) {
            if (!currentAdded) list.push_back(current);
            currentAdded = found = true;
            continue;
        }
        list.push_back(ttlEntry(pf::Value(std::to_string(preset) + "(" + yw::localized(" 分钟") + ")"),
                                pf::Value(preset), false));
    }
    if (!found) list.push_back(current);
    if (_haveServerTtl()) {
        const std::int64_t server = itemTTL().integerValue();
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const pf::Dictionary& e) { return e.get("value").integerValue() == server; });
        if (it != list.end())
            it->set("name", pf::Value(*_serverTTLStringDesc()));
        else if (auto info = _serverttlInformation())
            list.push_back(*info);
    }
    std::stable_sort(list.begin(), list.end(), [](const pf::Dictionary& x, const pf::Dictionary& y) {
        return x.get("value").integerValue() < y.get("value").integerValue();
    });
    return list;
}

}  // namespace lunvex
