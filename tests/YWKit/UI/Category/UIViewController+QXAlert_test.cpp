// ctest-labels: unit
#include "YWKit/UI/Category/UIViewController+QXAlert.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace qxalert_test {

struct Shown {
    std::shared_ptr<pf::ui::ViewController> receiver;
    std::shared_ptr<pf::ui::Window> window;
};

Shown shownController(pf::Size size) {
    pf::ui::test::startHeadless();
    Shown s;
    s.receiver = std::make_shared<pf::ui::ViewController>();
    s.window = pf::ui::Window::create();
    s.window->setRootViewController(s.receiver);
    s.window->makeKeyAndVisible();
    s.receiver->view()->setFrame(pf::Rect{{0, 0}, size});
    return s;
}

std::shared_ptr<pf::ui::AlertController> waitForAlert(pf::ui::ViewController& receiver) {
    EXPECT_TRUE(lunvex::test::waitFor([&] { return receiver.presentedViewController() != nullptr; }));
    pf::ui::test::finishTransitions();
    return std::dynamic_pointer_cast<pf::ui::AlertController>(receiver.presentedViewController());
}

}  // namespace qxalert_test
}  // namespace

TEST(KitAlertBlocks, ButtonIndicesGoByRole) {
    auto shown = qxalert_test::shownController({400, 300});
    std::vector<long> taps;
    yw::ac_alert(shown.receiver, "Title", "Message", std::nullopt, std::nullopt, {"A", "B"},
                 [&](pf::ui::AlertAction&, long index) { taps.push_back(index); });
    auto alert = qxalert_test::waitForAlert(*shown.receiver);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->preferredStyle(), pf::ui::AlertStyle::Alert);
    alert->press("A");
    pf::ui::test::finishTransitions();
    EXPECT_EQ(taps, std::vector<long>{2});

    taps.clear();
    yw::ac_alert(shown.receiver, "T", std::nullopt, "Cancel", std::nullopt, {"One", "Two"},
                 [&](pf::ui::AlertAction&, long index) { taps.push_back(index); });
    for (const char* title : {"Cancel", "One", "Two"}) {
        auto next = qxalert_test::waitForAlert(*shown.receiver);
        ASSERT_TRUE(next);
        ASSERT_EQ(next->actions().size(), 3u);
        EXPECT_EQ(next->actions()[0]->style(), pf::ui::AlertActionStyle::Cancel);
        next->press(title);
        pf::ui::test::finishTransitions();
        if (std::string(title) != "Two")
            yw::ac_alert(shown.receiver, "T", std::nullopt, "Cancel", std::nullopt, {"One", "Two"},
                         [&](pf::ui::AlertAction&, long index) { taps.push_back(index); });
    }
    EXPECT_EQ(taps, (std::vector<long>{0, 2, 3}));
}

TEST(KitAlertBlocks, SheetsWithoutAnchorPointAtTheMiddleWithoutArrow) {
    auto shown = qxalert_test::shownController({400, 300});
    yw::ac_sheet(shown.receiver, "Sheet", std::nullopt, "Cancel", "Delete", {}, nullptr, {}, std::monostate{}, {});
    auto sheet = qxalert_test::waitForAlert(*shown.receiver);
    ASSERT_TRUE(sheet);
    const auto& anchor = sheet->popoverPresentationController();
    ASSERT_TRUE(anchor.sourceRect);
    EXPECT_EQ(*anchor.sourceRect, pf::makeRect(195, 145, 10, 10));
    EXPECT_FALSE(anchor.permitsArrow);
    EXPECT_FALSE(sheet->showsArrow());
    EXPECT_EQ(anchor.sourceView.lock(), shown.receiver->view());

    EXPECT_EQ(yw::ac_sheet_centredRect(pf::makeRect(0, 0, 8, 300)), pf::makeRect(0, 145, 8, 10));
    pf::ui::PopoverAnchor anchorOfBar;
    auto item = std::make_shared<pf::ui::BarButtonItem>("Share");
    auto other = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 50, 20));
    EXPECT_EQ(yw::ac_sheet_configSheetPopover(*shown.receiver, anchorOfBar, other, pf::makeRect(1, 2, 3, 4), item),
              yw::QXSheetAnchorRule::BarButtonItem);
    EXPECT_TRUE(anchorOfBar.sourceView.expired());
    EXPECT_EQ(yw::ac_sheet_configSheetPopover(*shown.receiver, anchorOfBar, other, pf::makeRect(1, 2, 3, 4),
                                              std::monostate{}),
              yw::QXSheetAnchorRule::AnchorView);
    EXPECT_EQ(*anchorOfBar.sourceRect, pf::makeRect(1, 2, 3, 4));
    EXPECT_TRUE(anchorOfBar.permitsArrow);
}

TEST(KitAlertBlocks, AFreedReceiverShowsNothing) {
    pf::ui::test::startHeadless();
    auto sentinel = std::make_shared<int>(0);
    auto receiver = std::make_shared<pf::ui::ViewController>();
    yw::ac_alert(receiver, "Gone", std::nullopt, "OK", std::nullopt, {},
                 [sentinel](pf::ui::AlertAction&, long) { ++*sentinel; });
    receiver.reset();
    // The queued work runs, finds no receiver and lets the block go.
    EXPECT_TRUE(lunvex::test::waitFor([&] { return sentinel.use_count() == 1; }));
    EXPECT_EQ(*sentinel, 0);
}
