#pragma once
// Reading and writing option values through the settings archive's coder,
// shared by QXBaseSettings and Settings.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "foundation/archive/Coder.h"
#include "foundation/value/Value.h"

namespace lunvex::settings_coding {

template <class T>
T fromValue(const pf::Value& v) {
    if constexpr (std::is_same_v<T, bool>)
        return v.boolValue();
    else
        return static_cast<T>(v.integerValue());
}

template <class T>
pf::Value toValue(T v) {
    if constexpr (std::is_same_v<T, bool>)
        return pf::Value(v);
    else
        return pf::Value(static_cast<std::int64_t>(v));
}

// A number under the key, or nothing (missing, or not a number).
inline std::optional<pf::Value> storedNumber(pf::Coder& c, const std::string& key) {
    if (!c.containsValueForKey(key)) return std::nullopt;
    pf::Value v = c.decodeObject(key);
    if (!v.isNumber()) return std::nullopt;
    return v;
}

// Always-read options take their zero value when the key is missing.
template <class T>
void readAlways(pf::Coder& c, const std::string& key, T& field) {
    auto v = storedNumber(c, key);
    field = v ? fromValue<T>(*v) : T{};
}

// Present-read options keep their default when the key is missing.
template <class T>
void readPresent(pf::Coder& c, const std::string& key, T& field) {
    if (auto v = storedNumber(c, key)) field = fromValue<T>(*v);
}

}  // namespace lunvex::settings_coding

// Archive, default and key-value code generated from the option catalogue:
// each expects the coder as `c`, the key text as `k` and the fields as <name>_.
#define LUNVEX_DECODE_Always(name, key) readAlways(c, key, name##_);
#define LUNVEX_DECODE_Present(name, key) readPresent(c, key, name##_);
#define LUNVEX_DECODE_Memory(name, key)
#define LUNVEX_DECODE_ByHand(name, key)
#define LUNVEX_DECODE(T, name, setter, def, key, rule, kind) LUNVEX_DECODE_##rule(name, key)
#define LUNVEX_ENCODE_Always(name, key) c.encodeObject(toValue(name##_), key);
#define LUNVEX_ENCODE_Present(name, key) c.encodeObject(toValue(name##_), key);
#define LUNVEX_ENCODE_ByHand(name, key) c.encodeObject(toValue(name##_), key);
#define LUNVEX_ENCODE_Memory(name, key)
#define LUNVEX_ENCODE(T, name, setter, def, key, rule, kind) LUNVEX_ENCODE_##rule(name, key)
#define LUNVEX_DEFAULT(T, name, setter, def, key, rule, kind) name##_ = def;
#define LUNVEX_VALUE_FOR_KEY(T, name, setter, def, key, rule, kind) \
    if (k == #name) return toValue(name##_);
