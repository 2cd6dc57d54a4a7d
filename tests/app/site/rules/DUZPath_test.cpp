// ctest-labels: unit
#include "app/site/rules/DUZPath.h"

#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "app/site/center/QXSite.h"
#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/rules/SiteDocument.h"

namespace {
namespace duz_path_test_detail {
struct Loaded {
    pf::xml::DocumentPtr doc;
    std::shared_ptr<lunvex::DUZPath> path;
};
// One path element inside a site document (so named expressions resolve).
Loaded load(const std::string& pathElement, const std::shared_ptr<lunvex::QXSite>& site = nullptr,
            const std::string& extra = "") {
    Loaded l;
    l.doc = lunvex::SiteXMLString(lunvex::site_xmlFromContent(
        "<expresses><express name=\"t\" scope=\"text\"/><express name=\"h\" scope=\"html\"/></expresses>"
        "<functions><function name=\"twelve\">12</function></functions>" +
            extra + "<holder>" + pathElement + "</holder>",
        std::nullopt));
    if (!l.doc) return l;
    if (site) site->siteDoc = l.doc;
    auto holder = lunvex::elementForXPath(*l.doc->rootElement(), "./holder");
    pf::xml::ElementPtr el;
    lunvex::enumerateChildren(*holder, [&](const pf::xml::ElementPtr& e, std::size_t, bool& stop) {
        el = e;
        stop = true;
    });
    l.path = lunvex::DUZPath::QXEObjectWithElement(el, site);
    return l;
}

TEST(RulePathAttributes, AttributeTableToFields) {
    auto l = load("<path:title xpath=\"//h1\" htmlxpath=\"//b\" jsonxpath=\"a.b\" xmlxpath=\"/x\" scope=\"body\" operate=\"AnD\" "
                  "charmax=\" 40 \" trim=\"no\" plaintext=\"0\" filterctl=\"yes\" alias=\"al\" bind=\"bd\" base=\"http://b.com/\" "
                  "logined=\"1\" imagelayout=\"3\" id=\"png\" sort=\"ascending\" select=\"\\d\" express=\"t\" subexpress=\"h\" "
                  "value=\"v\" match=\"\" mismatch=\"\" xnn=\"0\" hxnn=\"4\" force=\"1\" extend=\"2\" default=\"dv\" "
                  "param=\"1:p|-2::div\" inline=\"richtext\" unknown=\"x\"/>");
    ASSERT_TRUE(l.path);
    const auto& p = *l.path;
    EXPECT_EQ(p.name.value_or(""), "title");
    EXPECT_EQ(p.storedXPath().value_or(""), "//h1");
    EXPECT_EQ(p.htmlxpath.value_or(""), "//b");
    EXPECT_EQ(p.jsonXpath.value_or(""), "a.b");
    EXPECT_EQ(p.xmlXpath.value_or(""), "/x");
    EXPECT_EQ(p.scope().value_or(""), "body");
    EXPECT_EQ(p.operate, 1);
    EXPECT_EQ(p.charMax, 40u);
    EXPECT_FALSE(p.rh_trim);
    EXPECT_TRUE(p.rh_filter_ctl);
    EXPECT_EQ(p.alias.value_or(""), "al");
    EXPECT_EQ(p.bind.value_or(""), "bd");
    EXPECT_EQ(p.base.value_or(""), "http://b.com/");
    EXPECT_TRUE(p.needLogin);
    EXPECT_EQ(p.imagelayout, 3);
    EXPECT_EQ(p.pid.value_or(""), "png");
    EXPECT_EQ(p.sort.value_or(""), "ascending");
    EXPECT_EQ(p.select.value_or(""), "\\d");
    ASSERT_TRUE(p.expression);
    EXPECT_EQ(p.expression->scope, lunvex::DUZExpression::Text);
    ASSERT_TRUE(p.subExpression);
    EXPECT_EQ(p.subExpression->scope, lunvex::DUZExpression::Html);
    EXPECT_EQ(p.storedValue().value_or(""), "v");
    EXPECT_EQ(p.match.value_or("unset"), "");  // an empty match is stored
    EXPECT_FALSE(p.mismatch);                 // an empty mismatch is not
    EXPECT_EQ(p.xpathNodesNumber, 0);
    EXPECT_EQ(p.htmlXpathNodesNumber, 4);
    EXPECT_EQ(p.force, 1);
    EXPECT_EQ(p.extend, 2);
    EXPECT_EQ(p.defaultValue.value_or(""), "dv");
    EXPECT_EQ(p.param.value_or(""), "1:p|-2::div");
    EXPECT_EQ(p.inlineName.value_or(""), "richtext");
    EXPECT_FALSE(p.function);  // no site: the function attribute is ignored
}

TEST(RulePathAttributes, DefaultsAndEdgeReadings) {
    auto bare = load("<path name=\"x\"/>");
    ASSERT_TRUE(bare.path);
    EXPECT_EQ(bare.path->xpathNodesNumber, 1);
    EXPECT_EQ(bare.path->htmlXpathNodesNumber, 1);
    EXPECT_EQ(bare.path->charMax, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(bare.path->wrapIndex, -1);
    EXPECT_TRUE(bare.path->rh_trim && bare.path->rh_plain_text() && bare.path->rh_filter_ctl);
    lunvex::DUZWrap wrap;
    EXPECT_EQ(wrap.xpathNodesNumber, 0);
    EXPECT_EQ(wrap.htmlXpathNodesNumber, 0);

    struct Case {
        std::string element;
        std::function<bool(const lunvex::DUZPath&)> holds;
    };
    const Case cases[] = {
        {"<path trim=\"\"/>", [](const lunvex::DUZPath& p) { return p.rh_trim; }},
        {"<path trim=\"   \"/>", [](const lunvex::DUZPath& p) { return p.rh_trim; }},
        {"<path trim=\"no\"/>", [](const lunvex::DUZPath& p) { return !p.rh_trim; }},
        {"<path xnn=\"\"/>", [](const lunvex::DUZPath& p) { return p.xpathNodesNumber == 1; }},
        {"<path xnn=\"0\"/>", [](const lunvex::DUZPath& p) { return p.xpathNodesNumber == 0; }},
        {"<path operate=\"or\"/>", [](const lunvex::DUZPath& p) { return p.operate == 0; }},
        {"<path express=\"h\"/>", [](const lunvex::DUZPath& p) { return !p.rh_plain_text(); }},
        {"<path param=\" sort:reverse \"/>", [](const lunvex::DUZPath& p) { return p.isReverse(); }},
        {"<path express=\"nosuch\"/>", [](const lunvex::DUZPath& p) { return !p.expression; }},
    };
    for (const auto& c : cases) {
        auto l = load(c.element);
        ASSERT_TRUE(l.path) << c.element;
        EXPECT_TRUE(c.holds(*l.path)) << c.element;
    }
}

TEST(RulePathValues, StaticDefaultAndExtend) {
    auto site = std::make_shared<lunvex::QXSite>();
    site->siteid = "s1";
    auto md5 = load("<path value=\"12\" extend=\"2\"/>");
    EXPECT_EQ(md5.path->getPathStaticValue().asString(), yw::md5Hash("12"));
    auto fn = load("<path function=\"twelve\" value=\"ignored\" extend=\"2\"/>", site);
    ASSERT_TRUE(fn.path->function);
    // The function wins over the value attribute; its text result goes through the transform.
    EXPECT_EQ(fn.path->getPathStaticValue().asString(), yw::md5Hash("12"));
    auto def = load("<path default=\"dv\"/>");
    EXPECT_TRUE(def.path->getPathStaticValue().isNull());
    EXPECT_EQ(def.path->value().asString(), "dv");
    auto b64 = load("<path value=\"aGk=\" extend=\"9\"/>");
    EXPECT_EQ(b64.path->getPathStaticValue().asString(), "hi");
    EXPECT_EQ(b64.path->extendResult(pf::Value(12)).asString(), "12");
    auto mime = load("<path id=\"PNG\"/>");
    EXPECT_EQ(mime.path->mimeTypeFromId().value_or(""), "image/png");
    EXPECT_EQ(load("<path id=\"html\"/>").path->mimeTypeFromId().value_or(""), "text/html; charset=utf-8");
    EXPECT_FALSE(load("<path/>").path->mimeTypeFromId());
    EXPECT_EQ(load("<path value=\"{{string}}\" match=\"nil\"/>").path->groupValue().asString(), "1");
    EXPECT_TRUE(load("<path value=\"x\" match=\"nil\"/>").path->groupValue().isNull());
}

TEST(RulePathValues, GroupValueOperandsAndExclusions) {
    auto joined = load("<path><operate><path value=\"a\" operate=\"and\"/><path match=\"notnull\" operate=\"and\"/>"
                       "<path value=\"b\" operate=\"and\"/></operate></path>");
    EXPECT_EQ(joined.path->groupValue().asString(), "ab");
    auto first = load("<path><operate><path value=\"a\"/><path value=\"b\"/></operate></path>");
    EXPECT_EQ(first.path->groupValue().asString(), "a");
    auto removeAll = load("<path value=\"aabb\"><exclude><path value=\"ab\" xnn=\"0\"/></exclude></path>");
    EXPECT_EQ(removeAll.path->groupValue().asString(), "");
    auto keep = load("<path value=\"aabb\"><exclude><path value=\"ab\" xnn=\"-1\"/></exclude></path>");
    EXPECT_EQ(keep.path->groupValue().asString(), "aabb");
    auto once = load("<path value=\"x-x-x\"><exclude><path value=\"-\" xnn=\"1\"/></exclude></path>");
    EXPECT_EQ(once.path->groupValue().asString(), "xx-x");
    // An exclusion with an empty value reads its default as a pattern; position 2 rewrites only the second match.
    auto positional = load("<path value=\"a1 a2 a3\"><exclude><path value=\"\" default=\"a(\\d)\" xnn=\"2\"/></exclude></path>");
    EXPECT_EQ(positional.path->groupValue().asString(), "a1 a a3");
    auto url = load("<path><operate><path value=\"img/x.png\" base=\"http://h.com/dir/\"/></operate></path>");
    url.path->operatePaths->front()->isUrl = true;
    EXPECT_EQ(url.path->groupValue().asString(), "http://h.com/dir/img/x.png");
}

TEST(RulePathValues, SubPathFilterTagsAndCopies) {
    auto l = load("<path xpath=\"//script\" jsonxpath=\"data.list\" hxnn=\"0\" express=\"t\"/>");
    ASSERT_TRUE(l.path->haveSubPath());
    auto sub = l.path->getSubPath();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->storedXPath().value_or(""), "data.list");
    EXPECT_EQ(sub->xpathNodesNumber, 0);
    EXPECT_EQ(sub->htmlXpathNodesNumber, 1);
    EXPECT_EQ(sub->scope().value_or(""), "doc");
    EXPECT_EQ(sub->expression, l.path->expression);
    auto emptyHtml = load("<path htmlxpath=\"\" jsonxpath=\"a\"/>");
    EXPECT_FALSE(emptyHtml.path->haveSubPath());
    EXPECT_FALSE(emptyHtml.path->getSubPath());

    auto tags = load("<path param=\"1:p|-2::div|\"/>").path->getFilterTags();
    ASSERT_TRUE(tags);
    ASSERT_EQ(tags->size(), 2u);
    EXPECT_EQ((*tags)[0]["0"].asString(), "p");
    EXPECT_EQ((*tags)[1]["-2"].asString(), "div");

    auto fnPath = load("<path xpath=\"//li[{{n}}]\"><operate><path value=\"a\"/></operate></path>");
    fnPath.path->setRunVariables(pf::Dictionary{{"n", pf::Value(2)}});
    EXPECT_EQ(fnPath.path->xpath().value_or(""), "//li[2]");
    auto copy = fnPath.path->copyPath();
    EXPECT_EQ(copy->storedXPath().value_or(""), "//li[2]");  // evaluated when copied
    fnPath.path->setRunVariables(pf::Dictionary{{"n", pf::Value(3)}});
    EXPECT_EQ(fnPath.path->xpath().value_or(""), "//li[3]");  // evaluated on every read
    EXPECT_EQ(copy->storedXPath().value_or(""), "//li[2]");
    ASSERT_TRUE(copy->operatePaths);
    EXPECT_NE(copy->operatePaths->front(), fnPath.path->operatePaths->front());
}

TEST(RulePathContext, ObjectsAndVariablesReachSubPaths) {
    auto l = load("<path express=\"t\"><operate><path value=\"a\"/></operate><exclude><path value=\"b\"/></exclude></path>");
    auto beto = std::make_shared<pf::Object>();
    auto here = std::make_shared<pf::Object>();
    l.path->setBeto(beto);
    l.path->setThisBeto(here);
    l.path->setRunVariables(pf::Dictionary{{"k", pf::Value("v")}});
    for (auto* list : {&l.path->operatePaths, &l.path->excludePaths}) {
        auto& sub = (*list)->front();
        EXPECT_EQ(sub->beto(), beto);
        EXPECT_EQ(sub->thisBeto(), here);
        EXPECT_EQ(sub->runVariables().get("k").asString(), "v");
    }
    EXPECT_EQ(l.path->expression->thisBeto(), here);
    // Merging keeps other entries; an empty dictionary changes nothing.
    l.path->setRunVariables(pf::Dictionary{{"k2", pf::Value("w")}});
    l.path->setRunVariables(pf::Dictionary{});
    EXPECT_EQ(l.path->runVariables().count(), 2u);
}

}  // namespace duz_path_test_detail
}  // namespace
