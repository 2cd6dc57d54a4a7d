// ctest-labels: unit asan
// End to end on loopback: fixture sites fetched through the download base,
// read with the HTML rule parser, walked page by page, and news items saved.
#include "app/site/download/DUZPageWalk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEModelDb.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/site/center/QXSite.h"
#include "app/site/download/DUZBase.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/parsers/BBSHTMLParser.h"
#include "app/site/rules/DUZRequest.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/value/JSON.h"

using lunvex::DUZPageWalk;
using lunvex::test::LoopbackServer;

namespace {
namespace page_walk_test_detail {

std::shared_ptr<lunvex::QXSite> pwtSite(const std::string& id) {
    auto site = std::make_shared<lunvex::QXSite>();
    site->siteid = id;
    site->in_plugIdentifier = id;
    return site;
}

LoopbackServer::Response pwtHtml(const std::string& body) {
    LoopbackServer::Response r;
    r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    r.body = "<html><body>" + body + "</body></html>";
    return r;
}

// The engine objects of one list page: every "li > a" as an item.
std::vector<lunvex::QXEObjectPtr> pwtItems(const std::optional<pf::Data>& data, const std::string& base,
                                           const std::shared_ptr<lunvex::QXSite>& site) {
    std::vector<lunvex::QXEObjectPtr> out;
    if (!data) return out;
    auto parser = lunvex::BBSHTMLParser::parserWithString(std::string(data->begin(), data->end()));
    if (!parser || !parser->doc()) return out;
    for (const auto& a : parser->doc()->nodesForXPath("//li/a").value_or(yw::HTMLNodeList{})) {
        auto o = lunvex::QXEObject::initWithName("item");
        std::string href = a->getAttributeNamed("href").value_or("");
        o->set_oid(pf::Value(href));
        o->set_title(pf::Value(a->allContents()));
        o->set_from(pf::Value("Fixture"));
        o->setRequest(lunvex::DUZRequest::requestFromUrl(base + href, std::nullopt, site));
        out.push_back(o);
    }
    return out;
}

// The next-page link of a page, as a request.
std::shared_ptr<lunvex::DUZRequest> pwtNext(const std::optional<pf::Data>& data, const std::string& base,
                                            const std::shared_ptr<lunvex::QXSite>& site) {
    if (!data) return nullptr;
    std::string text(data->begin(), data->end());
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("<a class=\"next\" href=\"([^\"]+)\""))) return nullptr;
    return lunvex::DUZRequest::requestFromUrl(base + m[1].str(), std::nullopt, site);
}

// Runs the walk on a worker while the main loop turns.
DUZPageWalk::Result pwtWalk(const std::shared_ptr<lunvex::QXSite>& site, const std::shared_ptr<lunvex::DUZRequest>& first,
                            const DUZPageWalk::PageStep& step) {
    DUZPageWalk::Result result;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = DUZPageWalk::walk(site, first, step);
        done = true;
    });
    lunvex::test::waitFor([&] { return done.load(); }, 60);
    worker.join();
    return result;
}

}  // namespace page_walk_test_detail
}  // namespace

using namespace page_walk_test_detail;

TEST(DUZPageWalk, NovelChapterListIsWalkedUntilTheNextLinkRepeats) {
    LoopbackServer server;
    for (int page = 1; page <= 3; ++page) {
        // Page 3 points back at page 2.
        int next = page < 3 ? page + 1 : 2;
        server.handle("/novel/list/" + std::to_string(page), [page, next](const LoopbackServer::Request&) {
            std::string body;
            for (int c = 1; c <= 2; ++c) {
                int n = (page - 1) * 2 + c;
                body += "<li><a href=\"/novel/chapter/" + std::to_string(n) + "\">Chapter " + std::to_string(n) + "</a></li>";
            }
            return pwtHtml("<ul>" + body + "</ul><a class=\"next\" href=\"/novel/list/" + std::to_string(next) + "\">next</a>");
        });
    }
    auto site = pwtSite("fixture.novel");
    const std::string base = server.url("");
    std::vector<std::string> chapters;
    auto result = pwtWalk(site, lunvex::DUZRequest::requestFromUrl(server.url("/novel/list/1"), std::nullopt, site),
                          [&](std::int64_t, const std::optional<pf::Data>& data, const yw::QXWebURLProtocolPtr&) {
                              for (const auto& o : pwtItems(data, base, site)) chapters.push_back(o->title().value_or(""));
                              return pwtNext(data, base, site);
                          });
    EXPECT_EQ(result.end, DUZPageWalk::End::Repeat);
    EXPECT_EQ(result.pages, 3);
    EXPECT_EQ(server.hits("/novel/list/2"), 1);
    ASSERT_EQ(chapters.size(), 6u);
    EXPECT_EQ(chapters.front(), "Chapter 1");
    EXPECT_EQ(chapters.back(), "Chapter 6");
}

TEST(DUZPageWalk, PageLimitIsASetting) {
    LoopbackServer server;
    server.handle("/forum/*", [](const LoopbackServer::Request& r) {
        int n = std::atoi(r.path.substr(r.path.rfind('/') + 1).c_str());
        return pwtHtml("<li><a href=\"/t/" + std::to_string(n) + "\">floor</a></li><a class=\"next\" href=\"/forum/" +
                       std::to_string(n + 1) + "\">next</a>");
    });
    auto site = pwtSite("fixture.forum");
    EXPECT_EQ(DUZPageWalk::maxPages(), 1000);
    pf::UserDefaults::standard()->setInteger(4, lunvex::kDUZPageWalkMaxPagesDefaultsKey);
    const std::string base = server.url("");
    auto result = pwtWalk(site, lunvex::DUZRequest::requestFromUrl(server.url("/forum/1"), std::nullopt, site),
                          [&](std::int64_t, const std::optional<pf::Data>& data, const yw::QXWebURLProtocolPtr&) {
                              return pwtNext(data, base, site);
                          });
    pf::UserDefaults::standard()->removeObjectForKey(lunvex::kDUZPageWalkMaxPagesDefaultsKey);
    EXPECT_EQ(result.end, DUZPageWalk::End::PageLimit);
    EXPECT_EQ(result.pages, 4);
}

TEST(DUZPageWalk, NewsListAndJSONApiBecomeEngineObjectsAndSavedNews) {
    LoopbackServer server;
    server.handle("/news", [](const LoopbackServer::Request&) {
        return pwtHtml("<ul><li><a href=\"/n/1\">Rain tomorrow</a></li><li><a href=\"/n/2\">Bridge opens</a></li>"
                       "<li><a href=\"/n/3\">Market day</a></li></ul>");
    });
    server.handle("/api/list", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.headers = {{"Content-Type", "application/json"}};
        r.body = R"({"items":[{"id":"a1","title":"First"},{"id":"a2","title":"Second"}]})";
        return r;
    });
    auto site = pwtSite("fixture.news");
    const std::string base = server.url("");
    std::vector<lunvex::QXEObjectPtr> items;
    auto news = pwtWalk(site, lunvex::DUZRequest::requestFromUrl(server.url("/news"), std::nullopt, site),
                        [&](std::int64_t, const std::optional<pf::Data>& data, const yw::QXWebURLProtocolPtr&) {
                            items = pwtItems(data, base, site);
                            return std::shared_ptr<lunvex::DUZRequest>();
                        });
    EXPECT_EQ(news.end, DUZPageWalk::End::NoNextPage);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1]->title(), "Bridge opens");

    auto mg = lunvex::QXNewsManager::makeForTesting(std::make_shared<pf::UserDefaults>("site-fixture-news"));
    std::vector<lunvex::QXEModelPtr> models;
    for (const auto& o : items) {
        auto m = o->outNewsItemModel();
        ASSERT_TRUE(m);
        m->cacheDBObject()->setDbIfid(91);
        models.push_back(m);
    }
    lunvex::QXSaveSource source;
    source.rid = 91;
    lunvex::QXSaveCounters counters;
    EXPECT_EQ(mg->addRssNews(models, source, {}, false, &counters).size(), 3u);
    std::int64_t saved = -1;
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
        saved = db.longForQuery("SELECT count(*) FROM manews WHERE ifid = ?", {pf::Value(91)}).value_or(-1);
    });
    EXPECT_EQ(saved, 3);

    std::vector<std::string> ids;
    pwtWalk(site, lunvex::DUZRequest::requestFromUrl(server.url("/api/list"), std::nullopt, site),
            [&](std::int64_t, const std::optional<pf::Data>& data, const yw::QXWebURLProtocolPtr&) {
                auto json = data ? pf::jsonParse(std::string(data->begin(), data->end())) : std::nullopt;
                if (json && json->isDictionary()) {
                    for (const auto& v : json->asDictionary().get("items").isArray() ? json->asDictionary().get("items").asArray() : pf::Array{}) {
                        auto o = lunvex::QXEObject::initWithName("item");
                        o->set_oid(v.asDictionary().get("id"));
                        ids.push_back(o->oid().value_or(""));
                    }
                }
                return std::shared_ptr<lunvex::DUZRequest>();
            });
    EXPECT_EQ(ids, (std::vector<std::string>{"a1", "a2"}));
}
