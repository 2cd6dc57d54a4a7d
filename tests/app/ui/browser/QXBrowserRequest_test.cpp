// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/ui/browser/QXBrowserRequest.h"
#include "foundation/url/URLObject.h"

using namespace lunvex::browser;

namespace {
namespace qx_browser_request_test {

pf::URL url(const char* text) { return *pf::URL::parse(text); }

}  // namespace qx_browser_request_test
}  // namespace

namespace qbrt = qx_browser_request_test;

TEST(QXBrowserRequestGetters, DefaultsAndStoredForms) {
    pf::Dictionary empty;
    EXPECT_FALSE(browser_History(empty));
    EXPECT_EQ(browser_Title(empty), std::nullopt);
    EXPECT_EQ(browser_Doc(empty), std::nullopt);
    EXPECT_EQ(browser_Url(empty), std::nullopt);
    EXPECT_EQ(browser_OpenUrlMethod(empty), -1);
    EXPECT_EQ(browser_Task(empty), nullptr);
    EXPECT_FALSE(browser_AsynData(empty));
    EXPECT_FALSE(browser_AsynDataFinished(empty));
    EXPECT_EQ(browser_AsynDataKey(empty), std::nullopt);
    EXPECT_TRUE(browser_Source(empty).isNull());

    // Null entries count as absent.
    pf::Dictionary nulls{{"history", pf::Value()}, {"title", pf::Value()}, {"OpenUrlMethod", pf::Value()}, {"url", pf::Value()}};
    EXPECT_FALSE(browser_History(nulls));
    EXPECT_EQ(browser_Title(nulls), std::nullopt);
    EXPECT_EQ(browser_OpenUrlMethod(nulls), -1);
    EXPECT_EQ(browser_Url(nulls), std::nullopt);

    auto task = QXOpenURLWebTask::make();
    pf::Dictionary d{{"title", 1},
                     {"doc", "<p>x</p>"},
                     {"url", "http://example.org/a b"},
                     {"OpenUrlMethod", 2},
                     {"task", task},
                     {"asynData", true},
                     {"asynDataKey", "k"},
                     {"source", "reader"}};
    EXPECT_EQ(browser_Title(d), "1");
    EXPECT_EQ(browser_Doc(d), "<p>x</p>");
    ASSERT_TRUE(browser_Url(d));
    EXPECT_EQ(browser_Url(d)->host(), "example.org");
    EXPECT_EQ(browser_OpenUrlMethod(d), 2);
    EXPECT_EQ(browser_Task(d), task);
    // Only asynData given: finished follows it.
    EXPECT_TRUE(browser_AsynDataFinished(d));
    EXPECT_EQ(browser_AsynDataKey(d), "k");
    EXPECT_EQ(browser_Source(d).asString(), "reader");

    d.set("asynDataFinished", false);
    EXPECT_FALSE(browser_AsynDataFinished(d));
    d.set("url", pf::URLObject::make(qbrt::url("https://example.com/x")));
    EXPECT_EQ(browser_Url(d), qbrt::url("https://example.com/x"));
    d.set("task", "not a task");
    EXPECT_EQ(browser_Task(d), nullptr);
}

// Each row: a setter applied to a dictionary; whether it stored anything and what the getter reads.
TEST(QXBrowserRequestSetters, WriteOnlyOnChange) {
    struct Row {
        const char* name;
        pf::Dictionary start;
        std::function<void(pf::Dictionary&)> set;
        pf::Dictionary expected;
    };
    auto task = QXOpenURLWebTask::make();
    auto other = QXOpenURLWebTask::make();
    std::vector<Row> rows = {
        {"history YES on empty", {}, [](auto& d) { setBrowser_History(d, true); }, {{"history", true}}},
        {"history NO on empty stores nothing", {}, [](auto& d) { setBrowser_History(d, false); }, {}},
        {"history NO over YES", {{"history", true}}, [](auto& d) { setBrowser_History(d, false); }, {{"history", false}}},
        {"method 2 on empty", {}, [](auto& d) { setBrowser_OpenUrlMethod(d, 2); }, {{"OpenUrlMethod", 2}}},
        {"method 2 again", {{"OpenUrlMethod", 2}}, [](auto& d) { setBrowser_OpenUrlMethod(d, 2); }, {{"OpenUrlMethod", 2}}},
        {"method -1 on empty stores nothing", {}, [](auto& d) { setBrowser_OpenUrlMethod(d, -1); }, {}},
        {"finished YES follows asynData", {{"asynData", true}}, [](auto& d) { setBrowser_AsynDataFinished(d, true); },
         {{"asynData", true}}},
        {"finished NO against asynData", {{"asynData", true}}, [](auto& d) { setBrowser_AsynDataFinished(d, false); },
         {{"asynData", true}, {"asynDataFinished", false}}},
        {"asynData YES", {}, [](auto& d) { setBrowser_AsynData(d, true); }, {{"asynData", true}}},
        {"title nil removes", {{"title", "t"}}, [](auto& d) { setBrowser_Title(d, std::nullopt); }, {}},
        {"title set", {}, [](auto& d) { setBrowser_Title(d, std::string("t")); }, {{"title", "t"}}},
        {"title equal to number form keeps number", {{"title", 1}}, [](auto& d) { setBrowser_Title(d, std::string("1")); },
         {{"title", 1}}},
        {"doc set", {}, [](auto& d) { setBrowser_Doc(d, std::string("<b/>")); }, {{"doc", "<b/>"}}},
        {"key nil on empty", {}, [](auto& d) { setBrowser_AsynDataKey(d, std::nullopt); }, {}},
        {"source nil removes", {{"source", "s"}}, [](auto& d) { setBrowser_Source(d, pf::Value()); }, {}},
        {"task set", {}, [task](auto& d) { setBrowser_Task(d, task); }, {{"task", task}}},
        {"task same kept", {{"task", task}}, [task](auto& d) { setBrowser_Task(d, task); }, {{"task", task}}},
        {"task replaced by another", {{"task", task}}, [other](auto& d) { setBrowser_Task(d, other); }, {{"task", other}}},
        {"task nil removes", {{"task", task}}, [](auto& d) { setBrowser_Task(d, nullptr); }, {}},
    };
    for (auto& row : rows) {
        pf::Dictionary d = row.start;
        row.set(d);
        EXPECT_TRUE(d == row.expected) << row.name;
    }
}

TEST(QXBrowserRequestSetters, UrlStoredAsURLAndComparedByValue) {
    pf::Dictionary d{{"url", "http://example.org/"}};
    // The same URL as the string gives: unchanged, the string stays.
    setBrowser_Url(d, qbrt::url("http://example.org/"));
    EXPECT_TRUE(d.get("url").isString());
    setBrowser_Url(d, qbrt::url("http://example.org/b"));
    ASSERT_TRUE(d.get("url").isObject());
    EXPECT_EQ(browser_Url(d), qbrt::url("http://example.org/b"));
    setBrowser_Url(d, std::nullopt);
    EXPECT_FALSE(d.contains("url"));
}
