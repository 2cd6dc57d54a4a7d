// ctest-labels: unit
#include "YWKit/UI/Category/UIScrollView+EX.h"

#include <gtest/gtest.h>

#include "ui/test/UITest.h"

namespace {
namespace scroll_tracking_test {
struct Report {
    int previous, state;
    bool changed;
    long edge;
    bool operator==(const Report&) const = default;
};
}  // namespace scroll_tracking_test
}  // namespace

TEST(KitScrollTracking, StillDragsReportTheirEdgeAndMovingDragsNone) {
    using scroll_tracking_test::Report;
    pf::ui::test::startHeadless();
    auto scroll = std::make_shared<pf::ui::ScrollView>(pf::makeRect(0, 0, 100, 200));
    scroll->setContentSize({100, 1000});
    auto tracker = std::make_shared<yw::QXScrollTrackingDelegate>();
    scroll->setDelegate(tracker);
    std::vector<Report> reports;
    yw::setStateChangedBlock(*scroll, [&](pf::ui::ScrollView&, std::int8_t p, std::int8_t s, bool c, long e) {
        reports.push_back({p, s, c, e});
    });
    EXPECT_EQ(yw::scrollViewTrackState(*scroll), -1);

    scroll->beginDragging();
    scroll->endDragging({0, 0});
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.back(), (Report{1, 5, true, 0}));

    // At the bottom edge (offset = content - bounds + bottom inset).
    scroll->setContentOffset({0, 800});
    reports.clear();
    yw::track_scrollViewWillBeginDragging(*scroll);
    yw::track_scrollViewDidEndDraggingWillDecelerate(*scroll, false);
    EXPECT_EQ(reports.back(), (Report{1, 5, true, 1}));

    // A drag that moved: 1, then 2 (changed once), then the end without an edge.
    scroll->setContentOffset({0, 300});
    reports.clear();
    scroll->beginDragging();
    scroll->dragBy({0, -20});
    scroll->dragBy({0, -20});
    scroll->endDragging({0, 0});
    ASSERT_GE(reports.size(), 4u);
    EXPECT_EQ(reports[1], (Report{1, 2, true, -1}));
    EXPECT_EQ(reports[2], (Report{2, 2, false, -1}));
    EXPECT_EQ(reports.back().edge, -1);

    // With a top inset the real top is at minus the inset; sub-point offsets count as equal.
    scroll->setContentInset(pf::EdgeInsets{64, 0, 0, 0});
    scroll->setContentOffset({0, -63.6});
    reports.clear();
    yw::track_scrollViewWillBeginDragging(*scroll);
    yw::track_scrollViewDidEndDraggingWillDecelerate(*scroll, false);
    EXPECT_EQ(reports.back().edge, 0);
}

TEST(KitScrollTracking, TableMarginByStyle) {
    pf::ui::test::startHeadless();
    pf::ui::TableView plain(pf::makeRect(0, 0, 100, 100), pf::ui::TableViewStyle::Plain);
    pf::ui::TableView grouped(pf::makeRect(0, 0, 100, 100), pf::ui::TableViewStyle::Grouped);
    EXPECT_EQ(yw::tableCellMargin(plain), 0);
    EXPECT_EQ(yw::tableCellMargin(grouped), 10);
    yw::scrollToLastRow(plain, true);  // no sections: nothing happens
}
