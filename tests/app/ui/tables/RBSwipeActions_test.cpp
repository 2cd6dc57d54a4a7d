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

TEST_F(LastFormTest, TheConfigurationsMapTheActionsToMenuItemsHoverButtonsAndKeys) {
    std::vector<std::string> alertDeletes;
    RBContextualAction::LastHandler plainDelete = [&](RBContextualAction& a, const pf::ui::ViewPtr&,
                                                      lunvex::ui::RBDeleteCompletion done) {
        alertDeletes.push_back(a.title);
        done(true);
    };
    // With a last action: no full swipe, and Delete presses the delete action
    // (first press the mask, the second deletes).
    auto withLast = RBContextualAction::AlertSwipeActionsConfigurationLastTitle(
        "Mark read", last(), "Delete", std::nullopt, plainDelete, screen, f.table, {0, 0});
    ASSERT_EQ(withLast->actions.size(), 2u);
    EXPECT_FALSE(withLast->performsFirstActionWithFullSwipe);
    EXPECT_FALSE(withLast->handleKey("Delete", pf::ui::kKeyShift, f.row, f.completion()));
    EXPECT_FALSE(withLast->handleKey("a", 0, f.row, f.completion()));
    EXPECT_TRUE(withLast->handleKey("Delete", 0, f.row, f.completion()));
    EXPECT_TRUE(f.row->viewWithTag(RBContextualAction::kMaskTag));
    EXPECT_TRUE(alertDeletes.empty());
    EXPECT_TRUE(withLast->handleKey("Delete", 0, f.row, f.completion()));
    EXPECT_EQ(alertDeletes, (std::vector<std::string>{"Delete"}));

    // The same actions as context-menu items and hover buttons, first at the row's end.
    auto items = withLast->menuActions(f.row, f.completion());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->title, "Delete");
    EXPECT_TRUE(items[0]->attributes & pf::ui::kMenuDestructive);
    EXPECT_EQ(items[1]->title, "Mark read");
    auto buttons = withLast->hoverButtons(f.row, f.completion());
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->title(), "Delete");
    EXPECT_EQ(buttons[0]->frame(), pf::makeRect(320 - 74, 0, 74, 44));
    EXPECT_EQ(buttons[1]->frame(), pf::makeRect(320 - 148, 0, 74, 44));
    EXPECT_TRUE(buttons[0]->hasStyleClass("destructive-action"));
    // The mask still shows, so the last action's button and item confirm the delete.
    buttons[1]->sendActions(pf::ui::kControlEventTouchUpInside);
    EXPECT_EQ(alertDeletes.size(), 2u);
    items[1]->perform();
    EXPECT_EQ(alertDeletes.size(), 3u);
    EXPECT_TRUE(lastTaps.empty());

    // Without one a full swipe (Shift+Delete) deletes at once; the sheet form passes the index on.
    Fixture sheetRow;
    auto sheet = RBContextualAction::SheetSwipeActionsConfigurationLastTitle(
        std::nullopt, {}, "Delete", "Delete", std::nullopt, {}, sheetRow.handler(), screen, sheetRow.table, {0, 0});
    EXPECT_TRUE(sheet->performsFirstActionWithFullSwipe);
    EXPECT_TRUE(sheet->handleKey("Delete", pf::ui::kKeyShift, sheetRow.row, sheetRow.completion()));
    EXPECT_EQ(sheetRow.deleted, (std::vector<long>{-1}));
    EXPECT_FALSE(sheet->handleKey("Delete", pf::ui::kKeyControl, sheetRow.row, sheetRow.completion()));
    EXPECT_FALSE(std::make_shared<lunvex::ui::RBSwipeActionsConfiguration>(
                     std::vector<std::shared_ptr<RBContextualAction>>{})
                     ->handleKey("Delete", 0, sheetRow.row));
}
