#pragma once
// A feed of many articles in a news database of its own (temporary
// LUNVEX_HOME), and a table stand-in that mirrors what the list tells it and
// checks the mirror against the list after every change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../sources/manager/SourceManagerTestSupport.h"
#include "app/ui/articles/list/RBSCListController.h"

namespace lunvex::ui::article_list_test {

inline constexpr double kBaseDate = 1.7e9;

// count articles of the feed, nids in order; every perDownload of them share
// one download date, one hour apart (a later nid, a later download).
inline void addArticles(const std::shared_ptr<QXNewsManager>& news, std::int64_t rid, int count, int perDownload,
                        int firstGroup = 0) {
    news->dataDB()->inTransaction([&](pf::sql::Database& db) {
        for (int i = 0; i < count; ++i) {
            const int group = firstGroup + i / perDownload;
            db.execute(
                "insert into manews (url,title,desc,ifid,ddate,access,liked,del,readed,subscribe) values "
                "(?,?,?,?,?,0,0,0,0,1)",
                {"https://list.example/" + std::to_string(rid) + "/" + std::to_string(group) + "/" + std::to_string(i),
                 "Article " + std::to_string(group) + "." + std::to_string(i), std::string("summary"), rid,
                 kBaseDate + 3600.0 * group});
        }
        return true;
    });
}

// The table: section row counts and a viewport of rows kept at a flat row
// index, as a list that does not move its content by itself.
class MirrorTable : public RBArticleListTable {
public:
    explicit MirrorTable(RBSCListController& list, long viewportRows = 8) : list_(list), viewport_(viewportRows) {}

    void reloadRows() override {
        counts_ = listCounts();
        top_ = 0;
        ++reloads;
    }
    void applyChanges(const RBListChanges& c) override {
        ++batches;
        // Deletions in the old layout, from the end.
        std::vector<RBIndexPath> rows = c.deletedRows;
        std::sort(rows.rbegin(), rows.rend());
        for (auto p : rows) {
            ASSERT_LT(p.section, static_cast<long>(counts_.size()));
            ASSERT_LT(p.row, counts_[static_cast<std::size_t>(p.section)]);
            --counts_[static_cast<std::size_t>(p.section)];
        }
        for (auto it = c.deletedSections.rbegin(); it != c.deletedSections.rend(); ++it)
            counts_.erase(counts_.begin() + *it);
        auto now = listCounts();
        for (long s : c.insertedSections) {
            ASSERT_LE(s, static_cast<long>(counts_.size()));
            counts_.insert(counts_.begin() + s, now[static_cast<std::size_t>(s)]);
        }
        for (auto p : c.insertedRows) ++counts_[static_cast<std::size_t>(p.section)];
        EXPECT_EQ(counts_, now) << "the change list does not describe the merge";
    }
    std::vector<RBIndexPath> visibleRows() const override {
        std::vector<RBIndexPath> out;
        long flat = 0;
        for (long s = 0; s < static_cast<long>(counts_.size()); ++s)
            for (long r = 0; r < counts_[static_cast<std::size_t>(s)]; ++r, ++flat)
                if (flat >= top_ && flat < top_ + viewport_) out.push_back(RBIndexPath::make(r, s));
        return out;
    }
    void scrollRowToTop(RBIndexPath row) override {
        long flat = 0;
        for (long s = 0; s < row.section; ++s) flat += counts_[static_cast<std::size_t>(s)];
        top_ = flat + row.row;
    }
    void showInfo(const std::string& text) override { infos.push_back(text); }
    bool isScrolledToBottom() const override { return atBottom; }
    void scrollToEnd() { top_ = std::max<long>(0, rowCount() - viewport_); }

    long rowCount() const {
        long n = 0;
        for (long c : counts_) n += c;
        return n;
    }
    std::vector<long> listCounts() {
        std::vector<long> out;
        list_._synDataSource([&](RBSections& ds) {
            for (const auto& s : ds) out.push_back(static_cast<long>(s->modes.size()));
        });
        return out;
    }
    QXEModelPtr firstVisibleArticle() {
        auto v = visibleRows();
        return v.empty() ? nullptr : list_._rowDataAtIndexPath(v.front());
    }

    int reloads = 0, batches = 0;
    bool atBottom = false;
    std::vector<std::string> infos;

private:
    RBSCListController& list_;
    long viewport_;
    long top_ = 0;
    std::vector<long> counts_;
};

inline std::int64_t nidAt(RBSCListController& list, RBIndexPath p) {
    auto m = list._rowDataAtIndexPath(p);
    return m ? articleNid(*m).value_or(-1) : -1;
}

}  // namespace lunvex::ui::article_list_test
