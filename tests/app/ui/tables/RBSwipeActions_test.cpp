// ctest-labels: unit
#include "app/ui/tables/RBSwipeActions.h"

#include <gtest/gtest.h>

#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/AlertController.h"

using lunvex::ui::RBContextualAction;

namespace {
namespace rb_swipe_test_detail {
struct Fixture {
    std::shared_ptr<pf::ui::TableView> table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 480));
    std::shared_ptr<pf::ui::View> row = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 320, 44));
    std::vector<long> deleted;
    std::vector<bool> completions;
    lunvex::ui::RBDeleteHandler handler() {
        return [this](RBContextualAction&, const pf::ui::ViewPtr&, long index, lunvex::ui::RBDeleteCompletion done) {
            deleted.push_back(index);
            done(true);
        };
    }
    lunvex::ui::RBDeleteCompletion completion() {
        return [this](bool done) { completions.push_back(done); };
    }
};
}  // namespace rb_swipe_test_detail
}  // namespace

using namespace rb_swipe_test_detail;

TEST(RBSwipeDelete, WithAMaskTheFirstPressShowsItAndTheSecondDeletes) {
    Fixture f;
    auto action = RBContextualAction::contextualActionDeleteTitle("Delete", true, {}, f.handler(), f.table, {0, 0});
    EXPECT_TRUE(action->destructive);
    action->perform(f.row, f.completion());
    auto mask = f.row->viewWithTag(RBContextualAction::kMaskTag);
    ASSERT_TRUE(mask);
    EXPECT_EQ(RBContextualAction::maskLabel(f.table), mask);
    EXPECT_TRUE(f.deleted.empty());
    EXPECT_TRUE(f.completions.empty());  // the row stays open under the mask
    action->perform(f.row, f.completion());
    EXPECT_EQ(f.deleted, (std::vector<long>{-1}));
    EXPECT_EQ(f.completions, (std::vector<bool>{true}));
    // A new action for the row clears the stale mask.
    (void)RBContextualAction::contextualActionDeleteTitle("Delete", true, {}, f.handler(), f.table, {0, 0});
    EXPECT_FALSE(f.row->viewWithTag(RBContextualAction::kMaskTag));
}

TEST(RBSwipeDelete, ConfirmationsDecideAndNoHandlerCompletesWithNo) {
    struct Case { const char* name; long answer; std::vector<long> deleted; std::vector<bool> completions; };
    const Case cases[] = {{"confirmed", 1, {1}, {true}}, {"sheet option", 3, {3}, {true}}, {"cancelled", 0, {}, {false}}};
    for (const auto& c : cases) {
        Fixture f;
        long answer = c.answer;
        auto confirm = [answer](RBContextualAction&, const pf::ui::ViewPtr&, std::function<void(long)> result) {
            result(answer);
        };
        auto action = RBContextualAction::contextualActionDeleteTitle("Delete", false, confirm, f.handler(), f.table, {0, 0});
        action->perform(f.row, f.completion());
        EXPECT_EQ(f.deleted, c.deleted) << c.name;
        EXPECT_EQ(f.completions, c.completions) << c.name;
    }
    Fixture bare;
    auto action = RBContextualAction::contextualActionDeleteTitle("Delete", false, {}, {}, bare.table, {0, 0});
    action->perform(bare.row, bare.completion());
    EXPECT_EQ(bare.completions, (std::vector<bool>{false}));
}

TEST(RBSwipeDelete, TheRowsContextMenuCarriesTheSameAction) {
    Fixture f;
    auto action = RBContextualAction::contextualActionDeleteTitle("Delete", true, {}, f.handler(), f.table, {0, 0});
    auto item = action->menuAction(f.row, f.completion());
    EXPECT_EQ(item->title, "Delete");
    EXPECT_EQ(item->attributes, pf::ui::kMenuDestructive);
    item->perform();
    EXPECT_TRUE(f.row->viewWithTag(RBContextualAction::kMaskTag));
    item->perform();
    EXPECT_EQ(f.deleted, (std::vector<long>{-1}));
}

namespace {
namespace rb_swipe_last_test_detail {
class LastFormTest : public lunvex::test::HeadlessScreenTest {
protected:
    Fixture f;
    std::vector<long> lastTaps;
    RBContextualAction::LastHandler last() {
        return [this](RBContextualAction&, const pf::ui::ViewPtr&, lunvex::ui::RBDeleteCompletion done) {
            lastTaps.push_back(1);
            done(false);
        };
    }
    std::shared_ptr<pf::ui::AlertController> shownAlert() {
        pf::ui::test::finishTransitions();
        return std::dynamic_pointer_cast<pf::ui::AlertController>(screen->presentedViewController());
    }
};
}  // namespace rb_swipe_last_test_detail
}  // namespace

using rb_swipe_last_test_detail::LastFormTest;

TEST_F(LastFormTest, WithoutAMessageTheMaskThenDeleteOrTheLastActionConfirms) {
    auto actions = RBContextualAction::contextualActionLastTitle("Mark read", last(), "Delete", std::nullopt, f.handler(),
                                                                 screen, f.table, {0, 0});
    ASSERT_EQ(actions.size(), 2u);
    auto del = actions[0], mark = actions[1];
    EXPECT_TRUE(del->destructive);
    EXPECT_EQ(mark->title, "Mark read");
    EXPECT_FALSE(mark->destructive);
    // No mask yet: the last action is itself.
    mark->perform(f.row, f.completion());
    EXPECT_EQ(lastTaps.size(), 1u);
    del->perform(f.row, f.completion());
    EXPECT_TRUE(f.row->viewWithTag(RBContextualAction::kMaskTag)) << "the first press only shows the mask";
    EXPECT_TRUE(f.deleted.empty());
    mark->perform(f.row, f.completion());
    EXPECT_EQ(f.deleted, (std::vector<long>{0})) << "a tap beside the mask confirms with index 0";
    del->perform(f.row, f.completion());
    EXPECT_EQ(f.deleted, (std::vector<long>{0, -1}));
    EXPECT_EQ(lastTaps.size(), 1u);

    // Without a last title the mask is never used.
    Fixture plain;
    auto single = RBContextualAction::contextualActionLastTitle(std::nullopt, last(), "Delete", std::nullopt,
                                                                plain.handler(), screen, plain.table, {0, 0});
    ASSERT_EQ(single.size(), 1u);
    single[0]->perform(plain.row, plain.completion());
    EXPECT_FALSE(plain.row->viewWithTag(RBContextualAction::kMaskTag));
    EXPECT_EQ(plain.deleted, (std::vector<long>{-1}));
}

TEST_F(LastFormTest, AMessageShowsTheMaskAndAnAlertWhoseCancelCompletesWithNo) {
    auto actions = RBContextualAction::contextualActionLastTitle("Mark read", last(), "Delete", "Delete this feed?",
                                                                 f.handler(), screen, f.table, {0, 0});
    actions[0]->perform(f.row, f.completion());
    EXPECT_TRUE(f.row->viewWithTag(RBContextualAction::kMaskTag));
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    alert->press(0);  // cancel
    pf::ui::test::finishTransitions();
    EXPECT_TRUE(f.deleted.empty());
    EXPECT_EQ(f.completions, (std::vector<bool>{false}));
    // With the mask showing, the last action asks again; confirming deletes with 1.
    actions[1]->perform(f.row, f.completion());
    alert = shownAlert();
    ASSERT_TRUE(alert);
    alert->press(1);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(f.deleted, (std::vector<long>{1}));
}

TEST_F(LastFormTest, TheSheetReportsTheChosenOptionOrDeletesAtOnceWithoutOptions) {
    auto actions = RBContextualAction::contextualActionSheetLastTitle(std::nullopt, {}, "Delete", "Delete", "Delete feed",
                                                                      {"Only articles"}, f.handler(), screen, f.table,
                                                                      {0, 0});
    ASSERT_EQ(actions.size(), 1u);
    actions[0]->perform(f.row, f.completion());
    auto sheet = shownAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->preferredStyle(), pf::ui::AlertStyle::ActionSheet);
    sheet->press(2);  // the first other option
    pf::ui::test::finishTransitions();
    EXPECT_EQ(f.deleted, (std::vector<long>{2}));

    Fixture bare;
    auto none = RBContextualAction::contextualActionSheetLastTitle(std::nullopt, {}, "Delete", "Delete", std::nullopt, {},
                                                                   bare.handler(), screen, bare.table, {0, 0});
    none[0]->perform(bare.row, bare.completion());
    EXPECT_EQ(bare.deleted, (std::vector<long>{-1}));
    EXPECT_FALSE(shownAlert());
}

TEST_F(LastFormTest, AnAlertAnsweredAfterTheActionsAreGoneStillDeletes) {
    {
        auto actions = RBContextualAction::contextualActionLastTitle(std::nullopt, {}, "Delete", "Delete this feed?",
                                                                     f.handler(), screen, f.table, {0, 0});
        actions[0]->perform(f.row, f.completion());
    }
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    alert->press(1);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(f.deleted, (std::vector<long>{1}));
    EXPECT_EQ(f.completions, (std::vector<bool>{true}));
}
