#include "app/feeds/parser/BBSXMLParser.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "YWKit/Category/NS_Category/XMLTreeAdditions.h"
#include "app/feeds/model/QXEValueUpdate.h"
#include "app/feeds/parser/FeedDate.h"
#include "app/feeds/parser/FeedInternetDate.h"
#include "app/feeds/parser/FeedNodeValues.h"
#include "app/feeds/parser/FeedTextServices.h"
#include "foundation/charset/Converter.h"
#include "foundation/charset/Detector.h"
#include "foundation/charset/Encoding.h"
#include "foundation/text/Utf16.h"
#include "foundation/url/URL.h"
#include "foundation/text/StringOps.h"

namespace lunvex {

namespace {

constexpr const char* kDefaultNamespacePrefix = "ywspsm";

using pf::text::startsWith;

// The extent of a leading XML declaration ("<?xml" up to "?>"), or npos.
std::size_t declarationEnd(std::string_view s) {
    if (!startsWith(s, "<?xml")) return std::string_view::npos;
    std::size_t end = s.find("?>");
    if (end == std::string_view::npos || end > 1024) return std::string_view::npos;
    return end;
}

// The value range of the encoding pseudo-attribute inside the declaration.
bool encodingRange(std::string_view s, std::size_t declEnd, std::size_t& start, std::size_t& length) {
    std::size_t at = s.substr(0, declEnd).find("encoding");
    if (at == std::string_view::npos) return false;
    std::size_t i = at + 8;
    while (i < declEnd && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    if (i >= declEnd || s[i] != '=') return false;
    ++i;
    while (i < declEnd && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    if (i >= declEnd || (s[i] != '"' && s[i] != '\'')) return false;
    char q = s[i++];
    std::size_t close = s.find(q, i);
    if (close == std::string_view::npos || close > declEnd) return false;
    start = i;
    length = close - i;
    return true;
}

std::optional<std::string> declaredEncoding(std::string_view bytes) {
    std::size_t end = declarationEnd(bytes);
    if (end == std::string_view::npos) return std::nullopt;
    std::size_t start = 0, length = 0;
    if (!encodingRange(bytes, end, start, length)) return std::nullopt;
    return text::lower(std::string(bytes.substr(start, length)));
}

bool isUTF8Name(const std::string& name) { return name == "utf-8" || name == "utf8"; }

// The bytes decoded strictly by the named charset; nullopt when it cannot decode them.
std::optional<std::string> decodeNamed(std::string_view bytes, const std::string& name) {
    pf::CFStringEncoding cf = pf::charset::cfEncodingFromIANAName(name);
    if (cf != pf::kCFStringEncodingInvalidId) {
        if (auto t = pf::charset::decode(bytes, cf, true)) return t;
    }
    // Feeds that declare the narrow Chinese sets routinely use the wider one.
    if (name == "gb2312" || name == "gbk" || name == "x-gbk" || name == "cp936") {
        pf::CFStringEncoding wide = pf::charset::cfEncodingFromIANAName("gb18030");
        if (wide != pf::kCFStringEncodingInvalidId)
            if (auto t = pf::charset::decode(bytes, wide, true)) return t;
    }
    return std::nullopt;
}

bool isWideName(const std::string& name) {
    return startsWith(name, "utf-16") || startsWith(name, "utf-32") || startsWith(name, "ucs") || name == "unicode";
}

// The charset parameter of a Content-Type value, lower-cased; nullopt when absent.
std::optional<std::string> contentTypeCharset(std::string_view type) {
    std::string lower = text::lower(std::string(type));
    std::size_t at = lower.find("charset");
    while (at != std::string::npos) {
        std::size_t i = at + 7;
        while (i < lower.size() && (lower[i] == ' ' || lower[i] == '\t')) ++i;
        if (i < lower.size() && lower[i] == '=') {
            ++i;
            while (i < lower.size() && (lower[i] == ' ' || lower[i] == '\t')) ++i;
            bool quoted = i < lower.size() && (lower[i] == '"' || lower[i] == '\'');
            if (quoted) ++i;
            std::size_t end = i;
            while (end < lower.size() && lower[end] != ';' && lower[end] != ' ' && lower[end] != '"' && lower[end] != '\'')
                ++end;
            if (end > i) return lower.substr(i, end - i);
            return std::nullopt;
        }
        at = lower.find("charset", at + 7);
    }
    return std::nullopt;
}

namespace bbs_xml_parser_detail {

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Named HTML entities that XML does not declare (&nbsp;, &eacute;, &mdash; ...)
// become character references before the parse, which would otherwise drop
// them. CDATA sections, comments, processing instructions and the doctype are
// left as written, and so are names the document declares itself.
// Whether some '&' in the text starts a reference other than XML's own and numeric ones.
bool hasForeignReference(const std::string& text) {
    for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
        std::string_view rest(text.data() + at + 1, std::min<std::size_t>(6, text.size() - at - 1));
        if (rest.empty() || rest[0] == '#') continue;
        if (rest.substr(0, 4) == "amp;" || rest.substr(0, 3) == "lt;" || rest.substr(0, 3) == "gt;" ||
            rest.substr(0, 5) == "quot;" || rest.substr(0, 5) == "apos;")
            continue;
        return true;
    }
    return false;
}

std::string referHTMLEntities(std::string text) {
    if (!hasForeignReference(text)) return text;
    std::string out;
    out.reserve(text.size() + 64);
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto copyThrough = [&](std::string_view close) {
        std::size_t end = text.find(close, i);
        end = end == std::string::npos ? n : end + close.size();
        out.append(text, i, end - i);
        i = end;
    };
    while (i < n) {
        std::size_t next = text.find_first_of("<&", i);
        if (next == std::string::npos) next = n;
        out.append(text, i, next - i);
        i = next;
        if (i >= n) break;
        char c = text[i];
        if (c == '<') {
            if (text.compare(i, 9, "<![CDATA[") == 0) { copyThrough("]]>"); continue; }
            if (text.compare(i, 4, "<!--") == 0) { copyThrough("-->"); continue; }
            if (text.compare(i, 2, "<?") == 0) { copyThrough("?>"); continue; }
            if (text.compare(i, 9, "<!DOCTYPE") == 0) {
                std::size_t bracket = text.find('[', i), gt = text.find('>', i);
                copyThrough(bracket != std::string::npos && bracket < gt ? "]>" : ">");
                continue;
            }
        } else if (c == '&') {
            std::size_t j = i + 1;
            while (j < n && j - i <= 32 && isNameChar(text[j])) ++j;
            if (j < n && text[j] == ';' && j > i + 1) {
                std::string name = text.substr(i + 1, j - i - 1);
                bool xmlOwn = name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
                if (!xmlOwn && text.find("<!ENTITY " + name) == std::string::npos) {
                    if (const htmlEntityDesc* e = htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()))) {
                        out += "&#" + std::to_string(e->value) + ";";
                        i = j + 1;
                        continue;
                    }
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace bbs_xml_parser_detail

// Default-namespace declarations become declarations of a prefix that no
// element uses, so that unprefixed names match plain XPath names.
void stripDefaultNamespaces(xmlNodePtr root) {
    std::vector<xmlNodePtr> stack;
    std::vector<xmlNsPtr> defaults;
    stack.push_back(root);
    while (!stack.empty()) {
        xmlNodePtr n = stack.back();
        stack.pop_back();
        if (n->type != XML_ELEMENT_NODE) continue;
        if (n->ns && !n->ns->prefix) n->ns = nullptr;
        for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next)
            if (!ns->prefix) defaults.push_back(ns);
        for (xmlNodePtr c = n->last; c; c = c->prev)
            if (c->type == XML_ELEMENT_NODE) stack.push_back(c);
    }
    for (xmlNsPtr ns : defaults) ns->prefix = xmlStrdup(reinterpret_cast<const xmlChar*>(kDefaultNamespacePrefix));
}

void silentXMLError(void*, const char*, ...) {}

void ensureDateReader() {
    static std::once_flag once;
    std::call_once(once, [] { feeddate::installFeedDateReader(); });
}

bool hasUnsafeScheme(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == ':') return i > 0;
        bool schemeChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!schemeChar) return false;
    }
    return false;
}

// Characters a URL may not carry, percent-encoded as UTF-8 bytes.
std::string escapeLoose(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<std::string> webText(const std::optional<pf::URL>& u) {
    if (!u || !u->scheme() || !u->host() || u->host()->empty()) return std::nullopt;
    std::string scheme = text::lower(*u->scheme());
    if (scheme != "http" && scheme != "https") return std::nullopt;
    return u->absoluteString();
}

// Seconds of max-age when the cache headers allow caching at all.
std::optional<double> cacheLifetime(const pf::HTTPURLResponse& response) {
    auto cc = response.valueForHTTPHeaderField("Cache-Control");
    if (!cc) return std::nullopt;
    std::string v = text::lower(*cc);
    if (v.find("no-cache") != std::string::npos || v.find("no-store") != std::string::npos) return std::nullopt;
    std::size_t at = v.find("max-age");
    if (at == std::string::npos) return std::nullopt;
    std::size_t i = at + 7;
    while (i < v.size() && v[i] == ' ') ++i;
    if (i >= v.size() || v[i] != '=') return std::nullopt;
    ++i;
    while (i < v.size() && (v[i] == ' ' || v[i] == '"')) ++i;
    char* end = nullptr;
    double seconds = std::strtod(v.c_str() + i, &end);
    if (end == v.c_str() + i) return std::nullopt;
    if (auto age = response.valueForHTTPHeaderField("Age")) seconds -= std::strtod(age->c_str(), nullptr);
    return seconds;
}

}  // namespace

BBSXMLParser::BBSXMLParser()
    : random_(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())) {
    ensureDateReader();
}

BBSXMLParser::~BBSXMLParser() = default;

std::string BBSXMLParser::UTF8FeedText(const pf::Data& data) { return UTF8FeedText(data, std::nullopt); }

std::string BBSXMLParser::UTF8FeedText(const pf::Data& data, const std::optional<std::string>& contentType) {
    std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    std::optional<std::string> transport = contentType ? contentTypeCharset(*contentType) : std::nullopt;
    std::string text;
    if (startsWith(bytes, "\xEF\xBB\xBF")) {
        text = pf::text::repairUtf8(bytes.substr(3));
    } else if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF")) {
        auto t = pf::charset::decode(bytes, pf::kCFStringEncodingUTF16, true);
        text = t ? *t : pf::text::repairUtf8(bytes);
    } else if (startsWith(bytes, std::string_view("<\0?\0", 4)) || startsWith(bytes, std::string_view("\0<\0?", 4))) {
        // UTF-16 without a byte-order mark, told by the bytes of "<?".
        auto t =
            pf::charset::decode(bytes, bytes[0] == '<' ? pf::kCFStringEncodingUTF16LE : pf::kCFStringEncodingUTF16BE);
        text = t ? *t : pf::text::repairUtf8(bytes);
    } else {
        auto declared = declaredEncoding(bytes);
        // A declaration readable as ASCII cannot name a UTF-16 or UTF-32 document.
        if (declared && isWideName(*declared)) declared.reset();
        std::optional<std::string> t;
        // The transport's charset comes before the declaration (RFC 7303).
        if (transport && !isWideName(*transport)) {
            if (isUTF8Name(*transport)) {
                if (feedIsValidUtf8(bytes)) t = std::string(bytes);
            } else {
                t = decodeNamed(bytes, *transport);
            }
        }
        if (!t && declared && !isUTF8Name(*declared)) t = decodeNamed(bytes, *declared);
        if (!t && feedIsValidUtf8(bytes)) t = std::string(bytes);
        // A declared charset that cannot decode the bytes gives way to detection.
        if (!t) {
            auto found = pf::charset::detectEncoding(bytes);
            if (found.text && !found.text->empty()) t = found.text;
        }
        if (!t && declared) {
            pf::CFStringEncoding cf = pf::charset::cfEncodingFromIANAName(*declared);
            if (cf != pf::kCFStringEncodingInvalidId) t = pf::charset::decodeLossy(bytes, cf);
        }
        text = t && !t->empty() ? std::move(*t) : pf::text::repairUtf8(bytes);
    }
    if (startsWith(text, "\xEF\xBB\xBF")) text.erase(0, 3);
    std::size_t end = declarationEnd(text);
    std::size_t start = 0, length = 0;
    if (end != std::string::npos && encodingRange(text, end, start, length)) text.replace(start, length, "UTF-8");
    return text;
}

std::unique_ptr<BBSXMLParser> BBSXMLParser::initWithData(const pf::Data& data, std::optional<std::string> finalURL,
                                                         pf::ErrorOut error) {
    return initWithData(data, std::move(finalURL), std::nullopt, error);
}

std::unique_ptr<BBSXMLParser> BBSXMLParser::initWithData(const pf::Data& data, std::optional<std::string> finalURL,
                                                         std::optional<pf::HTTPURLResponse> response,
                                                         pf::ErrorOut error) {
    auto parser = std::make_unique<BBSXMLParser>();
    parser->finalURL_ = std::move(finalURL);
    std::optional<std::string> contentType;
    if (response) contentType = response->valueForHTTPHeaderField("Content-Type");
    parser->response_ = std::move(response);
    if (data.empty()) {
        if (error) *error = pf::Error(pf::xml::kErrorDomain, 0);
        return parser;
    }
    std::string text = bbs_xml_parser_detail::referHTMLEntities(UTF8FeedText(data, contentType));
    // Encoding complaints of the reader come back as the error, not on stderr.
    xmlSetGenericErrorFunc(nullptr, silentXMLError);
    // White space between inline elements is text a reader shows.
    auto doc = yw::XMLDocumentInit::initWithData(pf::Data(text), yw::kXMLNodePreserveWhitespace, error, "utf-8", true);
    xmlSetGenericErrorFunc(nullptr, nullptr);
    if (!doc) return parser;
    xmlNodePtr root = xmlDocGetRootElement(doc->docPrimitive());
    if (!root) {
        // The recovering reader gives an empty document for bytes that hold no
        // markup at all; that is no document.
        if (error) *error = doc->docError.value_or(pf::Error::make(pf::xml::kErrorDomain, 1, "Document is empty"));
        return parser;
    }
    stripDefaultNamespaces(root);
    parser->doc_ = std::move(doc);
    return parser;
}

bool BBSXMLParser::isRSS() const {
    if (!doc_) return false;
    auto root = doc_->rootElement();
    return root && text::lower(root->name()) == "rss";
}

bool BBSXMLParser::docContainNamespaceForPrefix(const std::string& prefix) const {
    if (!doc_) return false;
    xmlNodePtr root = xmlDocGetRootElement(doc_->docPrimitive());
    if (!root) return false;
    for (xmlNsPtr ns = root->nsDef; ns; ns = ns->next)
        if (ns->prefix && prefix == reinterpret_cast<const char*>(ns->prefix)) return true;
    return false;
}

std::int64_t BBSXMLParser::feedTTLFromHTTPResponseHeader() const {
    if (!response_) return 0;
    auto seconds = cacheLifetime(*response_);
    if (!seconds || *seconds <= 0 || *seconds < 120) return 0;
    double s = *seconds;
    if (s < 300) s = 300;
    if (s > 86400) s = 86400;
    return static_cast<std::int64_t>(s / 60);
}

std::optional<pf::xml::NodePtr> BBSXMLParser::first(const pf::xml::Node& node, const std::string& xpath) const {
    auto nodes = node.nodesForXPath(xpath, nullptr, true);
    if (!nodes || nodes->empty()) return std::nullopt;
    return nodes->front();
}

std::optional<pf::Dictionary> BBSXMLParser::nodeDate(const pf::xml::Node& node, const std::string& xpath) const {
    auto n = first(node, xpath);
    if (!n) return std::nullopt;
    std::string t = feednode::text(**n);
    auto d = feedDate(t);
    if (!d) return std::nullopt;
    return pf::Dictionary{{"d", pf::Value(*d)}, {"ds", pf::Value(t)}};
}

namespace {
std::optional<pf::Dictionary> itemDate(const BBSXMLParser& p, const pf::xml::Node& channel, bool rss, const char* pos) {
    const std::string item = std::string(rss ? "./item[" : "./entry[") + pos + "]/";
    std::vector<std::string> list{item + "pubDate", item + "published", item + "updated"};
    if (!rss && p.docContainNamespaceForPrefix("dc")) list.push_back(item + "dc:date");
    for (const auto& x : list)
        if (auto d = p.nodeDate(channel, x)) return d;
    return std::nullopt;
}
}  // namespace

std::optional<pf::Dictionary> BBSXMLParser::getItemFirstPubDate(const pf::xml::Node& channel, bool rss) const {
    return itemDate(*this, channel, rss, "1");
}

std::optional<pf::Dictionary> BBSXMLParser::getItemLastPubDate(const pf::xml::Node& channel, bool rss) const {
    return itemDate(*this, channel, rss, "last()");
}

std::optional<std::string> BBSXMLParser::addURLPath(const std::optional<std::string>& url,
                                                    const std::optional<std::string>& base) {
    if (!url) return std::nullopt;
    std::string s = feedTrim(*url);
    if (s.empty()) return std::nullopt;
    std::string lower = text::lower(s.substr(0, 8));
    if (startsWith(lower, "http://") || startsWith(lower, "https://")) {
        if (auto t = webText(pf::URL::parse(s))) return t;
        if (auto t = webText(yw::URLWithCommonString(std::string_view(s)))) return t;
        return webText(pf::URL::parse(escapeLoose(s)));
    }
    // Any other scheme is never made into an address.
    if (hasUnsafeScheme(s)) return std::nullopt;
    if (!base) return std::nullopt;
    std::string b = feedTrim(*base);
    std::string lb = text::lower(b.substr(0, 8));
    if (!startsWith(lb, "http://") && !startsWith(lb, "https://")) return std::nullopt;
    std::optional<pf::URL> baseURL = yw::URLWithCommonString(std::string_view(b));
    if (!baseURL) baseURL = pf::URL::parse(escapeLoose(b));
    if (!baseURL) return std::nullopt;
    auto r = pf::URL::parse(s, *baseURL);
    if (!r) r = pf::URL::parse(escapeLoose(s), *baseURL);
    return webText(r);
}

std::optional<std::string> BBSXMLParser::nodeBase(const pf::xml::Node& node) const {
    if (!doc_ || !node.primitive()) return finalURL_;
    xmlChar* b = xmlNodeGetBase(doc_->docPrimitive(), node.primitive());
    if (!b) return finalURL_;
    std::string base = reinterpret_cast<const char*>(b);
    xmlFree(b);
    if (auto resolved = addURLPath(base, finalURL_)) return resolved;
    return finalURL_;
}

}  // namespace lunvex
