#pragma once
// The emptiness tests of values read from outside (property lists, JSON,
// parsed documents): null, an empty string, an empty array or dictionary.
// Any thread.
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace lunvex::ui {

// Null: no value at all, or the null value.
bool RBObjectIsNull(const pf::Value& value);
bool RBObjectIsNull(const pf::ObjectPtr& object);
// Null, or a string, array or dictionary without content; numbers are never empty.
bool RBObjectIsEmpty(const pf::Value& value);
// Null or not a string or a string of no characters.
bool RBStringIsEmpty(const pf::Value& value);

}  // namespace lunvex::ui
