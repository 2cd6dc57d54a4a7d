// Random bytes through the HTML parser, the node searches, editing and text.
#include <cstddef>
#include <cstdint>

#include "YWKit/HTML/HTMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pf::Data bytes(data, data + size);
    auto p = yw::HTMLParser::initWithGBKData(bytes, nullptr);
    if (!p) return 0;
    if (auto body = p->body()) {
        body->allTextContents();
        body->HTMLString();
        body->nodesForXPath("//a[@href]");
        body->s_nodesForXPath("div");
        body->findChildTags("p", true, true);
        body->removeChildWithTags("div");
        body->removeNodesForXpath("//script");
        body->onlyNodeContents();
    }
    p->searchWithXPathQuery("//*");
    return 0;
}
