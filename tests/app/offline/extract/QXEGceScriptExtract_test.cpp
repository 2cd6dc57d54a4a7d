// ctest-labels: unit
#include "app/offline/extract/QXEGceScriptExtract.h"

#include <gtest/gtest.h>

#include <chrono>

#include "app/offline/extract/NodeExclude.h"
#include "foundation/value/JSON.h"

namespace lunvex {
namespace {

const char* kPage = R"(<html><body>
<div class="a">one<script>x()</script><span class="ad">buy</span></div>
<div class="a">two<script>y()</script></div>
<div class="a">three</div>
<p id="p1">Contact: 555-0100 today</p>
<img src="/pic/1.jpg">
</body></html>)";

std::shared_ptr<yw::YWHTMLDocument> page() { return yw::YWHTMLDocument::initWithHTMLString(kPage); }

TEST(ScriptWrapSelection, AnswersInEachShape) {
    struct Case {
        const char* name;
        std::string xpath;
        std::optional<std::int64_t> index;
        std::vector<std::string> excludeXPaths;
        std::vector<std::string> keys;
        std::int64_t find, filter;
    };
    const std::vector<Case> cases = {
        {"all", "//div[@class='a']", std::nullopt, {}, {"html", "text", "find", "filter"}, 3, 0},
        {"second", "//div[@class='a']", 2, {}, {"html", "text", "find", "filter"}, 3, 2},
        {"negative index is all", "//div[@class='a']", -4, {}, {"html", "text", "find", "filter"}, 3, 0},
        {"past the end", "//div[@class='a']", 4, {}, {"filter"}, -1, 3},
        {"nothing", "//table", std::nullopt, {}, {"find"}, 0, -1},
        {"self excluded", "//div[@class='a']", 3, {"self::div"}, {"filter"}, -1, 3},
        {"error", "//div[", std::nullopt, {}, {"error"}, -1, -1},
    };
    for (const auto& c : cases) {
        auto doc = page();
        auto answer = handleXPath(doc, c.xpath, c.index, c.excludeXPaths, {});
        ASSERT_TRUE(answer) << c.name;
        auto keys = answer->keys();
        std::sort(keys.begin(), keys.end());
        auto expected = c.keys;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected) << c.name;
        if (c.find >= 0) {
            EXPECT_EQ(answer->get("find").integerValue(), c.find) << c.name;
        }
        if (c.filter >= 0) {
            EXPECT_EQ(answer->get("filter").integerValue(), c.filter) << c.name;
        }
    }
    EXPECT_FALSE(handleXPath(page(), "", std::nullopt, {}, {}));
}

TEST(ScriptWrapSelection, ExclusionsLeaveThePageAndTextsAreRemoved) {
    auto doc = page();
    auto answer = handleXPath(doc, "//div[@class='a']", 1, {".//script", ".//span[@class='ad']"}, {});
    ASSERT_TRUE(answer);
    const std::string html = answer->get("html").asString();
    EXPECT_EQ(html.find("script"), std::string::npos);
    EXPECT_EQ(html.find("buy"), std::string::npos);
    EXPECT_EQ(answer->get("text").asString(), "one");
    // Gone from the document for later wraps too.
    EXPECT_FALSE(doc->nodeForXPath("//div[1]/script"));
    EXPECT_TRUE(doc->nodeForXPath("//div[2]/script"));

    auto texts = handleXPath(page(), "//p", std::nullopt, {}, {"today", "[0-9]{3}-[0-9]{4}"});
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->get("text").asString(), "Contact:  ");
}

TEST(ScriptWrapSelection, ACatastrophicExclusionPatternEndsAtItsLimitAndChangesNothing) {
    const std::string text = std::string(40, 'a') + "!";
    const auto start = std::chrono::steady_clock::now();
    const std::string out = handleExcludesTextWithLimits(text, {"^(a+)+$"});
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(out, text);
    EXPECT_LT(spent, kScriptPatternTimeLimit * 10);
    EXPECT_FALSE(scriptPatternMatches("^(a+)+$", text));
    EXPECT_FALSE(scriptPatternMatches(std::string(kScriptPatternMaxLength + 1, 'a'), "aaa"));
}

std::shared_ptr<yw::YWHTMLDocument> widePage() {
    std::string html = "<html><body><div class=\"a\">keep<span>drop</span></div>";
    for (int i = 0; i < 400; ++i) html += "<p>x</p>";
    return yw::YWHTMLDocument::initWithHTMLString(html + "</body></html>");
}

// Cubic in the page: far beyond any budget.
constexpr const char* kRunaway = "//*[count(//*[count(//p) > 0]) > 0]";

TEST(ScriptWrapSelection, XPathsShareABudgetAndACancelledRunStops) {
    struct Case {
        const char* name;
        std::string xpath;
        std::vector<std::string> excludeXPaths;
        bool cancelled;
        std::optional<std::string> text;  // nullopt: no answer; "": {"find": 0}
    };
    const std::vector<Case> cases = {
        {"runaway selection counts as no match", kRunaway, {}, false, ""},
        {"runaway exclusion removes nothing", "//div[@class='a']", {kRunaway}, false, "keepdrop"},
        {"cheap exclusion", "//div[@class='a']", {".//span"}, false, "keep"},
        {"cancelled", "//div[@class='a']", {".//span"}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        ScriptXPathLimits limits;
        limits.operations = 1'000'000;
        if (c.cancelled) limits.cancelled = [] { return true; };
        auto answer = handleXPath(widePage(), c.xpath, std::nullopt, c.excludeXPaths, {}, limits);
        ASSERT_EQ(answer.has_value(), c.text.has_value()) << c.name;
        if (!answer) continue;
        if (c.text->empty()) {
            EXPECT_EQ(answer->keys(), std::vector<std::string>{"find"}) << c.name;
            EXPECT_EQ(answer->get("find").integerValue(), 0) << c.name;
        } else {
            EXPECT_EQ(answer->get("text").asString(), *c.text) << c.name;
        }
        EXPECT_EQ(limits.exhausted, std::string(c.name).find("runaway") == 0) << c.name;
    }
    // The default budget ends a runaway wrap inside the extractor as well.
    QXEItOfflineScript s;
    s.name = "t";
    s.updateDictionary(pf::jsonParse(std::string(R"({"parser":[{"wrap":[{"xpath":")") + kRunaway +
                                     R"("},{"xpath":"//div[@class='a']"}]}]})")
                           ->asDictionary());
    QXEGceScriptExtract extract(widePage(), pf::URL::parse("https://e.example.com/a"), s);
    EXPECT_EQ(extract.parser().text, "keepdrop") << "the next wrap has a budget of its own";
    QXEGceScriptExtract cancelled(widePage(), pf::URL::parse("https://e.example.com/a"), s);
    cancelled.setCancelled([] { return true; });
    EXPECT_FALSE(cancelled.parser().html);
}

QXEItOfflineScript scriptOf(const char* json) {
    QXEItOfflineScript s;
    s.name = "t";
    auto v = pf::jsonParse(json);
    s.updateDictionary(v->asDictionary());
    return s;
}

TEST(ScriptExtraction, TheFirstApplyingParserWithHTMLDecides) {
    struct Case {
        const char* name;
        const char* script;
        const char* url;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        {"pattern mismatch then empty pattern",
         R"({"parser":[{"match":"other\\.org","wrap":[{"xpath":"//p"}]},{"wrap":[{"xpath":"//div[3]"}]}]})",
         "https://news.example.com/s/1", "three"},
        {"first with html wins",
         R"({"parser":[{"match":"example","wrap":[{"xpath":"//div[3]"}]},{"wrap":[{"xpath":"//p"}]}]})",
         "https://news.example.com/s/1", "three"},
        {"decoded address matches",
         R"({"parser":[{"match":"/s/é","wrap":[{"xpath":"//div[3]"}]}]})", "https://news.example.com/s/%C3%A9",
         "three"},
        {"nothing applies", R"({"parser":[{"match":"zzz","wrap":[{"xpath":"//p"}]}]})",
         "https://news.example.com/s/1", std::nullopt},
    };
    for (const auto& c : cases) {
        QXEGceScriptExtract extract(page(), pf::URL::parse(c.url), scriptOf(c.script));
        auto result = extract.parser();
        EXPECT_EQ(result.text, c.text) << c.name;
        EXPECT_EQ(result.html.has_value(), c.text.has_value()) << c.name;
    }
    QXEGceScriptExtract none(page(), pf::URL::parse("https://e.example.com/"), std::nullopt);
    EXPECT_FALSE(none.parser().html);
}

}  // namespace
}  // namespace lunvex
