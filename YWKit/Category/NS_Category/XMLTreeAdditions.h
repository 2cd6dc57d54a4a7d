#pragma once
// The kit's additions to the XML tree wrapper: a constructor that parses
// strictly and then retries in recovery mode, the document error, partial
// attribute lookup, CDATA elements, first-node XPath and child lookups.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/xml/XMLNode.h"

namespace yw {

using pf::xml::DocumentPtr;
using pf::xml::ElementPtr;
using pf::xml::NodePtr;

// libxml2's last error as the wrapper's error (code 1), then reset; nullopt when none.
std::optional<pf::Error> outResetXMLError();

// Constructors of the wrapper's document. All answer nullptr on failure and
// fill *error only when given. Of the options only kXMLNodePreserveWhitespace
// is read: it keeps white-space-only text nodes, which are dropped otherwise.
// The platform's node option that keeps white space as the document has it.
inline constexpr unsigned long kXMLNodePreserveWhitespace = 1UL << 25;

struct XMLDocumentInit {
    // The core: strict parse, then a recovering parse in the named encoding
    // (nullptr: declaration or BOM decide), merging CDATA into text when asked.
    static DocumentPtr initWithData(const pf::Data& data, unsigned long options, pf::ErrorOut error,
                                    const char* encodeIANAName, bool parseCDATA);
    static DocumentPtr initWithData(const pf::Data& data, unsigned long options, pf::ErrorOut error, bool parseCDATA);
    static DocumentPtr initWithParserCDATAData(const pf::Data& data, unsigned long options, pf::ErrorOut error);
    static DocumentPtr initWithParserCDATAXMLString(const std::string& xml, unsigned long options, pf::ErrorOut error);
    // One recovering parse; docError is not set on this path.
    static DocumentPtr initWithData(const pf::Data& data, pf::ErrorOut error);
    // The wrapper's own constructors, through the core.
    static DocumentPtr initWithXMLString(const std::string& xml, unsigned long options, pf::ErrorOut error);
    static DocumentPtr initWithData(const pf::Data& data, unsigned long options, pf::ErrorOut error);
};

// Element additions.
NodePtr attributeForName(const pf::xml::Element& element, const std::string& name, bool allowPartial);
// An element holding the value as CDATA ("]]>" in the value splits the section).
ElementPtr cdataElementWithName(const std::string& name, const std::string& stringValue);

// Node additions.
std::optional<std::vector<NodePtr>> nodesForXPath(const pf::xml::Node& node, const std::string& xpath, pf::ErrorOut error,
                                                  bool withFirstNode);
std::optional<std::vector<NodePtr>> nodesForXPath(const pf::xml::Node& node, const std::string& xpath);
NodePtr nodeForXPath(const pf::xml::Node& node, const std::string& xpath);
bool hasParent(const pf::xml::Node& node);
NodePtr firstChild(const pf::xml::Node& node);
std::optional<std::vector<NodePtr>> findChildTags(const pf::xml::Node& node, const std::string& name);
NodePtr findChildTag(const pf::xml::Node& node, const std::string& name);
bool hasChildTag(const pf::xml::Node& node, const std::string& name, bool noCase);
NodePtr findChildTag(const pf::xml::Node& node, const std::string& name, bool noCase);
// The block answers true to stop.
void findChildTags(const pf::xml::Node& node, const std::string& name, bool noCase,
                   const std::function<bool(const NodePtr&)>& result);
// A namespace's URI, else the raw content of the first child (nullopt when that is an element or missing).
std::optional<std::string> contents(const pf::xml::Node& node);
// The node dumped as markup; nullopt when the dump is not valid UTF-8.
std::optional<std::string> rawContents(const pf::xml::Node& node);

}  // namespace yw
