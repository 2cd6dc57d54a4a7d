#pragma once
// A news database under a fresh LUNVEX_HOME with articles stored the way the
// update engine stores them, for the reader's tests.
#include <memory>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/ui/reader/RBReadModel.h"
#include "foundation/defaults/UserDefaults.h"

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

}  // namespace lunvex::reader_test
