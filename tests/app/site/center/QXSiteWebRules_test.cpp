// ctest-labels: unit
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "app/site/center/QXFRegexFiler.h"
#include "app/site/center/QXSite.h"
#include "app/site/rules/SiteDocument.h"

using lunvex::QXSite;

namespace {
namespace web_rules_test_detail {

const char* kWebRulesDoc = R"(<site version="1">
  <css>  body{} </css>
  <web>
    <css></css>
    <nightcss>
      b{color:#fff}
    </nightcss>
    <js>
      var a = 1;
      var b = 2;
    </js>
    <path name="fregexs">
      <furls><path value=""/><path value="http://ads.example/"/></furls>
      <path value=""/>
      <path value="track\.js"/>
      <ifdomain value="a|b"><path value="pixel"/></ifdomain>
      <ifdomain value="c"></ifdomain>
      <unlessdomain value="d"><path value=""/></unlessdomain>
    </path>
    <path name="go_fregexs">
      <ifdomain value="a|b"><path value="pixel"/></ifdomain>
    </path>
  </web>
  <photo>[{"trigger":["news\\.example"],"image":{"include":["\\.jpg$"],"unclude":["thumb"]},"a":{"include":[],"unclude":["\\.html$"]}}]</photo>
  <uibind>
    <feature:news xmlns:feature="https://lunvex.app/ns/site-rules/feature">
      <controllers><controller name="list"><bind object="topic">
        <item id="title" mapto="name" weight="2"/><item id="date"/>
      </bind></controller></controllers>
    </feature:news>
  </uibind>
</site>)";

std::shared_ptr<QXSite> webSite(const std::string& text, const char* hash = "w1") {
    auto site = std::make_shared<QXSite>();
    site->updateDoc(lunvex::SiteXMLString(text), std::string(hash), 1.0F);
    return site;
}

pf::Dictionary photoParam(const char* betourl, const char* aurl) {
    pf::Dictionary d;
    d.set("betourl", pf::Value(std::string(betourl)));
    if (aurl) d.set("aurl", pf::Value(std::string(aurl)));
    d.set("xpath", pf::Value());
    return d;
}

}  // namespace web_rules_test_detail
}  // namespace

using namespace web_rules_test_detail;

TEST(QXSiteWebRules, StylesScriptAndFilterListsAreReadOncePerDocument) {
    auto site = webSite(kWebRulesDoc);
    EXPECT_EQ(site->web_css(), std::optional<std::string>(""));  // present but empty
    EXPECT_EQ(site->web_nightcss(), std::optional<std::string>("b{color:#fff}"));
    EXPECT_EQ(site->web_js(), std::optional<std::string>("var a = 1;\n      var b = 2;"));
    EXPECT_EQ(site->layoutCss(), "body{}");
    EXPECT_EQ(site->layoutScript(), std::optional<std::string>(""));

    auto filters = site->web_filter_regexs();
    ASSERT_TRUE(filters);
    // "c" has no children and "d" no usable path: neither gives a filter.
    ASSERT_EQ(filters->size(), 3u);
    EXPECT_EQ((*filters)[0]->rfType, 0);
    EXPECT_EQ((*filters)[0]->furlRegxs().size(), 2u);  // the empty value kept
    EXPECT_EQ((*filters)[1]->rfType, 1);
    EXPECT_EQ((*filters)[1]->furlRegxs().size(), 1u);  // the empty value dropped
    EXPECT_EQ((*filters)[2]->rfType, 2);
    EXPECT_EQ((*filters)[2]->domainRegxs().size(), 2u);
    EXPECT_FALSE((*filters)[2]->domainRegx);
    auto go = site->web_go_filter_regexs();
    ASSERT_TRUE(go && go->size() == 1u);
    EXPECT_EQ((*go)[0]->domainRegx, std::optional<std::string>("a|b"));
    EXPECT_EQ(site->web_filter_regexs()->at(0), filters->at(0));  // cached

    // The same hash keeps the caches, a new document clears them.
    site->updateDoc(lunvex::SiteXMLString(std::string("<site version=\"2\"><web><css>x{}</css></web></site>")),
                    std::string("w1"), 2.0F);
    EXPECT_EQ(site->web_css(), std::optional<std::string>(""));
    site->updateDoc(lunvex::SiteXMLString(std::string("<site version=\"2\"><web><css>x{}</css></web></site>")),
                    std::string("w2"), 2.0F);
    EXPECT_EQ(site->web_css(), std::optional<std::string>("x{}"));
    EXPECT_FALSE(site->web_nightcss());
    ASSERT_TRUE(site->web_filter_regexs());
    EXPECT_TRUE(site->web_filter_regexs()->empty());
    EXPECT_FALSE(site->photoModal());
    EXPECT_FALSE(std::make_shared<QXSite>()->web_filter_regexs());
}

TEST(QXSiteWebRules, PhotoRulesMatchSetsAndBinds) {
    auto site = webSite(kWebRulesDoc);
    ASSERT_TRUE(site->canShowPhotoPlug());
    EXPECT_TRUE(site->webPhotoValid("http://img.example/a.JPG", photoParam("http://news.example/1", nullptr)));
    EXPECT_FALSE(site->webPhotoValid("http://img.example/thumb.jpg", photoParam("http://news.example/1", nullptr)));
    // "image" gives 1 but "a" gives -1: no.
    EXPECT_FALSE(site->webPhotoValid("http://img.example/a.jpg", photoParam("http://news.example/1", "http://news.example/x.html")));
    EXPECT_FALSE(site->webPhotoValid("http://img.example/a.jpg", photoParam("http://other.example/", nullptr)));

    struct Row {
        const char* set;
        const char* text;
        std::int64_t answer;
    } rows[] = {
        {R"({"include":["a"],"unclude":[]})", "xAx", 1},
        {R"({"unclude":["z"]})", "abc", 0},
        {R"({"unclude":["b"]})", "abc", -1},
        {R"({"include":["q"]})", "abc", -1},
    };
    for (const auto& row : rows) {
        auto set = yw::GQXJSONValue(pf::Value(std::string(row.set)));
        ASSERT_TRUE(set) << row.set;
        EXPECT_EQ(QXSite::isMatchToClude(*set, std::string(row.text)), row.answer) << row.set;
    }

    auto bad = webSite(R"(<site version="1"><photo>[{"trigger":["x"],"image":"nope"}]</photo></site>)");
    EXPECT_FALSE(bad->photoModal());
    EXPECT_FALSE(bad->shouldResetWebPhoto);  // parsed once
    EXPECT_FALSE(bad->canShowPhotoPlug());

    auto binds = site->getBinds("news", "list", "topic");
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[0].asDictionary().get("mapto").asString(), "name");
    EXPECT_EQ(binds[0].asDictionary().get("weight").integerValue(), 2);
    EXPECT_EQ(binds[1].asDictionary().get("weight").integerValue(), 0);
    EXPECT_FALSE(binds[1].asDictionary().find("mapto"));
    EXPECT_TRUE(site->getBinds("news", "list", "it's").empty());
}
