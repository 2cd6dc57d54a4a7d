// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/framework/feedback/QXProgressHUD.h"
#include "app/ui/framework/feedback/ZToastView.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/test/UITest.h"

using lunvex::ui::QXMessagePopup;
using lunvex::ui::QXProgressHUD;

class QXMessagePopupHUDTest : public lunvex::test::HeadlessTest {};

TEST_F(QXMessagePopupHUDTest, TheOverlayOfAViewStartsChangesAndGoesAfterASecond) {
    auto view = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 400, 300));
    QXMessagePopup::HubProgress(view.get(), "nothing yet");  // no overlay: nothing
    EXPECT_EQ(QXProgressHUD::forView(view.get()), nullptr);
    QXMessagePopup::HubProgressStart(nullptr);
    QXMessagePopup::HubProgressStart(view);
    auto hud = QXProgressHUD::forView(view.get());
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->minSize, (pf::Size{100, 100}));
    EXPECT_TRUE(hud->labelText().empty()) << "no text: no label";
    QXMessagePopup::HubProgress(view.get(), "Importing");
    EXPECT_EQ(hud->labelText(), "Importing");
    QXMessagePopup::HubProgressAutoCheckmark(view);
    EXPECT_EQ(hud->mode(), lunvex::ui::QXProgressHUDMode::CustomView);
    EXPECT_EQ(hud->labelText(), yw::localized("Done"));
    ASSERT_TRUE(hud->customView());
    EXPECT_TRUE(hud->customView()->hasStyleClass("Checkmark"));
    EXPECT_FALSE(hud->isFinished()) << "it stays for a second";
    EXPECT_TRUE(lunvex::test::waitFor([&] {
        pf::ui::test::finishTransitions();
        return QXProgressHUD::forView(view.get()) == nullptr;
    }));

    QXMessagePopup::HubProgressStart(view, std::string("Saving"));
    auto failing = QXProgressHUD::forView(view.get());
    ASSERT_TRUE(failing);
    EXPECT_EQ(failing->labelText(), "Saving");
    QXMessagePopup::HubProgressFailed(view.get());
    EXPECT_EQ(failing->labelText(), yw::localized("Failure"));
    EXPECT_EQ(failing->mode(), lunvex::ui::QXProgressHUDMode::Indeterminate);
    QXMessagePopup::HubProgressHide(view.get());
    EXPECT_TRUE(lunvex::test::waitFor([&] {
        pf::ui::test::finishTransitions();
        return QXProgressHUD::forView(view.get()) == nullptr;
    }));

    QXMessagePopup::ShowHub1(view, "Step 1");
    auto stepped = QXProgressHUD::forView(view.get());
    ASSERT_TRUE(stepped);
    EXPECT_EQ(stepped->mode(), lunvex::ui::QXProgressHUDMode::Determinate);
    EXPECT_TRUE(lunvex::test::waitFor([&] {
        pf::ui::test::finishTransitions();
        return QXProgressHUD::forView(view.get()) == nullptr;
    }));
}
