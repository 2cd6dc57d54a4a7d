#include "YWKit/HTML/HTMLParser.h"

#include "YWKit/HTML/NodeHandleRegistry.h"

#include <libxml/xpath.h>

#include <cctype>
#include <cstdio>

#include "YWKit/Category/NS_Category/NSString+NodeText.h"
#include "YWKit/HTML/HTMLReadMemory.h"
#include "YWKit/Text/QXCharsetConvert.h"
#include "foundation/files/FileManager.h"

namespace yw {

namespace {

constexpr pf::StringEncoding kUTF8 = 4;
constexpr pf::StringEncoding kInvalidStringEncoding = 0xFFFFFFFF;
constexpr pf::CFStringEncoding kInvalidCF = 0xFFFFFFFF;

void fill(pf::ErrorOut error, int code) {
    if (error) *error = pf::Error(kHTMLParserErrorDomain, code);
}

constexpr int kOwnDefaultOptions = HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;

HTMLNodePtr firstDescendant(xmlNodePtr from, const char* name) {
    return HTMLNode::findChildTag(name, from, false, false);
}

}  // namespace

HTMLParser::~HTMLParser() {
    qx_dealloc();
    freeDoc();
}

// ---- creating -------------------------------------------------------------------

std::unique_ptr<HTMLParser> HTMLParser::initWithData(const pf::Data& data, const char* encodeIANAName, int optionsHtml,
                                                     pf::ErrorOut error) {
    auto p = std::make_unique<HTMLParser>();
    if (!p->setParserHtmlDocFrom(HTMLInput(data), encodeIANAName, false, optionsHtml, error)) return nullptr;
    return p;
}

std::unique_ptr<HTMLParser> HTMLParser::initWithData(const pf::Data& data, const char* encodeIANAName, pf::ErrorOut error) {
    auto p = std::make_unique<HTMLParser>();
    if (!p->setParserHtmlDocFrom(HTMLInput(data), encodeIANAName, false, p->defaultHtmlDataOption(), error)) return nullptr;
    return p;
}

std::unique_ptr<HTMLParser> HTMLParser::initWithData(const pf::Data& data, pf::StringEncoding encode, pf::ErrorOut error) {
    auto name = encodeIANANameFrom(encode);
    return initWithData(data, name ? name->c_str() : nullptr, error);
}

std::unique_ptr<HTMLParser> HTMLParser::initWithUTF8Data(const pf::Data& data, pf::ErrorOut error) {
    auto name = encodeIANANameFrom(kUTF8);
    return initWithData(data, name ? name->c_str() : "utf-8", kDefaultHtmlOption, error);
}

std::unique_ptr<HTMLParser> HTMLParser::initWithGBKData(const pf::Data& data, pf::ErrorOut error) {
    return initWithData(data, "GBK", kDefaultHtmlOption, error);
}

std::unique_ptr<HTMLParser> HTMLParser::initWithString(const std::string& text, int optionsHtml, pf::ErrorOut error) {
    auto p = std::make_unique<HTMLParser>();
    if (!p->setParserHtmlDocFromString(HTMLInput(text), optionsHtml, error)) return nullptr;
    return p;
}

std::unique_ptr<HTMLParser> HTMLParser::initWithString(const std::string& text, pf::ErrorOut error) {
    return initWithString(text, kDefaultHtmlOption, error);
}

std::unique_ptr<HTMLParser> HTMLParser::initWithContentsOfURL(const std::string& url, pf::ErrorOut error) {
    std::string path = url.rfind("file://", 0) == 0 ? url.substr(7) : url;
    if (url.find("://") != std::string::npos && url.rfind("file://", 0) != 0) {
        if (error) *error = pf::Error::make(kHTMLParserErrorDomain, 1, "only local resources can be read here");
        return nullptr;
    }
    auto data = pf::FileManager::defaultManager().contentsAtPath(path);
    if (!data) {
        if (error) *error = pf::Error::make(kHTMLParserErrorDomain, 1, "cannot read " + path);
        return nullptr;
    }
    return initWithUTF8Data(*data, error);
}

// ---- parsing --------------------------------------------------------------------

bool HTMLParser::setParserHtmlDocFrom(const HTMLInput& input, const char* encodeIANAName, bool autoEncoding,
                                      int optionsHtml, pf::ErrorOut error) {
    freeDoc();
    if (!std::holds_alternative<pf::Data>(input)) {
        fill(error, 1);
        return false;
    }
    HTMLInput prepared = prepareHanldeInputObject(input, encodeIANAName);
    if (!std::holds_alternative<pf::Data>(prepared)) {
        fill(error, 1);
        return false;
    }
    const pf::Data& d = std::get<pf::Data>(prepared);
    std::optional<std::string> name;
    if (encodeIANAName) {
        name = encodeIANAName;
    } else {
        if (!autoEncoding) return false;
        name = encodeIANANameFrom(kUTF8);
        if (!name) return false;
    }
    const char* bytes = reinterpret_cast<const char*>(d.data());
    auto utf8 = encodeIANANameFrom(kUTF8).value_or("utf-8");
    doc_ = htmlReadBytes(bytes, d.size(), "", name->c_str(), optionsHtml);
    if (!doc_) doc_ = htmlReadBytes(bytes, d.size(), "", name->c_str(), kOwnDefaultOptions);
    if (!doc_) doc_ = htmlReadBytes(bytes, d.size(), "", utf8.c_str(), optionsHtml);
    if (!doc_) doc_ = htmlReadBytes(bytes, d.size(), "", "GBK", optionsHtml);
    if (!doc_) {
        fill(error, 2);
        return false;
    }
    return true;
}

bool HTMLParser::setParserHtmlDocFromString(const HTMLInput& input, int optionsHtml, pf::ErrorOut error) {
    freeDoc();
    if (!std::holds_alternative<std::string>(input)) {
        fill(error, 1);
        return false;
    }
    auto name = encodeIANANameFrom(kUTF8).value_or("utf-8");
    HTMLInput prepared = prepareHanldeInputObject(input, name.c_str());
    if (!std::holds_alternative<std::string>(prepared)) {
        fill(error, 1);
        return false;
    }
    const std::string& t = std::get<std::string>(prepared);
    doc_ = htmlReadBytes(t.data(), t.size(), "", name.c_str(), optionsHtml);
    if (!doc_) doc_ = htmlReadBytes(t.data(), t.size(), "", name.c_str(), kOwnDefaultOptions);
    if (!doc_) {
        fill(error, 2);
        return false;
    }
    return true;
}

bool HTMLParser::setHTMLString(const std::string& text) {
    return setParserHtmlDocFromString(HTMLInput(text), kDefaultHtmlOption, nullptr);
}

bool HTMLParser::setHTMLData(const pf::Data& data, const char* encodeIANAName, bool autoEncoding, pf::ErrorOut error) {
    return setParserHtmlDocFrom(HTMLInput(data), encodeIANAName, autoEncoding, defaultHtmlDataOption(), error);
}

bool HTMLParser::setHTMLData(const pf::Data& data, const char* encodeIANAName, pf::ErrorOut error) {
    return setHTMLData(data, encodeIANAName, true, error);
}

bool HTMLParser::setHTMLData(const pf::Data& data, const char* encodeIANAName) {
    return setHTMLData(data, encodeIANAName, true, nullptr);
}

bool HTMLParser::setHTMLData(const pf::Data& data, pf::StringEncoding encode, bool autoEncoding, pf::ErrorOut error) {
    auto name = encodeIANANameFrom(encode);
    return setHTMLData(data, name ? name->c_str() : nullptr, autoEncoding, error);
}

bool HTMLParser::setHTMLData(const pf::Data& data, pf::StringEncoding encode, pf::ErrorOut error) {
    return setHTMLData(data, encode, true, error);
}

bool HTMLParser::setHTMLData(const pf::Data& data, pf::StringEncoding encode) {
    auto name = encodeIANANameFrom(encode);
    return setHTMLData(data, name ? name->c_str() : nullptr);
}

void HTMLParser::freeDoc() {
    // Views handed out keep the document until they go.
    if (doc_) node_handles::releaseDocument(doc_);
    doc_ = nullptr;
}

// ---- reading --------------------------------------------------------------------

HTMLNodePtr HTMLParser::doc() const {
    if (!doc_) return nullptr;
    return HTMLNode::initWithXMLNode(reinterpret_cast<xmlNodePtr>(doc_));
}

HTMLNodePtr HTMLParser::html() const {
    auto d = doc();
    if (!d) return nullptr;
    std::string n = d->tagName();
    for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "html") return d;
    return firstDescendant(d->htmlNode()->children, "html");
}

HTMLNodePtr HTMLParser::head() const { return doc_ ? firstDescendant(doc_->children, "head") : nullptr; }
HTMLNodePtr HTMLParser::body() const { return doc_ ? firstDescendant(doc_->children, "body") : nullptr; }
HTMLNodePtr HTMLParser::rootScript() const { return doc_ ? firstDescendant(doc_->children, "script") : nullptr; }

std::optional<HTMLNodeList> HTMLParser::searchWithXPathQuery(const std::string& xpath) const {
    if (!doc_) {
        std::fprintf(stderr, "Unable to create XPath context.\n");
        return std::nullopt;
    }
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc_);
    if (!ctx) {
        std::fprintf(stderr, "Unable to create XPath context.\n");
        return std::nullopt;
    }
    xmlSetStructuredErrorFunc(nullptr, [](void*, xmlErrorPtr) {});
    xmlXPathObjectPtr obj = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), ctx);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    std::optional<HTMLNodeList> out;
    if (!obj) {
        std::fprintf(stderr, "searchWithXPathQuery to evaluate XPath.(%s)\n", xpath.c_str());
    } else {
        if (obj->nodesetval) {
            HTMLNodeList list;
            for (int i = 0; i < obj->nodesetval->nodeNr; ++i) list.push_back(HTMLNode::initWithXMLNode(obj->nodesetval->nodeTab[i]));
            out = std::move(list);
        } else if (obj->type == XPATH_NODESET) {
            out = HTMLNodeList{};
        }
        xmlXPathFreeObject(obj);
    }
    xmlXPathFreeContext(ctx);
    return out;
}

std::optional<std::string> HTMLParser::docVersion() const {
    if (!doc_ || !doc_->version) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(doc_->version));
}

pf::StringEncoding HTMLParser::docStringEncoding() const {
    if (!doc_ || !doc_->encoding) return kUTF8;
    auto e = encodingValueFromName(std::string(reinterpret_cast<const char*>(doc_->encoding)));
    return e == kInvalidStringEncoding ? kUTF8 : e;
}

// ---- encodings ------------------------------------------------------------------

std::optional<std::string> HTMLParser::encodeIANANameFrom(pf::StringEncoding encoding) {
    auto name = QXCharsetConvert::QXNSEncodeIANANameFrom(encoding);
    if (!name && encoding == kUTF8) name = "utf-8";
    if (!name) std::fprintf(stderr, "encoder(%lld) inanname failed\n", static_cast<long long>(encoding));
    return name;
}

pf::CFStringEncoding HTMLParser::cfEncodingValueFromName(const std::optional<std::string>& name) {
    if (!name) return kInvalidCF;
    std::string n = *name;
    for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "utf8" || n == "utf-8") return 0x08000100;
    if (n == "gbk") return 0x0421;
    if (n == "gb2312") return 0x0632;
    return QXCharsetConvert::QXCFEncodingValueFromName(std::string_view(n));
}

pf::StringEncoding HTMLParser::encodingValueFromName(const std::optional<std::string>& name) {
    pf::CFStringEncoding cf = cfEncodingValueFromName(name);
    if (cf == kInvalidCF) return kInvalidStringEncoding;
    return QXCharsetConvert::NSStringEncodingFromCFEncode(cf);
}

// ---- QXHTMLParser -----------------------------------------------------------------

QXHTMLParser::~QXHTMLParser() {
    bCancel_ = true;
    qx_dealloc();
    docNode_.reset();
    parser_.reset();
    mHtmlUrl.reset();
}

std::unique_ptr<QXHTMLParser> QXHTMLParser::initWithHTML(const HTMLInput& input,
                                                         const std::optional<std::string>& encodeANINName) {
    auto q = std::make_unique<QXHTMLParser>();
    std::unique_ptr<HTMLParser> parser;
    if (const auto* bytes = std::get_if<pf::Data>(&input)) {
        pf::Data d = q->filtSourceData(*bytes);
        if (!encodeANINName || encodeANINName->empty())
            parser = HTMLParser::initWithGBKData(d, nullptr);
        else
            parser = HTMLParser::initWithData(d, encodeANINName->c_str(), nullptr);
    } else if (const auto* text = std::get_if<std::string>(&input)) {
        parser = HTMLParser::initWithString(q->filtSourceString(*text), nullptr);
    } else {
        return nullptr;
    }
    if (!parser) return nullptr;
    q->setMHTMLParser(std::move(parser));
    return q;
}

std::unique_ptr<QXHTMLParser> QXHTMLParser::initWithGBKHTMLData(const pf::Data& data) {
    return initWithHTML(HTMLInput(data), std::nullopt);
}

std::unique_ptr<QXHTMLParser> QXHTMLParser::initWithHTMLString(const std::string& text) {
    return initWithHTML(HTMLInput(text), std::nullopt);
}

std::unique_ptr<QXHTMLParser> QXHTMLParser::initWithCustomDecodeData(const pf::Data& data,
                                                                     const std::optional<std::string>& encodeANINName) {
    if (encodeANINName) return initWithHTML(HTMLInput(data), encodeANINName);
    if (auto text = HTMLStringCustomConvertData(data)) return initWithHTML(HTMLInput(*text), std::nullopt);
    return initWithGBKHTMLData(data);
}

std::unique_ptr<QXHTMLParser> QXHTMLParser::initWithCustomDecodeData(const pf::Data& data) {
    return initWithCustomDecodeData(data, std::nullopt);
}

std::unique_ptr<QXHTMLParser> QXHTMLParser::HtmlParserFrom(const HTMLNodePtr& docNode, const std::string& url) {
    auto q = std::make_unique<QXHTMLParser>();
    q->docNode_ = docNode;
    q->mHtmlUrl = url;
    return q;
}

std::vector<pf::StringEncoding> QXHTMLParser::DefaultNSStringEncodingList() {
    return {QXCharsetConvert::NSStringEncodingFromCFEncode(0x0421), QXCharsetConvert::NSStringEncodingFromCFEncode(0x0632),
            QXCharsetConvert::NSStringEncodingFromCFEncode(0x0631), QXCharsetConvert::NSStringEncodingFromCFEncode(0x0930),
            kUTF8};
}

std::optional<std::string> QXHTMLParser::UTF8StringWithData(const pf::Data& data, pf::StringEncoding encoding) {
    return QXCharsetConvert::ConvertStringFromData(data, encoding);
}

std::optional<std::string> QXHTMLParser::HTMLStringCustomConvertData(const pf::Data& data) {
    for (auto e : DefaultNSStringEncodingList())
        if (auto s = UTF8StringWithData(data, e)) return s;
    return std::nullopt;
}

void QXHTMLParser::cancelParser() {
    std::lock_guard lk(lock_);
    bCancel_ = true;
}

HTMLNodePtr QXHTMLParser::mHtmlDocNode() const {
    if (!docNode_ && parser_) docNode_ = parser_->doc();
    return docNode_;
}

void QXHTMLParser::setMHTMLParser(std::unique_ptr<HTMLParser> parser) {
    std::lock_guard lk(lock_);
    parser_.swap(parser);
}

std::string QXHTMLParser::FilterControlString(const std::string& text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\t' && c != '\n') s += c;
    auto isControl = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    std::size_t b = 0, e = s.size();
    while (b < e && isControl(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && isControl(static_cast<unsigned char>(s[e - 1]))) --e;
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

std::uint64_t QXHTMLParser::ScanUint64String(const std::optional<std::string>& text) {
    if (!text) return 0;
    std::string s = FilterControlString(*text);
    std::size_t i = s.find_first_of("0123456789");
    if (i == std::string::npos) return 0;
    std::uint64_t v = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        unsigned d = static_cast<unsigned>(s[i] - '0');
        // A signed 64-bit read stops growing at its maximum.
        if (v > (static_cast<std::uint64_t>(INT64_MAX) - d) / 10) return static_cast<std::uint64_t>(INT64_MAX);
        v = v * 10 + d;
    }
    return v;
}

std::string QXHTMLParser::private_urlEncodeString(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool keep = std::isalnum(c) || c == '-' || c == '.' || c == '/' || c == '?' || c == '_' || c == '~';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::optional<pf::URL> QXHTMLParser::private_URLEncodeFromString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string encoded = private_urlEncodeString(*text);
    if (!encoded.empty() && encoded.front() == '/') return pf::URL::fileURLWithPath(encoded);
    return pf::URL::parse(encoded);
}

std::optional<pf::URL> QXHTMLParser::MHTMLURL() const { return private_URLEncodeFromString(mHtmlUrl); }

std::optional<std::string> QXHTMLParser::BaseRelateString() const {
    auto u = MHTMLURL();
    if (!u) return std::nullopt;
    std::string path = u->encodedPath();
    if (path.empty() || path == "/") return u->absoluteString();
    auto cut = u->absoluteString().rfind('/');
    if (cut == std::string::npos) return std::string();
    return u->absoluteString().substr(0, cut + 1);
}

std::optional<std::string> QXHTMLParser::BaseURLString() const {
    if (!mHtmlUrl) return std::nullopt;
    auto u = MHTMLURL();
    if (!u) return std::nullopt;
    return u->scheme().value_or("http") + "://" + u->host().value_or("");
}

std::optional<std::string> QXHTMLParser::addURLPath(const std::optional<std::string>& relative) const {
    if (!relative) return std::nullopt;
    auto base = MHTMLURL();
    if (!base) return std::nullopt;
    auto r = pf::URL::parse(*relative, *base);
    if (!r) return std::nullopt;
    return r->absoluteString();
}

std::string QXHTMLParser::AddPercentString(const std::optional<std::string>& text, pf::StringEncoding encoding) {
    if (!text) return "";
    auto bytes = QXCharsetConvert::CommonConvertDataFromInDataNS(pf::Data(*text), kUTF8, false, encoding);
    pf::Data raw = bytes ? *bytes : pf::Data(*text);
    static const char* hex = "0123456789ABCDEF";
    static const std::string legal = "!$&'()*+,-./:;=?@_~#%[]";
    std::string out;
    for (unsigned char c : raw) {
        if (std::isalnum(c) || legal.find(static_cast<char>(c)) != std::string::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string QXHTMLParser::removePercentString(const std::optional<std::string>& text, pf::StringEncoding encoding) {
    if (!text) return "";
    pf::Data raw;
    const std::string& s = *text;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            raw.push_back(static_cast<std::uint8_t>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            raw.push_back(static_cast<std::uint8_t>(s[i]));
        }
    }
    return QXCharsetConvert::ConvertStringFromData(raw, encoding).value_or("");
}

std::string QXHTMLParser::stringByTrimming(const std::string& text) { return p_stringByTrimming(text); }

bool QXHTMLParser::String(const std::string& text, const std::string& part) { return p_isContainOfString(text, part); }

}  // namespace yw
