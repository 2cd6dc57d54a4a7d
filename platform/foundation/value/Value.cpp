#include "foundation/value/Value.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pf {

Date Date::now() {
    using namespace std::chrono;
    return Date{duration<double>(system_clock::now().time_since_epoch()).count()};
}

double Date::timeIntervalSinceNow() const { return secondsSince1970 - now().secondsSince1970; }

namespace {
const std::string kEmptyString;
const Data kEmptyData;
const Array kEmptyArray;
const Dictionary kEmptyDictionary;
}  // namespace

const Value& Value::null() {
    static const Value v;
    return v;
}

const std::string& Value::asString() const {
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    return kEmptyString;
}
const Data& Value::asData() const {
    if (auto p = std::get_if<Data>(&v_)) return *p;
    return kEmptyData;
}
Date Value::asDate() const {
    if (auto p = std::get_if<Date>(&v_)) return *p;
    return Date{};
}
const Array& Value::asArray() const {
    if (auto p = std::get_if<detail::Box<Array>>(&v_)) return **p;
    return kEmptyArray;
}
const Dictionary& Value::asDictionary() const {
    if (auto p = std::get_if<detail::Box<Dictionary>>(&v_)) return **p;
    return kEmptyDictionary;
}
ObjectPtr Value::asObject() const {
    if (auto p = std::get_if<ObjectPtr>(&v_)) return *p;
    return nullptr;
}

Array& Value::mutableArray() {
    if (!isArray()) v_ = detail::Box<Array>();
    return *std::get<detail::Box<Array>>(v_);
}
Dictionary& Value::mutableDictionary() {
    if (!isDictionary()) v_ = detail::Box<Dictionary>();
    return *std::get<detail::Box<Dictionary>>(v_);
}

bool Value::boolValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_);
        case Type::Integer: return std::get<std::int64_t>(v_) != 0;
        case Type::Real: return std::get<double>(v_) != 0.0;
        case Type::String: {
            // As the platform's string boolValue: skips leading blanks, then
            // Y/y/T/t or a non-zero digit means yes.
            const auto& s = std::get<std::string>(v_);
            std::size_t i = s.find_first_not_of(" \t\n\r");
            if (i == std::string::npos) return false;
            if (s[i] == '+' || s[i] == '-') ++i;
            while (i < s.size() && s[i] == '0') ++i;
            if (i >= s.size()) return false;
            char c = s[i];
            return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
        }
        default: return false;
    }
}

std::int64_t Value::integerValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Type::Integer: return std::get<std::int64_t>(v_);
        case Type::Real: {
            double d = std::get<double>(v_);
            if (std::isnan(d)) return 0;
            if (d >= 9.2233720368547758e18) return INT64_MAX;
            if (d <= -9.2233720368547758e18) return INT64_MIN;
            return static_cast<std::int64_t>(d);
        }
        case Type::String: return std::strtoll(std::get<std::string>(v_).c_str(), nullptr, 10);
        default: return 0;
    }
}

double Value::doubleValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
        case Type::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
        case Type::Real: return std::get<double>(v_);
        case Type::String: return std::strtod(std::get<std::string>(v_).c_str(), nullptr);
        case Type::Date: return std::get<Date>(v_).secondsSince1970;
        default: return 0.0;
    }
}

std::string Value::description() const {
    switch (type()) {
        case Type::Null: return "";
        case Type::Bool: return std::get<bool>(v_) ? "1" : "0";
        case Type::Integer: return std::to_string(std::get<std::int64_t>(v_));
        case Type::Real: {
            // %.17g trimmed the way the platform's number prints (shortest round trip).
            double d = std::get<double>(v_);
            char buf[40];
            for (int prec = 1; prec <= 17; ++prec) {
                std::snprintf(buf, sizeof buf, "%.*g", prec, d);
                if (std::strtod(buf, nullptr) == d) break;
            }
            return buf;
        }
        case Type::String: return std::get<std::string>(v_);
        case Type::Data: {
            static const char* hex = "0123456789abcdef";
            std::string out = "<";
            const auto& d = std::get<Data>(v_);
            for (std::size_t i = 0; i < d.size(); ++i) {
                if (i && i % 4 == 0) out += ' ';
                out += hex[d[i] >> 4];
                out += hex[d[i] & 15];
            }
            return out + ">";
        }
        case Type::Date: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.3f", std::get<Date>(v_).secondsSince1970);
            return buf;
        }
        case Type::Array: {
            std::string out = "(";
            bool first = true;
            for (const auto& e : asArray()) {
                out += first ? "" : ", ";
                out += e.description();
                first = false;
            }
            return out + ")";
        }
        case Type::Dictionary: {
            std::string out = "{";
            bool first = true;
            for (const auto& [k, e] : asDictionary()) {
                out += first ? "" : "; ";
                out += k + " = " + e.description();
                first = false;
            }
            return out + "}";
        }
        case Type::Object: return "<object>";
    }
    return "";
}

bool Value::operator==(const Value& o) const {
    if (isNumber() && o.isNumber()) {
        if ((isInteger() || isBool()) && (o.isInteger() || o.isBool())) return integerValue() == o.integerValue();
        return doubleValue() == o.doubleValue();
    }
    if (type() != o.type()) return false;
    switch (type()) {
        case Type::Null: return true;
        case Type::String: return asString() == o.asString();
        case Type::Data: return asData() == o.asData();
        case Type::Date: return asDate() == o.asDate();
        case Type::Array: return asArray() == o.asArray();
        case Type::Dictionary: return asDictionary() == o.asDictionary();
        case Type::Object: return asObject() == o.asObject();
        default: return false;
    }
}

const Value& Value::operator[](const std::string& key) const { return asDictionary().get(key); }

const Value& Value::operator[](std::size_t index) const {
    const auto& a = asArray();
    return index < a.size() ? a[index] : null();
}

std::size_t Value::count() const {
    if (isArray()) return asArray().size();
    if (isDictionary()) return asDictionary().size();
    return 0;
}

// ---- Dictionary -------------------------------------------------------------

Dictionary::Dictionary() = default;
Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    for (const auto& e : entries) set(e.first, e.second);
}
Dictionary::Dictionary(const Dictionary&) = default;
Dictionary::Dictionary(Dictionary&&) noexcept = default;
Dictionary& Dictionary::operator=(const Dictionary&) = default;
Dictionary& Dictionary::operator=(Dictionary&&) noexcept = default;
Dictionary::~Dictionary() = default;

std::size_t Dictionary::size() const { return entries_.size(); }
bool Dictionary::empty() const { return entries_.empty(); }
void Dictionary::clear() {
    entries_.clear();
    index_.clear();
}
Dictionary::const_iterator Dictionary::begin() const { return entries_.begin(); }
Dictionary::const_iterator Dictionary::end() const { return entries_.end(); }
Dictionary::iterator Dictionary::begin() { return entries_.begin(); }
Dictionary::iterator Dictionary::end() { return entries_.end(); }

void Dictionary::rebuildIndex() {
    index_.clear();
    if (entries_.size() < kIndexThreshold) return;
    index_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

const Value* Dictionary::find(const std::string& key) const {
    if (!index_.empty()) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}
Value* Dictionary::find(const std::string& key) {
    return const_cast<Value*>(static_cast<const Dictionary&>(*this).find(key));
}
const Value& Dictionary::get(const std::string& key) const {
    const Value* v = find(key);
    return v ? *v : Value::null();
}
void Dictionary::set(const std::string& key, Value value) {
    if (Value* v = find(key)) {
        *v = std::move(value);
        return;
    }
    entries_.emplace_back(key, std::move(value));
    if (!index_.empty())
        index_.emplace(key, entries_.size() - 1);
    else if (entries_.size() >= kIndexThreshold)
        rebuildIndex();
}
bool Dictionary::remove(const std::string& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            entries_.erase(it);
            rebuildIndex();
            return true;
        }
    }
    return false;
}
Value& Dictionary::operator[](const std::string& key) {
    if (Value* v = find(key)) return *v;
    set(key, Value());
    return entries_.back().second;
}
std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}
std::vector<Value> Dictionary::values() const {
    std::vector<Value> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.second);
    return out;
}
bool Dictionary::operator==(const Dictionary& other) const {
    if (size() != other.size()) return false;
    for (const auto& e : entries_) {
        const Value* v = other.find(e.first);
        if (!v || !(*v == e.second)) return false;
    }
    return true;
}

}  // namespace pf
