#pragma once
// The engine's rule function strings and run functions: recognising a text
// written in the rule function syntax, and the table of run functions a rule
// element names in its "innerfunction" attribute.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/value/Value.h"

namespace lunvex {

// "{{" and "}}" anywhere, a [fn:name] marker, or an if or for block opener.
bool isQXEFunctionString(std::string_view text);
// A function string equal to the other that names a changing variable.
bool isEqualToDUZValue(std::string_view text, const pf::Value& other);
// The named run function applied to A with B; A unchanged for no or an unknown name.
pf::Value RunArgA(const pf::Value& a, const pf::Value& b, const std::optional<std::string>& functionName,
                  const std::string& orgString);

}  // namespace lunvex
