// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/site/center/QXSite.h"
#include "app/site/rules/SiteDocument.h"

using lunvex::QXSite;

namespace {
namespace site_configure_test_detail {

pf::xml::DocumentPtr configured(const std::string& configure, const std::string& version = "1") {
    return lunvex::SiteXMLString("<site version=\"" + version + "\"><configure>" + configure + "</configure></site>");
}

}  // namespace site_configure_test_detail
}  // namespace

using namespace site_configure_test_detail;

TEST(QXSiteConfigure, ANewHashReadsTheConfigurationAgainAndTheSameHashChangesNothing) {
    auto site = std::make_shared<QXSite>();
    EXPECT_EQ(site->charsets, (std::vector<std::string>{"gb2312", "gbk"}));
    auto first = configured("<pagefromzero>yes</pagefromzero><charset>big5</charset><webEncode>1</webEncode>"
                            "<charsets>big5|utf-8</charsets><others cache=\"no\" audio=\"true\"/>",
                            "1.5");
    ASSERT_TRUE(first);
    site->updateDoc(first, std::string("h1"), 1.5F);
    EXPECT_EQ(site->configureCount(), 1);
    EXPECT_EQ(site->siteDoc, first);
    EXPECT_EQ(site->xmlVersion, std::optional<std::string>("1.5"));
    EXPECT_TRUE(site->pageStartFromZero());
    EXPECT_EQ(site->siteEncode, std::optional<std::string>("big5"));
    EXPECT_TRUE(site->webEncode);
    // The last named charset ends first.
    EXPECT_EQ(site->charsets, (std::vector<std::string>{"utf-8", "big5", "gb2312", "gbk"}));
    EXPECT_TRUE(site->isSetChareset);
    EXPECT_FALSE(site->siteCacheAttribute());
    EXPECT_TRUE(site->siteAudioAttribute());
    EXPECT_FALSE(site->siteDownloadContent());

    // Same hash: nothing is read again, even from another document.
    site->shouldResetWebPhoto = false;
    auto second = configured("<pagefromzero>no</pagefromzero><charsets>gbk</charsets>", "2");
    site->updateDoc(second, std::string("h1"), 2.0F);
    EXPECT_EQ(site->configureCount(), 1);
    EXPECT_EQ(site->siteDoc, first);
    EXPECT_FALSE(site->shouldResetWebPhoto);

    // A new hash: the new document's values, earlier charsets kept behind the new ones,
    // fields it does not name left as they were.
    site->updateDoc(second, std::string("h2"), 2.0F);
    EXPECT_EQ(site->configureCount(), 2);
    EXPECT_TRUE(site->shouldResetWebPhoto);
    EXPECT_FALSE(site->pageStartFromZero());
    EXPECT_EQ(site->charsets, (std::vector<std::string>{"gbk", "utf-8", "big5", "gb2312"}));
    EXPECT_EQ(site->siteEncode, std::optional<std::string>("big5"));
    EXPECT_FLOAT_EQ(site->plugVersion.value_or(0), 2.0F);

    // No hash always counts as new.
    site->updateDoc(second, std::nullopt, 2.0F);
    site->updateDoc(second, std::nullopt, 2.0F);
    EXPECT_EQ(site->configureCount(), 4);
}

TEST(QXSiteConfigure, CharsetListsAndPluginRules) {
    struct Case {
        const char* text;
        std::vector<std::string> charsets;
    } cases[] = {
        {"utf-8|big5", {"big5", "utf-8", "gb2312", "gbk"}},
        {"gbk", {"gbk", "gb2312"}},
        {"\n\t big5 \r\n", {"big5", "gb2312", "gbk"}},
        {"   ", {"gb2312", "gbk"}},
    };
    for (const auto& c : cases) {
        auto site = std::make_shared<QXSite>();
        site->updateDoc(configured(std::string("<charsets>") + c.text + "</charsets>"), std::nullopt, 1.0F);
        EXPECT_EQ(site->charsets, c.charsets) << c.text;
    }
    auto site = std::make_shared<QXSite>();
    auto doc = lunvex::SiteXMLString(std::string(
        "<site version=\"1\"><rule><plugin>[{\"name\":\"a\"}, 3, {\"name\":\"b\"}]</plugin></rule></site>"));
    site->updateDoc(doc, std::nullopt, 1.0F);
    ASSERT_EQ(site->webPluginRules.size(), 2U);
    EXPECT_EQ(site->webPluginRules[1].asDictionary().get("name").asString(), "b");
    EXPECT_TRUE(site->siteCacheAttribute());  // no others: the defaults
}
