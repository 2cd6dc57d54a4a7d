#include "app/ui/sources/home/RBEmptyValues.h"

namespace lunvex::ui {

bool RBObjectIsNull(const pf::Value& value) { return value.isNull() || (value.isObject() && !value.asObject()); }

bool RBObjectIsNull(const pf::ObjectPtr& object) { return !object; }

bool RBObjectIsEmpty(const pf::Value& value) {
    if (RBObjectIsNull(value)) return true;
    if (value.isString()) return value.asString().empty();
    if (value.isArray()) return value.asArray().empty();
    if (value.isDictionary()) return value.asDictionary().empty();
    return false;
}

bool RBStringIsEmpty(const pf::Value& value) {
    if (RBObjectIsNull(value)) return true;
    return !value.isString() || value.asString().empty();
}

}  // namespace lunvex::ui
