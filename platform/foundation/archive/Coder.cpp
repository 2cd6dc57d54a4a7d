#include "foundation/archive/Coder.h"

#include <limits>
#include <map>
#include <mutex>

namespace pf {

namespace {
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, Coding::Factory>& registry() {
    static std::map<std::string, Coding::Factory> r;
    return r;
}
}  // namespace

void Coding::registerClass(const std::string& className, Factory factory) {
    std::lock_guard lk(registryMutex());
    registry()[className] = std::move(factory);
}

void Coding::unregisterClass(const std::string& className) {
    std::lock_guard lk(registryMutex());
    registry().erase(className);
}

Coding::Factory Coding::factoryForClass(const std::string& className) {
    std::lock_guard lk(registryMutex());
    auto it = registry().find(className);
    return it == registry().end() ? Factory() : it->second;
}

std::optional<Value::Type> Coder::storedTypeForKey(const std::string&) const { return std::nullopt; }

bool Coder::holdsOtherThan(const std::string& key, Value::Type type) const {
    auto t = storedTypeForKey(key);
    if (!t) return false;
    if (type == Value::Type::Integer)  // any number
        return *t != Value::Type::Bool && *t != Value::Type::Integer && *t != Value::Type::Real;
    return *t != type;
}

std::optional<std::string> Coder::decodeString(const std::string& key) {
    if (holdsOtherThan(key, Value::Type::String)) return std::nullopt;
    Value v = decodeObject(key);
    if (!v.isString()) return std::nullopt;
    return v.asString();
}

std::optional<Data> Coder::decodeData(const std::string& key) {
    if (holdsOtherThan(key, Value::Type::Data)) return std::nullopt;
    Value v = decodeObject(key);
    if (!v.isData()) return std::nullopt;
    return v.asData();
}

std::optional<Date> Coder::decodeDate(const std::string& key) {
    if (holdsOtherThan(key, Value::Type::Date)) return std::nullopt;
    Value v = decodeObject(key);
    if (!v.isDate()) return std::nullopt;
    return v.asDate();
}

std::optional<Array> Coder::decodeArrayOfObjects(const std::string& key) {
    if (holdsOtherThan(key, Value::Type::Array)) return std::nullopt;
    ClassSet allowed = allowedClasses();
    allowed.insert("NSArray");
    Value v = decodeObjectOfClasses(allowed, key);
    if (!v.isArray()) return std::nullopt;
    return v.asArray();
}

std::optional<Dictionary> Coder::decodeDictionaryOfObjects(const std::string& key) {
    if (holdsOtherThan(key, Value::Type::Dictionary)) return std::nullopt;
    ClassSet allowed = allowedClasses();
    allowed.insert("NSDictionary");
    Value v = decodeObjectOfClasses(allowed, key);
    if (!v.isDictionary()) return std::nullopt;
    return v.asDictionary();
}

bool Coder::decodeBool(const std::string& key) {
    if (holdsOtherThan(key, Value::Type::Integer)) return false;
    Value v = decodeObject(key);
    return v.isNumber() && v.boolValue();
}

std::int64_t Coder::decodeInteger(const std::string& key) {
    if (holdsOtherThan(key, Value::Type::Integer)) return 0;
    Value v = decodeObject(key);
    return v.isNumber() ? v.integerValue() : 0;
}

int Coder::decodeInt(const std::string& key) { return static_cast<int>(decodeInt32(key)); }

std::int32_t Coder::decodeInt32(const std::string& key) {
    std::int64_t i = decodeInteger(key);
    // Out of range reads as 0, rather than a wrapped number.
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(i);
}

double Coder::decodeDouble(const std::string& key) {
    if (holdsOtherThan(key, Value::Type::Integer)) return 0;
    Value v = decodeObject(key);
    return v.isNumber() ? v.doubleValue() : 0.0;
}

}  // namespace pf
