// ctest-labels: unit asan
// An engine object's page questions, loading pages, web page information and
// the update engine's download of its page (on loopback, every callback on
// the given queue).
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/feeds/model/QXEItemChannel.h"
#include "app/feeds/model/QXEModel.h"
#include "app/site/center/QXSite.h"
#include "app/site/download/DUZBase.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/objects/QXEObjectPage.h"
#include "app/site/objects/QXEOutObject.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/SiteDocument.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "tests/app/site/parsers/SiteFixtureTestSupport.h"

using lunvex::DUZRequest;
using lunvex::QXEObject;
using lunvex::QXEObjectPtr;
using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;

namespace {
namespace qxe_object_download_test_detail {

using lunvex::site_fixture_test::siteFixture;

// Serves the fixture news list as an HTML page, delayMs late.
LoopbackServer::Handler odNewsPage(int delayMs = 0) {
    return [delayMs](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        r.body = siteFixture("news_list.html");
        r.delayMs = delayMs;
        return r;
    };
}

std::shared_ptr<lunvex::QXSite> odSite(bool fromZero, const std::string& rules = "") {
    auto site = std::make_shared<lunvex::QXSite>();
    site->siteid = "od.site";
    site->in_plugIdentifier = "od.site";
    site->in_plugType = 10;
    site->pageFromZero = fromZero;
    if (!rules.empty()) site->siteDoc = lunvex::SiteXMLString(rules);
    return site;
}

// Everything one download reported, and on which queue.
struct OdRun {
    pf::DispatchQueuePtr queue = pf::DispatchQueue::create("od.test.queue");
    std::mutex lock;
    std::atomic<int> completions{0};
    std::atomic<int> offQueue{0};
    std::vector<std::string> order;
    std::vector<QXEObjectPtr> added;
    std::vector<pf::ObjectPtr> elements;
    QXEObjectPtr object;
    std::optional<QXEObject::OutList> outputs;
    bool parsed = false, stale = false, stopped = false, dataOk = false;
    bool stopOnFirstAdd = false;

    void note(const std::string& what) {
        if (pf::DispatchQueue::current() != queue.get()) ++offQueue;
        std::lock_guard g(lock);
        order.push_back(what);
    }
    void start(const QXEObjectPtr& target) {
        target->downloadRequestHandle(
            queue,
            [this](const QXEObjectPtr&, const QXEObject::BasePtr&, const std::optional<pf::Data>& data, const QXEObject::WebURLPtr&,
                   bool ok, const std::optional<std::string>&) {
                note("data");
                dataOk = ok && data;
            },
            [this](const QXEObjectPtr&, const QXEObjectPtr& made, const pf::ObjectPtr& element) {
                note("add");
                std::lock_guard g(lock);
                if (made) added.push_back(made);
                if (element) elements.push_back(element);
                return stopOnFirstAdd;
            },
            [this](const auto&, const auto&, bool, bool) {
                note("group");
                return false;
            },
            [this](const auto&, const auto&) {
                note("out");
                return false;
            },
            nullptr,
            [this](const QXEObjectPtr& o, const QXEObject::BasePtr&, const QXEObject::WebURLPtr&,
                   const std::optional<QXEObject::OutList>& outs, bool p, bool s, bool st) {
                note("completion");
                object = o;
                outputs = outs;
                parsed = p;
                stale = s;
                stopped = st;
                ++completions;
            });
    }
};

}  // namespace qxe_object_download_test_detail
}  // namespace

using namespace qxe_object_download_test_detail;

TEST(QXEObjectDownload, PageQuestionsOfAFreshObjectFollowTheSitesFirstPage) {
    struct Row {
        bool fromZero;
        std::int64_t current, start, total, items, next, prev;
    } rows[] = {{false, 1, 1, 1, 0, 2, 1}, {true, 0, 0, 1, 0, 1, 0}};
    for (const auto& row : rows) {
        auto site = odSite(row.fromZero);
        auto o = QXEObject::initWithName("topic");
        o->setRequest(DUZRequest::requestFromUrl("http://od.example/list", std::nullopt, site));
        EXPECT_EQ(o->currentpage(), row.current) << row.fromZero;
        EXPECT_EQ(o->startpage(), row.start) << row.fromZero;
        EXPECT_EQ(o->totalpage(), row.total) << row.fromZero;
        EXPECT_EQ(o->totalitems(), row.items) << row.fromZero;
        EXPECT_EQ(o->get_UILoadingPage_next(), row.next) << row.fromZero;
        o->UILoadingPage_prev();
        EXPECT_EQ(o->loadingpage, row.prev) << row.fromZero;
        // The children's forms read the child paging state the same way.
        EXPECT_EQ(o->child_currentpage(), row.current) << row.fromZero;
        EXPECT_EQ(o->get_UIChildLoadingPage_next(), row.next) << row.fromZero;
        o->UIChildLoadingPage_reset();
        EXPECT_EQ(o->child_loadingpage, row.start) << row.fromZero;
    }
    // Current page 0 and 5, and a start page without a current one.
    struct Prev {
        std::int64_t current, start, prev, next, reset;
    } prevs[] = {{0, -1, 0, 1, 1}, {5, -1, 4, 6, 1}, {-1, 3, 3, 4, 3}};
    for (const auto& p : prevs) {
        auto o = QXEObject::initWithName("topic");
        o->page()->currentpage = p.current;
        o->page()->startpage = p.start;
        o->UILoadingPage_prev();
        EXPECT_EQ(o->loadingpage, p.prev) << p.current << "/" << p.start;
        o->UILoadingPage_next();
        EXPECT_EQ(o->loadingpage, p.next) << p.current << "/" << p.start;
        o->UILoadingPage_reset();
        EXPECT_EQ(o->loadingpage, p.reset) << p.current << "/" << p.start;
    }
}

TEST(QXEObjectDownload, NextAndPreviousFallBackToTheAnyPageRequest) {
    auto site = odSite(false);
    auto o = QXEObject::initWithName("topic");
    o->setRequest(DUZRequest::requestFromUrl("http://od.example/list", std::nullopt, site));
    o->page()->setAnypage(DUZRequest::requestFromUrl("http://od.example/list?p={{page}}", std::nullopt, site));
    ASSERT_TRUE(o->nextpage());
    EXPECT_EQ(o->nextpage()->url(), o->anypage()->url());
    EXPECT_EQ(o->prevpage()->url(), o->anypage()->url());
    EXPECT_FALSE(o->haveNextPage());
    EXPECT_FALSE(o->havePrevPage());
    o->page()->setNextpage(DUZRequest::requestFromUrl("http://od.example/list?p=2", std::nullopt, site));
    EXPECT_TRUE(o->haveNextPage());
    EXPECT_EQ(o->nextpage()->url().value_or(""), "http://od.example/list?p=2");
    EXPECT_FALSE(o->child_nextpage());
}

TEST(QXEObjectDownload, RequestUserInfoCarriesTheRefererAndTheScriptOpenFlag) {
    struct Row {
        const char* fromurl;
        std::int64_t web;
    } rows[] = {{nullptr, 0}, {nullptr, 1}, {"http://od.example/", 0}, {"http://od.example/", 1}, {nullptr, 2}};
    for (const auto& row : rows) {
        auto o = QXEObject::initWithName("topic");
        auto r = DUZRequest::requestFromUrl("http://od.example/list", std::nullopt, odSite(false));
        r->web = row.web;
        o->setRequest(r);
        if (row.fromurl) o->set_fromurl(pf::Value(row.fromurl));
        const std::size_t entries = (row.fromurl ? 1u : 0u) + (row.web == 1 ? 1u : 0u);
        auto info = o->httpRequestUserInfo();
        if (entries == 0) {
            EXPECT_FALSE(info) << row.web;
            continue;
        }
        ASSERT_TRUE(info) << row.web;
        EXPECT_EQ(info->size(), entries) << row.web;
        EXPECT_EQ(info->get("js_open").isNumber(), row.web == 1);
        if (row.fromurl) {
            EXPECT_EQ(info->get("header").asDictionary().get("Referer").description(), row.fromurl);
        }
    }
}

TEST(QXEObjectDownload, MissingRequestOrSiteCompletesWithNothing) {
    std::shared_ptr<DUZRequest> rows[] = {nullptr, DUZRequest::requestFromUrl("http://od.example/", std::nullopt, nullptr)};
    for (const auto& request : rows) {
        auto o = QXEObject::initWithName("topic");
        if (request) o->setRequest(request);
        OdRun run;
        run.start(o);
        EXPECT_EQ(run.completions.load(), 1);
        EXPECT_EQ(run.object, o);
        EXPECT_FALSE(run.outputs || run.parsed || run.stale || run.stopped);
        EXPECT_FALSE(o->requestBase());
    }
}

TEST(QXEObjectDownload, NewsPageIsDownloadedAndParsedWithEveryCallbackOnTheQueue) {
    LoopbackServer server;
    server.handle("/news", odNewsPage());
    auto site = odSite(false, siteFixture("news.xml"));
    auto o = QXEObject::initWithName("topic");
    o->setRequest(DUZRequest::requestFromUrl(server.url("/news"), std::nullopt, site));
    int adjusted = 0;
    o->configDownloadRequest = [&](const std::shared_ptr<DUZRequest>& r) {
        ++adjusted;
        EXPECT_NE(r, o->request());  // the download's own copy
    };
    OdRun run;
    run.start(o);
    ASSERT_TRUE(waitFor([&] { return run.completions.load() == 1; }, 30));
    EXPECT_EQ(adjusted, 1);
    EXPECT_EQ(run.offQueue.load(), 0);
    EXPECT_TRUE(run.dataOk);
    EXPECT_TRUE(run.parsed);
    EXPECT_FALSE(run.stale || run.stopped);
    EXPECT_EQ(run.object, o);
    ASSERT_TRUE(run.outputs);
    ASSERT_EQ(run.outputs->size(), 1u);
    EXPECT_EQ(run.outputs->at(0)->outName.value_or(""), "list");
    EXPECT_EQ(run.added.size(), 4u);  // three items and the pager topic
    EXPECT_EQ(run.order.front(), "data");
    EXPECT_EQ(run.order.back(), "completion");
    // The object lets go of the download once its report has been handled.
    EXPECT_TRUE(waitFor([&] { return !o->requestBase(); }, 30));
}

TEST(QXEObjectDownload, StopReplaceAndReleaseEachEndTheDownloadTheirWay) {
    LoopbackServer server;
    server.handle("/news", odNewsPage());
    server.handle("/slow", odNewsPage(300));
    auto site = odSite(false, siteFixture("news.xml"));

    // An add callback that answers YES on the first object stops the parse.
    {
        auto o = QXEObject::initWithName("topic");
        o->setRequest(DUZRequest::requestFromUrl(server.url("/news"), std::nullopt, site));
        OdRun run;
        run.stopOnFirstAdd = true;
        run.start(o);
        ASSERT_TRUE(waitFor([&] { return run.completions.load() == 1; }, 30));
        EXPECT_TRUE(run.parsed);
        EXPECT_TRUE(run.stopped);
        EXPECT_EQ(run.added.size(), 1u);
    }
    // A second download while the first runs: only the second reports.
    {
        auto o = QXEObject::initWithName("topic");
        o->setRequest(DUZRequest::requestFromUrl(server.url("/slow"), std::nullopt, site));
        OdRun first, second;
        first.start(o);
        o->setRequest(DUZRequest::requestFromUrl(server.url("/news"), std::nullopt, site));
        second.start(o);
        ASSERT_TRUE(waitFor([&] { return second.completions.load() == 1; }, 30));
        EXPECT_TRUE(second.parsed);
        EXPECT_FALSE(second.stale);
        EXPECT_FALSE(waitFor([&] { return first.completions.load() > 0; }, 0.8));
    }
    // The object goes away before its data arrives: a stale report without the object.
    {
        auto o = QXEObject::initWithName("topic");
        o->setRequest(DUZRequest::requestFromUrl(server.url("/slow"), std::nullopt, site));
        OdRun run;
        run.start(o);
        std::weak_ptr<QXEObject> weak = o;
        o.reset();
        EXPECT_TRUE(weak.expired());
        ASSERT_TRUE(waitFor([&] { return run.completions.load() == 1; }, 30));
        EXPECT_FALSE(run.object);
        EXPECT_TRUE(run.stale);
        EXPECT_FALSE(run.parsed || run.outputs || run.stopped);
        EXPECT_EQ(run.order, (std::vector<std::string>{"completion"}));
    }
}

TEST(QXEObjectDownload, FeedRequestsGoThroughTheFeedReaderOnlyWithTheXMLParser) {
    LoopbackServer server;
    server.handle("/feed", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.headers = {{"Content-Type", "application/rss+xml"}};
        r.body = R"(<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel><title>Harbour</title>)"
                 R"(<link>http://od.example/</link><item><title>One</title><link>http://od.example/1</link></item>)"
                 R"(<item><title>Two</title><link>http://od.example/2</link></item></channel></rss>)";
        return r;
    });
    auto site = odSite(false, siteFixture("news.xml"));
    struct Row {
        std::int64_t type;  // 2: the XML parser, 0: the HTML one
        std::size_t elements;
    } rows[] = {{2, 3}, {0, 0}};
    for (const auto& row : rows) {
        auto o = QXEObject::initWithName("topic");
        auto r = DUZRequest::requestFromUrl(server.url("/feed"), std::nullopt, site);
        r->subType = 1;
        r->type = row.type;
        o->setRequest(r);
        OdRun run;
        run.start(o);
        ASSERT_TRUE(waitFor([&] { return run.completions.load() == 1; }, 30)) << row.type;
        EXPECT_TRUE(run.dataOk) << row.type;
        EXPECT_TRUE(run.parsed) << row.type;
        EXPECT_FALSE(run.outputs) << row.type;
        ASSERT_EQ(run.elements.size(), row.elements) << row.type;
        if (row.elements) {
            EXPECT_TRUE(std::dynamic_pointer_cast<lunvex::QXEItemChannel>(run.elements[0])) << row.type;
            auto second = std::dynamic_pointer_cast<lunvex::QXEModel>(run.elements[2]);
            ASSERT_TRUE(second);
        }
    }
}
