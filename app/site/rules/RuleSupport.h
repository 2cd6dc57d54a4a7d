#pragma once
// Small readers shared by the rule nodes: attribute texts of rule elements,
// the rule documents' boolean and integer readings, trimming and splitting.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/value/Value.h"
#include "foundation/xml/XMLNode.h"

namespace lunvex::rules {

// The attribute's text; nullopt when the element lacks it.
std::optional<std::string> attr(const pf::xml::Node* element, const std::string& name);
inline std::optional<std::string> attr(const pf::xml::NodePtr& element, const std::string& name) {
    return attr(element.get(), name);
}
// The text content of an element (its descendants' text).
std::string elementText(const pf::xml::Node& element);

// After white space, a sign and leading zeros: Y, y, T, t or 1-9 is true.
bool ruleBool(std::string_view text);
// The leading decimal digits after white space and a sign; 0 without digits.
std::int64_t ruleInteger(std::string_view text);
// White space and line breaks off both ends.
std::string trimmed(std::string_view text);
std::string lowered(std::string_view text);
bool hasPrefix(std::string_view s, std::string_view prefix);
bool hasSuffix(std::string_view s, std::string_view suffix);
bool contains(std::string_view s, std::string_view part);
// Pieces between separators (an empty separator gives the whole text).
std::vector<std::string> splitText(std::string_view s, std::string_view separator);

// A value as the rules read it as text: strings unchanged, numbers in their
// decimal form; nullopt for any other value.
std::optional<std::string> textOf(const pf::Value& value);
// Whether the value is null or the empty string.
bool isEmptyValue(const pf::Value& value);

}  // namespace lunvex::rules
