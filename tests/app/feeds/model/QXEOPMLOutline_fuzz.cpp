// Reads arbitrary bytes as an OPML file and writes back what was read.
#include <cstddef>
#include <cstdint>

#include "app/feeds/model/QXEOPMLOutline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pf::Data bytes(data, data + size);
    std::optional<pf::Error> err;
    auto outlines = lunvex::readOPMLOutlines(bytes, [](std::int64_t, const lunvex::QXEOPMLOutlinePtr&) {}, &err);
    if (outlines) {
        for (const auto& o : *outlines) {
            if (auto e = o->createOutlineXMLElement()) (void)lunvex::QXEOPMLOutline::initWithElement(e);
        }
    }
    return 0;
}
