// ctest-labels: unit
#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/framework/placeholder/QXActivityIndicator.h"
#include "app/ui/framework/placeholder/RBEmptyData.h"
#include "app/ui/framework/placeholder/RBNavLoadedResult.h"
#include "app/ui/framework/controllers/QXAutoTopNavProtocol.h"
#include "corvik/QXDispatch.h"
#include "ui/TableView.h"
#include "foundation/attributed/TextAttributes.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace empty_data_test_detail {
class NoTitle : public lunvex::ui::RB_Empty {
public:
    std::optional<std::string> titleForEmptyTitle() override { return std::nullopt; }
};
}  // namespace empty_data_test_detail
}  // namespace

class RBEmptyDataTest : public lunvex::test::HeadlessTest {};

TEST_F(RBEmptyDataTest, TheBasePlaceholderTextsButtonAndAttachment) {
    auto scroll = std::make_shared<pf::ui::ScrollView>(pf::makeRect(0, 0, 300, 300));
    auto empty = std::make_shared<lunvex::ui::RB_Empty>();
    EXPECT_EQ(empty->titleForEmptyDataSet(*scroll).string(), yw::localized("空空如也"));
    EXPECT_EQ(empty->descriptionForEmptyDataSet(*scroll).string(), "");
    EXPECT_EQ(empty->buttonTitleForEmptyDataSet(*scroll, 0).string(), yw::localized("按钮"));
    EXPECT_TRUE(empty->emptyDataSetShouldAllowScroll(*scroll));
    int taps = 0;
    pf::ui::Button button;
    empty->actionBlock = [&](pf::ui::Button& b) { taps += &b == &button; };
    empty->emptyDataSetDidTapButton(*scroll, button);
    EXPECT_EQ(taps, 1);

    EXPECT_EQ(lunvex::ui::emptyDataSetFor(*scroll), nullptr);
    empty->attachScrollView(*scroll);
    EXPECT_EQ(lunvex::ui::emptyDataSetFor(*scroll), empty);
    empty->detachScrollView(*scroll);
    EXPECT_EQ(lunvex::ui::emptyDataSetFor(*scroll), nullptr);

    auto none = std::make_shared<empty_data_test_detail::NoTitle>();
    EXPECT_EQ(none->titleForEmptyDataSet(*scroll).string(), "");
    // The themed one: only fonts, a tinted button and no scrolling.
    lunvex::ui::RBEmptyData themed;
    EXPECT_TRUE(themed.attributesForEmptyTitle().contains(pf::kFontAttributeName));
    EXPECT_FALSE(themed.attributesForEmptyTitle().contains(pf::kForegroundColorAttributeName));
    EXPECT_FALSE(themed.emptyDataSetShouldAllowScroll(*scroll));
}

TEST_F(RBEmptyDataTest, TheBigIndicatorStartsOnlyOnALoadedViewAndAStopForgetsIt) {
    auto screen = std::make_shared<pf::ui::ViewController>();
    lunvex::ui::startQxActivityIndicatorView(*screen, true);
    lunvex::test::waitFor([] { return false; }, 0.1);
    EXPECT_FALSE(lunvex::ui::hasQxActivityIndicatorView(*screen));
    // Stopping what never started creates nothing.
    lunvex::ui::startQxActivityIndicatorView(*screen, false);
    lunvex::test::waitFor([] { return false; }, 0.1);
    EXPECT_FALSE(lunvex::ui::hasQxActivityIndicatorView(*screen));

    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 400, 300));
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    for (int round = 0; round < 2; ++round) {
        lunvex::ui::startQxActivityIndicatorView(*screen, true);
        ASSERT_TRUE(lunvex::test::waitFor([&] { return lunvex::ui::hasQxActivityIndicatorView(*screen); }));
        auto indicator = lunvex::ui::qx_ass_activityIndicatorView(*screen);
        EXPECT_TRUE(indicator->isAnimating());
        EXPECT_EQ(indicator->tag(), lunvex::ui::kQXBigIndicatorTag);
        EXPECT_TRUE(indicator->hasStyleClass("BigIndicator"));
        EXPECT_EQ(indicator->superview(), screen->view());
        EXPECT_NEAR(indicator->frame().origin.x + indicator->frame().size.width / 2, 200, 0.5);
        lunvex::ui::startQxActivityIndicatorView(*screen, false);
        ASSERT_TRUE(lunvex::test::waitFor([&] { return !lunvex::ui::hasQxActivityIndicatorView(*screen); }));
        EXPECT_EQ(indicator->superview(), nullptr);
    }
}

TEST_F(RBEmptyDataTest, TheResultBannerIsRoundedAndReportsItsButton) {
    auto banner = lunvex::ui::RBNavLoadedResult::create();
    EXPECT_TRUE(banner->hasStyleClass("navLoadingResult"));
    EXPECT_EQ(banner->bgView->layer().cornerRadius, 12);
    EXPECT_EQ(banner->bgView->layer().borderWidth, 1);
    int hits = 0;
    banner->hitActionBlock = [&](lunvex::ui::RBNavLoadedResult& b, pf::ui::Control&) { hits += &b == banner.get(); };
    banner->button->sendActions(pf::ui::kControlEventPrimaryActionTriggered);
    EXPECT_EQ(hits, 1);
}

namespace {
namespace empty_data_test_detail {
class Rows : public pf::ui::TableViewDataSource {
public:
    long rows = 0;
    long numberOfRows(pf::ui::TableView&, long) override { return rows; }
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView&, pf::ui::IndexPath) override {
        return std::make_shared<pf::ui::TableViewCell>(pf::ui::TableViewCellStyle::Default, "c");
    }
};
class EmptyScreen : public pf::ui::ViewController, public lunvex::ui::RBEmptyDataProtocol {
public:
    std::shared_ptr<pf::ui::TableView> table =
        std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 480), pf::ui::TableViewStyle::Plain);
    bool enabled = true, wanted = true;
    int actions = 0;
    bool enableEmptyData() const override { return enabled; }
    bool shouldEmptyData() const override { return wanted; }
    std::shared_ptr<pf::ui::ScrollView> emptyScrollView() const override { return table; }
    void emptyAction(pf::ui::Button&, const std::shared_ptr<lunvex::ui::RB_Empty>& data) override {
        actions += data == emptyData();
    }
};
}  // namespace empty_data_test_detail
}  // namespace

TEST_F(RBEmptyDataTest, UpdateEmptyShowsThePlaceholderOnlyOverAnEmptyListAndHidesItWhenRowsCome) {
    using empty_data_test_detail::EmptyScreen;
    auto screen = std::make_shared<EmptyScreen>();
    auto rows = std::make_shared<empty_data_test_detail::Rows>();
    screen->table->setDataSource(rows);
    screen->table->reloadData();
    EXPECT_FALSE(screen->isEmptyDataSetVisible());
    // Nothing stored yet: no placeholder.
    screen->updateEmpty(*screen);
    EXPECT_FALSE(screen->isEmptyDataSetVisible());

    auto data = std::make_shared<lunvex::ui::RBEmptyData>();
    screen->updateEmptyData(*screen, data);
    screen->updateEmpty(*screen);
    ASSERT_TRUE(screen->isEmptyDataSetVisible());
    auto view = lunvex::ui::emptyDataSetViewFor(*screen->table);
    ASSERT_TRUE(view && view->titleLabel && view->button);
    EXPECT_EQ(view->titleLabel->attributedText()->string(), yw::localized("空空如也"));
    EXPECT_EQ(view->superview().get(), screen->table.get());
    // The themed placeholder forbids scrolling while it shows.
    EXPECT_FALSE(screen->table->isScrollEnabled());
    // Its button reaches the screen with the stored placeholder.
    view->button->sendActions(pf::ui::kControlEventTouchUpInside);
    EXPECT_EQ(screen->actions, 1);

    rows->rows = 3;
    screen->table->reloadData();
    screen->updateEmpty(*screen);
    EXPECT_FALSE(screen->isEmptyDataSetVisible());
    EXPECT_TRUE(screen->table->isScrollEnabled());
    EXPECT_EQ(lunvex::ui::emptyDataSetViewFor(*screen->table), nullptr);

    // Gates: disabled or unwanted placeholders are not refreshed.
    rows->rows = 0;
    screen->table->reloadData();
    screen->enabled = false;
    screen->updateEmpty(*screen);
    EXPECT_FALSE(screen->isEmptyDataSetVisible());
    screen->enabled = true;
    screen->wanted = false;
    screen->updateEmpty(*screen);
    EXPECT_FALSE(screen->isEmptyDataSetVisible());
    screen->wanted = true;
    screen->updateEmpty(*screen);
    EXPECT_TRUE(screen->isEmptyDataSetVisible());
    // Replacing it with none takes the shown one away.
    screen->updateEmptyData(*screen, nullptr);
    EXPECT_FALSE(screen->isEmptyDataSetVisible());
    EXPECT_TRUE(screen->table->isScrollEnabled());
}

TEST_F(RBEmptyDataTest, UpdateEmptyFromAWorkerLandsOnTheMainQueueAndAGoneScreenIsLeftAlone) {
    using empty_data_test_detail::EmptyScreen;
    auto screen = std::make_shared<EmptyScreen>();
    auto rows = std::make_shared<empty_data_test_detail::Rows>();
    screen->table->setDataSource(rows);
    screen->table->reloadData();
    screen->updateEmptyData(*screen, std::make_shared<lunvex::ui::RB_Empty>());
    std::thread([&] { screen->updateEmpty(*screen); }).join();
    // Not shown until the main queue runs.
    EXPECT_FALSE(screen->isEmptyDataSetVisible());
    EXPECT_TRUE(lunvex::test::waitFor([&] { return screen->isEmptyDataSetVisible(); }, 20));
    // The base placeholder lets the list scroll.
    EXPECT_TRUE(screen->table->isScrollEnabled());

    auto gone = std::make_shared<EmptyScreen>();
    gone->updateEmptyData(*gone, std::make_shared<lunvex::ui::RB_Empty>());
    std::thread([&] { gone->updateEmpty(*gone); }).join();
    std::weak_ptr<EmptyScreen> weak = gone;
    gone.reset();
    bool ran = false;
    corvik::QXDispatch::ASYN_Main([&] { ran = true; });
    EXPECT_TRUE(lunvex::test::waitFor([&] { return ran; }, 20));
    EXPECT_TRUE(weak.expired());
}
