#pragma once
// A news database of its own for one test: a fresh LUNVEX_HOME and a fresh
// defaults domain.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex::newsdb_test {

struct Home {
    std::filesystem::path dir;
    std::shared_ptr<pf::UserDefaults> defaults;
    std::filesystem::path feeds() const { return dir / "Library" / "com.qx.appconfigs" / "feeds"; }
};

inline Home freshHome(const std::string& name) {
    static int counter = 0;
    Home h;
    h.dir = lunvex::test::makeTempDir(name);
    setenv("LUNVEX_HOME", h.dir.c_str(), 1);
    h.defaults = std::make_shared<pf::UserDefaults>("newsdb-" + name + "-" + std::to_string(++counter));
    return h;
}

// A manager on the home's files (a fresh installation unless the caller seeded files or defaults).
inline std::shared_ptr<QXNewsManager> open(const Home& h) { return QXNewsManager::makeForTesting(h.defaults); }

inline QXEModelPtr article(std::int64_t ifid, const std::string& url, const std::string& title,
                           const std::optional<std::string>& content = std::nullopt, std::int64_t permaLink = 1) {
    auto m = QXEModel::make();
    auto r = QXEModelDb::make();
    r->setDbIfid(ifid);
    r->setDbUrl(url);
    r->setDbTitle(title);
    r->setDbPermaLink(permaLink);
    if (content) r->setDbContent(*content);
    m->setCacheDBObject(r);
    r->setDbUUID(r->makeUUID());
    return m;
}

}  // namespace lunvex::newsdb_test
