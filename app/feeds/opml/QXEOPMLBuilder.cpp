#include "app/feeds/opml/QXEOPMLBuilder.h"

#include <libxml/xmlsave.h>

#include <cstdio>
#include <cstring>

#include "YWKit/Category/NS_Category/NSDate+QXInternetDate.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex {

namespace {
const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

bool named(xmlNodePtr n, const std::string& name) {
    return n->type == XML_ELEMENT_NODE && n->name && name == reinterpret_cast<const char*>(n->name);
}

void setText(xmlNodePtr node, xmlDocPtr doc, const std::string& value) {
    // Raw text node: the serialiser escapes it, nothing here is read as markup.
    while (xmlNodePtr c = node->children) {
        xmlUnlinkNode(c);
        xmlFreeNode(c);
    }
    xmlAddChild(node, xmlNewDocText(doc, X(value.c_str())));
}

std::string setting(const char* key) { return pf::UserDefaults::standard()->stringForKey(key).value_or(""); }
}  // namespace

QXEOPMLBuilder::QXEOPMLBuilder(float version) {
    char number[32];
    std::snprintf(number, sizeof number, "%.7g", static_cast<double>(version));
    std::string tmpl = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><opml version=\"") + number + "\"></opml>";
    doc = pf::xml::Document::parse(tmpl, pf::xml::ParseOptions{});
    root = doc->rootElement();
}

pf::xml::ElementPtr QXEOPMLBuilder::wrap(xmlNodePtr node) const {
    return std::dynamic_pointer_cast<pf::xml::Element>(pf::xml::Node::wrap(node, doc->owner()));
}

pf::xml::ElementPtr QXEOPMLBuilder::childElement(const std::string& name, bool create) {
    for (xmlNodePtr c = root->primitive()->children; c; c = c->next)
        if (named(c, name)) return wrap(c);
    if (!create) return nullptr;
    return wrap(xmlNewChild(root->primitive(), nullptr, X(name.c_str()), nullptr));
}

pf::xml::ElementPtr QXEOPMLBuilder::headerEle() { return childElement("head", true); }
pf::xml::ElementPtr QXEOPMLBuilder::bodyEle() { return childElement("body", true); }

OptText QXEOPMLBuilder::getHeaderTagValue(const std::string& name) const {
    for (xmlNodePtr h = root->primitive()->children; h; h = h->next) {
        if (!named(h, "head")) continue;
        for (xmlNodePtr c = h->children; c; c = c->next)
            if (named(c, name)) return wrap(c)->stringValue();
        return std::nullopt;
    }
    return std::nullopt;
}

void QXEOPMLBuilder::setHeaderTag(const std::string& name, const OptText& value) {
    xmlNodePtr head = headerEle()->primitive();
    for (xmlNodePtr c = head->children; c; c = c->next) {
        if (named(c, name)) {
            setText(c, doc->docPrimitive(), value.value_or(""));
            return;
        }
    }
    if (!value) return;
    xmlNodePtr node = xmlNewChild(head, nullptr, X(name.c_str()), nullptr);
    setText(node, doc->docPrimitive(), *value);
}

void QXEOPMLBuilder::updateOuterHeader(const QXEOPMLOutHeader& h) {
    setHeaderTag("title", h.title);
    setHeaderTag("dateCreated", h.dateCreated);
    setHeaderTag("dateModified", h.dateModified);
    setHeaderTag("ownerName", h.ownerName);
    setHeaderTag("ownerId", h.ownerId);
    setHeaderTag("ownerEmail", h.ownerEmail);
    setHeaderTag("createdBy", h.createdBy);
    setHeaderTag("description", h.desc);
    setHeaderTag("link", h.link);
    setHeaderTag("docs", h.docs);
}

xmlNodePtr QXEOPMLBuilder::parentNode(const pf::xml::ElementPtr& parent) {
    return parent ? parent->primitive() : bodyEle()->primitive();
}

pf::xml::ElementPtr QXEOPMLBuilder::addOutLineObject(const QXEOPMLOutlinePtr& outline,
                                                     const pf::xml::ElementPtr& parent) {
    if (!outline || !outline->valid()) return nullptr;
    auto made = outline->createOutlineXMLElement();
    if (!made) return nullptr;
    xmlNodePtr copy = xmlDocCopyNode(made->primitive(), doc->docPrimitive(), 1);
    if (!copy) return nullptr;
    xmlAddChild(parentNode(parent), copy);
    return wrap(copy);
}

pf::xml::ElementPtr QXEOPMLBuilder::addOutLineFolder(const std::string& text, const pf::xml::ElementPtr& parent) {
    xmlNodePtr node = xmlNewChild(parentNode(parent), nullptr, X("outline"), nullptr);
    xmlNewProp(node, X("text"), X(text.c_str()));
    return wrap(node);
}

pf::xml::ElementPtr QXEOPMLBuilder::addOutLine(const OptText& title, const OptText& url, const OptText& link,
                                               const OptText& icon, const OptText& type,
                                               const pf::xml::ElementPtr& parent) {
    xmlNodePtr node = xmlNewChild(parentNode(parent), nullptr, X("outline"), nullptr);
    xmlNewProp(node, X("title"), X(title.value_or("").c_str()));
    if (url) xmlNewProp(node, X("xmlUrl"), X(url->c_str()));
    if (link) xmlNewProp(node, X("htmlUrl"), X(link->c_str()));
    if (icon) xmlNewProp(node, X("ex_icon"), X(icon->c_str()));
    xmlNewProp(node, X("type"), X(type ? type->c_str() : "rss"));
    return wrap(node);
}

void QXEOPMLBuilder::prapare() {
    auto missing = [&](const char* name) {
        auto v = getHeaderTagValue(name);
        return !v || v->empty();
    };
    auto fillSetting = [&](const char* name, const char* key) {
        if (!missing(name)) return;
        std::string value = setting(key);
        if (!value.empty()) setHeaderTag(name, value);
    };
    fillSetting("ownerName", "opmlOwnerName");
    fillSetting("ownerEmail", "opmlOwnerEmail");
    if (missing("createdBy")) setHeaderTag("createdBy", std::string(kQXEOPMLCreatedBy));
    if (missing("dateCreated")) setHeaderTag("dateCreated", yw::outRFC822(pf::Date::now()));
}

std::string QXEOPMLBuilder::print(bool indented) const {
    xmlBufferPtr buffer = xmlBufferCreate();
    int options = XML_SAVE_NO_EMPTY | (indented ? XML_SAVE_FORMAT : 0);
    xmlSaveCtxtPtr ctxt = xmlSaveToBuffer(buffer, "UTF-8", options);
    std::string out;
    if (ctxt) {
        xmlSaveDoc(ctxt, doc->docPrimitive());
        xmlSaveClose(ctxt);
        out.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    }
    xmlBufferFree(buffer);
    for (std::size_t at; (at = out.find("\\N")) != std::string::npos;) out.erase(at, 2);
    return yw::trim(out);
}

std::string QXEOPMLBuilder::outXML() {
    prapare();
    return print(false);
}

std::string QXEOPMLBuilder::outPrintXML() {
    prapare();
    return print(true);
}

}  // namespace lunvex
