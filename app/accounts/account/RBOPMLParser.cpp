// RBOPMLParser: the account layer's OPML reader over the SAX push parser.
#include <algorithm>
#include <cctype>

#include "app/accounts/account/RBAccountFiles.h"
#include "app/feeds/opml/RBOPMLNotOPMLFileError.h"
#include "app/feeds/opml/RBSAXParser.h"

namespace lunvex::accounts {

namespace rb_opml_parser_detail {
class RBOPMLParser : public RBSAXParserDelegate {
public:
    RBOPMLDocumentPtr document = std::make_shared<RBOPMLDocument>();
    std::vector<RBOPMLItemPtr> stack;

    void saxParserXMLStartElement(RBSAXParser& parser, const xmlChar* localName, const xmlChar*, const xmlChar*, int,
                                  const xmlChar**, int numberOfAttributes, int, const xmlChar** attributes) override {
        if (RBSAXEqualTags(localName, "title")) {
            parser.beginStoringCharacters();
            return;
        }
        if (!RBSAXEqualTags(localName, "outline")) return;
        auto item = std::make_shared<RBOPMLItem>(parser.attributesDictionary(attributes, numberOfAttributes).value_or(pf::Dictionary{}));
        if (!stack.empty()) stack.back()->addChild(item);
        stack.push_back(item);
    }
    void saxParserXMLEndElement(RBSAXParser& parser, const xmlChar* localName, const xmlChar*, const xmlChar*) override {
        if (RBSAXEqualTags(localName, "title")) {
            if (stack.size() == 1) document->title = parser.currentStringWithTrimmedWhitespace();
            parser.endStoringCharacters();
            return;
        }
        if (RBSAXEqualTags(localName, "outline") && stack.size() > 1) stack.pop_back();
    }
};

bool canParse(const pf::Data& data) {
    // The first 4096 characters (UTF-8 sequences), not bytes.
    std::size_t n = 0, characters = 0;
    while (n < data.size()) {
        if ((data[n] & 0xC0) != 0x80 && ++characters > 4096) break;
        ++n;
    }
    std::string head(reinterpret_cast<const char*>(data.data()), n);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.find("<opml") != std::string::npos;
}

std::string displayName(const std::string& url) {
    if (url.rfind("file://", 0) == 0) {
        auto slash = url.find_last_of('/');
        return slash == std::string::npos ? url : url.substr(slash + 1);
    }
    return url;
}
}  // namespace rb_opml_parser_detail

RBOPMLDocumentPtr parseOPML(const pf::Data& data, const std::string& url, std::optional<pf::Error>* error) {
    using namespace rb_opml_parser_detail;
    if (!canParse(data)) {
        if (error) *error = RBOPMLNotOPMLFileError(displayName(url));
        return nullptr;
    }
    auto delegate = std::make_shared<RBOPMLParser>();
    delegate->stack.push_back(delegate->document);
    {
        RBSAXParser parser(delegate);
        parser.parseData(data);
        parser.finishParsing();
        if (parser.error()) {
            if (error) *error = parser.error();
            return nullptr;
        }
    }
    delegate->document->url = url;
    return delegate->document;
}

}  // namespace lunvex::accounts
