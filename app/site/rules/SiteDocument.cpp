#include "app/site/rules/SiteDocument.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <fstream>
#include <sstream>

#include "app/site/rules/DUZCondition.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "foundation/crypto/Digest.h"
#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

namespace {
namespace site_document_detail {
using pf::xml::ElementPtr;
using pf::xml::Node;

const std::vector<std::string>& declaredPrefixes() {
    static const std::vector<std::string> p{"feature", "object", "parsers", "path", "request",
                                            "scope",   "src",    "wrap",    "page", "out"};
    return p;
}

std::string fromXml(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

std::string prefixOf(const Node& node) {
    xmlNodePtr n = node.primitive();
    if (!n || node.kind() == pf::xml::Kind::Namespace) return "";
    if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns && n->ns->prefix) return fromXml(n->ns->prefix);
    return "";
}
std::string localNameOf(const Node& node) {
    xmlNodePtr n = node.primitive();
    if (!n || node.kind() == pf::xml::Kind::Namespace) return "";
    return fromXml(n->name);
}

ElementPtr asElement(const pf::xml::NodePtr& n) {
    if (!n || n->kind() != pf::xml::Kind::Element) return nullptr;
    return std::dynamic_pointer_cast<pf::xml::Element>(n);
}

std::vector<ElementPtr> elements(const Node& node, const std::string& xpath) {
    std::vector<ElementPtr> out;
    auto found = node.nodesForXPath(xpath);
    if (!found) return out;
    for (auto& n : *found)
        if (auto e = asElement(n)) out.push_back(e);
    return out;
}

ElementPtr rootOf(const pf::xml::Document& doc) { return doc.rootElement(); }

bool rootDeclaresPrefix(const Node& node, const std::string& prefix) {
    auto doc = node.rootDocument();
    if (!doc) return false;
    auto root = doc->rootElement();
    if (!root || !root->primitive()) return false;
    for (xmlNsPtr ns = root->primitive()->nsDef; ns; ns = ns->next)
        if (ns->prefix && prefix == reinterpret_cast<const char*>(ns->prefix)) return true;
    return false;
}

std::string lastErrorText(int& line, int& column) {
    const xmlError* e = xmlGetLastError();
    line = 0;
    column = 0;
    if (!e) return "unknown XML error";
    line = e->line;
    column = e->int2;
    std::string msg = e->message ? e->message : "unknown XML error";
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == '\r')) msg.pop_back();
    return msg;
}

pf::Error documentError(const std::string& fileName, int line, int column, const std::string& message) {
    std::string where = fileName.empty() ? "rule document" : fileName;
    std::string text = where + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
    pf::Error e = pf::Error::make(kRuleErrorDomain, kRuleErrorDocument, text);
    if (!fileName.empty()) e.userInfo.set("file", pf::Value(fileName));
    e.userInfo.set("line", pf::Value(static_cast<std::int64_t>(line)));
    e.userInfo.set("column", pf::Value(static_cast<std::int64_t>(column)));
    e.userInfo.set("message", pf::Value(message));
    return e;
}
}  // namespace site_document_detail
}  // namespace

std::string xpathLiteral(std::string_view text) {
    if (text.find('\'') == std::string_view::npos) return "'" + std::string(text) + "'";
    if (text.find('"') == std::string_view::npos) return "\"" + std::string(text) + "\"";
    std::string out = "concat(";
    std::size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        std::size_t p = text.find('\'', start);
        std::string_view piece = text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start);
        if (!piece.empty()) {
            if (!first) out += ",";
            out += "'" + std::string(piece) + "'";
            first = false;
        }
        if (p == std::string_view::npos) break;
        if (!first) out += ",";
        out += "\"'\"";
        first = false;
        start = p + 1;
    }
    out += ")";
    return out;
}

std::string site_xmlFromContent(std::string_view body, const std::optional<std::string>& version) {
    std::string out = "<site version=\"" + version.value_or("1.0") + "\"";
    for (const auto& p : site_document_detail::declaredPrefixes())
        out += " xmlns:" + p + "=\"" + std::string(kSiteNamespaceBase) + p + "\"";
    out += ">";
    out += body;
    out += "</site>";
    return out;
}

const std::vector<std::string>& site_namespace() {
    static const std::vector<std::string> all = [] {
        auto v = site_document_detail::declaredPrefixes();
        v.push_back("group");
        return v;
    }();
    return all;
}

pf::xml::DocumentPtr SiteXMLString(const std::optional<std::string>& text) {
    std::optional<pf::Error> ignored;
    return SiteXMLString(text, "", &ignored);
}

pf::xml::DocumentPtr SiteXMLString(const std::optional<std::string>& text, const std::string& fileName, pf::ErrorOut error) {
    using namespace site_document_detail;
    if (!text) {
        if (error) *error = documentError(fileName, 0, 0, "no document text");
        return nullptr;
    }
    if (text->size() > 64u * 1024u * 1024u) {
        if (error) *error = documentError(fileName, 0, 0, "document too large");
        return nullptr;
    }
    xmlResetLastError();
    // No network, no DTD loading, no entity substitution (libxml2's defaults without those options).
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlReadMemory(text->data(), static_cast<int>(text->size()), fileName.empty() ? nullptr : fileName.c_str(),
                                  "UTF-8", options);
    if (!doc) {
        int line = 0, column = 0;
        std::string msg = lastErrorText(line, column);
        xmlResetLastError();
        if (error) *error = documentError(fileName, line, column, msg);
        return nullptr;
    }
    xmlResetLastError();
    auto parsed = pf::xml::Document::adopt(doc);
    auto root = parsed ? parsed->rootElement() : nullptr;
    if (!root || localNameOf(*root) != "site" || !prefixOf(*root).empty()) {
        int line = root && root->primitive() ? static_cast<int>(xmlGetLineNo(root->primitive())) : 0;
        if (error) *error = documentError(fileName, line, 0, "the root element is not <site>");
        return nullptr;
    }
    if (!rules::hasSuffix(rules::trimmed(*text), "</site>")) {
        if (error) *error = documentError(fileName, 0, 0, "the document does not end in </site>");
        return nullptr;
    }
    return parsed;
}

pf::xml::DocumentPtr SiteXMLFile(const std::string& path, pf::ErrorOut error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = site_document_detail::documentError(path, 0, 0, "cannot read the file");
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return SiteXMLString(ss.str(), path, error);
}

pf::xml::DocumentPtr SiteAutoDecoderXMLData(const pf::Data& bytes,
                                            const std::function<void(const pf::xml::DocumentPtr&, const std::string&)>& block) {
    if (bytes.empty()) return nullptr;
    std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!pf::text::isValidUtf8(text)) {
        pf::log::write("decode failed!");
        return nullptr;
    }
    auto doc = SiteXMLString(text);
    if (doc && block) block(doc, pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, text)));
    return doc;
}

std::optional<std::string> site_version(const pf::xml::Document& doc) {
    auto root = doc.rootElement();
    return root ? rules::attr(root.get(), "version") : std::nullopt;
}

// ---- node vocabulary --------------------------------------------------------

std::optional<std::string> pathName(const pf::xml::Node& node) {
    using namespace site_document_detail;
    if (node.kind() != pf::xml::Kind::Element) {
        std::string prefix = prefixOf(node);
        if (prefix == "path" || prefix == "src") return localNameOf(node);
        return std::nullopt;
    }
    auto name = rules::attr(&node, "name");
    if (name && !name->empty()) return name;
    std::string prefix = prefixOf(node);
    if (!prefix.empty()) {
        for (const auto& p : site_namespace())
            if (p == prefix) return localNameOf(node);
        return name;
    }
    std::string local = rules::lowered(localNameOf(node));
    if (local == "path") return std::nullopt;
    return local;
}

std::string tagName(const pf::xml::Node& node) {
    using namespace site_document_detail;
    std::string prefix = prefixOf(node);
    if (!prefix.empty()) return prefix;
    std::string local = localNameOf(node);
    if (!local.empty()) return local;
    return node.name();
}

bool isWrapTag(const pf::xml::Node& n) { return rules::lowered(tagName(n)) == "wrap"; }
bool isArrayTag(const pf::xml::Node& n) { return rules::lowered(tagName(n)) == "array"; }
bool isOutTag(const pf::xml::Node& n) { return rules::lowered(tagName(n)) == "out"; }
bool isImageTag(const pf::xml::Node& n) { return rules::lowered(tagName(n)) == "image"; }
bool isConditionTag(const pf::xml::Node& n) { return rules::lowered(tagName(n)) == "condition"; }
bool isObjTag(const pf::xml::Node& n) { return rules::lowered(tagName(n)) == "object"; }
bool isGroupTag(const pf::xml::Node& n) { return rules::lowered(tagName(n)) == "group"; }
bool isSrcTag(const pf::xml::Node& n) { return rules::lowered(tagName(n)) == "src"; }
bool isRequestTag(const pf::xml::Node& n) { return rules::lowered(tagName(n)) == "request"; }

std::optional<std::string> attr_imagelayout(const pf::xml::Node& node) {
    auto v = rules::attr(&node, "imagelayout");
    if (!v) return std::nullopt;
    return rules::trimmed(*v);
}

pf::xml::ElementPtr elementForXPath(const pf::xml::Node& node, const std::string& xpath) {
    auto found = node.nodesForXPath(xpath, nullptr, true);
    if (!found || found->empty()) return nullptr;
    return site_document_detail::asElement(found->front());
}

std::optional<std::string> textForXPath(const pf::xml::DocumentPtr& doc, const std::string& xpath) {
    if (!doc) return std::nullopt;
    auto root = doc->rootElement();
    if (!root) return std::nullopt;
    auto node = elementForXPath(*root, xpath);
    if (!node) return std::nullopt;
    return node->stringValue();
}

std::optional<std::vector<pf::xml::ElementPtr>> elementsForXPath(const pf::xml::Node& node, const std::string& xpath,
                                                                const std::function<void(const pf::xml::ElementPtr&)>& visitor) {
    auto list = site_document_detail::elements(node, xpath);
    if (list.empty()) return std::nullopt;
    if (visitor)
        for (auto& e : list) visitor(e);
    return list;
}

namespace {
namespace site_document_detail {
std::vector<ElementPtr> lookupChildren(const Node& node, const std::string& tag, const std::string& name, bool withNameSpace,
                                       bool firstOnly) {
    (void)firstOnly;
    if (tag.empty()) return {};
    std::vector<ElementPtr> found;
    if (!name.empty()) found = elements(node, "./" + tag + "[@name=" + xpathLiteral(name) + "]");
    else found = elements(node, "./" + tag + "[not(@name)]");
    if (!found.empty()) return found;
    if (withNameSpace && !name.empty()) {
        if (rootDeclaresPrefix(node, tag)) {
            // Names become XPath steps only when they are plain names.
            static const auto qname = ruleRegex("^[A-Za-z_][A-Za-z0-9_.\\-]*$");
            if (qname && qname->matches(name)) found = elements(node, "./" + tag + ":" + name);
        }
        if (found.empty() && (tag == "path" || tag == "request")) {
            static const auto qname = ruleRegex("^[A-Za-z_][A-Za-z0-9_.\\-]*$");
            if (qname && qname->matches(name)) found = elements(node, "./" + name);
        }
    }
    return found;
}
}  // namespace site_document_detail
}  // namespace

pf::xml::ElementPtr subNode(const pf::xml::Node& node, const std::string& tag, const std::string& name, bool withNameSpace) {
    auto list = site_document_detail::lookupChildren(node, tag, name, withNameSpace, true);
    return list.empty() ? nullptr : list.front();
}

std::vector<pf::xml::ElementPtr> subNodeList(const pf::xml::Node& node, const std::string& tag, const std::string& name,
                                             bool withNameSpace) {
    return site_document_detail::lookupChildren(node, tag, name, withNameSpace, false);
}

void enumerateChildren(const pf::xml::Node& node,
                       const std::function<void(const pf::xml::ElementPtr&, std::size_t, bool&)>& visitor) {
    if (!visitor) return;
    std::size_t index = 0;
    bool stop = false;
    for (auto& c : node.children()) {
        auto e = site_document_detail::asElement(c);
        if (!e) continue;
        visitor(e, index++, stop);
        if (stop) return;
    }
}

std::vector<pf::xml::ElementPtr> eleChildrenForNames(const pf::xml::Node& node, const std::vector<std::string>& names) {
    std::vector<pf::xml::ElementPtr> out;
    enumerateChildren(node, [&](const pf::xml::ElementPtr& e, std::size_t, bool&) {
        std::string t = rules::lowered(tagName(*e));
        for (const auto& n : names)
            if (n == t) {
                out.push_back(e);
                break;
            }
    });
    return out;
}

pf::xml::ElementPtr subParsersConditionName(const pf::xml::Node& node, const std::string& name) {
    return elementForXPath(node, "./condition[@name=" + xpathLiteral(name) + "]");
}

std::vector<pf::xml::ElementPtr> subParsersCondition(const pf::xml::Node& node) {
    return site_document_detail::elements(node, "./condition");
}

void outSubXMLImagePacket(const pf::xml::Node& node, const ImagePacketVisitor& visitor) {
    if (!visitor || !isImageTag(node) || node.kind() != pf::xml::Kind::Element) return;
    auto referer = elementForXPath(node, "./src:referer");
    auto video = elementForXPath(node, "./src:video");
    auto desc = elementForXPath(node, "./path:desc");
    pf::xml::ElementPtr object;
    enumerateChildren(node, [&](const pf::xml::ElementPtr& e, std::size_t, bool& stop) {
        if (tagName(*e) == "object") {
            object = e;
            stop = true;
        }
    });
    pf::xml::ElementPtr src;
    auto sources = site_document_detail::elements(node, "./src");
    for (auto& e : sources)
        if (pathName(*e).value_or("") == "src") {
            src = e;
            break;
        }
    if (!src && !sources.empty()) src = sources.front();
    auto self = std::dynamic_pointer_cast<pf::xml::Element>(std::const_pointer_cast<pf::xml::Node>(node.shared_from_this()));
    visitor(self, src, video, desc, referer, object);
}

namespace {
namespace site_document_detail {
void visitImages(const Node& node, const ImageVisitor& visitor) {
    auto images = elements(node, "./image");
    if (images.empty()) {
        bool stop = false;
        visitor(nullptr, 0, stop);
        return;
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        bool stop = false;
        if (visitor(images[i], i, stop) || stop) return;
    }
}
}  // namespace site_document_detail
}  // namespace

void outXMLImagePacket(const pf::xml::Node& node, const ImageVisitor& visitor) {
    if (!visitor) return;
    if (!isWrapTag(node) || rules::lowered(pathName(node).value_or("")) != "images") {
        bool stop = false;
        visitor(nullptr, 0, stop);
        return;
    }
    site_document_detail::visitImages(node, visitor);
}

void outSubXMLImagePacketArray(const pf::xml::Node& node, const ImageVisitor& visitor) {
    if (visitor) site_document_detail::visitImages(node, visitor);
}

// ---- document lookups -------------------------------------------------------

std::string parserTypeWord(std::int64_t type) {
    switch (type) {
        case 1: return "json";
        case 2: return "xml";
        case 3: return "text";
        default: return "html";
    }
}

namespace {
namespace site_document_detail {
// Object and feature names become element names in the queries; anything
// that is not a plain name finds nothing instead of changing the query.
bool plainName(const std::string& s) {
    static const auto rx = ruleRegex("^[A-Za-z_][A-Za-z0-9_.\\-]*$");
    return rx && rx->matches(s);
}
}  // namespace site_document_detail
}  // namespace

void getDefault(const pf::xml::Document& doc, const std::optional<std::string>& feature, const std::string& objectName,
                const std::function<void(const pf::xml::ElementPtr&, bool&)>& visitor) {
    using namespace site_document_detail;
    if (objectName.empty() || !plainName(objectName) || !visitor) return;
    auto root = rootOf(doc);
    if (!root) return;
    std::string q = feature ? "./features/feature:" + objectName + "[@name=" + xpathLiteral(*feature) + "]/array/object:" + objectName
                            : "./features/feature:" + objectName + "[not(@name)]/array/object:" + objectName;
    bool stop = false;
    for (auto& e : elements(*root, q)) {
        visitor(e, stop);
        if (stop) break;
    }
}

pf::xml::ElementPtr getDefaultElement(const pf::xml::Document& doc, const std::optional<std::string>& feature,
                                      const std::string& objectName) {
    using namespace site_document_detail;
    if (objectName.empty() || !plainName(objectName)) return nullptr;
    auto root = rootOf(doc);
    if (!root) return nullptr;
    std::string q = feature ? "./features/feature:" + objectName + "[@name=" + xpathLiteral(*feature) + "][@version]"
                            : "./features/feature:" + objectName + "[not(@name)][@version]";
    return elementForXPath(*root, q);
}

void getDefaultArrays(const pf::xml::Document& doc, const std::optional<std::string>& feature, const std::string& objectName,
                      const std::optional<std::string>& arrayCondition,
                      const std::function<void(const pf::xml::ElementPtr&, const pf::xml::ElementPtr&)>& arrays,
                      const std::function<void(const pf::xml::ElementPtr&, const pf::xml::ElementPtr&,
                                               const pf::xml::ElementPtr&, bool&)>& objects) {
    using namespace site_document_detail;
    auto featureEl = getDefaultElement(doc, feature, objectName);
    if (!featureEl) return;
    auto list = elements(*featureEl, arrayCondition ? "./array" + *arrayCondition : "./array");
    bool stop = false;
    for (auto& array : list) {
        if (arrays) arrays(featureEl, array);
        for (auto& obj : elements(*array, "./object:" + objectName)) {
            if (objects) objects(featureEl, array, obj, stop);
            if (stop) return;
        }
    }
}

std::vector<pf::xml::ElementPtr> shortLinkElements(const pf::xml::Document& doc) {
    auto root = doc.rootElement();
    if (!root) return {};
    std::vector<pf::xml::ElementPtr> out;
    for (auto& array : site_document_detail::elements(*root, "./features/feature:shortlink/array"))
        enumerateChildren(*array, [&](const pf::xml::ElementPtr& e, std::size_t, bool&) { out.push_back(e); });
    return out;
}

std::vector<pf::xml::ElementPtr> topicRequestElements(const pf::xml::Document& doc) {
    auto root = doc.rootElement();
    return root ? site_document_detail::elements(*root, "./feature:topic/request") : std::vector<pf::xml::ElementPtr>{};
}

pf::xml::ElementPtr topicRequestElement(const pf::xml::Document& doc, const std::optional<std::string>& alias) {
    if (!alias) return nullptr;
    auto root = doc.rootElement();
    return root ? elementForXPath(*root, "./feature:topic/request[@alias=" + xpathLiteral(*alias) + "]") : nullptr;
}

pf::xml::ElementPtr siteParsersConditionEle(const pf::xml::Document& doc, const std::string& objectName, std::int64_t type,
                                            const std::optional<std::string>& conditionName) {
    using namespace site_document_detail;
    auto root = doc.rootElement();
    if (!root || !plainName(objectName)) return nullptr;
    std::string q = "./parsers:" + objectName + "/" + parserTypeWord(type) + "/condition";
    if (conditionName) q += "[@name=" + xpathLiteral(*conditionName) + "]";
    return elementForXPath(*root, q);
}

std::vector<pf::xml::ElementPtr> siteParsersConditionEles(const pf::xml::Document& doc, const std::string& objectName,
                                                          std::int64_t type) {
    using namespace site_document_detail;
    auto root = doc.rootElement();
    if (!root || !plainName(objectName)) return {};
    return elements(*root, "./parsers:" + objectName + "/" + parserTypeWord(type) + "/condition");
}

void parserObjectName(const pf::xml::Document& doc, const std::string& objectName, const std::string& requestParser,
                      std::int64_t type, const std::shared_ptr<QXSite>& site,
                      const std::function<bool(DUZCondition&)>& conditionMatch,
                      const std::function<void(const pf::xml::ElementPtr&)>& completion) {
    auto list = siteParsersConditionEles(doc, objectName, type);
    pf::xml::ElementPtr chosen;
    if (!list.empty()) {
        std::vector<pf::xml::ElementPtr> candidates;
        for (auto& e : list) {
            if (!chosen && !requestParser.empty() && pathName(*e).value_or("") == requestParser) {
                chosen = e;
                if (auto c = DUZCondition::conditionWithElement(e, site); c && conditionMatch) conditionMatch(*c);
                continue;
            }
            candidates.push_back(e);
        }
        if (!chosen) {
            for (auto& e : candidates) {
                auto c = DUZCondition::conditionWithElement(e, site);
                if (c && conditionMatch && conditionMatch(*c)) {
                    chosen = e;
                    break;
                }
            }
        }
    }
    if (completion) completion(chosen);
}

pf::Array parserCondtionsFromObjectName(const pf::xml::Document& doc, const std::string& objectName) {
    using namespace site_document_detail;
    pf::Array result;
    auto root = doc.rootElement();
    if (!root || !plainName(objectName)) return result;
    auto block = elementForXPath(*root, "./parsers:" + objectName);
    if (!block) return result;
    enumerateChildren(*block, [&](const pf::xml::ElementPtr& typeEl, std::size_t, bool&) {
        std::string word = tagName(*typeEl);
        if (word != "html" && word != "xml" && word != "json" && word != "text") return;
        pf::Value* entry = nullptr;
        for (auto& d : result)
            if (d.asDictionary().contains(word)) entry = &d;
        if (!entry) {
            pf::Dictionary d;
            d.set(word, pf::Value(pf::Array{}));
            result.push_back(pf::Value(d));
            entry = &result.back();
        }
        pf::Value& names = entry->mutableDictionary()[word];
        enumerateChildren(*typeEl, [&](const pf::xml::ElementPtr& c, std::size_t, bool&) {
            if (tagName(*c) != "condition") return;
            auto n = rules::attr(c.get(), "name");
            if (!n) return;
            for (const auto& v : names.asArray())
                if (v.asString() == *n) return;
            names.mutableArray().push_back(pf::Value(*n));
        });
    });
    return result;
}

pf::Array getTopicConditonParsers(const pf::xml::Document& doc) { return parserCondtionsFromObjectName(doc, "topic"); }

bool isValidUserPatch(const pf::xml::Document& doc) {
    auto root = doc.rootElement();
    if (!root) return false;
    for (const char* t : {"html", "json", "xml", "text"})
        if (elementForXPath(*root, std::string("./parsers:topic/") + t + "/condition")) return true;
    return false;
}

pf::xml::ElementPtr getSiteInlineElement(const pf::xml::Document& doc, const std::string& value) {
    if (value.empty()) return nullptr;
    auto root = doc.rootElement();
    return root ? elementForXPath(*root, "./parsers:inline[@value=" + xpathLiteral(value) + "]") : nullptr;
}

pf::xml::ElementPtr getSiteInlineRichtextElement(const pf::xml::Document& doc) { return getSiteInlineElement(doc, "richtext"); }

pf::xml::ElementPtr getGlobalElement(const pf::xml::Document& doc, std::int64_t type) {
    auto root = doc.rootElement();
    return root ? elementForXPath(*root, "./parsers:global/" + parserTypeWord(type)) : nullptr;
}

}  // namespace lunvex
