// ctest-labels: unit
#include "YWKit/UI/Category/UIScrollView+EX.h"

#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace scroll_tracking_test {
struct Report {
    int previous, state;
    bool changed;
    long edge;
    bool operator==(const Report&) const = default;
};
// Fifty rows; row 5 holds a text field.
class FieldRows : public pf::ui::TableViewDataSource {
public:
    std::shared_ptr<pf::ui::TextField> field = std::make_shared<pf::ui::TextField>(pf::makeRect(10, 5, 200, 30));
    long numberOfSections(pf::ui::TableView&) override { return 1; }
    long numberOfRows(pf::ui::TableView&, long) override { return 50; }
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView& table, pf::ui::IndexPath ip) override {
        auto cell = table.dequeueReusableCell("Cell", ip);
        if (ip.row == 5 && field->superview() != cell->contentView()) cell->contentView()->addSubview(field);
        return cell;
    }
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

TEST(KitScrollTracking, FirstResponderRowScrollsToTheMiddle) {
    pf::ui::test::startHeadless();
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 400, 300));
    auto table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 400, 300));
    table->registerClass<pf::ui::TableViewCell>("Cell");
    auto data = std::make_shared<scroll_tracking_test::FieldRows>();
    table->setDataSource(data);
    window->addSubview(table);
    window->makeKeyAndVisible();
    table->reloadData();
    table->layoutIfNeeded();
    ASSERT_TRUE(table->cellForRow({0, 5}));

    yw::scrollFirstResponderIntoView(*table);  // nobody responds: nothing moves
    pf::ui::test::advanceFrames(1);
    EXPECT_EQ(table->contentOffset().y, 0);

    ASSERT_TRUE(data->field->becomeFirstResponder());
    const pf::Rect row = table->rectForRow({0, 5});
    yw::scrollFirstResponderIntoView(*table);
    pf::ui::test::advanceFrames(1);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, row.origin.y + row.size.height / 2 - 150);

    EXPECT_EQ(table->estimatedRowHeight, -1);
    yw::setEstimatedToZero(*table);
    EXPECT_EQ(table->estimatedRowHeight, 0);
    EXPECT_EQ(table->estimatedSectionHeaderHeight, 0);
    EXPECT_EQ(table->estimatedSectionFooterHeight, 0);
    pf::ui::Application::shared().resetForTesting();
}
