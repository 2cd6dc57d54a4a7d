// ctest-labels: unit
#include "app/ui/views/QXTextField.h"

#include <gtest/gtest.h>

#include "app/ui/views/QXDocumentPickerVController.h"
#include "app/ui/views/QXEWeakProxy.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

TEST(QXTextField, RefusedFocusOtherEditingAndTheArchive) {
    pf::ui::test::startHeadless();
    auto field = std::make_shared<ui::QXTextField>();
    field->setCannotBecomeFirstResponder(true);
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(field->isUIEditing());
    field->otherEditing = true;
    EXPECT_TRUE(field->isUIEditing()) << "editing elsewhere counts";
    field->setCannotBecomeFirstResponder(false);
    EXPECT_TRUE(field->becomeFirstResponder());

    field->setPlaceHolderColor(pf::graphics::Color(1, 0, 0, 1));
    EXPECT_EQ(field->placeholderColor(), pf::graphics::Color(1, 0, 0, 1));
    field->readerMode = true;
    auto copy = std::make_shared<ui::QXTextField>();
    copy->decode(field->encode());
    EXPECT_TRUE(copy->otherEditing);
    EXPECT_TRUE(copy->readerMode);
    EXPECT_FALSE(copy->cannotBecomeFirstResponder());
    EXPECT_EQ(copy->placeHolderColor(), pf::graphics::Color(1, 0, 0, 1));
    auto empty = std::make_shared<ui::QXTextField>();
    empty->decode({});
    EXPECT_FALSE(empty->placeHolderColor()) << "a missing colour reads as none";
}

TEST(QXDocumentPickerVController, CancelAndPickReachTheBlock) {
    pf::ui::test::startHeadless();
    auto picker = std::make_shared<ui::QXDocumentPickerVController>(std::vector<std::string>{"*.opml"},
                                                                    pf::ui::DocumentPickerMode::Open);
    EXPECT_FALSE(picker->picker()->allowsMultipleSelection);
    std::vector<std::tuple<std::optional<std::vector<std::string>>, bool, bool>> got;
    picker->handleDocumentUrls = [&](const std::optional<std::vector<std::string>>& urls, bool cancelled, bool yes) {
        got.emplace_back(urls, cancelled, yes);
    };
    picker->present(nullptr);
    picker->picker()->finish({});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::make_tuple(std::optional<std::vector<std::string>>(), true, true));
    EXPECT_FALSE(picker->isDismissed()) << "a cancel does not dismiss";
    picker->present(nullptr);
    picker->picker()->finish({"/tmp/a.opml"});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(std::get<0>(got[1]), (std::vector<std::string>{"/tmp/a.opml"}));
    EXPECT_FALSE(std::get<1>(got[1]));
    EXPECT_TRUE(picker->isDismissed());
    picker->didPickDocumentAtURL(std::nullopt);
    EXPECT_EQ(got.size(), 2u) << "no URL, nothing";
}

TEST(QXEWeakProxy, AGoneTargetAnswersNothing) {
    struct Target {
        int calls = 0;
        int bump() { return ++calls; }
        std::string className() const { return "Target"; }
    };
    auto target = std::make_shared<Target>();
    auto proxy = ui::QXEWeakProxy<Target>::proxyWithTarget(target);
    EXPECT_TRUE(proxy->isProxy());
    EXPECT_EQ(proxy->send([](Target& t) { return t.bump(); }), std::optional<int>(1));
    EXPECT_EQ(proxy->className(), "Target");
    EXPECT_TRUE(proxy->isEqual(target));
    target.reset();
    EXPECT_EQ(proxy->send([](Target& t) { return t.bump(); }), std::nullopt);
    proxy->send([](Target& t) { t.bump(); });
    EXPECT_EQ(proxy->className(), "") << "no class once the target is gone";
    EXPECT_EQ(proxy->hash(), 0u);
    EXPECT_TRUE(proxy->isProxy());
}

}  // namespace lunvex::test

#include "app/ui/views/RBlurredSnapshotView.h"

namespace lunvex::test {

TEST(RBlurredSnapshotView, TakesTapsOnlyOnItsRightQuarter) {
    pf::ui::test::startHeadless();
    auto parent = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 200, 100));
    auto overlay = ui::RBlurredSnapshotView::initWithFrame(pf::makeRect(0, 0, 200, 100), parent);
    EXPECT_EQ(overlay->alpha(), 0);
    EXPECT_EQ(overlay->parent(), parent);
    EXPECT_EQ(overlay->imageView()->frame().size, (pf::Size{200, 100}));
    EXPECT_TRUE(overlay->blurredSnapshot().isNull()) << "a parent not on screen gives no snapshot";
    EXPECT_FALSE(overlay->shouldReceiveTouch({100, 50}));
    EXPECT_TRUE(overlay->shouldReceiveTouch({150, 50}));
    EXPECT_TRUE(overlay->shouldReceiveTouch({199, 99}));
    int taps = 0;
    overlay->tap()->addTarget([&](pf::ui::GestureRecognizer& r) { taps += r.state() == pf::ui::GestureState::Ended; });
    overlay->tap()->handleTouch(pf::ui::TouchPhase::Began, {20, 50});
    overlay->tap()->handleTouch(pf::ui::TouchPhase::Ended, {20, 50});
    EXPECT_EQ(taps, 0) << "a touch on the left is not delivered";
    overlay->tap()->handleTouch(pf::ui::TouchPhase::Began, {180, 50});
    overlay->tap()->handleTouch(pf::ui::TouchPhase::Ended, {180, 50});
    EXPECT_EQ(taps, 1);
}

}  // namespace lunvex::test
