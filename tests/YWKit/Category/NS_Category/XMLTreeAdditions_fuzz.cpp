// Random bytes through the XML constructors and a few queries.
#include <cstddef>
#include <cstdint>

#include "YWKit/Category/NS_Category/XMLTreeAdditions.h"
#include "YWKit/QXUtils/QXXPathQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pf::Data bytes(data, data + size);
    std::optional<pf::Error> err;
    if (auto doc = yw::XMLDocumentInit::initWithParserCDATAData(bytes, 0, &err)) {
        if (auto root = doc->rootElement()) {
            yw::nodesForXPath(*root, "//*[@href]");
            yw::attributeForName(*root, "a", true);
            yw::rawContents(*root);
            yw::contents(*root);
        }
    }
    yw::XMLDocumentInit::initWithData(bytes, &err);
    yw::QXXPathQuery q(bytes);
    q.parse();
    q.valuesForXPath("/a/b");
    return 0;
}
