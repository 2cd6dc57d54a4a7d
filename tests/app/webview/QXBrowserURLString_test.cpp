// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/webview/QXBrowserURLString.h"

namespace b = lunvex::browser;

TEST(QXBrowserURLString, CommandsAreNormalisedAndImagePayloadsKeepTheirCase) {
    EXPECT_TRUE(b::qx_browserURLString("  ReaderLunvex://CLEAR \n"));
    EXPECT_EQ(b::qx_browserURLCommandString("  ReaderLunvex://CLEAR \n"), "clear");
    EXPECT_EQ(b::qx_browserURLCommandString("readerlunvex://"), "");
    EXPECT_FALSE(b::qx_browserURLCommandString("https://readerlunvex://x"));
    EXPECT_FALSE(b::qx_browserURLString("readerlunvexinner://x"));

    EXPECT_TRUE(b::qx_browserImageURL("readerlunvex://img.qx/"));
    EXPECT_FALSE(b::qx_browserURLImageURLString("readerlunvex://img.qx/"));
    EXPECT_FALSE(b::qx_browserURLImageURLString(" readerlunvex://img.qx/ \t"));
    EXPECT_FALSE(b::qx_browserURLImageURLString("https://i.example/a.png"));
    // The embedded address is case-sensitive after the host.
    EXPECT_EQ(b::qx_browserURLImageURLString(" READERLUNVEX://img.qx/https://i.example/Photos/A.PNG?Key=Ab\n"),
              "https://i.example/Photos/A.PNG?Key=Ab");
}

TEST(QXBrowserURLString, FilterWBDocRemovesEveryBridgeFrameOnly) {
    const std::string queue = R"(<iframe src="https://__qxwvjb_queue_message__" style="display: none;"></iframe>)";
    const std::string loaded = R"(<iframe src="https://__qxbrg_loaded__" style="display: none;"></iframe>)";
    const std::string other = R"(<iframe src="https://example.com/x"></iframe>)";
    EXPECT_EQ(b::filterWBDoc("<body>" + queue + "a" + loaded + other + queue + "</body>"), "<body>a" + other + "</body>");
    EXPECT_EQ(b::filterWBDoc(other), other);
    EXPECT_EQ(b::filterWBDoc(""), "");
}

TEST(QXBrowserURLString, DefaultSizeImageURL) {
    struct Case {
        std::string in, out;
    } cases[] = {
        // A small thumbnail becomes the plain, lower-cased address.
        {"https://Img.example/a/123.JPG?imageView2/1/w/200/h/150", "https://img.example/a/123.jpg"},
        {"https://img.example/9.webp?imageView2/2/w/299/h/299&x=1", "https://img.example/9.webp"},
        // Larger requests keep their size, unchanged (not lower-cased).
        {"https://Img.example/123.jpg?imageView2/1/w/300/h/150", "https://Img.example/123.jpg?imageView2/1/w/300/h/150"},
        {"https://img.example/123.jpg?imageView2/1/w/200/h/400", "https://img.example/123.jpg?imageView2/1/w/200/h/400"},
        // A too-large jpg match does not end the search; a later pattern may still match.
        {"https://img.example/1.jpg?imageView2/1/w/200/h/400#2.png?imageView2/1/w/20/h/20", "https://img.example/1.jpg"},
        {"https://img.example/photo.jpg?imageView2/1/w/100/h/100", "https://img.example/photo.jpg?imageView2/1/w/100/h/100"},
        {"https://img.example/1.jpg?imageView2/1/w/99999999999999999999/h/1",
         "https://img.example/1.jpg?imageView2/1/w/99999999999999999999/h/1"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(b::defaultSizeImageURL(c.in), c.out) << c.in;
}

TEST(QXBrowserURLString, ReverseDottedNames) {
    EXPECT_EQ(b::reverse("www.example.com"), "com.example.www");
    EXPECT_EQ(b::reverse("localhost"), "localhost");
    EXPECT_EQ(b::reverse("a..b"), "b..a");
    EXPECT_EQ(b::reverse(".a"), "a.");
}
