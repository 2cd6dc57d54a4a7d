#include "corvik/ObjectSSV.h"

#include "corvik/DictionaryNSC.h"

namespace corvik {

namespace {

using Kind = bool (pf::Value::*)() const;

bool shouldUpdate(const pf::Value& oldValue, const pf::Value& newValue, Kind kind) {
    if (oldValue.isNull() && newValue.isNull()) return false;
    if (newValue.isNull() || oldValue.isNull()) return true;
    bool sameKind = (oldValue.*kind)() && (newValue.*kind)();
    return !(sameKind && oldValue == newValue);
}

// Numbers of the platform compare across their faces; integers stay exact.
bool numberBelow(const pf::Value& a, const pf::Value& b) {
    if (!a.isReal() && !b.isReal()) return a.integerValue() < b.integerValue();
    return a.doubleValue() < b.doubleValue();
}

// Step 1 of every setter: a set current value is only replaced on request and
// by a key that is there.
bool mayReplace(bool hasCurrent, const std::string& key, bool overwrite, const pf::Dictionary& dict) {
    if (!hasCurrent) return true;
    return overwrite && _kvqx_containsObjectForKey(dict, key);
}

}  // namespace

bool QXSafeEqual(const pf::Value& a, const pf::Value& b) {
    if (a.isNull() && b.isNull()) return true;
    if (a.isNull() || b.isNull()) return false;
    if (a.isNumber() && b.isNumber()) return a == b;
    if (a.type() != b.type()) return false;
    return a == b;
}

bool ShouldUpdateData(const pf::Value& oldValue, const pf::Value& newValue) {
    return shouldUpdate(oldValue, newValue, &pf::Value::isData);
}

bool ShouldUpdateNumber(const pf::Value& oldValue, const pf::Value& newValue) {
    return shouldUpdate(oldValue, newValue, &pf::Value::isNumber);
}

bool ShouldUpdateString(const pf::Value& oldValue, const pf::Value& newValue) {
    return shouldUpdate(oldValue, newValue, &pf::Value::isString);
}

bool ShouldUpdateNumberNewBigValue(const pf::Value& oldValue, const pf::Value& newValue) {
    if (newValue.isNull()) return false;
    if (oldValue.isNull()) return true;
    return numberBelow(oldValue, newValue);
}

bool StringEqual(const pf::Value& a, const pf::Value& b) { return !ShouldUpdateString(a, b); }

bool NumberEqual(const pf::Value& a, const pf::Value& b) { return !ShouldUpdateNumber(a, b); }

bool afn(const pf::Value& current, const std::string& key, bool overwrite, const pf::Dictionary& dict,
         const std::function<void(const pf::Value&)>& setter) {
    if (!mayReplace(!current.isNull(), key, overwrite, dict)) return false;
    pf::Value value = _kvqx_numberValueForKey(dict, key, pf::Value());
    if (current.isNull() && value.isNull()) return false;
    if (!current.isNull() && current == value) return false;
    if (setter) setter(value);
    return true;
}

bool afs(const std::optional<std::string>& current, const std::string& key, bool overwrite, const pf::Dictionary& dict,
         const std::function<void(const std::optional<std::string>&)>& setter) {
    if (!mayReplace(current.has_value(), key, overwrite, dict)) return false;
    std::optional<std::string> value = _kvqx_stringValueForKey(dict, key, std::nullopt);
    if (current == value) return false;
    if (setter) setter(value);
    return true;
}

bool afd(const std::optional<pf::Data>& current, const std::string& key, bool overwrite, const pf::Dictionary& dict,
         const std::function<void(const std::optional<pf::Data>&)>& setter) {
    if (!mayReplace(current.has_value(), key, overwrite, dict)) return false;
    std::optional<pf::Data> value;
    if (const pf::Value* v = dict.find(key); v && v->isData()) value = v->asData();
    if (current == value) return false;
    if (setter) setter(value);
    return true;
}

}  // namespace corvik
