#include "corvik/ObjectRunProperty.h"

namespace corvik {

void yw_setObjValue(pf::Object& self, const pf::Value& value, const char* key) {
    if (key) self.setAttachedValue(key, value);
}

pf::Value yw_getObjValue(const pf::Object& self, const char* key) {
    return key ? self.attachedValue(key) : pf::Value();
}

void yw_setNumberValue(pf::Object& self, const pf::Value& number, const char* key) {
    if (number.isNull() || number.isNumber()) yw_setObjValue(self, number, key);
}

void yw_setStringValue(pf::Object& self, const pf::Value& string, const char* key) {
    if (string.isNull() || string.isString()) yw_setObjValue(self, string, key);
}

pf::Value yw_getNumberValue(const pf::Object& self, const char* key) {
    pf::Value v = yw_getObjValue(self, key);
    return v.isNumber() ? v : pf::Value();
}

pf::Value yw_getStringValue(const pf::Object& self, const char* key) {
    pf::Value v = yw_getObjValue(self, key);
    return v.isString() ? v : pf::Value();
}

void yw_setBoolValue(pf::Object& self, bool value, const char* key) { yw_setObjValue(self, pf::Value(value), key); }

void yw_setIntegerValue(pf::Object& self, std::int64_t value, const char* key) {
    yw_setObjValue(self, pf::Value(static_cast<long long>(value)), key);
}

void yw_setFloatValue(pf::Object& self, float value, const char* key) { yw_setObjValue(self, pf::Value(value), key); }

bool yw_getBoolValue(const pf::Object& self, const char* key, bool defaultValue) {
    pf::Value v = yw_getNumberValue(self, key);
    return v.isNull() ? defaultValue : v.boolValue();
}

std::int64_t yw_getIntegerValue(const pf::Object& self, const char* key, std::int64_t defaultValue) {
    pf::Value v = yw_getNumberValue(self, key);
    return v.isNull() ? defaultValue : v.integerValue();
}

float yw_getFloatValue(const pf::Object& self, const char* key, float defaultValue) {
    pf::Value v = yw_getNumberValue(self, key);
    return v.isNull() ? defaultValue : static_cast<float>(v.doubleValue());
}

void yw_removeAllProperty(pf::Object& self) { self.removeAllAttachedValues(); }

}  // namespace corvik
