// ctest-labels: unit
#include "app/ui/tables/RBSwipeActions.h"

#include <gtest/gtest.h>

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
