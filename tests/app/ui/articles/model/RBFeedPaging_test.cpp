// ctest-labels: unit
#include "app/ui/articles/model/RBFeedPaging.h"

#include <gtest/gtest.h>

namespace lunvex::ui {

namespace feed_paging_test {

// An article with a stored id and (day > 0) a download date of that day.
QXEModelPtr article(std::int64_t nid, int day, bool read = false) {
    auto row = QXEModelDb::make();
    row->setDbNid(nid);
    if (day > 0) row->setDbDownloadDate(pf::Date{86400.0 * day});
    if (read) row->setDbAccess(1);
    auto m = QXEModel::make();
    m->setCacheDBObject(row);
    return m;
}

std::string dayText(pf::Date d) { return "day " + std::to_string(static_cast<long>(d.secondsSince1970 / 86400)); }

// (nid, day) pairs.
RBModels articles(std::initializer_list<std::pair<std::int64_t, int>> list) {
    RBModels out;
    for (auto [nid, day] : list) out.push_back(article(nid, day));
    return out;
}

std::vector<std::vector<std::int64_t>> nids(const RBSections& sections) {
    std::vector<std::vector<std::int64_t>> out;
    for (const auto& s : sections) {
        out.emplace_back();
        for (const auto& m : s->modes) out.back().push_back(*articleNid(*m));
    }
    return out;
}

// Sections of (first nid, day, rows) with consecutive ids.
RBSections list(std::initializer_list<std::tuple<std::int64_t, int, int>> shape) {
    RBSections out;
    for (auto [first, day, rows] : shape) {
        auto s = RBLMSection::make(dayText(pf::Date{86400.0 * day}));
        for (int i = 0; i < rows; ++i) s->modes.push_back(article(first + i, day));
        out.push_back(s);
    }
    return out;
}

}  // namespace feed_paging_test

using namespace feed_paging_test;

TEST(RBFeedPagingGrouping, RunsOfOneDownloadDateBecomeSections) {
    auto sections = RBGroupConsecutive(articles({{1, 3}, {2, 3}, {3, 0}, {4, 2}, {5, 3}}), dayText);
    EXPECT_EQ(nids(sections), (std::vector<std::vector<std::int64_t>>{{1, 2, 3}, {4}, {5}}));
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0]->desc, "day 3");
    EXPECT_EQ(sections[1]->desc, "day 2");
    EXPECT_EQ(sections[2]->desc, "day 3");
    EXPECT_EQ(*sections[0]->headerNid(), 1);
    EXPECT_EQ(*sections[0]->footerNid(), 3);
}

TEST(RBFeedPagingGrouping, AGroupWhoseFirstArticleHasNoDateTakesTheNextDate) {
    auto s = RBLMSection::make();
    s->modes = articles({{1, 0}, {2, 5}});
    ASSERT_TRUE(s->downloadDate());
    EXPECT_EQ(s->downloadDate()->secondsSince1970, 5 * 86400.0);
    EXPECT_FALSE(RBLMSection::make()->headerNid());
}

TEST(RBFeedPagingGrouping, AnchoredPagesJoinTheAnchorOrTheirDateOrASectionWithoutText) {
    auto page = RBGroupAnchored(articles({{10, 4}, {11, 4}, {12, 3}, {13, 0}, {14, 3}}), pf::Date{4 * 86400.0}, 9,
                                dayText);
    EXPECT_EQ(page.anchorRows.size(), 2u);
    EXPECT_EQ(nids(page.sections), (std::vector<std::vector<std::int64_t>>{{12, 14}, {13}}));
    EXPECT_EQ(page.sections[1]->desc, "");
    EXPECT_EQ(page.count(), 5);
}

TEST(RBFeedPagingLater, APageOfTheLastDateAppendsToTheLastSectionAndFixesItsCorner) {
    struct Case {
        const char* what;
        int lastRows;
        int expectedCorner;
    };
    for (const Case& c : {Case{"last section of one row becomes a first row", 1, 1},
                          Case{"last row of several becomes a middle row", 3, 0}}) {
        SCOPED_TRACE(c.what);
        auto sections = list({{1, 5, 2}, {100, 4, c.lastRows}});
        const std::int64_t last = 100 + c.lastRows - 1;
        auto page = RBGroupAnchored(articles({{200, 4}, {201, 4}, {202, 3}}), sections.back()->downloadDate(), last,
                                    dayText);
        auto changes = RBMergeLaterPage(sections, page, dayText);
        ASSERT_EQ(sections.size(), 3u);
        EXPECT_EQ(sections[1]->modes.size(), static_cast<std::size_t>(c.lastRows + 2));
        EXPECT_EQ(changes.insertedRows,
                  (std::vector<RBIndexPath>{RBIndexPath::make(c.lastRows, 1), RBIndexPath::make(c.lastRows + 1, 1)}));
        EXPECT_EQ(changes.insertedSections, (std::set<long>{2}));
        ASSERT_EQ(changes.corners.size(), 1u);
        EXPECT_EQ(changes.corners[0].row, RBIndexPath::make(c.lastRows - 1, 1));
        EXPECT_EQ(changes.corners[0].cornerType, c.expectedCorner);
    }
}

TEST(RBFeedPagingLater, AnchorRowsOpenASectionWhenTheAnchorRowLeftMeanwhile) {
    auto sections = list({{1, 5, 2}});
    auto page = RBGroupAnchored(articles({{3, 5}}), sections.back()->downloadDate(), 2, dayText);
    sections.back()->modes.pop_back();  // the anchor row was deleted before the merge ran
    auto changes = RBMergeLaterPage(sections, page, dayText);
    EXPECT_EQ(nids(sections), (std::vector<std::vector<std::int64_t>>{{1}, {3}}));
    EXPECT_TRUE(changes.insertedRows.empty());
    EXPECT_EQ(changes.insertedSections, (std::set<long>{1}));
}

TEST(RBFeedPagingEarlier, TheFirstVisibleRowMovesByTheRowsAndSectionsPutInFront) {
    struct Case {
        const char* what;
        RBIndexPath visible, expected;
    };
    for (const Case& c : {Case{"in the section that took anchor rows", RBIndexPath::make(1, 0), RBIndexPath::make(3, 1)},
                          Case{"in a later section only the section moves", RBIndexPath::make(1, 1),
                               RBIndexPath::make(1, 2)}}) {
        SCOPED_TRACE(c.what);
        auto sections = list({{100, 4, 3}, {200, 3, 2}});
        auto page = RBGroupAnchored(articles({{90, 6}, {98, 4}, {99, 4}}), sections.front()->downloadDate(), 100, dayText);
        std::optional<RBIndexPath> target;
        auto changes = RBMergeEarlierPage(sections, page, dayText, c.visible, &target);
        EXPECT_EQ(nids(sections), (std::vector<std::vector<std::int64_t>>{{90}, {98, 99, 100, 101, 102}, {200, 201}}));
        EXPECT_EQ(changes.insertedSections, (std::set<long>{0}));
        EXPECT_EQ(changes.insertedRows, (std::vector<RBIndexPath>{RBIndexPath::make(0, 1), RBIndexPath::make(1, 1)}));
        ASSERT_TRUE(target);
        EXPECT_EQ(*target, c.expected);
        // The row that was visible is the same article at the target.
        auto& row = sections[static_cast<std::size_t>(target->section)]->modes[static_cast<std::size_t>(target->row)];
        EXPECT_EQ(*articleNid(*row), c.visible.section == 0 ? 100 + c.visible.row : 200 + c.visible.row);
    }
}

TEST(RBFeedPagingJump, APageHoldingTheLastRowAppendsWhatFollowsItElseReplaces) {
    auto sections = list({{1, 5, 2}, {10, 4, 2}});
    auto changes = RBMergeJump(sections, articles({{10, 4}, {11, 4}, {12, 4}, {13, 0}, {14, 3}, {15, 0}, {16, 2}}),
                               dayText);
    EXPECT_EQ(nids(sections), (std::vector<std::vector<std::int64_t>>{{1, 2}, {10, 11, 12, 13}, {14, 15}, {16}}));
    EXPECT_EQ(changes.insertedRows, (std::vector<RBIndexPath>{RBIndexPath::make(2, 1), RBIndexPath::make(3, 1)}));
    EXPECT_EQ(changes.insertedSections, (std::set<long>{2, 3}));

    auto replaced = RBMergeJump(sections, articles({{50, 1}, {51, 1}}), dayText);
    EXPECT_EQ(nids(sections), (std::vector<std::vector<std::int64_t>>{{50, 51}}));
    EXPECT_EQ(replaced.deletedSections, (std::set<long>{0, 1, 2, 3}));
    EXPECT_EQ(replaced.insertedSections, (std::set<long>{0}));
}

TEST(RBFeedPagingFit, AListShorterThanTheAttachLimitIsNeverTrimmed) {
    auto sections = list({{1, 5, 20}, {100, 4, 19}});
    auto r = RBSizeToFit(sections, false, 40, 15, {});
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(RBRowCount(sections), 39);
}

TEST(RBFeedPagingFit, TrimmingTheStartRemovesWholeSectionsThenRowsAndStopsAtAKeptRow) {
    struct Case {
        const char* what;
        std::set<RBIndexPath> keep;
        long removed;
    };
    for (const Case& c : {Case{"nothing kept: 15 rows go", {}, 15},
                          Case{"a kept row in the cut section stops the trim", {RBIndexPath::make(3, 1)}, 13}}) {
        SCOPED_TRACE(c.what);
        auto sections = list({{1, 5, 10}, {100, 4, 20}, {200, 3, 12}});
        auto r = RBSizeToFit(sections, false, 40, 15, c.keep);
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.removedRows, c.removed);
        EXPECT_EQ(r.changes.deletedSections, (std::set<long>{0}));
        EXPECT_EQ(static_cast<long>(r.changes.deletedRows.size()), c.removed - 10);
        EXPECT_EQ(r.changes.deletedRows.front(), RBIndexPath::make(0, 1));
        EXPECT_EQ(RBRowCount(sections), 42 - c.removed);
        EXPECT_EQ(*sections.front()->headerNid(), 100 + (c.removed - 10));
    }
}

TEST(RBFeedPagingFit, TrimmingTheEndKeepsOneRowOfTheSectionItCuts) {
    auto sections = list({{1, 5, 30}, {100, 4, 8}, {200, 3, 5}});
    auto r = RBSizeToFit(sections, true, 40, 15, {});
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.removedRows, 15);
    EXPECT_EQ(r.changes.deletedSections, (std::set<long>{1, 2}));
    EXPECT_EQ(r.changes.deletedRows.size(), 2u);
    EXPECT_EQ(r.changes.deletedRows.front(), RBIndexPath::make(29, 0));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0]->modes.size(), 28u);
}

TEST(RBFeedPagingFit, ReadRowsAreCountedAmongTheRemoved) {
    auto sections = list({{100, 4, 45}});
    for (int i = 0; i < 4; ++i) sections[0]->modes[static_cast<std::size_t>(i)]->cacheDBObject()->setDbAccess(1);
    auto r = RBSizeToFit(sections, false, 40, 15, {});
    EXPECT_EQ(r.removedRows, 15);
    EXPECT_EQ(r.removedRead, 4);
}

TEST(RBFeedPagingRows, RemovingRowsReportsTheSectionAndTheNeighboursCorners) {
    auto sections = list({{1, 5, 3}, {10, 4, 1}});
    RBListChanges changes;
    EXPECT_EQ(RBRemoveRow(sections, RBIndexPath::make(2, 0), &changes), 1);
    ASSERT_EQ(changes.corners.size(), 1u);
    EXPECT_EQ(changes.corners[0].row, RBIndexPath::make(1, 0));
    EXPECT_EQ(changes.corners[0].cornerType, 2);
    RBListChanges second;
    EXPECT_EQ(RBRemoveRow(sections, RBIndexPath::make(0, 1), &second), 2);
    EXPECT_EQ(second.deletedSections, (std::set<long>{1}));
    EXPECT_EQ(RBRemoveRow(sections, RBIndexPath::make(5, 0), nullptr), 0);
}

TEST(RBFeedPagingRows, WalksCrossSectionsAsTheListsExpect) {
    RBSectionCount count = [](long s) -> std::optional<long> {
        if (s == 0) return 5;
        if (s == 1) return 5;
        return std::nullopt;
    };
    struct Case {
        const char* what;
        bool after;
        RBIndexPath from;
        std::optional<RBIndexPath> to;
    };
    const std::vector<Case> cases{
        {"after row 0 goes to the next section", true, RBIndexPath::make(0, 0), RBIndexPath::make(0, 1)},
        {"after row 2 is row 3", true, RBIndexPath::make(2, 0), RBIndexPath::make(3, 0)},
        {"after the last row is the next section", true, RBIndexPath::make(4, 0), RBIndexPath::make(0, 1)},
        {"after the last row of the last section is none", true, RBIndexPath::make(4, 1), std::nullopt},
        {"before row 0 of section 0 is none", false, RBIndexPath::make(0, 0), std::nullopt},
        {"before row 0 of section 1 is the last of section 0", false, RBIndexPath::make(0, 1), RBIndexPath::make(4, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto got = c.after ? RBAfterIndexPath(c.from, count, false) : RBBeforeIndexPath(c.from, count, false);
        EXPECT_EQ(got, c.to);
    }
}

}  // namespace lunvex::ui
