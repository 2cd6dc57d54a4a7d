// ctest-labels: unit asan
#include "app/site/parsers/DUZParserPatch.h"

#include <gtest/gtest.h>

namespace {
namespace duz_parser_patch_test_detail {
lunvex::DUZParserPatch::Settings settings() {
    lunvex::DUZParserPatch::Settings s;
    s.domain = "tunes.example";
    s.imageHost = "img.tunes.example";
    s.pictureLabel = "pic";
    return s;
}
}  // namespace duz_parser_patch_test_detail
}  // namespace

TEST(SiteParserPatch, LinksOfTheConfiguredSiteOnly) {
    using namespace duz_parser_patch_test_detail;
    const std::string on = "http://tunes.example/collect/feed/3";
    struct Case {
        const char* path;
        const char* url;
        const char* out;  // nullptr: not handled
    };
    for (const Case& c : {Case{"//img.tunes.example/http:images/a.jpg", on.c_str(), "http://img.tunes.example/images/a.jpg"},
                          Case{"//img.tunes.example/x/https://cdn.example/b.png", on.c_str(), "https://cdn.example/b.png"},
                          Case{"//img.tunes.example///cdn.example/c.png", on.c_str(), "https://cdn.example/c.png"},
                          Case{"//img.tunes.example/logo.gif", on.c_str(), "https://img.tunes.example/logo.gif"},
                          Case{"/img.tunes.example/http:images/a.jpg", on.c_str(), nullptr},
                          Case{"//img.tunes.example/http:images/a.jpg", "http://other.example/feed", nullptr}}) {
        bool handled = true;
        auto r = lunvex::DUZParserPatch::Patch_AddURLPath(c.path, c.url, settings(), &handled);
        EXPECT_EQ(handled, c.out != nullptr) << c.path;
        if (c.out) {
            EXPECT_EQ(r.value_or(""), c.out) << c.path;
        }
    }
    EXPECT_EQ(lunvex::DUZParserPatch::Patch_musicSiteStr("<img src=\"//img.tunes.example/https://pic.example/1.jpg\">", settings()),
              "<img src=\"https://pic.example/1.jpg\">");
    // Without settings nothing is ever patched.
    bool handled = true;
    EXPECT_FALSE(lunvex::DUZParserPatch::Patch_AddURLPath("//img.tunes.example/logo.gif", on, lunvex::DUZParserPatch::Settings{}, &handled));
    EXPECT_FALSE(handled);
}
