// ctest-labels: unit
#include "app/ui/sources/picker/RBSelectInterestClip.h"

#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "tests/app/ui/sources/lists/FolderScreenTestSupport.h"

namespace lunvex::ui {

using lunvex::test::waitFor;

namespace {

// A picker stand-in: records what it was asked to leave out and answers with
// the given folder (or cancels), counting its dismissals.
struct FakePicker {
    std::shared_ptr<RBSourceAggregateItem> answer;
    bool cancel = false;
    std::function<bool(const RBRssPtr&)> leaveOut;
    // The filter's answer for the folder it picks, asked while it is shown:
    // once picked, the add runs on a worker and may already have made the
    // feed a member when the test looks.
    std::optional<bool> answerLeftOut;
    int dismissed = 0;
    std::function<bool(std::function<bool(const RBRssPtr&)>, RBInterestClipPicked)> present() {
        return [this](std::function<bool(const RBRssPtr&)> filter, RBInterestClipPicked picked) {
            leaveOut = std::move(filter);
            if (answer) answerLeftOut = leaveOut(answer);
            picked(cancel ? nullptr : answer, cancel, [this](bool close) { dismissed += close ? 1 : 0; });
            return true;
        };
    }
};

struct Outcome {
    std::optional<bool> cancelled, ok;
    std::vector<std::string> toasts;
    std::vector<bool> interaction;
};

void pick(folder_screen_test::Folder& f, const RBSourceItemPtr& feed, FakePicker& picker, Outcome& out) {
    RBFolderAddHost host;
    host.setInteractionEnabled = [&out](bool on) { out.interaction.push_back(on); };
    host.show = [&out](RBToastKind, const std::string& text) { out.toasts.push_back(text); };
    selectedAddAggregateFromPicker(
        feed, f.fx.mg, host,
        [&out](const std::shared_ptr<RBSourceAggregateItem>&, bool cancelled, bool ok) {
            out.cancelled = cancelled;
            out.ok = ok;
        },
        picker.present());
}

}  // namespace

TEST(RBSelectInterestClip, AFeedGoesIntoThePickedFolderWhichHeldItNotYet) {
    folder_screen_test::Folder f("pick-folder");
    const auto outside = f.feeds[4];
    FakePicker picker;
    picker.answer = f.folder;
    Outcome out;
    pick(f, outside, picker, out);
    ASSERT_TRUE(picker.leaveOut);
    EXPECT_EQ(picker.answerLeftOut, std::optional<bool>(false)) << "the folder does not hold the feed yet";
    ASSERT_TRUE(waitFor([&] { return out.ok.has_value(); }, 20));
    EXPECT_FALSE(*out.cancelled);
    EXPECT_TRUE(*out.ok);
    EXPECT_TRUE(f.folder->containsSource(outside));
    EXPECT_EQ(out.toasts, std::vector<std::string>{yw::localized("添加成功")});
    EXPECT_EQ(out.interaction, (std::vector<bool>{false, true}));
    EXPECT_EQ(picker.dismissed, 1);

    // Now it is a member: the picker leaves the folder out; picked anyway, it was there already.
    Outcome again;
    pick(f, outside, picker, again);
    EXPECT_TRUE(picker.leaveOut(f.folder));
    ASSERT_TRUE(waitFor([&] { return again.ok.has_value(); }, 20));
    EXPECT_EQ(again.toasts, std::vector<std::string>{yw::localized("已经添加")});

    // A cancelled picker adds nothing and is closed once.
    FakePicker cancelling;
    cancelling.cancel = true;
    Outcome none;
    pick(f, f.feeds[0], cancelling, none);
    ASSERT_TRUE(none.cancelled.has_value());
    EXPECT_TRUE(*none.cancelled);
    EXPECT_FALSE(*none.ok);
    EXPECT_TRUE(none.toasts.empty());
    EXPECT_EQ(cancelling.dismissed, 1);
}

}  // namespace lunvex::ui
