// ctest-labels: unit
#include "app/accounts/account/RBOPMLWriter.h"

#include <gtest/gtest.h>

namespace lunvex::accounts {

TEST(RBOPMLWriterText, EmptyAccountAndFoldersAreByteExact) {
    EXPECT_EQ(subscriptionsOPMLString("On This Computer", {}, {}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><opml version=\"1.1\"><head><title>On This Computer"
              "</title></head><body></body></opml>");
    RBOPMLFeedLine feed{std::nullopt, std::string("A & B"), std::string("https://a.example/"),
                        std::string("https://a.example/feed?x=1&y=\"2\"")};
    RBOPMLFolderBlock empty{std::string("Empty"), std::nullopt, {}};
    RBOPMLFolderBlock tech{std::string("Tech"), std::string("17"), {feed}};
    std::string text = subscriptionsOPMLString("O'Brien <Feedbin>", {feed}, {empty, tech});
    const std::string line =
        "<outline text=\"A &amp; B\" title=\"A &amp; B\" description=\"\" type=\"rss\" version=\"RSS\" "
        "htmlUrl=\"https://a.example/\" xmlUrl=\"https://a.example/feed?x=1&amp;y=&quot;2&quot;\"/>\n";
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><opml version=\"1.1\"><head><title>"
                    "O&#x27;Brien &lt;Feedbin&gt;</title></head><body>" +
                        line + "<outline text=\"Empty\" title=\"Empty\"  />\n" +
                        "<outline text=\"Tech\" title=\"Tech\"  zav_externalID=\"17\">\n" + line +
                        "</outline>\n</body></opml>");
}

}  // namespace lunvex::accounts
