// ctest-labels: unit concurrency
#include "app/ui/tables/RBListSectionBottom.h"

#include <gtest/gtest.h>

#include <thread>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/tables/ViewClassRegistry.h"
#include "tests/support/TestSupport.h"

using namespace lunvex::ui;

namespace {
namespace rb_list_section_bottom_test_detail {
// The texts in the language the test runs in.
std::string noMore() { return yw::localized("没有更多数据"); }
std::string left(const std::string& count) {
    auto format = yw::localized("余下%@篇");
    return format.replace(format.find("%@"), 2, count);
}
struct Calls {
    std::vector<bool> starts;
};
RBNumberModelPtr model(Calls& calls, std::optional<std::int64_t> next) {
    auto m = std::make_shared<RBNumberModel>();
    m->setNextNumberValue(next);
    m->setStartDo([&calls](RBNumberModel&, bool more) {
        calls.starts.push_back(more);
        return true;
    });
    return m;
}
}  // namespace rb_list_section_bottom_test_detail
}  // namespace

using namespace rb_list_section_bottom_test_detail;

TEST(RBNumberModel, ReportsOnlyRealChanges) {
    RBNumberModel m;
    int reports = 0;
    m.setStateChanged([&reports](RBNumberModel&) { ++reports; });
    m.setLoading(false);
    m.setNextNumberValue(std::nullopt);
    EXPECT_EQ(reports, 0);
    m.setLoading(true);
    m.setNextNumberValue(12);
    m.setNextNumberValue(12);
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(m.startMoreLoding());  // no worker set
    EXPECT_FALSE(m.refreshLoding());
}

TEST(RBNumberModel, DescribesWhatIsLeft) {
    RBNumberModel m;
    EXPECT_EQ(m.numberDesc(), noMore());
    m.setNextNumberValue(0);
    EXPECT_EQ(m.numberDesc(), noMore());
    m.setNextNumberValue(25);
    EXPECT_EQ(m.numberDesc(), left("25"));
}

TEST(RBListSectionBottom, ShowsTheModelsThreeStates) {
    Calls calls;
    auto cell = std::make_shared<RBListSectionBottom>();
    auto m = model(calls, 0);
    cell->setDataItem(m);
    // End: the button refreshes and looks selected.
    EXPECT_TRUE(cell->moreBtn()->isSelected());
    EXPECT_FALSE(cell->canExpand());
    cell->expand();
    EXPECT_EQ(calls.starts, (std::vector<bool>{false}));

    m->setLoading(true);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return cell->moreBtn()->isHidden(); }));
    EXPECT_FALSE(cell->activityIndicatorView()->isHidden());
    EXPECT_TRUE(cell->activityIndicatorView()->isAnimating());

    m->setNextNumberValue(30);
    m->setLoading(false);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !cell->moreBtn()->isHidden(); }));
    EXPECT_FALSE(cell->moreBtn()->isSelected());
    EXPECT_TRUE(cell->activityIndicatorView()->isHidden());
    EXPECT_TRUE(cell->canExpand());
    EXPECT_EQ(cell->titleLabel()->text(), left("30"));
    cell->moreBtn()->sendActions(pf::ui::kControlEventTouchUpInside);
    EXPECT_EQ(calls.starts, (std::vector<bool>{false, true}));
}

TEST(RBListSectionBottom, RebindingIgnoresTheOldModel) {
    Calls calls;
    auto cell = std::make_shared<RBListSectionBottom>();
    auto a = model(calls, 5);
    auto b = model(calls, 7);
    cell->setDataItem(a);
    const long first = cell->updateCount();
    cell->setDataItem(a);  // the same model: no refresh
    EXPECT_EQ(cell->updateCount(), first);
    cell->setDataItem(b);
    const long bound = cell->updateCount();
    std::thread([a] { a->setNextNumberValue(0); }).join();
    std::thread([b] { b->setNextNumberValue(9); }).join();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return cell->titleLabel()->text() == left("9"); }));
    EXPECT_EQ(cell->updateCount(), bound + 1);
    EXPECT_TRUE(cell->canExpand());
}

TEST(RBListSectionBottom, AGoneCellIsNotKeptByItsModel) {
    Calls calls;
    auto m = model(calls, 3);
    std::weak_ptr<RBListSectionBottom> weak;
    {
        auto cell = std::make_shared<RBListSectionBottom>();
        cell->setDataItem(m);
        weak = cell;
    }
    EXPECT_TRUE(weak.expired());
    m->setNextNumberValue(4);  // on the main thread the report runs at once and finds no cell
}

TEST(RBListSectionBottom, IsRegisteredWithItsHeight) {
    auto registered = ViewClassRegistry::shared().cell("RBListSectionBottom");
    ASSERT_TRUE(registered);
    auto cell = registered->make("RBListSectionBottom");
    EXPECT_EQ(cell->className(), "RBListSectionBottom");
    EXPECT_EQ(RBListSectionBottom::DefaultHeight(), 54.f);
    auto* bottom = dynamic_cast<RBListSectionBottom*>(cell.get());
    ASSERT_TRUE(bottom);
    EXPECT_TRUE(bottom->moreBtn()->hasStyleClass("lsb_morebtn"));
    EXPECT_TRUE(bottom->backgroundCornerView()->hasStyleClass("lsm_bg"));
    bottom->setSelected(true);
    EXPECT_FALSE(bottom->isSelected());
}
