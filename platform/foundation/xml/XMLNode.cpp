#include "foundation/xml/XMLNode.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "foundation/text/Utf16.h"

namespace pf::xml {

namespace {

std::string fromXml(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : std::string(); }

const xmlChar* toXml(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

thread_local std::optional<Error> t_lastXPathError;

void silentError(void*, const char*, ...) {}

// The XPath evaluation error libxml2 reports through its structured handler.
void collectXPathError(void* ctx, xmlErrorPtr err) {
    auto* out = static_cast<std::optional<Error>*>(ctx);
    if (!err || out->has_value()) return;
    std::string msg = err->message ? err->message : "XPath error";
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == '\r')) msg.pop_back();
    *out = Error(kErrorDomain, err->code,
                 Dictionary{{kLocalizedDescriptionKey, Value(msg)}, {"xmlErrorDomain", Value(err->domain)}});
}

// Clears the document back-pointers of a node, its attributes and its whole
// subtree, when it leaves a temporary document.
void clearDocPointers(xmlNodePtr n) {
    n->doc = nullptr;
    if (n->type == XML_ELEMENT_NODE)
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
            a->doc = nullptr;
            for (xmlNodePtr v = a->children; v; v = v->next) clearDocPointers(v);
        }
    for (xmlNodePtr c = n->children; c; c = c->next) clearDocPointers(c);
}

namespace xpath_cache_detail {

// Expressions compiled once per process; a compiled expression is only read
// while it is evaluated, so any thread may use it. Past the cap, expressions
// are compiled per call (callers that build expressions from data must not
// grow the cache without bound).
constexpr std::size_t kMaxCachedExpressions = 1024;
std::mutex g_lock;
std::unordered_map<std::string, xmlXPathCompExprPtr>* g_compiled = new std::unordered_map<std::string, xmlXPathCompExprPtr>();

// The compiled expression and whether the caller must free it; nullptr when it does not compile.
xmlXPathCompExprPtr compiled(const std::string& xpath, bool& callerFrees) {
    callerFrees = false;
    {
        std::lock_guard lk(g_lock);
        auto it = g_compiled->find(xpath);
        if (it != g_compiled->end()) return it->second;
    }
    xmlXPathCompExprPtr c = xmlXPathCompile(toXml(xpath));
    if (!c) return nullptr;
    std::lock_guard lk(g_lock);
    auto it = g_compiled->find(xpath);
    if (it != g_compiled->end()) {
        xmlXPathFreeCompExpr(c);
        return it->second;
    }
    if (g_compiled->size() >= kMaxCachedExpressions) {
        callerFrees = true;
        return c;
    }
    g_compiled->emplace(xpath, c);
    return c;
}

void registerNamespaces(xmlXPathContextPtr ctx, xmlDocPtr doc) {
    for (xmlNodePtr n = doc->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next)
            if (ns->prefix) xmlXPathRegisterNs(ctx, ns->prefix, ns->href);
        break;
    }
}

}  // namespace xpath_cache_detail

}  // namespace

detail::TreeOwner::~TreeOwner() {
    if (xpath) xmlXPathFreeContext(xpath);
    if (doc)
        xmlFreeDoc(doc);
    else if (loose)
        xmlFreeNode(loose);
}

// ---- Node ---------------------------------------------------------------------

NodePtr Node::wrap(xmlNodePtr node, detail::OwnerPtr owner) {
    if (!node) return nullptr;
    switch (node->type) {
        case XML_ELEMENT_NODE: return NodePtr(new Element(node, nullptr, std::move(owner)));
        case XML_DOCUMENT_NODE:
        case XML_HTML_DOCUMENT_NODE: return NodePtr(new Document(node, nullptr, std::move(owner)));
        default: return NodePtr(new Node(node, nullptr, std::move(owner)));
    }
}

NodePtr Node::wrapNamespace(xmlNsPtr ns, xmlNodePtr parent, detail::OwnerPtr owner) {
    if (!ns) return nullptr;
    return NodePtr(new Node(parent, ns, std::move(owner)));
}

Kind Node::kind() const {
    if (ns_) return Kind::Namespace;
    return node_ ? static_cast<Kind>(node_->type) : Kind::Invalid;
}

bool Node::isNodeLike() const {
    int k = static_cast<int>(kind());
    return k >= 1 && k <= 8;
}

std::string Node::name() const {
    if (ns_) return fromXml(ns_->prefix);
    if (!node_) return {};
    if (node_->type == XML_ELEMENT_NODE && node_->ns && node_->ns->prefix)
        return fromXml(node_->ns->prefix) + ":" + fromXml(node_->name);
    if (node_->type == XML_ATTRIBUTE_NODE && node_->ns && node_->ns->prefix)
        return fromXml(node_->ns->prefix) + ":" + fromXml(node_->name);
    return fromXml(node_->name);
}

std::string Node::stringValue() const {
    if (ns_) return fromXml(ns_->href);
    if (!node_) return {};
    xmlChar* c = xmlNodeGetContent(node_);
    std::string out = fromXml(c);
    xmlFree(c);
    return out;
}

std::vector<NodePtr> Node::children() const {
    std::vector<NodePtr> out;
    if (ns_ || !node_) return out;
    if (node_->type == XML_ATTRIBUTE_NODE || isNodeLike() || kind() == Kind::Document ||
        kind() == Kind::HTMLDocument || kind() == Kind::DocumentType) {
        for (xmlNodePtr c = node_->children; c; c = c->next) out.push_back(wrap(c, owner_));
    }
    return out;
}

std::size_t Node::childCount() const {
    if (ns_ || !node_) return 0;
    std::size_t n = 0;
    for (xmlNodePtr c = node_->children; c; c = c->next) ++n;
    return n;
}

NodePtr Node::parent() const {
    if (ns_) return wrap(node_, owner_);
    return node_ ? wrap(node_->parent, owner_) : nullptr;
}

NodePtr Node::nextSibling() const { return (!ns_ && node_) ? wrap(node_->next, owner_) : nullptr; }

NodePtr Node::previousSibling() const { return (!ns_ && node_) ? wrap(node_->prev, owner_) : nullptr; }

DocumentPtr Node::rootDocument() const {
    if (!node_ || !node_->doc) return nullptr;
    return std::static_pointer_cast<Document>(wrap(reinterpret_cast<xmlNodePtr>(node_->doc), owner_));
}

std::string Node::XMLString() const {
    if (ns_) {
        std::string p = fromXml(ns_->prefix);
        return (p.empty() ? "xmlns" : "xmlns:" + p) + "=\"" + fromXml(ns_->href) + "\"";
    }
    if (!node_) return {};
    xmlBufferPtr buf = xmlBufferCreate();
    // Encoding trouble while saving is answered by the result, not printed.
    xmlSetGenericErrorFunc(nullptr, silentError);
    // Per-call options: no global formatting state is read or changed.
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buf, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY);
    if (node_->type == XML_DOCUMENT_NODE || node_->type == XML_HTML_DOCUMENT_NODE)
        xmlSaveDoc(save, reinterpret_cast<xmlDocPtr>(node_));
    else
        xmlSaveTree(save, node_);
    xmlSaveClose(save);
    xmlSetGenericErrorFunc(nullptr, nullptr);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<std::size_t>(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    return out;
}

std::optional<Error> Node::lastXPathError() { return t_lastXPathError; }

std::optional<std::vector<NodePtr>> Node::nodesForXPath(const std::string& xpath, ErrorOut error, bool firstOnly) const {
    if (ns_ || !node_) return std::nullopt;
    Kind k = kind();
    xmlDocPtr doc = nullptr;
    xmlDocPtr temporary = nullptr;
    if (k == Kind::Document || k == Kind::HTMLDocument) {
        doc = reinterpret_cast<xmlDocPtr>(node_);
    } else if (k == Kind::Element || k == Kind::Text || k == Kind::CData || k == Kind::ProcessingInstruction ||
               k == Kind::Comment) {
        doc = node_->doc;
        if (!doc) {
            // A loose node is searched from a temporary document it roots for the query.
            if (node_->parent) return std::nullopt;
            temporary = xmlNewDoc(BAD_CAST "1.0");
            temporary->children = temporary->last = node_;
            node_->parent = reinterpret_cast<xmlNodePtr>(temporary);
            doc = temporary;
        }
    } else {
        return std::nullopt;
    }

    std::optional<std::vector<NodePtr>> result;
    std::optional<Error> evalError;
    // The tree's own document keeps one context; a temporary one gets its own.
    const bool shared = !temporary && owner_ && owner_->doc == doc;
    std::unique_lock<std::mutex> sharedLock;
    xmlXPathContextPtr ctx = nullptr;
    if (shared) {
        sharedLock = std::unique_lock<std::mutex>(owner_->xpathLock);
        if (!owner_->xpath) {
            owner_->xpath = xmlXPathNewContext(doc);
            if (owner_->xpath) xpath_cache_detail::registerNamespaces(owner_->xpath, doc);
        }
        ctx = owner_->xpath;
    } else {
        ctx = xmlXPathNewContext(doc);
        if (ctx) xpath_cache_detail::registerNamespaces(ctx, doc);
    }
    if (ctx) {
        ctx->node = node_;
        xmlSetStructuredErrorFunc(&evalError, collectXPathError);
        bool freeCompiled = false;
        xmlXPathObjectPtr obj = nullptr;
        if (xmlXPathCompExprPtr comp = xpath_cache_detail::compiled(xpath, freeCompiled)) {
            obj = xmlXPathCompiledEval(comp, ctx);
            if (freeCompiled) xmlXPathFreeCompExpr(comp);
        }
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        if (obj) {
            std::vector<NodePtr> nodes;
            if (obj->type == XPATH_NODESET && obj->nodesetval) {
                for (int i = 0; i < obj->nodesetval->nodeNr; ++i) {
                    xmlNodePtr n = obj->nodesetval->nodeTab[i];
                    if (n->type == XML_NAMESPACE_DECL) {
                        // The set holds copies of namespace nodes; keep only their text.
                        continue;
                    }
                    nodes.push_back(wrap(n, owner_));
                    if (firstOnly) break;
                }
            }
            xmlXPathFreeObject(obj);
            result = std::move(nodes);
            t_lastXPathError.reset();
        } else {
            if (!evalError) evalError = Error::make(kErrorDomain, 1, "XPath evaluation failed");
            t_lastXPathError = evalError;
            if (error) *error = evalError;
        }
        if (!shared) xmlXPathFreeContext(ctx);
    }
    if (temporary) {
        temporary->children = temporary->last = nullptr;
        node_->parent = nullptr;
        xmlFreeDoc(temporary);
        clearDocPointers(node_);
    }
    return result;
}

// ---- Element ------------------------------------------------------------------

std::vector<NodePtr> Element::attributes() const {
    std::vector<NodePtr> out;
    for (xmlAttrPtr a = node_->properties; a; a = a->next) out.push_back(wrap(reinterpret_cast<xmlNodePtr>(a), owner_));
    return out;
}

NodePtr Element::attributeForName(const std::string& name) const {
    for (xmlAttrPtr a = node_->properties; a; a = a->next) {
        auto n = wrap(reinterpret_cast<xmlNodePtr>(a), owner_);
        if (n->name() == name) return n;
    }
    return nullptr;
}

std::optional<std::string> Element::attributeValue(const std::string& name) const {
    auto a = attributeForName(name);
    if (!a) return std::nullopt;
    return a->stringValue();
}

std::vector<ElementPtr> Element::elementsForName(const std::string& name) const {
    std::vector<ElementPtr> out;
    for (xmlNodePtr c = node_->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        auto e = std::static_pointer_cast<Element>(wrap(c, owner_));
        if (e->name() == name || fromXml(c->name) == name) out.push_back(e);
    }
    return out;
}

std::vector<NodePtr> Element::namespaces() const {
    std::vector<NodePtr> out;
    for (xmlNsPtr ns = node_->nsDef; ns; ns = ns->next) out.push_back(wrapNamespace(ns, node_, owner_));
    return out;
}

// ---- Document -----------------------------------------------------------------

DocumentPtr Document::adopt(xmlDocPtr doc) {
    if (!doc) return nullptr;
    auto owner = std::make_shared<detail::TreeOwner>();
    owner->doc = doc;
    return DocumentPtr(new Document(reinterpret_cast<xmlNodePtr>(doc), nullptr, owner));
}

DocumentPtr Document::parse(const Data& data, const ParseOptions& o, ErrorOut error) {
    if (data.empty()) {
        if (error) *error = Error(kErrorDomain, 0);
        return nullptr;
    }
    int opts = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (o.recover) opts |= XML_PARSE_RECOVER;
    if (o.mergeCData) opts |= XML_PARSE_NOCDATA;
    if (o.dropBlanks) opts |= XML_PARSE_NOBLANKS;
    xmlResetLastError();
    xmlDocPtr doc = xmlReadMemory(reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()), nullptr,
                                  o.encoding, opts);
    if (!doc) {
        if (error) *error = takeLastError().value_or(Error(kErrorDomain, 1));
        return nullptr;
    }
    return adopt(doc);
}

DocumentPtr Document::parse(const std::string& text, const ParseOptions& o, ErrorOut error) {
    return parse(Data(text), o, error);
}

ElementPtr Document::rootElement() const {
    xmlNodePtr root = xmlDocGetRootElement(docPrimitive());
    return root ? std::static_pointer_cast<Element>(wrap(root, owner_)) : nullptr;
}

std::string Document::XMLStringWithDeclaration() const {
    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(docPrimitive(), &mem, &size, "UTF-8");
    std::string out(reinterpret_cast<const char*>(mem), static_cast<std::size_t>(size));
    xmlFree(mem);
    return out;
}

std::optional<Error> takeLastError() {
    xmlErrorPtr e = xmlGetLastError();
    if (!e || e->code == 0) return std::nullopt;
    std::string msg = e->message ? e->message : "Unknown error";
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == '\r')) msg.pop_back();
    Dictionary info{{kLocalizedDescriptionKey, Value(msg)}, {"xmlErrorLevel", Value(static_cast<long long>(e->level))}};
    if (e->str1) info.set("xmlErrorStr1", Value(std::string(e->str1)));
    if (e->str2) info.set("xmlErrorStr2", Value(std::string(e->str2)));
    if (e->str3) info.set("xmlErrorStr3", Value(std::string(e->str3)));
    info.set("xmlErrorDomain", Value(e->domain));
    info.set("xmlErrorCode", Value(e->code));
    xmlResetLastError();
    return Error(kErrorDomain, 1, std::move(info));
}

}  // namespace pf::xml
