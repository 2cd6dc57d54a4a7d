// Any page bytes: the page data decodes them or says why, and the HTML rule
// parser searches, evaluates and joins links on whatever document they make.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/site/center/QXSite.h"
#include "app/site/parsers/BBSHTMLParser.h"
#include "app/site/parsers/DUZData.h"
#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/DUZRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pf::Data bytes(data, data + size);
    auto page = lunvex::DUZData::dataFromNSData(bytes, std::nullopt, std::nullopt, false);
    std::optional<pf::Error> error;
    auto parser = lunvex::BBSHTMLParser::ParserWithCommonData(*page, &error);
    if (!parser) {
        if (!page->html() && !error) std::abort();  // an undecodable page always says why
        return 0;
    }
    auto site = std::make_shared<lunvex::QXSite>();
    site->setSiteHost("http://site.example/");
    parser->source = lunvex::DUZRequest::requestFromUrl(std::string("http://site.example/a/b.html"), std::nullopt, site);
    auto text = std::make_shared<lunvex::DUZExpression>();
    text->scope = lunvex::DUZExpression::Text;
    for (const char* scope : {"self", "next", "prev", "parent", "doc", "head", "last"})
        for (const char* xpath : {"./", "./*", "./div[@class='a' or @id='b']/span", "count(//li)", "(//h1)|(//a)", "../p", "//a/@href"}) {
            lunvex::DUZPath p;
            p.setXPath(std::string(xpath));
            p.setScope(std::string(scope));
            p.expression = text;
            p.xpathNodesNumber = 0;
            (void)parser->getValueFromPath(p);
            p.isUrl = true;
            (void)parser->getGroupPathStringValueFromPath(&p);
            if (auto n = parser->getValueFromPath(p).node) parser->setCurrentNode(n);
        }
    (void)parser->getShortcutICONURLList();
    (void)parser->getBookmarkICONURL();
    (void)parser->addURLPath(std::string("//x.example.com/y"), std::nullopt);
    return 0;
}
