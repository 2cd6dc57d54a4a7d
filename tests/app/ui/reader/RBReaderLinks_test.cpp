// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/ui/reader/RBBaseWebViewController.h"

using lunvex::reader::RBBaseWebViewController;

TEST(RBReaderLinks, ImageLinksByTheirPathExtension) {
    const std::pair<const char*, bool> cases[] = {
        {"https://img.test/a/photo.JPEG", true}, {"https://img.test/a/photo.jpg", false},
        {"http://img.test/p.png?size=2", true},  {"https://img.test/doc.pdf#page=2", true},
        {"https://img.test/anim.apng", true},    {"https://img.test/pic.HEIC", true},
        {"https://img.test/page.html", false},   {"https://img.test/png", false},
        {"https://img.test/dir.png/", true},     {"not a url", false},
    };
    for (const auto& [url, image] : cases) EXPECT_EQ(RBBaseWebViewController::isImageLink(url), image) << url;
}
