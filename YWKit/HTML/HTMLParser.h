#pragma once
// HTMLParser: turns HTML bytes (in a named encoding) or text into one libxml2
// HTML document that it owns, and hands out HTMLNode views of it. The site
// engine's parsers derive from it and override the parse entry points.
//
// QXHTMLParser: a self-contained front end that wraps one HTMLParser and adds
// the Chinese decoding list, a cancel flag and the page's address.
#include <libxml/HTMLparser.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "YWKit/HTML/HTMLNode.h"
#include "foundation/charset/Encoding.h"
#include "foundation/error/Error.h"
#include "foundation/url/URL.h"
#include "foundation/value/Data.h"

namespace yw {

inline constexpr const char* kHTMLParserErrorDomain = "HTMLParserdomain";
// RECOVER | NOERROR | NOWARNING | NOBLANKS | NONET
inline constexpr int kDefaultHtmlOption = 2401;

// What a parse is given: bytes or text.
using HTMLInput = std::variant<std::monostate, pf::Data, std::string>;

class HTMLParser {
public:
    HTMLParser() = default;
    virtual ~HTMLParser();
    HTMLParser(const HTMLParser&) = delete;
    HTMLParser& operator=(const HTMLParser&) = delete;

    // ---- creating (nullptr when the parse fails) ----
    static std::unique_ptr<HTMLParser> initWithData(const pf::Data& data, const char* encodeIANAName, int optionsHtml,
                                                    pf::ErrorOut error);
    static std::unique_ptr<HTMLParser> initWithData(const pf::Data& data, const char* encodeIANAName, pf::ErrorOut error);
    static std::unique_ptr<HTMLParser> initWithData(const pf::Data& data, pf::StringEncoding encode, pf::ErrorOut error);
    static std::unique_ptr<HTMLParser> initWithUTF8Data(const pf::Data& data, pf::ErrorOut error);
    static std::unique_ptr<HTMLParser> initWithGBKData(const pf::Data& data, pf::ErrorOut error);
    static std::unique_ptr<HTMLParser> initWithString(const std::string& text, int optionsHtml, pf::ErrorOut error);
    static std::unique_ptr<HTMLParser> initWithString(const std::string& text, pf::ErrorOut error);
    // Reads a local resource (a path or file:// URL) and parses it as UTF-8.
    static std::unique_ptr<HTMLParser> initWithContentsOfURL(const std::string& url, pf::ErrorOut error);

    // ---- parsing (every entry point frees the current document first) ----
    virtual bool setParserHtmlDocFrom(const HTMLInput& data, const char* encodeIANAName, bool autoEncoding,
                                      int optionsHtml, pf::ErrorOut error);
    virtual bool setParserHtmlDocFromString(const HTMLInput& text, int optionsHtml, pf::ErrorOut error);
    bool setHTMLString(const std::string& text);
    bool setHTMLData(const pf::Data& data, const char* encodeIANAName, bool autoEncoding, pf::ErrorOut error);
    bool setHTMLData(const pf::Data& data, const char* encodeIANAName, pf::ErrorOut error);
    virtual bool setHTMLData(const pf::Data& data, const char* encodeIANAName);
    bool setHTMLData(const pf::Data& data, pf::StringEncoding encode, bool autoEncoding, pf::ErrorOut error);
    bool setHTMLData(const pf::Data& data, pf::StringEncoding encode, pf::ErrorOut error);
    bool setHTMLData(const pf::Data& data, pf::StringEncoding encode);
    void freeDoc();

    // ---- reading ----
    virtual HTMLNodePtr doc() const;
    HTMLNodePtr html() const;
    HTMLNodePtr head() const;
    HTMLNodePtr body() const;
    HTMLNodePtr rootScript() const;
    std::optional<HTMLNodeList> searchWithXPathQuery(const std::string& xpath) const;
    std::optional<std::string> docVersion() const;
    pf::StringEncoding docStringEncoding() const;
    htmlDocPtr htmlDocument() const { return doc_; }
    void setHtmlDocument(htmlDocPtr d) { doc_ = d; }

    // ---- encodings ----
    static std::optional<std::string> encodeIANANameFrom(pf::StringEncoding encoding);
    static pf::CFStringEncoding cfEncodingValueFromName(const std::optional<std::string>& name);
    static pf::StringEncoding encodingValueFromName(const std::optional<std::string>& name);
    static int DefaultHtmlOption() { return kDefaultHtmlOption; }
    virtual int defaultHtmlOption() const { return kDefaultHtmlOption; }
    virtual int defaultHtmlDataOption() const { return kDefaultHtmlOption; }

protected:
    // Hooks for derived parsers.
    virtual HTMLInput prepareHanldeInputObject(const HTMLInput& input, const char* encodeIANAName) { (void)encodeIANAName; return input; }
    virtual void qx_dealloc() {}

    htmlDocPtr doc_ = nullptr;
};

class QXHTMLParser {
public:
    QXHTMLParser() = default;
    virtual ~QXHTMLParser();

    // nullptr when there is no input or the wrapped parser cannot be made.
    static std::unique_ptr<QXHTMLParser> initWithHTML(const HTMLInput& input, const std::optional<std::string>& encodeANINName);
    static std::unique_ptr<QXHTMLParser> initWithGBKHTMLData(const pf::Data& data);
    static std::unique_ptr<QXHTMLParser> initWithHTMLString(const std::string& text);
    static std::unique_ptr<QXHTMLParser> initWithCustomDecodeData(const pf::Data& data,
                                                                  const std::optional<std::string>& encodeANINName);
    static std::unique_ptr<QXHTMLParser> initWithCustomDecodeData(const pf::Data& data);
    static std::unique_ptr<QXHTMLParser> HtmlParserFrom(const HTMLNodePtr& docNode, const std::string& url);

    static std::vector<pf::StringEncoding> DefaultNSStringEncodingList();
    static std::optional<std::string> UTF8StringWithData(const pf::Data& data, pf::StringEncoding encoding);
    static std::optional<std::string> HTMLStringCustomConvertData(const pf::Data& data);
    std::optional<std::string> htmlStringCustomConvertData(const pf::Data& data) const { return HTMLStringCustomConvertData(data); }

    virtual pf::Data filtSourceData(const pf::Data& data) { return data; }
    virtual std::string filtSourceString(const std::string& text) { return text; }
    virtual void qx_dealloc() {}
    virtual void clearCache() {}

    bool htmlReadly() const { return parser_ != nullptr; }
    void cancelParser();
    void startParser() { bCancel_ = false; }
    bool isCancel() const { return bCancel_; }

    static std::string FilterControlString(const std::string& text);
    std::string filterControlString(const std::string& text) const { return FilterControlString(text); }
    static std::uint64_t ScanUint64String(const std::optional<std::string>& text);
    std::uint64_t scanUint64String(const std::optional<std::string>& text) const { return ScanUint64String(text); }
    static std::string private_urlEncodeString(const std::string& text);
    static std::optional<pf::URL> private_URLEncodeFromString(const std::optional<std::string>& text);

    std::optional<pf::URL> MHTMLURL() const;
    std::optional<std::string> BaseRelateString() const;
    std::optional<std::string> BaseURLString() const;
    std::optional<std::string> addURLPath(const std::optional<std::string>& relative) const;
    std::optional<std::string> addRelateURLPath(const std::optional<std::string>& relative) const { return addURLPath(relative); }
    static std::string AddPercentString(const std::optional<std::string>& text, pf::StringEncoding encoding);
    static std::string removePercentString(const std::optional<std::string>& text, pf::StringEncoding encoding);
    static const char* xmlCharFrom(const std::string& text) { return text.c_str(); }
    static std::string stringByTrimming(const std::string& text);
    static bool String(const std::string& text, const std::string& part);
    bool string(const std::string& text, const std::string& part) const { return String(text, part); }

    std::optional<std::string> mHtmlUrl;
    HTMLNodePtr mHtmlDocNode() const;
    HTMLParser* mHTMLParser() const { return parser_.get(); }
    void setMHTMLParser(std::unique_ptr<HTMLParser> parser);

private:
    mutable std::mutex lock_;
    bool bCancel_ = false;
    mutable HTMLNodePtr docNode_;
    std::unique_ptr<HTMLParser> parser_;
};

}  // namespace yw
