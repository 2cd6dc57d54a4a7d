// ctest-labels: unit
#include "app/ui/images/QXCoreImageView.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/ui/images/QXAntiSemicircleView.h"
#include "TestSupport.h"
#include "graphics/ImageRenderer.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using ui::QXCoreImageView;

namespace {

pf::graphics::Image picture(int w, int h, double scale = 1) {
    return pf::graphics::Image(w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 200), scale);
}

}  // namespace

TEST(QXCoreImageView, TheAutomaticChoiceOfMode) {
    pf::ui::test::startHeadless();
    struct Case {
        const char* name;
        pf::Size view;
        int w, h;
        bool animated;
        pf::ui::ContentMode mode;
        bool custom;
        pf::Size shown;  // pixels
    } cases[] = {
        {"tall still picture: its top", {100, 100}, 1000, 3000, false, pf::ui::ContentMode::ScaleAspectFit, true, {1000, 1000}},
        {"tall animated picture: all of it", {100, 100}, 1000, 3000, true, pf::ui::ContentMode::ScaleAspectFit, false, {1000, 3000}},
        {"small picture: centred", {100, 200}, 50, 50, false, pf::ui::ContentMode::Center, false, {50, 50}},
        {"same proportions, smaller: fitted", {100, 200}, 50, 100, false, pf::ui::ContentMode::ScaleAspectFit, false, {50, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = std::make_shared<QXCoreImageView>(pf::Rect{{0, 0}, c.view});
        view->contentMode = pf::ui::ContentMode::ScaleToFill;
        view->setRealImage(picture(c.w, c.h), true, true, c.animated);
        EXPECT_EQ(view->contentMode, c.mode);
        EXPECT_EQ(view->customMode(), c.custom);
        EXPECT_EQ(view->image().pixelWidth(), int(c.shown.width));
        EXPECT_EQ(view->image().pixelHeight(), int(c.shown.height));
    }
}

TEST(QXCoreImageView, TheCutPartIsCachedUntilThePictureChanges) {
    pf::ui::test::startHeadless();
    auto view = std::make_shared<QXCoreImageView>(pf::makeRect(0, 0, 100, 50));
    view->setCustomMode(true);
    auto tall = picture(200, 600, 2);  // 100 × 300 points at scale 2
    view->setImage(tall);
    auto first = view->fillImage();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.pixelWidth(), 200);
    EXPECT_EQ(first.pixelHeight(), 100) << "ceil(50 × 100 / 100) points, at the picture's scale";
    EXPECT_EQ(first.scale(), 1);
    view->setImage(tall);
    EXPECT_EQ(&view->fillImage().rgba(), &first.rgba()) << "the same picture reuses the cut";
    view->setImage(picture(200, 600, 2));
    EXPECT_NE(&view->fillImage().rgba(), &first.rgba()) << "another picture is cut anew";

    auto shown = view->image();
    view->setCustomMode(false);
    EXPECT_EQ(&view->image().rgba(), &shown.rgba()) << "turning the mode off keeps what is shown";
    EXPECT_TRUE(view->orgImage().isNull());
    view->setImage({});
    EXPECT_TRUE(view->image().isNull());
}

TEST(QXCoreImageView, AnImageFromAnotherThreadArrivesOnTheMainQueue) {
    pf::ui::test::startHeadless();
    auto view = std::make_shared<QXCoreImageView>(pf::makeRect(0, 0, 10, 10));
    std::thread([view] { view->setImage(picture(4, 4)); }).join();
    EXPECT_TRUE(view->image().isNull()) << "not yet: the hop is asynchronous";
    EXPECT_TRUE(lunvex::test::waitFor([&] { return !view->image().isNull(); }));
    EXPECT_EQ(view->image().pixelWidth(), 4);
}

TEST(QXAntiSemicircleView, PaintsOutsideTheQuarterCircleAndRepaintsOncePerChange) {
    pf::ui::test::startHeadless();
    ui::QXAntiSemicircleView view(pf::makeRect(0, 0, 20, 20), 8);
    EXPECT_FALSE(view.backgroundColor()) << "its own background stays clear";
    long before = view.displayRequests();
    view.setCornerBackgroundColor(pf::graphics::Color::white());
    view.setCornerBackgroundColor(pf::graphics::Color::white());
    EXPECT_EQ(view.displayRequests(), before + 1) << "the same colour twice repaints once";
    auto image = pf::graphics::ImageRenderer({20, 20}, 1).image([&](pf::graphics::GraphicsContext& c) { view.draw(c, view.bounds()); });
    EXPECT_EQ(view.lastPathSize(), (pf::Size{20, 20}));
    EXPECT_EQ(image.pixel(19, 19), 0xFFFFFFFFu) << "the bottom-right corner is painted";
    EXPECT_EQ(image.pixel(5, 5) & 0xFF, 0u) << "inside the quarter circle centred at the top left stays clear";
    EXPECT_EQ(image.pixel(10, 10) & 0xFF, 0u) << "14 from the top left: inside";
    EXPECT_EQ(image.pixel(19, 10), 0xFFFFFFFFu) << "21.5 from the top left: outside";
    EXPECT_NE(view.description().find("bg:#FFFFFFFF"), std::string::npos);
}

}  // namespace lunvex::test
