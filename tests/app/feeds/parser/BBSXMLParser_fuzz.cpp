#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/feeds/parser/BBSXMLParser.h"

// Feed bytes through the whole reader: document, channel, every article;
// the last byte picks after how many cancel questions the parse is stopped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pf::Data bytes(std::vector<std::uint8_t>(data, data + size));
    auto parser = lunvex::BBSXMLParser::initWithData(bytes, std::string("https://fuzz.example.com/feed/"));
    int stopAfter = size ? 1 + data[size - 1] : 0;
    int asked = 0;
    parser->rss_parser(
        [](lunvex::BBSXMLParser&, const lunvex::QXEItemChannelPtr& c) {
            (void)c->valid();
            return false;
        },
        [](lunvex::BBSXMLParser&, const lunvex::QXEModelPtr& m) {
            (void)m->webURL();
            (void)m->imageURL();
            return false;
        },
        [&](lunvex::BBSXMLParser&) { return stopAfter > 200 ? false : ++asked > stopAfter * 4; },
        [](lunvex::BBSXMLParser&, bool, std::int64_t, std::int64_t) {});
    return 0;
}
