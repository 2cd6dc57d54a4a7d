#pragma once
// Values attached to any object at run time. The key is the address of a
// constant string: the characters are never compared, so two different
// addresses with the same text are two keys. Values are released with their
// owner; a null key does nothing.
#include <cstdint>
#include <memory>

#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace corvik {

// A null value removes the entry.
void yw_setObjValue(pf::Object& self, const pf::Value& value, const char* key);
pf::Value yw_getObjValue(const pf::Object& self, const char* key);

// Attach a number / string or null; a value of another kind is ignored.
void yw_setNumberValue(pf::Object& self, const pf::Value& number, const char* key);
void yw_setStringValue(pf::Object& self, const pf::Value& string, const char* key);
// The attached value when it is of that kind, otherwise null.
pf::Value yw_getNumberValue(const pf::Object& self, const char* key);
pf::Value yw_getStringValue(const pf::Object& self, const char* key);

// Images are objects of the graphics layer: any pf::Object type may serve,
// and reading answers nullptr when the attached value is not of that type.
template <class Image>
void yw_setImageValue(pf::Object& self, const std::shared_ptr<Image>& image, const char* key) {
    yw_setObjValue(self, image ? pf::Value(image) : pf::Value(), key);
}
template <class Image>
std::shared_ptr<Image> yw_getImageValue(const pf::Object& self, const char* key) {
    return yw_getObjValue(self, key).template asObjectOf<Image>();
}

void yw_setBoolValue(pf::Object& self, bool value, const char* key);
void yw_setIntegerValue(pf::Object& self, std::int64_t value, const char* key);
void yw_setFloatValue(pf::Object& self, float value, const char* key);
// The attached number's reading; the default when no number is attached.
bool yw_getBoolValue(const pf::Object& self, const char* key, bool defaultValue);
std::int64_t yw_getIntegerValue(const pf::Object& self, const char* key, std::int64_t defaultValue);
float yw_getFloatValue(const pf::Object& self, const char* key, float defaultValue);

// Removes every attached value, also those attached by other code.
void yw_removeAllProperty(pf::Object& self);

}  // namespace corvik
