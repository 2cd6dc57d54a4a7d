#pragma once
// Value readings of XML nodes as the feed reader uses them: texts, trimmed
// values, attribute values and node dictionaries. Absent results are
// nullopt, never empty texts.
#include <functional>
#include <optional>
#include <string>

#include "foundation/value/Value.h"
#include "foundation/xml/XMLNode.h"

namespace lunvex::feednode {

// (name, trimmed value) → the value to keep; nullopt drops the entry.
using ValueBlock = std::function<std::optional<std::string>(const std::string& name, const std::string& value)>;

bool isElement(const pf::xml::Node& node);
// The whole text content, untrimmed (empty for a node without text).
std::string text(const pf::xml::Node& node);
// The text trimmed of white space and line breaks; nullopt when that leaves nothing.
std::optional<std::string> vV(const pf::xml::Node& node);
// An element's attribute text as written (qualified name); nullopt when missing.
std::optional<std::string> attText(const pf::xml::Node& node, const std::string& name);
// The attribute text trimmed; nullopt when missing, empty or not an element.
std::optional<std::string> attV(const pf::xml::Node& node, const std::string& name);
// attV as a number (integer when it is one).
std::optional<pf::Value> attNV(const pf::xml::Node& node, const std::string& name);
std::optional<pf::Dictionary> vdict(const pf::xml::Node& node, const ValueBlock& block = nullptr);
std::optional<pf::Dictionary> vAtts(const pf::xml::Node& node, const ValueBlock& block = nullptr);
// The name without prefix; a text node's is "text".
std::string localName(const pf::xml::Node& node);
// The qualified name, trimmed and lower-cased; "text" for text and CDATA.
std::string tag(const pf::xml::Node& node);
// The namespace prefix when it has one, else the local name, else the qualified name.
std::string tagName(const pf::xml::Node& node);
// The first child element whose local name equals name, without regard to case.
pf::xml::NodePtr findChildTagNoCase(const pf::xml::Node& node, const std::string& name);

}  // namespace lunvex::feednode
