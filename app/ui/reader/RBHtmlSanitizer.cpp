#include "app/ui/reader/RBHtmlSanitizer.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/uri.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

namespace lunvex::reader {

namespace rb_html_sanitizer_detail {

const std::set<std::string_view>& allowedElements() {
    static const std::set<std::string_view> names{
        "a", "abbr", "address", "article", "aside", "audio", "b", "bdi", "bdo", "big", "blockquote", "br",
        "caption", "center", "cite", "code", "col", "colgroup", "dd", "del", "details", "dfn", "div", "dl", "dt",
        "em", "figcaption", "figure", "font", "footer", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hr", "i",
        "img", "ins", "kbd", "li", "main", "mark", "nav", "ol", "p", "picture", "pre", "q", "rp", "rt", "ruby",
        "s", "samp", "section", "small", "source", "span", "strike", "strong", "sub", "summary", "sup", "table",
        "tbody", "td", "tfoot", "th", "thead", "time", "tr", "tt", "u", "ul", "var", "video", "wbr"};
    return names;
}

// Elements dropped with everything inside them.
const std::set<std::string_view>& droppedElements() {
    static const std::set<std::string_view> names{
        "script", "style", "iframe", "frame", "frameset", "object", "embed", "applet", "param", "noscript",
        "template", "form", "input", "button", "textarea", "select", "option", "link", "meta", "base", "svg",
        "math", "title", "head", "portal", "dialog"};
    return names;
}

const std::set<std::string_view>& allowedAttributes() {
    static const std::set<std::string_view> names{
        "alt", "title", "width", "height", "class", "colspan", "rowspan", "align", "valign", "lang", "dir",
        "datetime", "start", "reversed", "type", "controls", "loop", "muted", "preload", "color", "size",
        "face", "border", "cellpadding", "cellspacing", "style", "open", "media", "sizes"};
    return names;
}

const std::set<std::string_view>& addressAttributes() {
    static const std::set<std::string_view> names{"href", "src", "cite", "poster", "data-src", "data-original"};
    return names;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// A style value that could load or run something other than an image.
bool unsafeStyle(const std::string& value) {
    std::string v;
    for (char c : lower(value))
        if (!std::isspace(static_cast<unsigned char>(c)) && c != '\\') v += c;
    return v.find("expression(") != std::string::npos || v.find("javascript:") != std::string::npos ||
           v.find("vbscript:") != std::string::npos || v.find("url(") != std::string::npos ||
           v.find("@import") != std::string::npos || v.find("behavior:") != std::string::npos;
}

std::optional<std::string> resolved(const std::string& value, const std::optional<std::string>& base) {
    if (!base) return std::nullopt;
    xmlChar* out = xmlBuildURI(reinterpret_cast<const xmlChar*>(value.c_str()),
                               reinterpret_cast<const xmlChar*>(base->c_str()));
    if (!out) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(out));
    xmlFree(out);
    return text;
}

// The value an address attribute keeps, or nothing.
std::optional<std::string> safeAddress(const std::string& element, const std::string& attribute,
                                       const std::string& value, const std::optional<std::string>& base) {
    std::string trimmed = value;
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n\f"));
    const std::string scheme = RBHtmlSanitizer::schemeOf(trimmed);
    if (scheme == "http" || scheme == "https") return trimmed;
    if (scheme == "mailto") return attribute == "href" ? std::optional(trimmed) : std::nullopt;
    if (scheme == "data") {
        const std::string head = lower(trimmed.substr(0, 32));
        const bool image = head.rfind("data:image/", 0) == 0 && head.rfind("data:image/svg", 0) != 0;
        const bool imageSlot = (element == "img" || element == "source") && attribute != "href";
        return image && imageSlot ? std::optional(trimmed) : std::nullopt;
    }
    if (!scheme.empty()) return std::nullopt;
    if (!trimmed.empty() && trimmed[0] == '#') return attribute == "href" ? std::optional(trimmed) : std::nullopt;
    if (trimmed.rfind("//", 0) == 0) {
        const std::string s = base && RBHtmlSanitizer::schemeOf(*base) == "https" ? "https:" : "http:";
        return s + trimmed;
    }
    auto absolute = resolved(trimmed, base);
    if (absolute && RBHtmlSanitizer::isWebAddress(*absolute)) return absolute;
    return std::nullopt;
}

std::string attributeValue(xmlAttr* attr) {
    xmlChar* v = xmlNodeListGetString(attr->doc, attr->children, 1);
    std::string out = v ? reinterpret_cast<const char*>(v) : "";
    if (v) xmlFree(v);
    return out;
}

void cleanAttributes(xmlNode* node, const std::optional<std::string>& base) {
    const std::string element = lower(reinterpret_cast<const char*>(node->name));
    xmlAttr* attr = node->properties;
    while (attr) {
        xmlAttr* next = attr->next;
        const std::string name = lower(reinterpret_cast<const char*>(attr->name));
        const std::string value = attributeValue(attr);
        if (addressAttributes().count(name)) {
            auto kept = safeAddress(element, name, value, base);
            if (!kept) {
                xmlRemoveProp(attr);
            } else if (*kept != value) {
                xmlSetProp(node, attr->name, reinterpret_cast<const xmlChar*>(kept->c_str()));
            }
        } else if (!allowedAttributes().count(name) || (name == "style" && unsafeStyle(value))) {
            xmlRemoveProp(attr);
        }
        attr = next;
    }
}

void cleanChildren(xmlNode* parent, const std::optional<std::string>& base) {
    xmlNode* child = parent->children;
    while (child) {
        xmlNode* next = child->next;
        if (child->type == XML_ELEMENT_NODE) {
            const std::string name = lower(reinterpret_cast<const char*>(child->name));
            if (droppedElements().count(name)) {
                xmlUnlinkNode(child);
                xmlFreeNode(child);
            } else if (!allowedElements().count(name)) {
                // Unknown element: its cleaned children take its place.
                cleanChildren(child, base);
                xmlNode* grand = child->children;
                while (grand) {
                    xmlNode* following = grand->next;
                    xmlUnlinkNode(grand);
                    xmlAddPrevSibling(child, grand);
                    grand = following;
                }
                xmlUnlinkNode(child);
                xmlFreeNode(child);
            } else {
                cleanAttributes(child, base);
                cleanChildren(child, base);
            }
        } else if (child->type != XML_TEXT_NODE && child->type != XML_ENTITY_REF_NODE) {
            // Comments, processing instructions and CDATA go.
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
}

}  // namespace rb_html_sanitizer_detail

std::string RBHtmlSanitizer::schemeOf(const std::string& address) {
    std::string clean;
    for (char c : address) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) continue;
        clean += char(std::tolower(u));
    }
    const auto colon = clean.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    const auto stop = clean.find_first_of("/?#");
    if (stop != std::string::npos && stop < colon) return {};
    const std::string scheme = clean.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    return scheme;
}

bool RBHtmlSanitizer::isWebAddress(const std::string& address) {
    const std::string s = schemeOf(address);
    return (s == "http" || s == "https") && address.find("://") != std::string::npos;
}

std::string RBHtmlSanitizer::sanitize(const std::string& html, const std::optional<std::string>& base) {
    using namespace rb_html_sanitizer_detail;
    if (html.empty()) return {};
    const std::optional<std::string> webBase = base && isWebAddress(*base) ? base : std::nullopt;
    // The fragment goes inside a body of its own, so that text before any element stays.
    const std::string wrapped = "<html><head><meta charset=\"utf-8\"></head><body><div>" + html + "</div></body></html>";
    htmlDocPtr doc = htmlReadMemory(wrapped.data(), static_cast<int>(wrapped.size()), nullptr, "UTF-8",
                                    HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_RECOVER);
    if (!doc) return {};
    std::string out;
    xmlNode* root = xmlDocGetRootElement(doc);
    xmlNode* body = nullptr;
    for (xmlNode* n = root ? root->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && lower(reinterpret_cast<const char*>(n->name)) == "body") body = n;
    if (body) {
        cleanChildren(body, webBase);
        xmlBufferPtr buffer = xmlBufferCreate();
        for (xmlNode* n = body->children; n; n = n->next) {
            // The wrapping div is ours: write its children.
            if (n->type == XML_ELEMENT_NODE && n == body->children && lower(reinterpret_cast<const char*>(n->name)) == "div" &&
                !n->properties) {
                for (xmlNode* c = n->children; c; c = c->next) htmlNodeDump(buffer, doc, c);
            } else {
                htmlNodeDump(buffer, doc, n);
            }
        }
        out.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
        xmlBufferFree(buffer);
    }
    xmlFreeDoc(doc);
    return out;
}

}  // namespace lunvex::reader
