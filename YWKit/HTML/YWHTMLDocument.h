#pragma once
// YWHTMLDocument: a handle on a parsed libxml2 HTML (or XML) document.
#include <memory>
#include <optional>
#include <string>

#include "YWKit/HTML/YWHTMLNode.h"

namespace yw {

class YWHTMLDocument : public YWHTMLNode {
public:
    using YWHTMLNode::YWHTMLNode;

    // Parse options: recover, no errors, no warnings, no blanks, no network.
    static int OptionsMask() { return 2401; }
    // Recover, no blanks, no network.
    static int DefaultOptionsMask() { return 2305; }

    // Each gives the document, or nullptr with the error (code 0 no data, 1 not parsable).
    static std::shared_ptr<YWHTMLDocument> initWithData(const pf::Data& data, const std::optional<std::string>& dataUrl,
                                                        const char* encodeIANAName, int options,
                                                        pf::ErrorOut error = nullptr);
    static std::shared_ptr<YWHTMLDocument> initWithData(const pf::Data& data, const char* encodeIANAName, int options,
                                                        pf::ErrorOut error = nullptr) {
        return initWithData(data, std::nullopt, encodeIANAName, options, error);
    }
    static std::shared_ptr<YWHTMLDocument> initWithUTF8Data(const pf::Data& data,
                                                            const std::optional<std::string>& dataUrl,
                                                            pf::ErrorOut error = nullptr);
    static std::shared_ptr<YWHTMLDocument> initWithGBKData(const pf::Data& data, const std::optional<std::string>& dataUrl,
                                                           pf::ErrorOut error = nullptr);
    static std::shared_ptr<YWHTMLDocument> initWithHTMLString(const std::string& html, int options,
                                                              pf::ErrorOut error = nullptr);
    static std::shared_ptr<YWHTMLDocument> initWithHTMLString(const std::string& html, pf::ErrorOut error = nullptr) {
        return initWithHTMLString(html, OptionsMask(), error);
    }

    xmlDocPtr xmlDoc() const { return static_cast<xmlDocPtr>(ptr_); }
    static std::shared_ptr<YWHTMLDocument> nodeWithDocPrimitive(xmlDocPtr doc, const YWHTMLNodePtr& owner) {
        return doc ? std::make_shared<YWHTMLDocument>(doc, owner) : nullptr;
    }
    std::shared_ptr<YWHTMLElement> rootElement();
    std::optional<std::string> docVersion() const;
    // Platform string-encoding code of the declared charset; UTF-8 (4) otherwise.
    unsigned long docStringEncoding() const;

    std::shared_ptr<YWHTMLDocument> doc() { return rootDocument(); }
    YWHTMLNodePtr html();
    YWHTMLNodePtr head();
    YWHTMLNodePtr body();
    YWHTMLNodePtr rootScript();

    // Removes the nodes the path selects (count 0: all; positive: up to count first nodes),
    // inside node when given, else in the whole document.
    void removeAllXPath(const std::string& path, long maxCount, const YWHTMLNodePtr& node);
    void pivate_removeAllXPath(const std::string& path, long maxCount, const YWHTMLNodePtr& node);

private:
    YWHTMLNodePtr shortcut(const char* name);
};

}  // namespace yw
