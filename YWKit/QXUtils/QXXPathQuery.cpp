#include "YWKit/QXUtils/QXXPathQuery.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include "foundation/files/FileManager.h"

#include <memory>
#include <vector>

namespace yw {

namespace {

// The tree while it is built; turned into dictionaries at the end.
struct BuildNode {
    bool root = false;
    std::string name;
    pf::Dictionary attributes;
    std::string value;
    std::vector<std::unique_ptr<BuildNode>> children;

    pf::Dictionary toDictionary() const {
        pf::Dictionary d;
        if (!root) {
            d.set("name", name);
            d.set("attributes", attributes);
            d.set("value", value);
        }
        pf::Array kids;
        kids.reserve(children.size());
        for (const auto& c : children) kids.emplace_back(c->toDictionary());
        d.set("children", std::move(kids));
        return d;
    }
};

struct BuildState {
    std::unique_ptr<BuildNode> root;
    std::vector<BuildNode*> stack;
};

void onStartDocument(void* ctx) {
    auto* st = static_cast<BuildState*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
    st->root = std::make_unique<BuildNode>();
    st->root->root = true;
    st->stack = {st->root.get()};
}

void onStartElement(void* ctx, const xmlChar* name, const xmlChar** attrs) {
    auto* st = static_cast<BuildState*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
    if (st->stack.empty()) return;
    auto node = std::make_unique<BuildNode>();
    node->name = reinterpret_cast<const char*>(name);
    for (int i = 0; attrs && attrs[i]; i += 2)
        node->attributes.set(reinterpret_cast<const char*>(attrs[i]),
                             std::string(attrs[i + 1] ? reinterpret_cast<const char*>(attrs[i + 1]) : ""));
    BuildNode* raw = node.get();
    st->stack.back()->children.push_back(std::move(node));
    st->stack.push_back(raw);
}

// CDATA sections are reported apart from character data and not collected.
void onCDataBlock(void*, const xmlChar*, int) {}

void onEndElement(void* ctx, const xmlChar*) {
    auto* st = static_cast<BuildState*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
    if (st->stack.size() > 1) st->stack.pop_back();
}

void onCharacters(void* ctx, const xmlChar* ch, int len) {
    auto* st = static_cast<BuildState*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
    if (st->stack.size() <= 1) return;  // outside the document element
    st->stack.back()->value.append(reinterpret_cast<const char*>(ch), static_cast<std::size_t>(len));
}

// Path components by the platform's path rules: a leading "/" is its own
// component, a trailing "/" too, empty components are dropped.
std::vector<std::string> pathComponents(const std::string& path) {
    std::vector<std::string> out;
    if (path.empty()) return out;
    if (path.front() == '/') out.push_back("/");
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        if (j > i) out.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    if (path.size() > 1 && path.back() == '/') out.push_back("/");
    return out;
}

}  // namespace

QXXPathQuery QXXPathQuery::initWithContentsOfURL(const std::string& url) {
    std::string path = url.rfind("file://", 0) == 0 ? url.substr(7) : url;
    auto data = pf::FileManager::defaultManager().contentsAtPath(path);
    return data ? QXXPathQuery(std::move(*data)) : QXXPathQuery();
}

bool QXXPathQuery::parse() {
    pf::Data data = xmlData();
    if (data.empty()) return false;
    {
        std::lock_guard lk(mutex_);
        parserError_.reset();
    }
    xmlSAXHandler sax{};
    sax.startDocument = onStartDocument;
    sax.startElement = onStartElement;
    sax.endElement = onEndElement;
    sax.characters = onCharacters;
    sax.cdataBlock = onCDataBlock;
    // Entities are not substituted and nothing is fetched.
    BuildState st;
    xmlParserCtxtPtr ctx = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (!ctx) return false;
    ctx->_private = &st;
    xmlCtxtUseOptions(ctx, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    int rc = xmlParseChunk(ctx, reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()), 1);
    bool ok = rc == 0 && ctx->wellFormed;
    std::optional<pf::Error> err;
    if (!ok) {
        xmlErrorPtr e = xmlCtxtGetLastError(ctx);
        std::string msg = (e && e->message) ? e->message : "XML parse error";
        while (!msg.empty() && msg.back() == '\n') msg.pop_back();
        err = pf::Error::make("XMLParserErrorDomain", e ? e->code : 1, msg);
    }
    xmlFreeParserCtxt(ctx);
    std::lock_guard lk(mutex_);
    domDictionary_ = st.root ? st.root->toDictionary() : rootDictionary();
    parserError_ = err;
    return ok;
}

std::optional<pf::Array> QXXPathQuery::objectsForXPath(const std::string& path) const {
    return yw::objectsForXPath(domDictionary(), path, true);
}
std::optional<pf::Array> QXXPathQuery::valuesForXPath(const std::string& path) const {
    return yw::valuesForXPath(domDictionary(), path, true);
}
std::optional<pf::Value> QXXPathQuery::objectForXPath(const std::string& path) const {
    return yw::objectForXPath(domDictionary(), path, true);
}
std::optional<std::string> QXXPathQuery::valueForXPath(const std::string& path) const {
    return yw::valueForXPath(domDictionary(), path, true);
}

pf::Dictionary QXXPathQuery::rootDictionary() { return pf::Dictionary{{"children", pf::Array{}}}; }

pf::Dictionary QXXPathQuery::childDictionary() {
    return pf::Dictionary{{"value", std::string()}, {"children", pf::Array{}}};
}

pf::Data QXXPathQuery::xmlData() const {
    std::lock_guard lk(mutex_);
    return xmlData_;
}
void QXXPathQuery::setXmlData(pf::Data d) {
    std::lock_guard lk(mutex_);
    xmlData_ = std::move(d);
}
pf::Dictionary QXXPathQuery::domDictionary() const {
    std::lock_guard lk(mutex_);
    return domDictionary_;
}
std::optional<pf::Error> QXXPathQuery::parserError() const {
    std::lock_guard lk(mutex_);
    return parserError_;
}

// ---- queries on tree nodes ----------------------------------------------------

std::string name(const pf::Dictionary& node) { return node.get("name").asString(); }
std::string value(const pf::Dictionary& node) { return node.get("value").asString(); }
pf::Dictionary attributes(const pf::Dictionary& node) { return node.get("attributes").asDictionary(); }

std::optional<pf::Array> children(const pf::Dictionary& node) {
    const pf::Value* c = node.find("children");
    if (!c) return std::nullopt;
    return c->asArray();
}

std::optional<pf::Array> childObjectsForName(const pf::Dictionary& node, const std::string& childName) {
    const pf::Value* c = node.find("children");
    if (!c) return std::nullopt;
    pf::Array out;
    if (childName.empty()) return out;
    for (const auto& child : c->asArray())
        if (child["name"].asString() == childName) out.push_back(child);
    return out;
}

std::optional<pf::Value> childObjectForName(const pf::Dictionary& node, const std::string& childName) {
    const pf::Value* c = node.find("children");
    if (!c || childName.empty()) return std::nullopt;
    for (const auto& child : c->asArray())
        if (child["name"].asString() == childName) return child;
    return std::nullopt;
}

std::optional<pf::Array> objectsForXPath(const pf::Dictionary& node, const std::string& path, bool absolute) {
    if (path.empty()) return std::nullopt;
    auto parts = pathComponents(path);
    if (parts.empty()) return std::nullopt;
    if (absolute) {
        if (parts.front() != "/") return std::nullopt;
        parts.erase(parts.begin());
    }
    if (parts.empty()) return pf::Array{pf::Value(node)};
    pf::Dictionary current = node;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        auto next = childObjectForName(current, parts[i]);
        if (!next) return std::nullopt;
        current = next->asDictionary();
    }
    return childObjectsForName(current, parts.back());
}

pf::Array valuesForXPath(const pf::Dictionary& node, const std::string& path, bool absolute) {
    pf::Array out;
    if (auto found = objectsForXPath(node, path, absolute))
        for (const auto& n : *found) out.push_back(n["value"]);
    return out;
}

std::optional<pf::Value> objectForXPath(const pf::Dictionary& node, const std::string& path, bool absolute) {
    auto found = objectsForXPath(node, path, absolute);
    if (!found || found->empty()) return std::nullopt;
    return found->front();
}

std::optional<std::string> valueForXPath(const pf::Dictionary& node, const std::string& path, bool absolute) {
    auto n = objectForXPath(node, path, absolute);
    if (!n) return std::nullopt;
    return (*n)["value"].asString();
}

}  // namespace yw
