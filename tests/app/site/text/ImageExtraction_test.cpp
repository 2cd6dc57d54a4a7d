// ctest-labels: unit
#include "app/site/text/ImageExtraction.h"

#include <gtest/gtest.h>

#include "app/site/rules/RuleRegex.h"

namespace {
namespace image_extraction_test_detail {
std::vector<std::string> extract(const std::string& text, lunvex::sitetext::QXEImageExtractBlocks blocks = {}) {
    std::vector<std::string> out;
    auto userResult = blocks.result;
    blocks.result = [&](const std::string& a) {
        out.push_back(a);
        return userResult ? userResult(a) : false;
    };
    EXPECT_TRUE(lunvex::sitetext::extractImages(text, blocks));
    return out;
}

TEST(ImageExtraction, DropsIconsKeepsArticleImages) {
    std::string article =
        "<div><img src=\"http://site.com/static/icon_share.png\" width=\"60\" height=\"60\"/>"
        "<p>text</p><img class=\"main\" src=\"http://img.site.com/2024/photo1.jpg\" width=\"640\" height=\"480\"/>"
        "<img src=\"https://site.com/uploads/figure-2.jpeg?w=800\"/>"
        "<img src=\"data:image/png;base64,iVBORw0KGgo=\"/></div>";
    EXPECT_EQ(extract(article),
              (std::vector<std::string>{"http://img.site.com/2024/photo1.jpg", "https://site.com/uploads/figure-2.jpeg?w=800"}));
    // A width written before the address does not count.
    EXPECT_EQ(extract("<img width=\"40\" src=\"http://a.com/b.png\">").size(), 1u);
    EXPECT_TRUE(extract("<img src=\"data:image/png;base64,AAAA\">").empty());
}

TEST(ImageExtraction, BlocksAndForms) {
    std::string relative = "<img src=\"/pics/x.png\">";
    EXPECT_TRUE(extract(relative).empty());
    lunvex::sitetext::QXEImageExtractBlocks complete;
    complete.completion = [](const std::string& a) { return std::optional<std::string>("http://base.com" + a); };
    EXPECT_EQ(extract(relative, complete), (std::vector<std::string>{"http://base.com/pics/x.png"}));

    lunvex::sitetext::QXEImageExtractBlocks first;
    first.result = [](const std::string&) { return true; };
    EXPECT_EQ(extract("<img src=\"http://a.com/1.png\"><IMG SRC=\"HTTP://A.COM/2.PNG\">", first).size(), 1u);

    std::vector<std::string> thumbs;
    lunvex::sitetext::QXEImageExtractBlocks filtered;
    filtered.thumbnailFilter = [](const std::string& a) { return a.find("ad") != std::string::npos; };
    filtered.filter = [&](const std::string& a) { thumbs.push_back(a); };
    EXPECT_EQ(extract("<img src=\"http://a.com/ad.png\"><img src=\"http://a.com/b.png\">", filtered),
              (std::vector<std::string>{"http://a.com/b.png"}));
    EXPECT_EQ(thumbs, (std::vector<std::string>{"http://a.com/ad.png"}));

    EXPECT_EQ(extract("see url= http://a.com/x.jpg here"), (std::vector<std::string>{"http://a.com/x.jpg"}));
    EXPECT_TRUE(extract("see url=http://a.com/x.jpg here").empty());
}

TEST(ImageExtraction, LimitsAndImageTests) {
    std::optional<pf::Error> error;
    lunvex::RuleErrorScope scope;
    EXPECT_FALSE(lunvex::sitetext::extractImages(std::string(lunvex::kRuleMaxInputBytes + 1, 'x'), {}, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, lunvex::kRuleErrorInputTooLarge);

    EXPECT_TRUE(lunvex::sitetext::v_isImgURL("http://a.com/x.png?x=1"));
    EXPECT_TRUE(lunvex::sitetext::v_isImgURL("http://photos.a.com/view/1"));
    EXPECT_FALSE(lunvex::sitetext::v_isImgURL("http://a.com/page.html"));
    EXPECT_FALSE(lunvex::sitetext::v_isImgURL("/x.png"));
    EXPECT_TRUE(lunvex::sitetext::v_isImgExe("PNG"));
    EXPECT_FALSE(lunvex::sitetext::v_isImgExe("pngs5"));
    EXPECT_TRUE(lunvex::sitetext::v_isNTYImage("http://a.com/icon_32.png"));
    EXPECT_TRUE(lunvex::sitetext::v_isNTYImage("http://a.com/top-banner.jpg"));
    EXPECT_FALSE(lunvex::sitetext::v_isNTYImage("http://a.com/photo.jpg"));
}

}  // namespace image_extraction_test_detail
}  // namespace
