// ctest-labels: unit
#include "app/feeds/parser/FeedTextServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "foundation/text/Utf16.h"

using namespace lunvex;

// The fast paths must answer what the kit's own functions answer.
TEST(FeedTextServices, FastPathsAgreeWithTheKit) {
    const std::string samples[] = {
        "",
        " ",
        "plain",
        "  padded  ",
        "\t\r\nlines\nin\r\nside\t",
        "\x01\x02 ctrl \x7f",
        " \x01x\x01 ",
        "\u00a0no-break\u00a0",
        "\u3000全角\u3000",
        "中文 ",
        " émigré",
        "\xe2\x80\x8b zero width",
        "a\u2028b",
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s);
        EXPECT_EQ(feedTrim(s), yw::trim(s));
        EXPECT_EQ(feedFilterControlString(s), yw::filterControlString(s));
        EXPECT_EQ(utf16Length(s), pf::text::length(s));
    }
    const std::string bytes[] = {
        "ascii only, long enough to use the wide path",
        "caf\xc3\xa9",
        "\xe4\xb8\xad\xe6\x96\x87 and more ascii text",
        "\xf0\x9f\x98\x80",
        "\xc3",
        "\xc0\xaf",
        "\xe0\x80\xaf",
        "\xed\xa0\x80",
        "\xf4\x90\x80\x80",
        "12345678\xff",
        "\xf0\x9f\x98",
        std::string("nul\0inside", 10),
    };
    for (const auto& b : bytes) {
        SCOPED_TRACE(b);
        EXPECT_EQ(feedIsValidUtf8(b), pf::text::isValidUtf8(b));
    }
}

TEST(FeedTextServices, TextTests) {
    EXPECT_TRUE(v_isHaveHTML("a <b>bold</b> word"));
    EXPECT_TRUE(v_isHaveHTML("<br/>"));
    EXPECT_FALSE(v_isHaveHTML("1 < 2 and 3 > 2"));
    EXPECT_FALSE(v_isHaveHTML("plain"));
    EXPECT_TRUE(v_isJson("{\"a\": 1}"));
    EXPECT_TRUE(v_isJson("[{\"a\": [1, 2]}]"));
    EXPECT_FALSE(v_isJson("{not: json}"));
    EXPECT_FALSE(v_isJson("time 10:30 [draft]"));
    EXPECT_TRUE(v_isHTMLNode("DIV"));
    EXPECT_FALSE(v_isHTMLNode("dc:creator"));
    EXPECT_EQ(qxe_convertToPlainText("  <p>Fish &amp;\n chips</p>  ", false), "Fish & chips");
    EXPECT_EQ(qxe_convertToPlainText("\\u4e2d\\u6587", false), "中文");
    std::string cell = qx_cellValidDesc(std::string(50, 'x') + "  \n\n  " + std::string(50, 'y'));
    EXPECT_EQ(utf16Length(cell), 60);
    EXPECT_EQ(cell.substr(48, 4), "xx y");
    EXPECT_EQ(utf16Length(qx_cellValidDesc(std::string(40, 'a') + std::string(30, 'b') + "中文")), 60);
    EXPECT_EQ(baseSiteURL("https://a.example.com:8443/x/y?z"), "https://a.example.com:8443/");
    EXPECT_FALSE(baseSiteURL("not a url"));
}

TEST(FeedTextServices, ImageFinder) {
    const std::string html =
        "<p><img src=\"https://i.example.com/big.jpg\" width=\"640\">"
        "<img width=\"16\" src=\"https://i.example.com/icon.png\">"
        "<IMG SRC='/root/relative.png'><img src=\"relative/no-root.png\">"
        "<img src=\"/path/without-extension\"><img src=\"https://i.example.com/skip.jpg\">"
        "<img src=\"https://i.example.com/after.jpg\"></p>";
    std::vector<std::string> found;
    extractImages(
        html, [](const std::string& u) { return std::optional<std::string>("https://i.example.com" + u); },
        [](const std::string& u) { return u.find("skip") != std::string::npos; }, nullptr,
        [&](const std::string& u) {
            found.push_back(u);
            return found.size() == 3;
        });
    EXPECT_EQ(found,
              (std::vector<std::string>{"https://i.example.com/big.jpg", "https://i.example.com/root/relative.png",
                                        "https://i.example.com/after.jpg"}));
}
