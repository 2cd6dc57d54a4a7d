// YWHTMLNode: XPath queries, node paths, lookups and text extraction.
#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <strings.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <climits>
#include <cstring>
#include <mutex>

#include "YWKit/Category/NS_Category/NSString+YWHTML.h"
#include "YWKit/HTML/JcText.h"
#include "YWKit/HTML/YWHTMLAttributeNode.h"
#include "YWKit/HTML/YWHTMLDocument.h"
#include "YWKit/HTML/YWHTMLElement.h"
#include "YWKit/HTML/YWHTMLNamespaceNode.h"
#include "YWKit/HTML/LibxmlStrings.h"
#include "foundation/date/DateFormatter.h"
#include "foundation/text/Regex.h"
#include "foundation/text/StringOps.h"
#include "foundation/text/Utf16.h"

namespace yw {

void ywhtmlEnsureThreadSetUp();

namespace {

// XPath answers namespace nodes as private copies that die with the result; the
// handle goes to the declaration they stand for.
YWHTMLNodePtr namespaceResult(xmlNsPtr copy, const YWHTMLNodePtr& owner) {
    auto el = reinterpret_cast<xmlNodePtr>(copy->next);
    if (!el || el->type != XML_ELEMENT_NODE) return nullptr;
    for (xmlNodePtr p = el; p && p->type == XML_ELEMENT_NODE; p = p->parent)
        for (xmlNsPtr d = p->nsDef; d; d = d->next)
            if (xmlStrEqual(d->prefix, copy->prefix) && xmlStrEqual(d->href, copy->href))
                return std::make_shared<YWHTMLNamespaceNode>(d, p, owner);
    return nullptr;
}

}  // namespace

// ---- XPath ----------------------------------------------------------------------

std::optional<YWHTMLNodeList> YWHTMLNode::nodesForXPath(const std::string& xpath, pf::ErrorOut error,
                                                        const NodeBlock& block, XPathBudget* budget) {
    if (budget) budget->used = 0, budget->exceeded = false;
    if (xpath.empty()) return std::nullopt;
    const std::size_t kFinal = static_cast<std::size_t>(-1);
    xmlNodePtr n = xmlNode();
    xmlDocPtr doc = nullptr;
    xmlDocPtr temp = nullptr;
    xmlNodePtr top = nullptr;
    if (n && isDocType(n->type)) {
        doc = reinterpret_cast<xmlDocPtr>(n);
    } else if (n && isTreeType(n->type)) {
        doc = n->doc;
        if (!doc) {
            // A tree in no document is searched inside a temporary one, and only there.
            temp = htmlNewDocNoDtD(nullptr, nullptr);
            if (!temp) return std::nullopt;
            top = n;
            while (top->parent) top = top->parent;
            temp->children = temp->last = top;
            top->parent = reinterpret_cast<xmlNodePtr>(temp);
            xmlSetTreeDoc(top, temp);
            doc = temp;
        }
    } else {
        if (block) block(nullptr, nullptr, kFinal, true);
        return std::nullopt;
    }

    std::optional<YWHTMLNodeList> result;
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    if (ctx) {
        ctx->node = n;
        xmlNodePtr first = doc->children;
        if (first && first->type == XML_ELEMENT_NODE)
            for (xmlNsPtr d = first->nsDef; d; d = d->next)
                if (d->prefix) xmlXPathRegisterNs(ctx, d->prefix, d->href);
        ywhtmlEnsureThreadSetUp();
        xmlResetLastError();
        if (budget) ctx->opLimit = budget->operations;
        xmlXPathObjectPtr obj = xmlXPathEvalExpression(xstr(xpath), ctx);
        if (budget) {
            budget->used = ctx->opCount;
            // On a breach libxml2 sets the count to the limit and answers no object.
            budget->exceeded = !obj && budget->operations && ctx->opCount >= budget->operations;
        }
        if (!obj) {
            if (error) *error = lastError().value_or(pf::Error(kYWHTMLErrorDomain, 1));
        } else {
            if (error) error->reset();
            result = YWHTMLNodeList{};
            if (obj->type == XPATH_NODESET && obj->nodesetval) {
                auto self = shared_from_this();
                for (int i = 0; i < obj->nodesetval->nodeNr; ++i) {
                    xmlNodePtr r = obj->nodesetval->nodeTab[i];
                    YWHTMLNodePtr h = r->type == XML_NAMESPACE_DECL ? namespaceResult(reinterpret_cast<xmlNsPtr>(r), self)
                                                                    : nodeWithUnknownPrimitive(r, self);
                    if (!h) continue;
                    result->push_back(h);
                    if (block && block(&*result, h, static_cast<std::size_t>(i), false)) break;
                }
            }
            xmlXPathFreeObject(obj);
        }
        xmlXPathFreeContext(ctx);
    }
    if (temp) {
        temp->children = temp->last = nullptr;
        top->parent = nullptr;
        // Before the document goes: its ID table still names the tree's attributes.
        recursiveStripDocPointersFromNode(top);
        xmlFreeDoc(temp);
    }
    if (block) block(result ? &*result : nullptr, nullptr, kFinal, true);
    return result;
}

YWHTMLNodePtr YWHTMLNode::nodeForXPath(const std::string& xpath) {
    auto l = nodesForXPath(xpath, nullptr, [](const YWHTMLNodeList*, const YWHTMLNodePtr&, std::size_t index, bool) {
        return static_cast<std::int64_t>(index) >= 0;
    });
    return l && !l->empty() ? l->front() : nullptr;
}

// ---- node paths -----------------------------------------------------------------

namespace {

std::string stepsUpFrom(xmlNodePtr start, xmlNodePtr stopAt) {
    std::string path;
    path.reserve(25);
    for (xmlNodePtr p = start; p && !isDocType(p->type) && p != stopAt; p = p->parent) {
        std::string name = p->name ? cstr(p->name) : "";
        std::string step;
        if (p->parent || p->doc) {
            int pos = 1;
            // Same kind and name, so the step selects the node again (a DTD is named like the root).
            for (xmlNodePtr s = p->prev; s; s = s->prev)
                if (s->type == p->type && xmlStrEqual(s->name, p->name)) ++pos;
            step = "/" + name + "[" + std::to_string(pos) + "]";
        } else {
            step = name;
        }
        path.insert(0, step);
    }
    return path;
}

}  // namespace

std::string YWHTMLNode::XPath() const {
    if (!ptr_) return "";
    xmlNodePtr n = xmlNode();
    if (n->type == XML_ATTRIBUTE_NODE) {
        auto a = reinterpret_cast<xmlAttrPtr>(n);
        std::string nm = a->name ? cstr(a->name) : "";
        if (a->ns && a->ns->prefix && nm.find(':') == std::string::npos) nm = std::string(cstr(a->ns->prefix)) + ":" + nm;
        if (!a->parent) return "@" + nm;
        return stepsUpFrom(a->parent, nullptr) + "/@" + nm;
    }
    return stepsUpFrom(n, nullptr);
}

std::string YWHTMLNode::XPathToNode(const YWHTMLNodePtr& ancestor) const {
    if (!ptr_) return "";
    xmlNodePtr stop = ancestor ? ancestor->xmlNode() : nullptr;
    bool isAncestor = false;
    for (xmlNodePtr p = xmlNode()->parent; p && stop; p = p->parent) isAncestor = isAncestor || p == stop;
    return stepsUpFrom(xmlNode(), isAncestor ? stop : nullptr);
}

// ---- predicates and lookups -----------------------------------------------------

bool YWHTMLNode::isTextNode() const { return isContainer() && kind() == 7; }
bool YWHTMLNode::isElementNode() const { return isContainer() && kind() == 2; }
bool YWHTMLNode::isCommentNode() const { return isContainer() && kind() == 6; }
bool YWHTMLNode::isDocNode() const { return isContainer() && kind() == 1; }

xmlNodePtr YWHTMLNode::_childNodePtr() const {
    if (!ptr_ || xmlNode()->type == XML_NAMESPACE_DECL) return nullptr;
    return xmlNode()->children;
}

YWHTMLNodePtr YWHTMLNode::firstChild() {
    if (!isContainer() || !xmlNode()->children) return nullptr;
    return nodeWithUnknownPrimitive(xmlNode()->children, self());
}

std::optional<YWHTMLNodeList> YWHTMLNode::childrenNoText() {
    if (!isContainer()) return std::nullopt;
    YWHTMLNodeList out;
    for (xmlNodePtr c = xmlNode()->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || (c->name && std::strcmp(cstr(c->name), "text") == 0)) continue;
        out.push_back(nodeWithUnknownPrimitive(c, self()));
    }
    return out;
}

YWHTMLNodePtr YWHTMLNode::findChildTag(const std::string& name) {
    if (!isContainer()) return nullptr;
    for (xmlNodePtr c = xmlNode()->children; c; c = c->next)
        if (c->name && name == cstr(c->name)) return nodeWithUnknownPrimitive(c, self());
    return nullptr;
}

std::optional<std::string> YWHTMLNode::getAttributeName(const std::string& name, bool allowPartial,
                                                        bool allowNoCase) const {
    if (!ptr_ || xmlNode()->type != XML_ELEMENT_NODE) return std::nullopt;
    for (xmlAttrPtr a = xmlNode()->properties; a; a = a->next) {
        const char* an = a->name ? cstr(a->name) : "";
        bool hit;
        if (allowPartial) hit = allowNoCase ? strcasestr(an, name.c_str()) != nullptr : std::strstr(an, name.c_str()) != nullptr;
        else hit = allowNoCase ? strcasecmp(an, name.c_str()) == 0 : std::strcmp(an, name.c_str()) == 0;
        if (!hit) continue;
        if (!a->children || !a->children->content) return std::nullopt;
        return std::string(cstr(a->children->content));
    }
    return std::nullopt;
}

pf::Dictionary YWHTMLNode::attributesAsDictionary() const {
    pf::Dictionary d;
    if (!ptr_ || xmlNode()->type != XML_ELEMENT_NODE) return d;
    for (xmlAttrPtr a = xmlNode()->properties; a; a = a->next) {
        std::string n = yw_stringByTrimming(a->name ? cstr(a->name) : "");
        if (n.empty()) continue;
        std::string v = a->children && a->children->content ? cstr(a->children->content) : "";
        d.set(n, pf::Value(pf::text::isValidUtf8(v) ? v : std::string()));
    }
    return d;
}

// ---- text and values ------------------------------------------------------------

std::optional<std::string> YWHTMLNode::textValue() const {
    if (!isTreeNode() || !xmlNode()->children) return std::nullopt;
    xmlChar* s = xmlNodeListGetString(xmlNode()->doc, xmlNode()->children, 1);
    if (!s) return std::nullopt;
    std::string out = cstr(s);
    xmlFree(s);
    return out;
}

std::string YWHTMLNode::jcTextValue() const { return jcText(stringValue().value_or("")); }

std::string jcText(std::string_view s) {
    std::string t;
    t.reserve(s.size());
    for (char c : s)
        if (c != '\n' && c != '\r' && c != '\t') t += c;
    for (const char* lit : {"&nbsp;", "&#13;"}) {
        std::size_t p;
        std::size_t l = std::strlen(lit);
        while ((p = t.find(lit)) != std::string::npos) t.erase(p, l);
    }
    std::string collapsed;
    collapsed.reserve(t.size());
    for (char c : t)
        if (!(c == ' ' && !collapsed.empty() && collapsed.back() == ' ')) collapsed += c;
    return yw_stringByTrimming(collapsed);
}

std::optional<std::string> YWHTMLNode::textWalk(bool descriptionFlag) {
    if (!isContainer()) return std::nullopt;
    if (xmlNode()->type == XML_TEXT_NODE) return jcTextValue();
    std::string out;
    auto me = self();
    for (xmlNodePtr c = xmlNode()->children; c; c = c->next) {
        YWHTMLNodePtr h = nodeWithUnknownPrimitive(c, me);
        if (c->type == XML_TEXT_NODE) {
            std::string t = h->jcTextValue();
            if (!t.empty()) out += t;
            continue;
        }
        if (c->type == XML_COMMENT_NODE) continue;
        std::string tag = pf::text::asciiLower(h->tagName().value_or(""));
        if (tag == "br") {
            if (!descriptionFlag) out += "\n";
            continue;
        }
        std::string inner = h->allTextContents().value_or("");
        if (inner.empty()) continue;
        out += inner;
        if (!descriptionFlag && tag == "p") out += "\n";
    }
    return out;
}

std::optional<std::string> YWHTMLNode::allTextContents() { return textWalk(false); }
std::optional<std::string> YWHTMLNode::descTextValue() { return textWalk(true); }

std::string& YWHTMLNode::convertAllTextContents(const YWHTMLNodePtr& node, int depth, std::string& out, bool* cancelled,
                                                const ConvertBlock& convert, const CancelBlock& cancel) {
    if (!node || node->kind() == 6 || node->kind() == 0 || !isContainer()) return out;
    if (cancel && cancel()) {
        if (cancelled) *cancelled = true;
        return out;
    }
    if (!convert) return out;
    int action = 0;
    auto text = convert(node, depth, action);
    if (action == 1 || action == 2) {
        if (text && text->isString()) out += text->asString();
        if (action == 1) return out;
    }
    xmlNodePtr n = node->xmlNode();
    if (!n || n->type == XML_ATTRIBUTE_NODE || n->type == XML_NAMESPACE_DECL) return out;
    auto me = self();
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (cancel && cancel()) {
            if (cancelled) *cancelled = true;
            break;
        }
        // Each child in its own scope, so temporaries do not pile up on big pages.
        bool childCancelled = false;
        {
            YWHTMLNodePtr h = nodeWithUnknownPrimitive(c, me);
            convertAllTextContents(h, depth + 1, out, &childCancelled, convert, cancel);
        }
        if (childCancelled) {
            if (cancelled) *cancelled = true;
            break;
        }
    }
    return out;
}

std::string YWHTMLNode::convertAllTextContentsBlock(const CallerBlock& block, const CancelBlock& cancel) {
    std::string out;
    ConvertBlock convert = [&block](const YWHTMLNodePtr& node, int depth, int& action) -> std::optional<pf::Value> {
        if (node->xmlNode()->type == XML_TEXT_NODE) {
            action = 1;
            return pf::Value(node->allTextContents().value_or(""));
        }
        std::string name = node->name().value_or("");
        bool wrap = ywShouldAddWrap(name);
        std::optional<pf::Value> text;
        if (wrap) {
            text = pf::Value(std::string("\n"));
            action = name == "br" ? 1 : 2;
        } else {
            action = 0;
        }
        if (block) {
            bool handled = false;
            auto answer = block(node, depth, handled);
            if (handled) {
                action = 1;
                if (answer && answer->isString()) text = pf::Value(wrap ? "\n" + answer->asString() : answer->asString());
                else text.reset();
            }
        }
        return text;
    };
    convertAllTextContents(self(), 0, out, nullptr, convert, cancel);
    return out;
}

std::optional<double> YWHTMLNode::numberValue() const {
    auto s = stringValue();
    if (!s) return std::nullopt;
    static std::once_flag once;
    static icu::NumberFormat* fmt = nullptr;
    static std::mutex m;
    std::call_once(once, [] {
        UErrorCode st = U_ZERO_ERROR;
        fmt = icu::NumberFormat::createInstance(icu::Locale::getDefault(), UNUM_DECIMAL, st);
        if (U_FAILURE(st)) fmt = nullptr;
    });
    if (!fmt) return std::nullopt;
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(*s);
    icu::Formattable f;
    icu::ParsePosition pos(0);
    std::lock_guard<std::mutex> lock(m);
    fmt->parse(u, f, pos);
    if (pos.getIndex() == 0 || pos.getIndex() != u.length()) return std::nullopt;
    UErrorCode st = U_ZERO_ERROR;
    double d = f.getDouble(st);
    if (U_FAILURE(st)) return std::nullopt;
    return d;
}

std::optional<pf::Date> YWHTMLNode::dateValue() const {
    auto s = stringValue();
    if (!s) return std::nullopt;
    static pf::DateFormatter* fmt = [] {
        auto f = new pf::DateFormatter("en_US_POSIX");
        f->setPattern("yyyy-MM-dd'T'HH:mm:ssZ");
        return f;
    }();
    return fmt->parse(*s);
}

std::optional<std::string> YWHTMLNode::rawContents() const {
    if (!ptr_) return std::nullopt;
    xmlNodePtr n = xmlNode();
    if (n->type == XML_NAMESPACE_DECL) return std::nullopt;
    xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
    if (!out) return std::nullopt;
    const char* enc = n->doc && n->doc->encoding ? cstr(n->doc->encoding) : nullptr;
    htmlNodeDumpFormatOutput(out, n->doc, n, enc, 1);
    xmlOutputBufferFlush(out);
    std::string s;
    if (xmlBufPtr buf = out->conv ? out->conv : out->buffer)
        s.assign(cstr(xmlBufContent(buf)), xmlBufUse(buf));
    xmlOutputBufferClose(out);
    if (!pf::text::isValidUtf8(s)) return std::nullopt;
    return s;
}

// ---- removal --------------------------------------------------------------------

void YWHTMLNode::removeFromParent() {
    if (!isTreeNode() || !xmlNode()->parent) return;
    removeChild(xmlNode());
    clear();
}

}  // namespace yw
