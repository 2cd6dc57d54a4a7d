// Random bytes through the document constructors, queries, edits and text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "YWKit/HTML/YWHTMLDocument.h"
#include "YWKit/HTML/YWHTMLElement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pf::Data bytes(data, data + size);
    std::string text(reinterpret_cast<const char*>(data), size);
    auto gbk = yw::YWHTMLDocument::initWithGBKData(bytes, std::nullopt);
    auto any = yw::YWHTMLDocument::initWithData(bytes, nullptr, yw::YWHTMLDocument::DefaultOptionsMask());
    auto str = yw::YWHTMLDocument::initWithHTMLString(text);
    if (auto el = yw::YWHTMLElement::initWithHTMLString(text)) {
        el->nodesForXPath("//p");
        el->allTextContents();
    }
    for (const auto& d : {gbk, any, str}) {
        if (!d) continue;
        d->HTMLString();
        if (auto body = d->body()) {
            body->convertAllTextContentsBlock(nullptr, nullptr);
            body->descTextValue();
            body->rawContents();
            if (auto first = body->nodeForXPath(".//*")) {
                first->XPath();
                first->attributesAsDictionary();
                if (auto c = first->copy()) c->HTMLString();
            }
        }
        if (auto root = d->rootElement()) {
            if (auto e = std::dynamic_pointer_cast<yw::YWHTMLElement>(root->nodeForXPath("//*[@class]")))
                e->removeAttributeForName("class");
            if (auto e = std::dynamic_pointer_cast<yw::YWHTMLElement>(root->nodeForXPath("//div"))) {
                e->addChild(yw::YWHTMLNode::textWithStringValue("t"));
                e->removeChildAtIndex(0);
            }
        }
        d->removeAllXPath("//div", 0, nullptr);
        d->removeAllXPath("//script", 2, d->body());
        d->nodesForXPath("//a/@href");
        d->nodesForXPath("//namespace::*");
    }
    return 0;
}
