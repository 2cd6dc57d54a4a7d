// ctest-labels: unit asan
// Engine objects that fetch and parse their own pages: from a fixture site on
// loopback through the site's rules, through a screen's web view (interface
// downloads), and from content the caller already holds.
#include "app/site/objects/QXEDownloadableObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEModelDb.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/site/center/QXSite.h"
#include "app/site/objects/QXEOutObject.h"
#include "app/site/objects/QXERegisteredTypes.h"
#include "app/site/parsers/DUZCommonParser.h"
#include "app/site/parsers/DUZData.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/SiteDocument.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "tests/app/site/objects/SiteObjectsTestSupport.h"
#include "tests/app/site/parsers/SiteFixtureTestSupport.h"

using lunvex::DUZRequest;
using lunvex::QXEDownloadableObject;
using lunvex::QXEObjectPtr;
using lunvex::QXEWebContentRequest;
using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;

namespace {
namespace qxe_downloadable_object_test_detail {

using lunvex::site_fixture_test::siteFixture;
using lunvex::site_objects_test::flattenObjects;

std::shared_ptr<lunvex::QXSite> dotSite(const std::string& rules, const std::string& id, std::int64_t plugType) {
    auto site = std::make_shared<lunvex::QXSite>();
    site->siteid = id;
    site->in_plugIdentifier = id;
    site->in_plugType = plugType;
    site->siteDoc = lunvex::SiteXMLString(rules);
    EXPECT_TRUE(site->siteDoc) << id;
    return site;
}

LoopbackServer::Response dotHtml(const std::string& body) {
    LoopbackServer::Response r;
    r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    r.body = body;
    return r;
}

// A site of link pages: the first three listed links are "shortlink" objects;
// the first two have the link's "dp" address as their data page.
const char* kDotLinkRules = R"(<?xml version="1.0" encoding="UTF-8"?>
<site version="1.0" xmlns:feature="https://lunvex.app/ns/site-rules/feature" xmlns:object="https://lunvex.app/ns/site-rules/object" xmlns:parsers="https://lunvex.app/ns/site-rules/parsers" xmlns:path="https://lunvex.app/ns/site-rules/path" xmlns:request="https://lunvex.app/ns/site-rules/request" xmlns:scope="https://lunvex.app/ns/site-rules/scope" xmlns:src="https://lunvex.app/ns/site-rules/src" xmlns:wrap="https://lunvex.app/ns/site-rules/wrap" xmlns:page="https://lunvex.app/ns/site-rules/page" xmlns:out="https://lunvex.app/ns/site-rules/out" xmlns:group="https://lunvex.app/ns/site-rules/group">
  <expresses>
    <express name="text" scope="text"/>
    <express name="href" scope="attr" key="href"/>
  </expresses>
  <parsers:shortlink>
    <html>
      <condition name="links" xpath="//ul" equal="notnull">
      <out name="list">
        <group name="links">
          <object:shortlink>
            <path:oid xpath="//ul/li[1]/a[@class='t']" express="href" match=".+"/>
            <page><request name="datapage" xpath="//ul/li[1]/a[@class='dp']" express="href"/></page>
          </object:shortlink>
          <object:shortlink>
            <path:oid xpath="//ul/li[2]/a[@class='t']" express="href" match=".+"/>
            <page><request name="datapage" xpath="//ul/li[2]/a[@class='dp']" express="href"/></page>
          </object:shortlink>
          <object:shortlink>
            <path:oid xpath="//ul/li[3]/a[@class='t']" express="href" match=".+"/>
          </object:shortlink>
        </group>
      </out>
      </condition>
    </html>
  </parsers:shortlink>
</site>)";

std::vector<QXEObjectPtr> dotObjects(const std::optional<std::vector<pf::ObjectPtr>>& groups) {
    std::vector<QXEObjectPtr> out;
    if (groups)
        for (const auto& g : *groups) flattenObjects(g, out);
    return out;
}

struct DotDelivery {
    std::mutex lock;
    std::vector<std::vector<QXEObjectPtr>> deliveries;
    std::vector<std::string> deliveredBy;  // class of the object each delivery names
    std::atomic<int> count{0};
    std::atomic<bool> onMain{false};
    QXEDownloadableObject::ObjectsBlock block() {
        return [this](const std::optional<std::vector<pf::ObjectPtr>>& groups, const QXEObjectPtr& object) {
            if (pf::DispatchQueue::isMainThread()) onMain = true;
            std::lock_guard g(lock);
            deliveries.push_back(dotObjects(groups));
            deliveredBy.push_back(object ? object->oid().value_or(object->className()) : "(none)");
            ++count;
        };
    }
};

// What one download completion was given.
struct DotDownload {
    std::atomic<bool> done{false};
    std::atomic<bool> onMain{false};
    QXEObjectPtr asked, working;
    std::shared_ptr<lunvex::DUZData> data;
    std::shared_ptr<lunvex::DUZCommonParser> parser;
    QXEDownloadableObject::DownloadBlock block() {
        return [this](const QXEObjectPtr& o, const QXEObjectPtr& w, const std::shared_ptr<lunvex::DUZData>& d,
                      const std::shared_ptr<lunvex::DUZCommonParser>& p) {
            onMain = pf::DispatchQueue::isMainThread();
            asked = o;
            working = w;
            data = d;
            parser = p;
            done = true;
        };
    }
};

}  // namespace qxe_downloadable_object_test_detail
}  // namespace

using namespace qxe_downloadable_object_test_detail;

TEST(QXEDownloadableObject, MissingRequestOrSiteCompletesAtOnceWithTheObjectAlone) {
    auto site = dotSite(kDotLinkRules, "dot.none", 0);
    struct Row {
        const char* name;
        std::shared_ptr<DUZRequest> request;
    } rows[] = {
        {"no request", nullptr},
        {"no site", DUZRequest::requestFromUrl("http://127.0.0.1:9/x", std::nullopt, nullptr)},
    };
    for (auto& row : rows) {
        auto object = std::make_shared<lunvex::QXEShortLink>();
        DotDownload got;
        object->download(row.request, nullptr, got.block());
        EXPECT_TRUE(got.done) << row.name;
        EXPECT_EQ(got.asked, object) << row.name;
        EXPECT_FALSE(got.working || got.data || got.parser) << row.name;
        EXPECT_FALSE(object->isDownloading()) << row.name;
    }
}

TEST(QXEDownloadableObject, NewsSiteIsFetchedParsedByItsRulesOffTheMainThreadAndSaved) {
    LoopbackServer server;
    server.handle("/news", [](const LoopbackServer::Request&) { return dotHtml(siteFixture("news_list.html")); });
    auto site = dotSite(siteFixture("news.xml"), "dot.news", 10);
    auto topic = std::make_shared<QXEDownloadableObject>();
    topic->setObjName("topic");
    auto request = DUZRequest::requestFromUrl(server.url("/news"), std::nullopt, site);
    topic->setRequest(request);

    DotDelivery got;
    topic->getObjectsWithSite(site, {}, nullptr, got.block());
    ASSERT_TRUE(waitFor([&] { return got.count.load() == 1; }, 30));
    EXPECT_FALSE(got.onMain);
    EXPECT_EQ(server.hits("/news"), 1);
    // The finished download lets go of its downloader after the delivery.
    EXPECT_TRUE(waitFor([&] { return !topic->isDownloading() && !topic->downloader(); }, 30));

    std::vector<QXEObjectPtr> items;
    for (auto& o : got.deliveries[0])
        if (o->objName() == "item") items.push_back(o);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->className(), "QXENewsItem");
    EXPECT_EQ(items[0]->title().value_or(""), "Tide tables updated");
    EXPECT_EQ(items[2]->title().value_or(""), "Lighthouse open day");
    // The object itself was never filled: the parse ran on a working copy.
    EXPECT_FALSE(topic->title());
    EXPECT_EQ(topic->request(), request);

    auto mg = lunvex::QXNewsManager::makeForTesting(std::make_shared<pf::UserDefaults>("dot-news"));
    std::vector<lunvex::QXEModelPtr> models;
    for (const auto& o : items) {
        auto m = o->outNewsItemModel();
        ASSERT_TRUE(m);
        m->cacheDBObject()->setDbIfid(92);
        models.push_back(m);
    }
    lunvex::QXSaveSource source;
    source.rid = 92;
    lunvex::QXSaveCounters counters;
    EXPECT_EQ(mg->addRssNews(models, source, {}, false, &counters).size(), 3u);
    std::vector<std::string> titles;
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
        auto rows = db.query("SELECT title FROM manews WHERE ifid = ? ORDER BY title", {pf::Value(92)});
        while (rows && rows->next()) titles.push_back(rows->string("title"));
    });
    EXPECT_EQ(titles, (std::vector<std::string>{"Ferry timetable", "Lighthouse open day", "Tide tables updated"}));
}

TEST(QXEDownloadableObject, TwoDataPagesOfTheObjectsOwnClassGiveThreeDeliveries) {
    LoopbackServer server;
    const std::string d1 = server.url("/data/1"), d2 = server.url("/data/2");
    server.handle("/links", [&](const LoopbackServer::Request&) {
        return dotHtml("<html><body><ul>"
                       "<li><a class=\"t\" href=\"/l/1\">one</a><a class=\"dp\" href=\"" + d1 + "\">more</a></li>"
                       "<li><a class=\"t\" href=\"/l/2\">two</a><a class=\"dp\" href=\"" + d2 + "\">more</a></li>"
                       "<li><a class=\"t\" href=\"/l/3\">three</a></li>"
                       "</ul></body></html>");
    });
    // A data page lists links with data pages of their own, which are not followed.
    server.handle("/data/*", [&](const LoopbackServer::Request& r) {
        return dotHtml("<html><body><ul><li><a class=\"t\" href=\"" + r.path + "/x\">deeper</a><a class=\"dp\" href=\"" +
                       server.url("/deeper") + "\">more</a></li></ul></body></html>");
    });
    auto site = dotSite(kDotLinkRules, "dot.links", 0);
    auto links = std::make_shared<lunvex::QXEShortLink>();
    links->set_oid(pf::Value("root"));
    links->setRequest(DUZRequest::requestFromUrl(server.url("/links"), std::nullopt, site));

    DotDelivery got;
    links->getObjectsWithSite(site, {}, nullptr, got.block());
    ASSERT_TRUE(waitFor([&] { return got.count.load() == 3; }, 30));
    EXPECT_EQ(server.hits("/data/1"), 1);
    EXPECT_EQ(server.hits("/data/2"), 1);
    EXPECT_EQ(server.hits("/deeper"), 0);
    std::lock_guard g(got.lock);
    // The page gives its three links; each data page names the link it belongs to and lists one.
    std::vector<std::string> owners = got.deliveredBy;
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(owners, (std::vector<std::string>{"/l/1", "/l/2", "root"}));
    for (std::size_t i = 0; i < got.deliveries.size(); ++i)
        EXPECT_EQ(got.deliveries[i].size(), got.deliveredBy[i] == "root" ? 3u : 1u) << got.deliveredBy[i];
}

TEST(QXEDownloadableObject, RefusedInterfaceDownloadFallsBackOnlyForFramePages) {
    LoopbackServer server;
    server.handle("/frame", [](const LoopbackServer::Request&) { return dotHtml("<html><body>frame</body></html>"); });
    auto site = dotSite(kDotLinkRules, "dot.refuse", 0);
    struct Row {
        const char* name;
        std::string url;
        std::int64_t web;
        const char* type;
        bool fallsBack;
    } rows[] = {
        {"frame page", server.url("/frame"), 2, "iframe_download", true},
        {"script event", "http://qxeapptojs.event/open?x=1", 0, "event_download", false},
    };
    for (auto& row : rows) {
        auto object = std::make_shared<lunvex::QXEShortLink>();
        object->set_fromurl(pf::Value("http://ref.example/"));
        auto request = DUZRequest::requestFromUrl(row.url, std::nullopt, site);
        request->web = row.web;
        request->timeout = 7.5f;
        object->setRequest(request);
        pf::Dictionary seen;
        QXEObjectPtr seenWorking;
        DotDownload got;
        object->downloadInterfaceConfig(
            [&](const QXEObjectPtr& working, const pf::Dictionary& info) {
                seen = info;
                seenWorking = working;
                return false;
            },
            got.block());
        ASSERT_TRUE(waitFor([&] { return got.done.load(); }, 30)) << row.name;
        auto content = seen.get("getWebContent").asObjectOf<QXEWebContentRequest>();
        ASSERT_TRUE(content) << row.name;
        // The content request was emptied once the interface refused it.
        EXPECT_TRUE(content->empty()) << row.name;
        EXPECT_EQ(seen.get("header").asDictionary().get("Referer").description(), "http://ref.example/") << row.name;
        EXPECT_NE(seenWorking, object) << row.name;
        EXPECT_EQ(got.working, seenWorking) << row.name;
        EXPECT_EQ(static_cast<bool>(got.data), row.fallsBack) << row.name;
        EXPECT_FALSE(object->interfaceDownloadObject()) << row.name;
        EXPECT_FALSE(object->interfaceDownloadCancel()) << row.name;
    }
    EXPECT_EQ(server.hits("/frame"), 1);
}

TEST(QXEDownloadableObject, InterfaceAnswerIsParsedInTheBackgroundAndALateAnswerIsDropped) {
    auto site = dotSite(kDotLinkRules, "dot.iface", 0);
    auto object = std::make_shared<lunvex::QXEShortLink>();
    auto request = DUZRequest::requestFromUrl("http://links.example/list", std::nullopt, site);
    request->web = 2;
    object->setRequest(request);

    std::vector<std::shared_ptr<QXEWebContentRequest>> contents;
    std::vector<pf::Dictionary> cancels;
    auto config = [&](const QXEObjectPtr&, const pf::Dictionary& info) {
        auto c = info.get("getWebContent").asObjectOf<QXEWebContentRequest>();
        if (c && c->get("cancel").isNumber()) {
            EXPECT_TRUE(pf::DispatchQueue::isMainThread());
            EXPECT_FALSE(c->callblock());
            cancels.push_back(c->values());
        } else {
            contents.push_back(c);
        }
        return true;
    };

    // Accepted, then cancelled: the late answer gives no completion.
    DotDownload first;
    object->downloadInterfaceConfig(config, first.block());
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0]->get("type").description(), "iframe_download");
    EXPECT_TRUE(object->isDownloading());
    auto late = contents[0]->callblock();
    ASSERT_TRUE(late);
    object->cancelInterfaceDownload();
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].get("type").description(), "iframe_download");
    EXPECT_FALSE(object->interfaceDownloadObject());
    late(std::nullopt, std::string("http://links.example/list"), std::string("<ul></ul>"), {});

    // Accepted and answered: the page's cookie and address reach the working copy's request.
    DotDownload second;
    object->downloadInterfaceConfig(config, second.block());
    ASSERT_EQ(contents.size(), 2u);
    auto answer = contents[1]->callblock();
    ASSERT_TRUE(answer);
    pf::Dictionary result;
    result.set("c", pf::Value("sid%3Dabc"));
    pf::Dictionary cv;
    cv.set("token", pf::Value("t1"));
    result.set("cv", pf::Value(cv));
    answer(std::nullopt, std::string("http://links.example/final"),
           std::string("<html><body><ul><li><a class=\"t\" href=\"/l/9\">nine</a></li></ul></body></html>"), result);
    ASSERT_TRUE(waitFor([&] { return second.done.load(); }, 30));
    EXPECT_FALSE(second.onMain);
    ASSERT_TRUE(second.data && second.parser);
    EXPECT_EQ(second.working->request()->finalURL().value_or(""), "http://links.example/final");
    EXPECT_EQ(second.working->request()->finalCookieString.value_or(""), "sid=abc");
    EXPECT_EQ(second.working->request()->finaljsothers.value_or(pf::Dictionary{}).get("token").description(), "t1");
    EXPECT_FALSE(object->interfaceDownloadObject());
    EXPECT_TRUE(contents[1]->empty());
    // The cancelled one never answered, and nothing more is pending.
    EXPECT_FALSE(waitFor([&] { return first.done.load(); }, 0.2));
    EXPECT_EQ(cancels.size(), 1u);
}

TEST(QXEDownloadableObject, GivenContentIsNeverParsedOnTheMainThread) {
    auto site = dotSite(kDotLinkRules, "dot.content", 0);
    auto object = std::make_shared<lunvex::QXEShortLink>();
    object->setRequest(DUZRequest::requestFromUrl("http://links.example/list", std::nullopt, site));
    const std::string html = "<html><body><ul><li><a class=\"t\" href=\"/l/1\">one</a></li>"
                             "<li><a class=\"t\" href=\"/l/2\">two</a></li></ul></body></html>";
    pf::Dictionary para;
    pf::Dictionary web;
    web.set("u", pf::Value("http://links.example/seen"));
    para.set("webPara", pf::Value(web));

    // From the main thread: later, on a worker.
    DotDelivery fromMain;
    object->downloadOrParseContent(html, site, para, nullptr, fromMain.block());
    ASSERT_TRUE(waitFor([&] { return fromMain.count.load() == 1; }, 30));
    EXPECT_FALSE(fromMain.onMain);
    EXPECT_EQ(fromMain.deliveries[0].size(), 2u);

    // From a worker: inline, before the call returns.
    DotDelivery fromWorker;
    int seenBeforeReturn = -1;
    std::thread worker([&] {
        object->downloadOrParseContent(html, site, para, nullptr, fromWorker.block());
        seenBeforeReturn = fromWorker.count.load();
    });
    worker.join();
    EXPECT_EQ(seenBeforeReturn, 1);
    EXPECT_EQ(fromWorker.deliveries[0].size(), 2u);
}
