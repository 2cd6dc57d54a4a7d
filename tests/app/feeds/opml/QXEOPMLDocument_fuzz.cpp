#include <cstddef>
#include <cstdint>

#include "app/feeds/opml/QXEOPMLDocument.h"
#include "app/feeds/opml/RBSAXParser.h"

namespace {
class Sink : public lunvex::RBSAXParserDelegate {
    void saxParserXMLStartElement(lunvex::RBSAXParser& p, const xmlChar*, const xmlChar*, const xmlChar*, int,
                                  const xmlChar**, int n, int, const xmlChar** attributes) override {
        p.attributesDictionary(attributes, n);
        p.beginStoringCharacters();
    }
    void saxParserXMLEndElement(lunvex::RBSAXParser& p, const xmlChar*, const xmlChar*, const xmlChar*) override {
        p.currentStringWithTrimmedWhitespace();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pf::Data bytes(std::vector<std::uint8_t>(data, data + size));
    lunvex::QXEOPMLDocument doc("/tmp/fuzz.opml");
    if (doc.loadFromContents(bytes, "opml")) doc.contentsForType("opml");
    auto sink = std::make_shared<Sink>();
    lunvex::RBSAXParser parser(sink);
    parser.parseBytes(data, size / 2);
    parser.parseBytes(data + size / 2, size - size / 2);
    parser.finishParsing();
    return 0;
}
