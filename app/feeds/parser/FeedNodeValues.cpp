#include "app/feeds/parser/FeedNodeValues.h"

#include <libxml/tree.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "app/feeds/parser/FeedTextServices.h"

namespace lunvex::feednode {

using lunvex::feedTrim;

namespace {

std::string fromXml(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : std::string(); }

std::string qualifiedAttrName(xmlAttrPtr a) {
    std::string local = fromXml(a->name);
    if (a->ns && a->ns->prefix) return fromXml(a->ns->prefix) + ":" + local;
    return local;
}

std::string attrValue(xmlAttrPtr a) {
    xmlChar* v = xmlNodeListGetString(a->doc, a->children, 1);
    std::string out = fromXml(v);
    xmlFree(v);
    return out;
}

std::optional<std::string> nonEmpty(std::string s) {
    if (s.empty()) return std::nullopt;
    return s;
}

// Attribute entries of an element into d by the node-dictionary rules.
void addAttributes(xmlNodePtr el, pf::Dictionary& d, const ValueBlock& block) {
    for (xmlAttrPtr a = el->properties; a; a = a->next) {
        std::string name = feedTrim(qualifiedAttrName(a));
        if (name.empty()) continue;
        std::optional<std::string> value = nonEmpty(feedTrim(attrValue(a)));
        if (!value) continue;
        if (block) value = block(name, *value);
        if (!value || value->empty()) continue;
        d.set(name, *value);
    }
}

}  // namespace

bool isElement(const pf::xml::Node& node) { return node.kind() == pf::xml::Kind::Element; }

namespace feed_node_values_detail {

bool isScriptOrStyle(xmlNodePtr n) {
    return n->type == XML_ELEMENT_NODE && n->name &&
           (strcasecmp(reinterpret_cast<const char*>(n->name), "script") == 0 ||
            strcasecmp(reinterpret_cast<const char*>(n->name), "style") == 0);
}

void appendText(xmlNodePtr n, std::string& out) {
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            if (c->content) out += reinterpret_cast<const char*>(c->content);
        } else if (c->type == XML_ELEMENT_NODE && !isScriptOrStyle(c)) {
            appendText(c, out);
        } else if (c->type == XML_ENTITY_REF_NODE) {
            xmlChar* t = xmlNodeGetContent(c);
            if (t) out += reinterpret_cast<const char*>(t);
            xmlFree(t);
        }
    }
}

// The text content, where script and style elements inside give nothing.
std::string readableText(const pf::xml::Node& node) {
    xmlNodePtr n = node.primitive();
    if (!n || n->type != XML_ELEMENT_NODE) return node.stringValue();
    bool nested = false;
    for (xmlNodePtr c = n->children; c && !nested; c = c->next) nested = c->type == XML_ELEMENT_NODE;
    if (!nested) return node.stringValue();
    std::string out;
    appendText(n, out);
    return out;
}

}  // namespace feed_node_values_detail

std::string text(const pf::xml::Node& node) { return feed_node_values_detail::readableText(node); }

std::optional<std::string> vV(const pf::xml::Node& node) {
    return nonEmpty(feedTrim(feed_node_values_detail::readableText(node)));
}

std::optional<std::string> attText(const pf::xml::Node& node, const std::string& name) {
    if (!isElement(node)) return std::nullopt;
    for (xmlAttrPtr a = node.primitive()->properties; a; a = a->next)
        if (qualifiedAttrName(a) == name) return attrValue(a);
    return std::nullopt;
}

std::optional<std::string> attV(const pf::xml::Node& node, const std::string& name) {
    auto t = attText(node, name);
    if (!t) return std::nullopt;
    return nonEmpty(feedTrim(*t));
}

std::optional<pf::Value> attNV(const pf::xml::Node& node, const std::string& name) {
    auto v = attV(node, name);
    if (!v) return std::nullopt;
    const char* s = v->c_str();
    char* end = nullptr;
    long long i = std::strtoll(s, &end, 10);
    if (end && *end == '\0') return pf::Value(i);
    double d = std::strtod(s, &end);
    if (end == s) return pf::Value(0);
    return pf::Value(d);
}

std::optional<pf::Dictionary> vdict(const pf::xml::Node& node, const ValueBlock& block) {
    pf::Dictionary d;
    if (isElement(node)) addAttributes(node.primitive(), d, block);
    if (auto t = vV(node)) {
        std::optional<std::string> value = t;
        if (block) value = block("text", *t);
        if (value && !value->empty()) d.set("text", *value);
    }
    if (d.empty()) return std::nullopt;
    return d;
}

std::optional<pf::Dictionary> vAtts(const pf::xml::Node& node, const ValueBlock& block) {
    if (!isElement(node)) return std::nullopt;
    pf::Dictionary d;
    addAttributes(node.primitive(), d, block);
    if (d.empty()) return std::nullopt;
    return d;
}

std::string localName(const pf::xml::Node& node) {
    xmlNodePtr n = node.primitive();
    if (!n) return {};
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) return "text";
    return fromXml(n->name);
}

std::string tag(const pf::xml::Node& node) {
    xmlNodePtr n = node.primitive();
    if (!n) return {};
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) return "text";
    std::string q = feedTrim(node.name());
    for (char& c : q)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return q;
}

std::string tagName(const pf::xml::Node& node) {
    xmlNodePtr n = node.primitive();
    if (!n) return {};
    if (n->type == XML_ELEMENT_NODE && n->ns && n->ns->prefix && *n->ns->prefix) return fromXml(n->ns->prefix);
    std::string local = localName(node);
    if (!local.empty()) return local;
    return node.name();
}

pf::xml::NodePtr findChildTagNoCase(const pf::xml::Node& node, const std::string& name) {
    xmlNodePtr n = node.primitive();
    if (!n || !isElement(node)) return nullptr;
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE || !c->name) continue;
        if (strcasecmp(reinterpret_cast<const char*>(c->name), name.c_str()) == 0)
            return pf::xml::Node::wrap(c, node.owner());
    }
    return nullptr;
}

}  // namespace lunvex::feednode
