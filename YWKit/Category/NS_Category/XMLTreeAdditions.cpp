#include "YWKit/Category/NS_Category/XMLTreeAdditions.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstring>

#include "foundation/text/Utf16.h"

namespace yw {

using pf::xml::Kind;
using pf::xml::Node;

std::optional<pf::Error> outResetXMLError() { return pf::xml::takeLastError(); }

namespace {

pf::Error emptyInputError() { return pf::Error(pf::xml::kErrorDomain, 0); }

// Network access, external entities and DTD loading stay off for every parse;
// blank text nodes are dropped per call rather than through libxml2's global.
constexpr int kBaseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

namespace xml_tree_additions_detail {

// A parse of the bytes; keepBlanks keeps white-space-only text whatever
// libxml2's thread-wide default says (another reader may have turned it off).
xmlDocPtr readMemory(const char* bytes, int size, const char* encoding, int options, bool keepBlanks) {
    if (!keepBlanks) return xmlReadMemory(bytes, size, nullptr, encoding, options);
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) return nullptr;
    ctxt->keepBlanks = 1;
    if (ctxt->sax) ctxt->sax->ignorableWhitespace = xmlSAX2Characters;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes, size, nullptr, encoding, options & ~XML_PARSE_NOBLANKS);
    xmlFreeParserCtxt(ctxt);
    return doc;
}

}  // namespace xml_tree_additions_detail

bool nodeOrDocLike(const Node& n) {
    Kind k = n.kind();
    return n.isNodeLike() || k == Kind::Document || k == Kind::HTMLDocument || k == Kind::DocumentType;
}

bool sameName(const xmlChar* a, const std::string& b, bool noCase) {
    if (!a) return false;
    const char* s = reinterpret_cast<const char*>(a);
    if (!noCase) return b == s;
    return std::strlen(s) == b.size() && strncasecmp(s, b.c_str(), b.size()) == 0;
}

}  // namespace

DocumentPtr XMLDocumentInit::initWithData(const pf::Data& data, unsigned long options, pf::ErrorOut error,
                                          const char* encodeIANAName, bool parseCDATA) {
    if (data.empty()) {
        if (error) *error = emptyInputError();
        return nullptr;
    }
    const char* bytes = reinterpret_cast<const char*>(data.data());
    int size = static_cast<int>(data.size());
    const bool keepBlanks = (options & kXMLNodePreserveWhitespace) != 0;
    const int base = keepBlanks ? (kBaseOptions & ~XML_PARSE_NOBLANKS) : kBaseOptions;
    xmlResetLastError();
    xmlDocPtr doc = xml_tree_additions_detail::readMemory(bytes, size, nullptr, base, keepBlanks);
    if (!doc) {
        xmlResetLastError();
        int opts = base | XML_PARSE_RECOVER | (parseCDATA ? XML_PARSE_NOCDATA : 0);
        doc = xml_tree_additions_detail::readMemory(bytes, size, encodeIANAName, opts, keepBlanks);
    }
    if (!doc) {
        auto e = outResetXMLError();
        if (error) *error = e.value_or(pf::Error(pf::xml::kErrorDomain, 1));
        return nullptr;
    }
    auto document = pf::xml::Document::adopt(doc);
    document->docError = outResetXMLError();
    return document;
}

DocumentPtr XMLDocumentInit::initWithData(const pf::Data& data, unsigned long options, pf::ErrorOut error,
                                          bool parseCDATA) {
    return initWithData(data, options, error, nullptr, parseCDATA);
}

DocumentPtr XMLDocumentInit::initWithParserCDATAData(const pf::Data& data, unsigned long options, pf::ErrorOut error) {
    return initWithData(data, options, error, nullptr, true);
}

DocumentPtr XMLDocumentInit::initWithParserCDATAXMLString(const std::string& xml, unsigned long options,
                                                          pf::ErrorOut error) {
    return initWithData(pf::Data(xml), options, error, "utf-8", true);
}

DocumentPtr XMLDocumentInit::initWithXMLString(const std::string& xml, unsigned long options, pf::ErrorOut error) {
    return initWithData(pf::Data(xml), options, error, "utf-8", false);
}

DocumentPtr XMLDocumentInit::initWithData(const pf::Data& data, unsigned long options, pf::ErrorOut error) {
    return initWithData(data, options, error, nullptr, false);
}

DocumentPtr XMLDocumentInit::initWithData(const pf::Data& data, pf::ErrorOut error) {
    if (data.empty()) {
        if (error) *error = emptyInputError();
        return nullptr;
    }
    xmlResetLastError();
    xmlDocPtr doc = xmlReadMemory(reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()), "", nullptr,
                                  kBaseOptions | XML_PARSE_RECOVER);
    if (!doc) {
        auto e = outResetXMLError();
        if (error) *error = e.value_or(pf::Error(pf::xml::kErrorDomain, 1));
        return nullptr;
    }
    return pf::xml::Document::adopt(doc);
}

NodePtr attributeForName(const pf::xml::Element& element, const std::string& name, bool allowPartial) {
    xmlNodePtr el = element.primitive();
    if (!el) return nullptr;
    for (xmlAttrPtr a = el->properties; a; a = a->next) {
        std::string local = a->name ? reinterpret_cast<const char*>(a->name) : "";
        bool match;
        if (a->ns && a->ns->prefix) {
            std::string prefix = reinterpret_cast<const char*>(a->ns->prefix);
            match = name == prefix + ":" + local ||
                    (allowPartial && (prefix.find(name) != std::string::npos || local.find(name) != std::string::npos));
        } else {
            match = name == local || (allowPartial && local.find(name) != std::string::npos);
        }
        if (match) return Node::wrap(reinterpret_cast<xmlNodePtr>(a), element.owner());
    }
    return nullptr;
}

ElementPtr cdataElementWithName(const std::string& name, const std::string& stringValue) {
    if (name.empty()) return nullptr;
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr el = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>(name.c_str()), nullptr);
    xmlDocSetRootElement(doc, el);
    // A section cannot hold its own end marker: "a]]>b" becomes "a]]" and ">b".
    std::size_t start = 0;
    for (;;) {
        std::size_t cut = stringValue.find("]]>", start);
        std::size_t end = cut == std::string::npos ? stringValue.size() : cut + 2;
        std::string piece = stringValue.substr(start, end - start);
        xmlAddChild(el, xmlNewCDataBlock(doc, reinterpret_cast<const xmlChar*>(piece.data()),
                                         static_cast<int>(piece.size())));
        if (cut == std::string::npos) break;
        start = end;
    }
    auto document = pf::xml::Document::adopt(doc);
    return document->rootElement();
}

std::optional<std::vector<NodePtr>> nodesForXPath(const Node& node, const std::string& xpath, pf::ErrorOut error,
                                                  bool withFirstNode) {
    std::optional<pf::Error> err;
    auto result = node.nodesForXPath(xpath, &err, withFirstNode);
    if (!result) {
        if (err) {
            std::fprintf(stderr, "yw xml xpath:%s error:%s\n", xpath.c_str(), err->localizedDescription().c_str());
            if (error) *error = err;
        }
        return std::nullopt;
    }
    if (error) error->reset();
    return result;
}

std::optional<std::vector<NodePtr>> nodesForXPath(const Node& node, const std::string& xpath) {
    return nodesForXPath(node, xpath, nullptr, false);
}

NodePtr nodeForXPath(const Node& node, const std::string& xpath) {
    auto r = nodesForXPath(node, xpath, nullptr, true);
    return (r && !r->empty()) ? r->front() : nullptr;
}

bool hasParent(const Node& node) { return node.kind() != Kind::Namespace && node.primitive() && node.primitive()->parent; }

NodePtr firstChild(const Node& node) {
    if (node.kind() == Kind::Namespace || !nodeOrDocLike(node) || !node.primitive()) return nullptr;
    return Node::wrap(node.primitive()->children, node.owner());
}

void findChildTags(const Node& node, const std::string& name, bool noCase, const std::function<bool(const NodePtr&)>& result) {
    if (!result || node.kind() == Kind::Namespace || !nodeOrDocLike(node) || !node.primitive()) return;
    for (xmlNodePtr c = node.primitive()->children; c; c = c->next)
        if (sameName(c->name, name, noCase) && result(Node::wrap(c, node.owner()))) return;
}

std::optional<std::vector<NodePtr>> findChildTags(const Node& node, const std::string& name) {
    if (node.kind() == Kind::Namespace || !nodeOrDocLike(node) || !node.primitive()) return std::nullopt;
    std::vector<NodePtr> out;
    findChildTags(node, name, false, [&](const NodePtr& n) {
        out.push_back(n);
        return false;
    });
    return out;
}

NodePtr findChildTag(const Node& node, const std::string& name, bool noCase) {
    NodePtr found;
    findChildTags(node, name, noCase, [&](const NodePtr& n) {
        found = n;
        return true;
    });
    return found;
}

NodePtr findChildTag(const Node& node, const std::string& name) { return findChildTag(node, name, false); }

bool hasChildTag(const Node& node, const std::string& name, bool noCase) { return findChildTag(node, name, noCase) != nullptr; }

std::optional<std::string> contents(const Node& node) {
    if (node.kind() == Kind::Namespace) return node.stringValue();
    xmlNodePtr n = node.primitive();
    if (!n || !n->children) return std::nullopt;
    xmlNodePtr c = n->children;
    if (c->type == XML_ELEMENT_NODE || !c->content) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(c->content));
}

std::optional<std::string> rawContents(const Node& node) {
    std::string dump = node.XMLString();
    if (!pf::text::isValidUtf8(dump)) return std::nullopt;
    return dump;
}

}  // namespace yw
