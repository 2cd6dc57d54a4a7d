// ctest-labels: unit asan
#include "app/site/parsers/BBSHTMLParser.h"

#include <gtest/gtest.h>

#include "app/site/center/QXSite.h"
#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/DUZRequest.h"

namespace {
namespace bbs_html_parser_test_detail {
const char* const kPage =
    "<html><head><title>T</title>%BASE%"
    "<link rel=\"apple-touch-icon\" href=\"/touch.png\">"
    "<link rel=\"shortcut icon\" href=\"/fav.ico\">"
    "<link rel=\"SHORTCUT ICON\" href=\"/fav.ico\">"
    "<link rel=\"bookmark\" href=\"http://b.example/bm.png\">"
    "<link rel=\"icon\" sizes=\"32x32\" href=\"/s32.png\">"
    "<link rel=\"icon\" href=\"/x\">"
    "</head><body><div id=\"main\"><h1>Head</h1>"
    "<ul><li>one</li><li> two </li><li>three</li></ul>"
    "<span>a</span><span>b</span>"
    "<a class=\"x\" href=\"rel/a.html\">A</a> <a id=\"y\" href=\"/b.html\">B</a> <a class=\"z\" href=\"c.html\">C</a>"
    "<p id=\"p1\">first</p> <p id=\"p2\">second</p>"
    "</div></body></html>";

std::string page(const std::string& base = "") {
    std::string p = kPage;
    p.replace(p.find("%BASE%"), 6, base);
    return p;
}

std::shared_ptr<lunvex::DUZExpression> expression(std::int64_t scope, const std::string& key = "") {
    auto e = std::make_shared<lunvex::DUZExpression>();
    e->scope = scope;
    if (!key.empty()) e->express_key = key;
    return e;
}

std::shared_ptr<lunvex::DUZPath> path(const std::string& xpath, const std::string& scope = "",
                                      std::shared_ptr<lunvex::DUZExpression> ex = nullptr) {
    auto p = std::make_shared<lunvex::DUZPath>();
    p->setXPath(xpath);
    if (!scope.empty()) p->setScope(scope);
    p->expression = std::move(ex);
    return p;
}

struct Fixture {
    std::shared_ptr<lunvex::QXSite> site = std::make_shared<lunvex::QXSite>();
    std::shared_ptr<lunvex::BBSHTMLParser> parser;
    explicit Fixture(const std::string& base = "") {
        site->setSiteHost("http://site.example/");
        parser = lunvex::BBSHTMLParser::parserWithString(page(base));
        parser->source = lunvex::DUZRequest::requestFromUrl(std::string("http://site.example/dir/page.html"), std::nullopt, site);
    }
    yw::HTMLNodePtr node(const std::string& xpath) { return parser->doc()->nodeForXPath(xpath); }
    std::string text(const lunvex::BBSValue& v) { return v.node ? v.node->allContents() : v.value.description(); }
};
}  // namespace bbs_html_parser_test_detail
}  // namespace

TEST(HTMLRuleParserSearch, ScopeWords) {
    using namespace bbs_html_parser_test_detail;
    Fixture f;
    auto self = path("./");
    // No current node yet: the body becomes it.
    self->setScope("self");
    EXPECT_EQ(f.parser->getBaseNodesWithPath(*self).node->tagName(), "body");
    f.parser->setCurrentNode(f.node("//p[@id='p1']"));
    struct Row {
        const char* scope;
        const char* expectTag;
        const char* expectText;
    };
    for (const Row& r : {Row{"self", "p", "first"}, Row{"next", "p", "second"}, Row{"parent", "div", nullptr},
                         Row{"body", "body", nullptr}, Row{"head", "head", nullptr}, Row{"HTMLSELF", "p", "first"}}) {
        SCOPED_TRACE(r.scope);
        auto p = path("./", r.scope);
        auto found = f.parser->getBaseNodesWithPath(*p);
        ASSERT_TRUE(found.node);
        EXPECT_EQ(found.node->tagName(), r.expectTag);
        if (r.expectText) {
            EXPECT_EQ(found.node->allContents(), r.expectText);
        }
    }
    // "prev" skips the white space between the paragraphs.
    f.parser->setCurrentNode(f.node("//p[@id='p2']"));
    EXPECT_EQ(f.text(f.parser->getBaseNodesWithPath(*path("./", "prev"))), "first");
    // "doc" searches the whole document.
    auto title = path("//title", "doc", expression(lunvex::DUZExpression::Text));
    EXPECT_EQ(f.parser->getValueFromPath(*title).value.asString(), "T");
    // The last element of its parent has no next.
    auto after = f.parser->getBaseNodesWithPath(*path("./", "next"));
    EXPECT_FALSE(after.node) << (after.node ? after.node->tagName() + ":" + after.node->allContents() : "");
}

TEST(HTMLRuleParserSearch, SelfNodePredicatesCountAndAlternatives) {
    using namespace bbs_html_parser_test_detail;
    Fixture f;
    auto anchors = *f.parser->doc()->nodesForXPath("//a");
    ASSERT_EQ(anchors.size(), 3u);
    auto self = path("./a[@class='x' or @id='y']", "self", expression(lunvex::DUZExpression::Text));
    std::vector<bool> hits;
    for (auto& a : anchors) {
        f.parser->setCurrentNode(a);
        hits.push_back(static_cast<bool>(f.parser->getBaseNodesWithPath(*self).node));
    }
    EXPECT_EQ(hits, (std::vector<bool>{true, true, false}));
    // A tag test that fails gives nothing; "./*" is the node; ".//a" nothing.
    f.parser->setCurrentNode(anchors[0]);
    auto search = lunvex::BBSValue::ofNode(anchors[0]);
    EXPECT_FALSE(f.parser->getAllResult(false, "./p[@class='x']", search, -1).node);
    EXPECT_TRUE(f.parser->getAllResult(false, "./*", search, -1).node);
    EXPECT_FALSE(f.parser->getAllResult(false, ".//a", search, -1).node);

    f.parser->setCurrentNode(nullptr);
    auto count = path("count(//li)", "body", expression(lunvex::DUZExpression::Text));
    EXPECT_EQ(f.parser->getValueFromPath(*count).value.asString(), "3");

    auto body = lunvex::BBSValue::ofNode(f.parser->body());
    auto alts = f.parser->getAllResult(true, "(//h1)|(//li)", body, -1);
    ASSERT_TRUE(alts.nodes);
    ASSERT_EQ(alts.nodes->size(), 4u);
    EXPECT_EQ((*alts.nodes)[0]->tagName(), "h1");
    EXPECT_EQ(f.text(f.parser->getAllResult(false, "(//h2)|(//li)", body, -1)), "one");
}

TEST(HTMLRuleParserEvaluation, NodeListsJoinsSortAndSelect) {
    using namespace bbs_html_parser_test_detail;
    Fixture f;
    // No expression: the nodes themselves.
    auto list = f.parser->getValueFromPath(*path("//li", "body"));
    ASSERT_TRUE(list.nodes);
    EXPECT_EQ(list.nodes->size(), 3u);
    // Joined texts: block tags on their own lines, inline ones run together.
    auto li = path("//li", "body", expression(lunvex::DUZExpression::Text));
    li->xpathNodesNumber = 0;
    EXPECT_EQ(f.parser->getValueFromPath(*li).value.asString(), "one\ntwo\nthree");
    auto spans = path("//span", "body", expression(lunvex::DUZExpression::Text));
    spans->xpathNodesNumber = 0;
    EXPECT_EQ(f.parser->getValueFromPath(*spans).value.asString(), "ab");
    // Sorting and selecting among the texts.
    auto sorted = path("//li", "body", expression(lunvex::DUZExpression::Text));
    sorted->sort = "Ascending";
    EXPECT_EQ(f.parser->getValueFromPath(*sorted).value.asString(), " two ");
    sorted->sort = "descending";
    EXPECT_EQ(f.parser->getValueFromPath(*sorted).value.asString(), "three");
    auto selected = path("//li", "body", expression(lunvex::DUZExpression::Text));
    selected->select = "^th";
    EXPECT_EQ(f.parser->getValueFromPath(*selected).value.asString(), "three");
    // A failed search leaves a message naming the XPath.
    EXPECT_TRUE(f.parser->getValueFromPath(*path("//nothing", "body")).isNull());
    EXPECT_NE(f.parser->getLastParserMessage().value_or("").find("//nothing"), std::string::npos);
}

TEST(HTMLRuleParserLinks, ResolvedWithAndWithoutDocumentBase) {
    using namespace bbs_html_parser_test_detail;
    struct Row {
        const char* xpath;
        const char* plain;
        const char* based;
    };
    const Row rows[] = {
        {"//a[@class='x']", "http://site.example/dir/rel/a.html", "http://cdn.example/base/rel/a.html"},
        {"//a[@id='y']", "http://site.example/b.html", "http://cdn.example/b.html"},
    };
    Fixture plain;
    Fixture based("<base href=\"http://cdn.example/base/\">");
    EXPECT_EQ(based.parser->getPathBaseUrl().value_or(""), "http://cdn.example/base/");
    EXPECT_FALSE(plain.parser->getPathBaseUrl());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.xpath);
        for (auto* fx : {&plain, &based}) {
            auto p = path(r.xpath, "body", expression(lunvex::DUZExpression::Attr, "href"));
            p->isUrl = true;
            auto result = fx->parser->getSingleStringValueFromPath(p.get(), true);
            EXPECT_EQ(result.string(), fx == &plain ? r.plain : r.based);
        }
    }
    // Null markers pass unchanged; an explicit base with a single slash link keeps the base.
    EXPECT_EQ(plain.parser->addURLPath(std::string("qxenull"), std::string("http://o.example/")).value_or(""), "qxenull");
    EXPECT_EQ(plain.parser->addURLPath(std::string("/x/y"), std::string("http://o.example/k")).value_or(""), "http://o.example/k/x/y");
    EXPECT_EQ(plain.parser->addURLPath(std::string("//img.example.com/a.png"), std::string("https://o.example/k")).value_or(""),
              "https://img.example.com/a.png");
    EXPECT_EQ(plain.parser->addURLPath(std::string("//local"), std::string("https://o.example/k")).value_or(""), "https://o.example/local");
}

TEST(HTMLRuleParserLinks, FiveIconXPathsInOrder) {
    using namespace bbs_html_parser_test_detail;
    Fixture f;
    auto all = f.parser->getShortcutICONURLList();
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, (std::vector<std::string>{"http://site.example/touch.png", "http://site.example/fav.ico", "http://b.example/bm.png",
                                              "http://site.example/s32.png"}));
    EXPECT_EQ(f.parser->getShortcutICONURL().value_or(""), "http://site.example/touch.png");
    EXPECT_EQ(f.parser->getBookmarkICONURL().value_or(""), "http://b.example/bm.png");
    EXPECT_EQ(lunvex::BBSHTMLParser::iconXPaths().size(), 5u);
}

TEST(HTMLRuleParserResults, GroupTextsBase64ExclusionsAndRanges) {
    using namespace bbs_html_parser_test_detail;
    Fixture f;
    // Only a whole, strict Base64 text of UTF-8 is decoded.
    for (auto [in, out] : {std::pair<const char*, const char*>{"aGVsbG8gd29ybGQ=", "hello world"}, {"page=abc=", "page=abc="},
                           {"YWJj", "YWJj"}, {"//////8=", "//////8="}}) {
        SCOPED_TRACE(in);
        auto p = std::make_shared<lunvex::DUZPath>();
        p->setValue(std::string(in));
        EXPECT_EQ(f.parser->getGroupPathStringValueFromPath(p.get()).string(), out);
    }
    // Literal exclusions: all occurrences until none is left, n passes, or none.
    auto ex = [](std::int64_t n) {
        auto e = std::make_shared<lunvex::DUZPath>();
        e->setValue(std::string("ab"));
        e->xpathNodesNumber = n;
        return std::vector<std::shared_ptr<lunvex::DUZPath>>{e};
    };
    EXPECT_EQ(f.parser->handleExcludesText("aabbc", ex(0)), "c");
    EXPECT_EQ(f.parser->handleExcludesText("aabbc", ex(1)), "abc");
    EXPECT_EQ(f.parser->handleExcludesText("aabbc", ex(-1)), "aabbc");
    // An exclusion XPath removes every match, once per node.
    auto li = path("//ul", "body", expression(lunvex::DUZExpression::Text));
    li->excludePaths = std::vector<std::shared_ptr<lunvex::DUZPath>>{path("//li")};
    EXPECT_EQ(f.parser->getValueFromPath(*li).value.asString(), "");
    EXPECT_FALSE(f.parser->doc()->nodeForXPath("//li"));
    // The request's result range cuts lists.
    f.parser->source->result_rangeString = "{ 2 , 3 }";
    auto anchors = *f.parser->doc()->nodesForXPath("//a");
    anchors.push_back(anchors[0]);
    EXPECT_EQ(f.parser->resultFromArray(anchors).size(), 2u);
}

TEST(HTMLRuleParserResults, RequestsAndWrapItems) {
    using namespace bbs_html_parser_test_detail;
    Fixture f;
    // A request with its own URL takes the found text as its link.
    auto own = lunvex::DUZRequest::requestFromUrl(std::string("http://own.example/"), std::nullopt, f.site);
    own->setXPath(std::string("//a[@class='x']"));
    own->setScope(std::string("body"));
    own->expression = expression(lunvex::DUZExpression::Attr, "href");
    bool notMatch = true;
    auto same = f.parser->getQXERequestValueFromPath(own, &notMatch, false);
    ASSERT_EQ(same, own);
    EXPECT_FALSE(notMatch);
    EXPECT_EQ(own->link().value_or(""), "http://site.example/dir/rel/a.html");
    EXPECT_EQ(own->url().value_or(""), "http://own.example/");
    // A request without a URL of its own takes the joined address as its URL, on a copy.
    auto bare = std::make_shared<lunvex::DUZRequest>();
    bare->setSite(f.site);
    bare->setXPath(std::string("//a[@id='y']"));
    bare->setScope(std::string("body"));
    bare->expression = expression(lunvex::DUZExpression::Attr, "href");
    auto found = f.parser->getRequestValueFromPath(bare);
    ASSERT_TRUE(found);
    EXPECT_NE(found, bare);
    EXPECT_EQ(found->url().value_or(""), "http://site.example/b.html");
    bare->match = "^nomatch";
    EXPECT_FALSE(f.parser->getRequestValueFromPath(bare));

    int calls = 0;
    std::size_t items = 0;
    auto once = std::make_shared<lunvex::DUZWrap>();
    f.parser->getWrapArrayFromPath(*once, [&](const lunvex::BBSValue& v) {
        ++calls;
        items = v.value.isArray() ? v.value.asArray().size() : 0;
    }, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(items, 1u);
    auto wrap = std::make_shared<lunvex::DUZWrap>();
    wrap->setXPath(std::string("//a"));
    wrap->setScope(std::string("body"));
    f.parser->getWrapArrayFromPath(*wrap, [&](const lunvex::BBSValue& v) { items = v.nodes ? v.nodes->size() : 0; }, true);
    EXPECT_EQ(items, 3u);
}
