#include "app/sources/custom/UserPatchDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>

namespace lunvex {

namespace user_patch_document_detail {

// The element's name with its prefix ("parsers:topic").
std::string qualifiedName(const xmlNode* n) {
    std::string name = n->name ? reinterpret_cast<const char*>(n->name) : "";
    if (n->ns && n->ns->prefix) return reinterpret_cast<const char*>(n->ns->prefix) + std::string(":") + name;
    return name;
}

std::vector<const xmlNode*> children(const xmlNode* parent, const std::string& name) {
    std::vector<const xmlNode*> out;
    if (!parent) return out;
    for (const xmlNode* c = parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && qualifiedName(c) == name) out.push_back(c);
    return out;
}

// The elements at a path of names below the root element.
std::vector<const xmlNode*> at(const xmlDoc* doc, const std::vector<std::string>& path) {
    std::vector<const xmlNode*> level{xmlDocGetRootElement(const_cast<xmlDoc*>(doc))};
    if (!level.front()) return {};
    for (const auto& name : path) {
        std::vector<const xmlNode*> next;
        for (const xmlNode* n : level)
            for (const xmlNode* c : children(n, name)) next.push_back(c);
        level = std::move(next);
    }
    return level;
}

// An attribute, or else the text of a child element of that name.
std::string field(const xmlNode* n, const char* name) {
    if (xmlChar* a = xmlGetProp(const_cast<xmlNode*>(n), reinterpret_cast<const xmlChar*>(name))) {
        std::string v = reinterpret_cast<const char*>(a);
        xmlFree(a);
        return v;
    }
    for (const xmlNode* c : children(n, name)) {
        xmlChar* t = xmlNodeGetContent(const_cast<xmlNode*>(c));
        std::string v = t ? reinterpret_cast<const char*>(t) : "";
        if (t) xmlFree(t);
        return v;
    }
    return {};
}

std::int64_t typeCode(const std::string& t) {
    static const char* names[] = {"html", "json", "xml", "text"};
    for (std::int64_t i = 0; i < 4; ++i)
        if (t == names[i]) return i;
    if (!t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }) &&
        t.size() < 10)
        return std::stoll(t);
    return 0;
}

}  // namespace user_patch_document_detail

UserPatchDocumentPtr UserPatchDocument::parse(std::string_view text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    // No network, no DTD, no entity substitution.
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options);
    if (!doc) return nullptr;
    std::shared_ptr<UserPatchDocument> d(new UserPatchDocument());
    d->doc_ = doc;
    return d;
}

UserPatchDocument::~UserPatchDocument() {
    if (doc_) xmlFreeDoc(static_cast<xmlDocPtr>(doc_));
}

bool UserPatchDocument::isValidUserPatch() const {
    auto* doc = static_cast<const xmlDoc*>(doc_);
    for (const char* kind : {"html", "json", "xml", "text"})
        if (!user_patch_document_detail::at(doc, {"parsers:topic", kind, "condition"}).empty()) return true;
    return false;
}

std::vector<PatchRequest> UserPatchDocument::getFeatureTopicRequestForSite() const {
    namespace d = user_patch_document_detail;
    std::vector<PatchRequest> out;
    for (const xmlNode* n : d::at(static_cast<const xmlDoc*>(doc_), {"feature:topic", "request"}))
        out.push_back(PatchRequest{d::field(n, "alias"), d::field(n, "url"), d::typeCode(d::field(n, "type")),
                                 d::field(n, "parser"), d::field(n, "agent")});
    return out;
}

std::vector<std::pair<std::string, std::vector<std::string>>> UserPatchDocument::getTopicConditonParsers() const {
    namespace d = user_patch_document_detail;
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const xmlNode* topic : d::at(static_cast<const xmlDoc*>(doc_), {"parsers:topic"}))
        for (const xmlNode* c = topic->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            std::string tag = d::qualifiedName(c);
            if (tag != "html" && tag != "xml" && tag != "json" && tag != "text") continue;
            std::vector<std::string> names;
            // Conditions anywhere below the tag.
            std::vector<const xmlNode*> found;
            std::function<void(const xmlNode*)> walk = [&](const xmlNode* p) {
                for (const xmlNode* k = p->children; k; k = k->next) {
                    if (k->type != XML_ELEMENT_NODE) continue;
                    if (d::qualifiedName(k) == "condition") found.push_back(k);
                    walk(k);
                }
            };
            walk(c);
            for (const xmlNode* k : found) {
                xmlChar* a = xmlGetProp(const_cast<xmlNode*>(k), reinterpret_cast<const xmlChar*>("name"));
                if (!a) continue;
                std::string v = reinterpret_cast<const char*>(a);
                xmlFree(a);
                if (std::find(names.begin(), names.end(), v) == names.end()) names.push_back(v);
            }
            out.emplace_back(tag, std::move(names));
        }
    return out;
}

}  // namespace lunvex
