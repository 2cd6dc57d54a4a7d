#pragma once
// Flag lists over a news database of their own (temporary LUNVEX_HOME): read,
// favourite and deleted articles with flag times one second apart, a table
// stand-in that counts its rows from what the list tells it, and a plain
// read model that carries an article's id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../sources/manager/SourceManagerTestSupport.h"
#include "../ReadModelTestSupport.h"
#include "app/ui/articles/flags/RBFlagTableViewController.h"
#include "app/ui/articles/model/RBLMSection.h"

namespace lunvex::ui::flag_list_test {

inline constexpr double kBaseTime = 1.7e9;

struct Marks {
    int liked = 0, del = 0, readed = 0;
};

// count articles of the feed with the given marks; the flag times (favourite,
// deletion and read) of the i-th are kBaseTime + timeOffset + i.
inline void addMarked(const std::shared_ptr<QXNewsManager>& news, std::int64_t rid, int count, Marks marks,
                      double timeOffset = 0) {
    news->dataDB()->inTransaction([&](pf::sql::Database& db) {
        for (int i = 0; i < count; ++i) {
            const double t = kBaseTime + timeOffset + i;
            db.execute(
                "insert into manews (url,title,desc,ifid,ddate,access,liked,likedtime,del,deltime,readed,lastread,"
                "subscribe) values (?,?,?,?,?,0,?,?,?,?,?,?,1)",
                {"https://flags.example/" + std::to_string(timeOffset) + "/" + std::to_string(i),
                 "Article " + std::to_string(i), std::string("summary"), rid, kBaseTime, marks.liked, t, marks.del, t,
                 marks.readed, t});
        }
        return true;
    });
}

inline std::int64_t countWhere(const std::shared_ptr<QXNewsManager>& news, const std::string& where) {
    std::int64_t n = -1;
    news->dataDB()->inDatabase(
        [&](pf::sql::Database& db) { n = db.longForQuery("select count(*) from manews where " + where).value_or(-1); });
    return n;
}

class CountingTable : public RBArticleListTable {
public:
    explicit CountingTable(RBFlagTableViewController& list) : list_(list) {}
    void reloadRows() override {
        count = list_.rowCount();
        ++reloads;
    }
    void applyChanges(const RBListChanges& c) override {
        ++batches;
        count -= static_cast<long>(c.deletedRows.size());
        count += static_cast<long>(c.insertedRows.size());
        for (const auto& corner : c.corners) corners.push_back(corner);
        EXPECT_EQ(count, list_.rowCount()) << "the change does not describe the rows";
    }
    std::vector<RBIndexPath> visibleRows() const override {
        std::vector<RBIndexPath> out;
        for (long r = top; r < std::min(count, top + 8); ++r) out.push_back(RBIndexPath::make(r, 0));
        return out;
    }
    void scrollRowToTop(RBIndexPath row) override { top = row.row; }
    void setUserInteractionEnabled(bool on) override { interactive = on; }

    long count = 0, top = 0;
    int reloads = 0, batches = 0;
    bool interactive = true;
    std::vector<RBCornerChange> corners;

private:
    RBFlagTableViewController& list_;
};

inline std::int64_t nidOf(const QXEModelPtr& m) { return m ? articleNid(*m).value_or(-1) : -1; }
inline std::int64_t nidOf(const shell::RBReadModelPtr& m) { return read_model_test::readModelNid(m); }
inline shell::RBReadModelPtr readModelOf(std::int64_t nid) {
    return std::make_shared<read_model_test::IdReadModel>(nid);
}

struct FlagList {
    source_manager_test::Fixture fx;
    std::int64_t rid = 0;
    RBFlagTableViewControllerPtr list;
    std::unique_ptr<CountingTable> table;

    FlagList(const std::string& name, std::int64_t flagType, const std::function<void(FlagList&)>& seed)
        : fx(source_manager_test::freshHome(name)) {
        rid = source_manager_test::addFeed(fx.news, "https://flags.example/feed");
        seed(*this);
        RBFlagTableViewController::setReadModelFactory(
            [](const QXEModelPtr& m) { return readModelOf(nidOf(m)); });
        list = RBFlagTableViewController::make(flagType, fx.mg);
        table = std::make_unique<CountingTable>(*list);
        list->setTable(table.get());
    }
    ~FlagList() {
        if (list) list->setTable(nullptr);
        RBFlagTableViewController::setReadModelFactory(nullptr);
    }
    void open() {
        list->viewDidLoad();
        ASSERT_TRUE(test::waitFor([&] { return table->reloads > 0 && !list->isloadingOption(); }, 20));
    }
    bool page(std::int64_t option) {
        bool done = false, loaded = false;
        auto anchor = option == 2 ? list->rowAt(0) : list->rowAt(list->rowCount() - 1);
        list->asynLoadMode(anchor, option, [&](bool ok) {
            loaded = ok;
            done = true;
        });
        EXPECT_TRUE(test::waitFor([&] { return done; }, 20));
        return loaded;
    }
    std::vector<std::int64_t> nids() {
        std::vector<std::int64_t> out;
        for (const auto& m : list->rows()) out.push_back(nidOf(m));
        return out;
    }
};

}  // namespace lunvex::ui::flag_list_test
