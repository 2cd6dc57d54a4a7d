#pragma once
// Site rule documents: opening a plug-in's rule document, its version, the
// named lookups of its features, topics, parser conditions and inline and
// global parser definitions, and the element vocabulary every rule node reads
// (path names, tag kinds, named children). Free functions over pf::xml nodes.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/value/Data.h"
#include "foundation/value/Value.h"
#include "foundation/xml/XMLNode.h"

namespace lunvex {

class QXSite;
class DUZCondition;

// The one base of the ten namespace names; each prefix is appended to it.
inline constexpr const char* kSiteNamespaceBase = "https://lunvex.app/ns/site-rules/";

// An XPath string literal for any text: quoted with ' or ", or a concat() of both.
std::string xpathLiteral(std::string_view text);

// ---- documents ------------------------------------------------------------
// The root start tag with the version (nil: "1.0") and the ten declarations, the body, "</site>".
std::string site_xmlFromContent(std::string_view body, const std::optional<std::string>& version);
// The eleven site prefixes: the ten declared ones, then "group".
const std::vector<std::string>& site_namespace();
// The parsed rule document; nullptr when the text is missing, does not parse, is
// not rooted in `site` or does not end in "</site>". The error form names the
// file (when given), libxml2's line and column and its message.
pf::xml::DocumentPtr SiteXMLString(const std::optional<std::string>& text);
pf::xml::DocumentPtr SiteXMLString(const std::optional<std::string>& text, const std::string& fileName, pf::ErrorOut error);
// Reads and parses a rule document file.
pf::xml::DocumentPtr SiteXMLFile(const std::string& path, pf::ErrorOut error);
// Stored plug-in bytes read as UTF-8; the block gets the document and the MD5 of its text.
pf::xml::DocumentPtr SiteAutoDecoderXMLData(const pf::Data& bytes,
                                            const std::function<void(const pf::xml::DocumentPtr&, const std::string&)>& block);
std::optional<std::string> site_version(const pf::xml::Document& doc);

// ---- node vocabulary --------------------------------------------------------
std::optional<std::string> pathName(const pf::xml::Node& node);
std::string tagName(const pf::xml::Node& node);
bool isWrapTag(const pf::xml::Node& node);
bool isArrayTag(const pf::xml::Node& node);
bool isOutTag(const pf::xml::Node& node);
bool isImageTag(const pf::xml::Node& node);
bool isConditionTag(const pf::xml::Node& node);
bool isObjTag(const pf::xml::Node& node);
bool isGroupTag(const pf::xml::Node& node);
bool isSrcTag(const pf::xml::Node& node);
bool isRequestTag(const pf::xml::Node& node);
std::optional<std::string> attr_imagelayout(const pf::xml::Node& node);

pf::xml::ElementPtr elementForXPath(const pf::xml::Node& node, const std::string& xpath);
// The text of the first element the path finds from the document's root;
// nullopt without a document, a root or a match.
std::optional<std::string> textForXPath(const pf::xml::DocumentPtr& doc, const std::string& xpath);
// The element results in document order, each also given to the visitor; nullopt when none.
std::optional<std::vector<pf::xml::ElementPtr>> elementsForXPath(
    const pf::xml::Node& node, const std::string& xpath,
    const std::function<void(const pf::xml::ElementPtr&)>& visitor = nullptr);

pf::xml::ElementPtr subNode(const pf::xml::Node& node, const std::string& tag, const std::string& name, bool withNameSpace);
std::vector<pf::xml::ElementPtr> subNodeList(const pf::xml::Node& node, const std::string& tag, const std::string& name,
                                             bool withNameSpace);
inline pf::xml::ElementPtr subNodeWithLocalName(const pf::xml::Node& node, const std::string& tag, const std::string& name) {
    return subNode(node, tag, name, false);
}
inline pf::xml::ElementPtr subRequestNode(const pf::xml::Node& node, const std::string& name) {
    return subNode(node, "request", name, false);
}
inline pf::xml::ElementPtr subWrapNode(const pf::xml::Node& node, const std::string& name) {
    return subNode(node, "wrap", name, true);
}
inline pf::xml::ElementPtr subPathNode(const pf::xml::Node& node, const std::string& name) {
    return subNode(node, "path", name, true);
}
// Child elements only; the visitor may set stop.
void enumerateChildren(const pf::xml::Node& node,
                       const std::function<void(const pf::xml::ElementPtr&, std::size_t, bool&)>& visitor);
std::vector<pf::xml::ElementPtr> eleChildrenForNames(const pf::xml::Node& node, const std::vector<std::string>& lowerNames);
pf::xml::ElementPtr subParsersConditionName(const pf::xml::Node& node, const std::string& name);
std::vector<pf::xml::ElementPtr> subParsersCondition(const pf::xml::Node& node);

// Image packets. The packet visitor gets the image element, its source,
// video, description and referer elements and its object element (the rule
// model builds its object from that one); each but the image may be null.
using ImagePacketVisitor = std::function<void(const pf::xml::ElementPtr& image, const pf::xml::ElementPtr& src,
                                              const pf::xml::ElementPtr& video, const pf::xml::ElementPtr& desc,
                                              const pf::xml::ElementPtr& referer, const pf::xml::ElementPtr& object)>;
void outSubXMLImagePacket(const pf::xml::Node& node, const ImagePacketVisitor& visitor);
// (image element or null once when there are none, index, stop) → YES stops.
using ImageVisitor = std::function<bool(const pf::xml::ElementPtr& image, std::size_t index, bool& stop)>;
void outXMLImagePacket(const pf::xml::Node& node, const ImageVisitor& visitor);
void outSubXMLImagePacketArray(const pf::xml::Node& node, const ImageVisitor& visitor);

// ---- document lookups -------------------------------------------------------
// The parser type word of a type code: 1 json, 2 xml, 3 text, else html.
std::string parserTypeWord(std::int64_t type);
// Default object elements of a feature (nil feature: the unnamed one); the visitor may stop.
void getDefault(const pf::xml::Document& doc, const std::optional<std::string>& feature, const std::string& objectName,
                const std::function<void(const pf::xml::ElementPtr&, bool&)>& visitor);
pf::xml::ElementPtr getDefaultElement(const pf::xml::Document& doc, const std::optional<std::string>& feature,
                                      const std::string& objectName);
// Arrays of the versioned feature (optionally filtered by a condition text) and their object elements.
void getDefaultArrays(const pf::xml::Document& doc, const std::optional<std::string>& feature, const std::string& objectName,
                      const std::optional<std::string>& arrayCondition,
                      const std::function<void(const pf::xml::ElementPtr& feature, const pf::xml::ElementPtr& array)>& arrays,
                      const std::function<void(const pf::xml::ElementPtr& feature, const pf::xml::ElementPtr& array,
                                               const pf::xml::ElementPtr& object, bool& stop)>& objects);
std::vector<pf::xml::ElementPtr> shortLinkElements(const pf::xml::Document& doc);
std::vector<pf::xml::ElementPtr> topicRequestElements(const pf::xml::Document& doc);
pf::xml::ElementPtr topicRequestElement(const pf::xml::Document& doc, const std::optional<std::string>& alias);
pf::xml::ElementPtr siteParsersConditionEle(const pf::xml::Document& doc, const std::string& objectName, std::int64_t type,
                                            const std::optional<std::string>& conditionName);
std::vector<pf::xml::ElementPtr> siteParsersConditionEles(const pf::xml::Document& doc, const std::string& objectName,
                                                          std::int64_t type);
// Chooses the parser condition for a page; the completion gets the element or nullptr.
void parserObjectName(const pf::xml::Document& doc, const std::string& objectName, const std::string& requestParser,
                      std::int64_t type, const std::shared_ptr<QXSite>& site,
                      const std::function<bool(DUZCondition&)>& conditionMatch,
                      const std::function<void(const pf::xml::ElementPtr&)>& completion);
// One-entry dictionaries from a type word to its list of condition names.
pf::Array parserCondtionsFromObjectName(const pf::xml::Document& doc, const std::string& objectName);
pf::Array getTopicConditonParsers(const pf::xml::Document& doc);
bool isValidUserPatch(const pf::xml::Document& doc);
pf::xml::ElementPtr getSiteInlineElement(const pf::xml::Document& doc, const std::string& value);
pf::xml::ElementPtr getSiteInlineRichtextElement(const pf::xml::Document& doc);
pf::xml::ElementPtr getGlobalElement(const pf::xml::Document& doc, std::int64_t type);

}  // namespace lunvex
