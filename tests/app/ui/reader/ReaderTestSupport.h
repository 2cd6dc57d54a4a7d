#pragma once
// A news database under a fresh LUNVEX_HOME with articles stored the way the
// update engine stores them, for the reader's tests.
#include <memory>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/reader/RBReadModel.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/http/URLSession.h"

namespace lunvex::reader_test {

struct NewsHome {
    std::filesystem::path dir;
    std::shared_ptr<pf::UserDefaults> defaults;
    std::shared_ptr<QXNewsManager> news;
};

inline NewsHome freshNews(const std::string& name) {
    static int counter = 0;
    NewsHome h;
    h.dir = lunvex::test::makeTempDir(name);
    setenv("LUNVEX_HOME", h.dir.c_str(), 1);
    h.defaults = std::make_shared<pf::UserDefaults>("reader-" + name + "-" + std::to_string(++counter));
    h.news = QXNewsManager::makeForTesting(h.defaults);
    reader::RBReadModel::setServices({h.news, nullptr, false, nullptr});
    return h;
}

struct StoredArticle {
    std::string url = "https://news.test/a/1.html";
    std::string title = "Title";
    std::optional<std::string> content;
    std::optional<std::string> extract;
    std::optional<std::string> allDesc;
    // The page as downloaded.
    std::optional<std::string> page;
};

inline StoredArticle article(std::string url, std::optional<std::string> content = std::nullopt,
                             std::optional<std::string> extract = std::nullopt,
                             std::optional<std::string> allDesc = std::nullopt, std::string title = "Title") {
    StoredArticle a;
    a.url = std::move(url);
    a.title = std::move(title);
    a.content = std::move(content);
    a.extract = std::move(extract);
    a.allDesc = std::move(allDesc);
    return a;
}

// Stores the article with its body and returns it as the lists read it back.
inline QXEModelPtr store(const NewsHome& h, const StoredArticle& a, std::int64_t rid = 7000) {
    auto m = QXEModel::make();
    auto r = QXEModelDb::make();
    r->setDbIfid(rid);
    r->setDbUrl(a.url);
    r->setDbTitle(a.title);
    r->setDbPermaLink(1);
    if (a.content) r->setDbContent(*a.content);
    m->setCacheDBObject(r);
    r->setDbUUID(r->makeUUID());
    QXSaveSource s;
    s.rid = rid;
    auto written = h.news->addRssNews({m}, s, {}, false);
    if (written.empty()) return nullptr;
    auto stored = written.front();
    const auto& row = stored->cacheDBObject();
    if (a.extract || a.allDesc || a.page) {
        QXEModelContent body;
        body.setMid(row->dbNid());
        if (a.extract) body.updateOExtract(*a.extract);
        if (a.allDesc) body.updateExContentFrom(*a.allDesc);
        if (a.page) body.updateODataFrom(*a.page);
        h.news->dataDB()->inDatabase(
            [&](pf::sql::Database& db) { h.news->_updateOrInsertContentItemToDB(body, a.allDesc.has_value(), db); });
        if (!row->dbIfcontentid()) row->setDbIfcontentid(body.idx());
        if (a.extract) row->setDbOExtractLen(std::int64_t(a.extract->size()));
        if (a.allDesc) row->setDbAllDescLen(std::int64_t(a.allDesc->size()));
        if (a.page) row->setDbOLen(std::int64_t(a.page->size()));
    }
    return stored;
}

// The body the address answers with, fetched as a download would.
inline std::optional<pf::Data> fetchBody(const std::string& url) {
    auto session = pf::URLSession::create();
    std::optional<pf::Data> body;
    bool done = false;
    pf::URLSessionTaskCallbacks callbacks;
    callbacks.completion = [&](pf::URLSessionTask&, const std::optional<pf::HTTPURLResponse>&, const pf::Data& data,
                               const std::optional<pf::Error>& error) {
        if (!error) body = data;
        done = true;
    };
    auto task = session->dataTask(*pf::URLRequest::withString(url), callbacks);
    task->resume();
    lunvex::test::waitFor([&] { return done; }, 20);
    return body;
}

inline std::optional<std::string> fetchText(const std::string& url) {
    auto body = fetchBody(url);
    if (!body) return std::nullopt;
    return body->toString();
}

// A stored feed whose offline style asks (or not) for content extraction.
inline RBSourceItemPtr storedFeed(const NewsHome& h, bool contentExtract, const std::string& title = "Loop feed") {
    auto item = std::make_shared<BTDBItem>();
    item->gid = 1000;
    item->cateid = 1000;
    item->conf = 1;
    item->url = std::string("https://news.test/feed.xml");
    item->title = title;
    item->bSubscribe = 1;
    h.news->synItemToDB(*item);
    if (auto style = item->olStyles()) style->bContentExtract = contentExtract;
    return RBSourceItem::make(item);
}

}  // namespace lunvex::reader_test
