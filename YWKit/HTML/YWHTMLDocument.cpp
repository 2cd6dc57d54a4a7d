#include "YWKit/HTML/YWHTMLDocument.h"

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include "YWKit/HTML/HTMLReadMemory.h"
#include "YWKit/HTML/YWHTMLElement.h"
#include "YWKit/Text/QXCharsetConvert.h"

namespace yw {

namespace {

void fail(pf::ErrorOut error, int code) {
    if (error) *error = pf::Error(kYWHTMLErrorDomain, code);
}

}  // namespace

void ywhtmlEnsureThreadSetUp();

std::shared_ptr<YWHTMLDocument> YWHTMLDocument::initWithData(const pf::Data& data,
                                                             const std::optional<std::string>& dataUrl,
                                                             const char* encodeIANAName, int options,
                                                             pf::ErrorOut error) {
    ywhtmlEnsureThreadSetUp();
    if (data.empty()) {
        fail(error, 0);
        return nullptr;
    }
    xmlKeepBlanksDefault(0);
    std::string url = dataUrl.value_or("");
    const char* bytes = reinterpret_cast<const char*>(data.data());
    const char* enc = encodeIANAName ? encodeIANAName : "utf-8";
    htmlDocPtr doc = htmlReadBytes(bytes, data.size(), url.c_str(), enc, options);
    if (!doc) doc = htmlReadBytes(bytes, data.size(), nullptr, enc, 0);
    if (!doc && !encodeIANAName) doc = htmlReadBytes(bytes, data.size(), url.c_str(), "GBK", options);
    if (!doc) {
        fail(error, 1);
        return nullptr;
    }
    if (error) error->reset();
    return std::make_shared<YWHTMLDocument>(doc, nullptr);
}

std::shared_ptr<YWHTMLDocument> YWHTMLDocument::initWithUTF8Data(const pf::Data& data,
                                                                 const std::optional<std::string>& dataUrl,
                                                                 pf::ErrorOut error) {
    return initWithData(data, dataUrl, "utf-8", OptionsMask(), error);
}

std::shared_ptr<YWHTMLDocument> YWHTMLDocument::initWithGBKData(const pf::Data& data,
                                                                const std::optional<std::string>& dataUrl,
                                                                pf::ErrorOut error) {
    return initWithData(data, dataUrl, "GBK", OptionsMask(), error);
}

std::shared_ptr<YWHTMLDocument> YWHTMLDocument::initWithHTMLString(const std::string& html, int options,
                                                                   pf::ErrorOut error) {
    return initWithData(pf::Data(html), std::nullopt, "utf-8", options, error);
}

std::shared_ptr<YWHTMLElement> YWHTMLDocument::rootElement() {
    if (!ptr_) return nullptr;
    xmlNodePtr r = xmlDocGetRootElement(xmlDoc());
    return r ? std::make_shared<YWHTMLElement>(r, self()) : nullptr;
}

std::optional<std::string> YWHTMLDocument::docVersion() const {
    if (!ptr_ || !xmlDoc()->version) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(xmlDoc()->version));
}

unsigned long YWHTMLDocument::docStringEncoding() const {
    constexpr unsigned long kUTF8 = 4;
    if (!ptr_ || !xmlDoc()->encoding) return kUTF8;
    auto e = QXCharsetConvert::QXNSEncodingValueFromName(std::string_view(reinterpret_cast<const char*>(xmlDoc()->encoding)));
    if (QXCharsetConvert::NSStringEncodingInvalidId(e)) return kUTF8;
    return static_cast<unsigned long>(e);
}

YWHTMLNodePtr YWHTMLDocument::shortcut(const char* name) {
    auto n = this->name();
    if (n) {
        std::string l = *n;
        for (auto& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (l == name) return self();
    }
    return nodeForXPath(std::string(".//") + name);
}

YWHTMLNodePtr YWHTMLDocument::html() {
    auto h = shortcut("html");
    return h ? h : nodeForXPath("//html");
}
YWHTMLNodePtr YWHTMLDocument::head() { return shortcut("head"); }
YWHTMLNodePtr YWHTMLDocument::body() { return shortcut("body"); }
YWHTMLNodePtr YWHTMLDocument::rootScript() { return shortcut("script"); }

void YWHTMLDocument::removeAllXPath(const std::string& path, long maxCount, const YWHTMLNodePtr& node) {
    if (path.empty() || maxCount < 0) return;
    std::string p = path;
    if (node) {
        if (p.rfind("./", 0) != 0) p = "." + p;
    } else if (!p.empty() && p[0] == '.') {
        p = p.substr(1);
    }
    YWHTMLNodePtr context = node ? node : self();
    if (maxCount > 0) {
        pivate_removeAllXPath(p, maxCount, context);
        return;
    }
    auto found = context->nodesForXPath(p);
    if (!found || found->empty()) return;
    // A node inside another selected node goes away with it: only the outermost
    // ones are freed, each once.
    std::vector<xmlNodePtr> picked;
    for (const auto& h : *found) {
        xmlNodePtr n = h->xmlNode();
        if (n && n->type != XML_ATTRIBUTE_NODE && n->type != XML_NAMESPACE_DECL && n->parent) picked.push_back(n);
    }
    std::vector<xmlNodePtr> outer;
    for (xmlNodePtr n : picked) {
        bool inside = false;
        for (xmlNodePtr p2 = n->parent; p2 && !inside; p2 = p2->parent)
            for (xmlNodePtr o : picked)
                if (o == p2) {
                    inside = true;
                    break;
                }
        if (!inside) outer.push_back(n);
    }
    for (const auto& h : *found) h->clear();
    for (xmlNodePtr n : outer) removeChild(n);
}

void YWHTMLDocument::pivate_removeAllXPath(const std::string& path, long maxCount, const YWHTMLNodePtr& node) {
    if (!node || maxCount <= 0) return;
    for (long i = 0; i < maxCount; ++i) {
        auto first = node->nodeForXPath(path);
        if (!first) return;
        xmlNodePtr n = first->xmlNode();
        if (!n || !n->parent || n->type == XML_ATTRIBUTE_NODE || n->type == XML_NAMESPACE_DECL) return;
        first->removeFromParent();
    }
}

}  // namespace yw
