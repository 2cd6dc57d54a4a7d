// ctest-labels: unit
#include "app/ui/tables/QXSliderStripView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "ui/test/UITest.h"

using lunvex::ui::QXSliderStripView;

namespace {
namespace qx_slider_strip_view_test_detail {

struct Owner : lunvex::ui::QXSliderViewHitEvent {
    int moved = 0, ended = 0;
    void sliderViewMoveEvent(QXSliderStripView&) override { ++moved; }
    void sliderViewEndMoveEvent(QXSliderStripView&) override { ++ended; }
};

// A 40 × 500 strip on the right edge of a 320 × 500 owner, after a scroll
// report of 1000 points of content at offset 0 (the owner's steps).
struct Shown {
    std::shared_ptr<pf::ui::View> host = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 320, 500));
    std::shared_ptr<QXSliderStripView> strip = QXSliderStripView::create(pf::makeRect(280, 0, 40, 500));
    Owner owner;
    std::vector<pf::Point> offsets;

    Shown() {
        strip->mDelegate = &owner;
        strip->setAlpha(0);
        strip->setMSliderPositon(1);
        strip->setOriginalHeight(500);
        strip->contentOffsetHandler = [this](pf::Point p) { offsets.push_back(p); };
        scroll(0);
    }
    void scroll(double offset) {
        strip->setContentSize({320, 1000});
        strip->setContentOffset({0, offset});
        if (!strip->calcNeedShowSlider()) return;
        strip->removeAnimations();
        strip->setAlpha(1);
        if (!strip->superview()) host->addSubview(strip);
        strip->delay_hideSlider();
    }
    // Presses at from, moves 6 points along by (the drag begins there), then by further.
    pf::Point drag(pf::Point from, pf::Point by) {
        auto& pan = *strip->pan();
        double length = std::hypot(by.x, by.y);
        pf::Point start{from.x + 6 * by.x / length, from.y + 6 * by.y / length};
        pan.handleTouch(pf::ui::TouchPhase::Began, from);
        pan.handleTouch(pf::ui::TouchPhase::Moved, start);
        pf::Point end{start.x + by.x, start.y + by.y};
        pan.handleTouch(pf::ui::TouchPhase::Moved, end);
        return end;
    }
    void release(pf::Point at) { strip->pan()->handleTouch(pf::ui::TouchPhase::Ended, at); }
};

}  // namespace qx_slider_strip_view_test_detail
}  // namespace

namespace qssv = qx_slider_strip_view_test_detail;

TEST(QXSliderStripView, AScrollShowsTheThumbOnTheEdgeInItsColour) {
    qssv::Shown s;
    ASSERT_EQ(s.strip->superview(), s.host);
    EXPECT_EQ(s.strip->alpha(), 1);
    const auto& thumb = *s.strip->slider();
    EXPECT_EQ(thumb.frame(), pf::makeRect(24, 5, 16, 245));  // right edge, half the content shown
    EXPECT_FALSE(thumb.isHidden());
    // The thumb is the common arrow, painted in the strip's colour.
    EXPECT_EQ(thumb.className(), "QXSlider");
    EXPECT_EQ(thumb.fillColor(), pf::graphics::Color::grey(0.1, 0.5));
    s.strip->setSliderColor(pf::graphics::Color::hex(0xff0000));
    EXPECT_EQ(thumb.fillColor(), pf::graphics::Color::hex(0xff0000));
    // The thumb follows the offset, and the edge can change afterwards.
    s.scroll(250);
    EXPECT_NEAR(thumb.frame().origin.y, 127.5, 0.01);
    s.strip->setMSliderPositon(0);
    EXPECT_EQ(thumb.frame().origin.x, 0);
    s.strip->setMSliderPositon(2);
    EXPECT_EQ(thumb.frame().origin.x, 12);
}

TEST(QXSliderStripView, ItHidesAfterTheDelayButNotWhileHeld) {
    qssv::Shown s;
    s.strip->autoHideTimer = 0.05;
    s.strip->hideAnimationTimer = 0.2;
    // Held: a hide does nothing, the drag's end restarts the countdown.
    pf::Point end = s.drag({32, 100}, {0, 40});
    EXPECT_TRUE(s.strip->touchDown());
    EXPECT_TRUE(s.strip->isTouch);
    s.strip->hideSlider();
    pf::ui::test::advanceFrames(0.5);
    EXPECT_EQ(s.strip->superview(), s.host);
    s.release(end);
    EXPECT_FALSE(s.strip->touchDown());
    EXPECT_EQ(s.owner.moved, 1);
    EXPECT_EQ(s.owner.ended, 0);
    // The fade runs on the frame clock once the delay has passed.
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.strip->alpha() == 0; }, 5));
    EXPECT_EQ(s.strip->superview(), s.host);
    pf::ui::test::advanceFrames(0.5);
    EXPECT_EQ(s.strip->superview(), nullptr);
    // The next scroll puts it back.
    s.scroll(100);
    EXPECT_EQ(s.strip->superview(), s.host);
    EXPECT_EQ(s.strip->alpha(), 1);
}

TEST(QXSliderStripView, AScrollDuringTheFadeKeepsTheStrip) {
    qssv::Shown s;
    s.strip->hideAnimationTimer = 0.2;
    s.strip->hideSlider();
    EXPECT_EQ(s.strip->alpha(), 0);
    s.scroll(50);  // shown again before the fade ends
    pf::ui::test::advanceFrames(0.5);
    EXPECT_EQ(s.strip->superview(), s.host);
    EXPECT_EQ(s.strip->alpha(), 1);
    // With no fade time it goes at once; a destroyed strip never comes back by its timer.
    s.strip->hideAnimationTimer = 0;
    s.strip->hideSlider();
    EXPECT_EQ(s.strip->superview(), nullptr);
}

TEST(QXSliderStripView, DraggingTheThumbReportsTheContentOffset) {
    struct Case { pf::Point from, by; bool scrolls; double offset, thumbTop; const char* what; };
    const Case cases[] = {
        {{32, 100}, {0, 122.5}, true, 250, 127.5, "down by half the free track"},
        {{32, 100}, {0, 5000}, true, 500, 250, "past the end: the last screen"},
        {{10, 262}, {0, 49}, true, 100, 54, "just below the thumb, left of it"},
        {{32, 400}, {0, 100}, false, 0, 5, "far below the thumb: not a thumb drag"},
        {{32, 100}, {200, 10}, false, 0, 5, "sideways: not a thumb drag"},
    };
    for (const auto& c : cases) {
        qssv::Shown s;
        s.release(s.drag(c.from, c.by));
        ASSERT_EQ(!s.offsets.empty(), c.scrolls) << c.what;
        if (c.scrolls) {
            EXPECT_NEAR(s.offsets.back().y, c.offset, 0.01) << c.what;
        }
        EXPECT_NEAR(s.strip->slider()->frame().origin.y, c.thumbTop, 0.01) << c.what;
        EXPECT_EQ(s.owner.moved, c.scrolls ? 1 : 0) << c.what;
    }
    // A cancelled drag tells the end of the move instead.
    qssv::Shown cancelled;
    cancelled.drag({32, 100}, {0, 20});
    cancelled.strip->pan()->handleTouch(pf::ui::TouchPhase::Cancelled, {32, 120});
    EXPECT_EQ(cancelled.owner.ended, 1);
    EXPECT_EQ(cancelled.owner.moved, 0);
    EXPECT_FALSE(cancelled.strip->touchDown());
}

TEST(QXSliderStripView, ArchivesItsSettingsAndDecodesWithTheDefaults) {
    pf::ui::test::startHeadless();
    auto strip = lunvex::ui::QXSliderStripView::create(pf::makeRect(0, 0, 40, 500));
    strip->alwayShow = true;
    strip->autoHideTimer = 3;
    strip->hideAnimationTimer = 0;
    std::optional<pf::Error> error;
    auto data = pf::KeyedArchiver::archivedData(std::static_pointer_cast<pf::Object>(strip), &error);
    ASSERT_FALSE(error);
    for (const char* key : {"autoHideTimer", "originalHeight", "hideAnimationTimer", "alwayShow", "mSliderPositon"}) {
        EXPECT_NE(data.toString().find(key), std::string::npos) << key;
    }
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<lunvex::ui::QXSliderStripView>({"QXSliderView"}, data, &error);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->alwayShow);
    EXPECT_EQ(back->autoHideTimer, 1.0);
    EXPECT_EQ(back->hideAnimationTimer, 1.5);
    EXPECT_EQ(back->slider()->superview(), back);
}
