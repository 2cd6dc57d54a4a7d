#pragma once
// Nil-safe equality and "should this value be replaced" tests over pf::Value
// (a null value plays nil), and setters that apply a dictionary value only
// when it differs from the current one.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/value/Value.h"

namespace corvik {

// Both null: true; one null: false; numbers compare by value across their
// faces; values of different kinds are never equal.
bool QXSafeEqual(const pf::Value& a, const pf::Value& b);
// Shared objects: the same object, or both null. (pf::Object has no value
// equality of its own, so identity is its equality.)
template <class A, class B>
bool QXSafeEqual(const std::shared_ptr<A>& a, const std::shared_ptr<B>& b) {
    return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
}
// qxSafeEqual: — the receiver compared with another value.
inline bool qxSafeEqual(const pf::Value& self, const pf::Value& other) { return QXSafeEqual(self, other); }

// False when both are null; true when the new one is null or the old one is;
// otherwise true unless the two are equal data / numbers / strings.
bool ShouldUpdateData(const pf::Value& oldValue, const pf::Value& newValue);
bool ShouldUpdateNumber(const pf::Value& oldValue, const pf::Value& newValue);
bool ShouldUpdateString(const pf::Value& oldValue, const pf::Value& newValue);
// ShouldUpdateNumber:newBigValue: — false when both or the new one are null;
// true when only the old one is; otherwise true only when old < new.
bool ShouldUpdateNumberNewBigValue(const pf::Value& oldValue, const pf::Value& newValue);
bool StringEqual(const pf::Value& a, const pf::Value& b);
bool NumberEqual(const pf::Value& a, const pf::Value& b);

// Apply a dictionary value. With a current value, nothing happens unless the
// overwrite flag is set and the dictionary has the key. The setter gets the
// new value (null / nullopt when the entry is null or unreadable) only when it
// differs from the current one; the answer says whether it was called.
bool afn(const pf::Value& current, const std::string& key, bool overwrite, const pf::Dictionary& dict,
         const std::function<void(const pf::Value&)>& setter);
bool afs(const std::optional<std::string>& current, const std::string& key, bool overwrite, const pf::Dictionary& dict,
         const std::function<void(const std::optional<std::string>&)>& setter);
bool afd(const std::optional<pf::Data>& current, const std::string& key, bool overwrite, const pf::Dictionary& dict,
         const std::function<void(const std::optional<pf::Data>&)>& setter);

}  // namespace corvik
