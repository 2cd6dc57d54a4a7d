#pragma once
// pf::Value: the dynamic value the untyped dictionaries and arrays hold:
// null, bool, integer, real, string, data, date, array, dictionary or an
// object handle. Values copy deeply; objects are shared.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "foundation/value/Data.h"
#include "foundation/value/Date.h"
#include "foundation/value/Dictionary.h"

namespace pf {

class Object;
class Value;
using Array = std::vector<Value>;
using ObjectPtr = std::shared_ptr<Object>;

namespace detail {
// Heap box with deep copy, so Value can hold its own recursive containers.
template <class T>
class Box {
public:
    Box() : p_(std::make_unique<T>()) {}
    Box(T v) : p_(std::make_unique<T>(std::move(v))) {}
    Box(const Box& o) : p_(std::make_unique<T>(*o.p_)) {}
    Box(Box&&) noexcept = default;
    Box& operator=(const Box& o) { p_ = std::make_unique<T>(*o.p_); return *this; }
    Box& operator=(Box&&) noexcept = default;
    T& operator*() { return *p_; }
    const T& operator*() const { return *p_; }
private:
    std::unique_ptr<T> p_;
};
}  // namespace detail

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Data, Date, Array, Dictionary, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(std::int64_t{i}) {}
    Value(long i) : v_(std::int64_t{i}) {}
    Value(long long i) : v_(std::int64_t{i}) {}
    Value(unsigned i) : v_(std::int64_t{i}) {}
    Value(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(double{f}) {}
    Value(const char* s) : v_(std::string(s ? s : "")) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(pf::Data d) : v_(std::move(d)) {}
    Value(pf::Date d) : v_(d) {}
    Value(pf::Array a) : v_(detail::Box<pf::Array>(std::move(a))) {}
    Value(pf::Dictionary d) : v_(detail::Box<pf::Dictionary>(std::move(d))) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> o) : v_(o ? Storage(ObjectPtr(std::move(o))) : Storage()) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    // Bool, integer and real are the three faces of the platform's number.
    bool isNumber() const { return isBool() || isInteger() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isObject() const { return type() == Type::Object; }

    // Strict access: a shared empty value when the type differs.
    const std::string& asString() const;
    const pf::Data& asData() const;
    pf::Date asDate() const;
    const pf::Array& asArray() const;
    const pf::Dictionary& asDictionary() const;
    ObjectPtr asObject() const;
    template <class T>
    std::shared_ptr<T> asObjectOf() const { return std::dynamic_pointer_cast<T>(asObject()); }

    // Mutable access; converts the value to an empty container first when it is of another type.
    pf::Array& mutableArray();
    pf::Dictionary& mutableDictionary();

    // Number readings, as the platform's number and string types answer them:
    // a string is read by its leading number; other kinds give 0 / false.
    bool boolValue() const;
    std::int64_t integerValue() const;
    double doubleValue() const;
    // The description string: numbers as the platform prints them, strings unchanged.
    std::string description() const;

    // Object equality of the platform: numbers compare by value across their faces,
    // dictionaries ignore order, objects compare by identity.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Array and dictionary conveniences (null for a missing entry).
    const Value& operator[](const std::string& key) const;
    const Value& operator[](std::size_t index) const;
    std::size_t count() const;

    static const Value& null();

private:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, pf::Data, pf::Date,
                                 detail::Box<pf::Array>, detail::Box<pf::Dictionary>, ObjectPtr>;
    Storage v_;
};

}  // namespace pf
