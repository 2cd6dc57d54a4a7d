// ctest-labels: unit
#include "app/ui/images/QXCornerImageView.h"

#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "LoopbackServer.h"
#include "TestSupport.h"

namespace lunvex::test {

using ui::QXCornerImageView;

TEST(QXCornerImageView, CornerViewsFollowTheMask) {
    auto view = std::make_shared<QXCornerImageView>(pf::makeRect(0, 0, 100, 80));
    EXPECT_EQ(view->cornerRadii(), (pf::Size{6, 6}));
    EXPECT_EQ(view->antiSemicircleBackgroundColor(), (pf::graphics::Color{1, 1, 1, 1}));
    EXPECT_EQ(view->contentMode, pf::ui::ContentMode::ScaleAspectFill);
    EXPECT_TRUE(view->enableCPUCorner);
    EXPECT_TRUE(view->subviews().empty()) << "no corner views before a mask";

    view->setRoundingCorners(ui::QXRectCornerTopLeft | ui::QXRectCornerBottomRight);
    auto visible = [&] {
        std::vector<unsigned> out;
        for (unsigned c : {1u, 2u, 4u, 8u})
            if (auto v = view->cornerView(c); v && !v->isHidden()) out.push_back(c);
        return out;
    };
    EXPECT_EQ(visible(), (std::vector<unsigned>{1, 8}));
    EXPECT_EQ(view->cornerView(8)->frame(), pf::makeRect(94, 74, 6, 6));
    view->setDisableCorner(true);
    EXPECT_TRUE(visible().empty());
    EXPECT_EQ(view->roundingCorners(), 9u);
    view->setDisableCorner(false);
    EXPECT_EQ(visible(), (std::vector<unsigned>{1, 8}));
    view->setCornerRadii({10, 0});
    EXPECT_EQ(view->cornerView(1)->frame().size, (pf::Size{10, 0}));
    view->updateAnSViewStatus();
    EXPECT_TRUE(visible().empty()) << "a zero radius turns rounding off";
    view->setCornerRadii({6, 6});
    view->setRoundingCorners(0);
    EXPECT_TRUE(visible().empty());
    EXPECT_FALSE(view->hasMaskClip());

    // The mask way clips instead of covering.
    view->enableCPUCorner = false;
    view->setRoundingCorners(ui::QXRectCornerAll);
    EXPECT_TRUE(view->hasMaskClip());
    EXPECT_TRUE(visible().empty());
    view->setRoundingCorners(0);
    EXPECT_FALSE(view->hasMaskClip());
    EXPECT_EQ(view->layer().cornerRadius, 0);
}

TEST(QXCornerImageView, ResetDropsTheImageAndReloadLoadsItAgain) {
    LoopbackServer server;
    server.handle("/p.png", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.body = asString(encodedPicture(40, 30));
        return r;
    });
    auto view = std::make_shared<QXCornerImageView>(pf::makeRect(0, 0, 40, 30));
    pf::graphics::Image placeholder(1, 1, std::vector<std::uint8_t>(4, 200));
    view->defaultImageFillBlock = [&](QXCornerImageView&) { return placeholder; };
    int reloads = 0;
    view->reloadImage = [&](QXCornerImageView& v) {
        ++reloads;
        v.qx_setImageWithURL(server.url("/p.png"), placeholder, "https://ref.example/", false);
    };

    // Nothing shown: a reset changes nothing; a reload without reset does nothing.
    EXPECT_FALSE(view->resetCacheImage());
    EXPECT_EQ(view->resetCount(), 0);
    view->reloadImages();
    EXPECT_EQ(reloads, 0);

    view->qx_setImageWithURL(server.url("/p.png"), placeholder, "https://ref.example/", false);
    ASSERT_TRUE(waitFor([&] { return view->image().pixelWidth() > 1; }, 10));
    EXPECT_EQ(server.requests().back().header("Referer"), "https://ref.example/");

    EXPECT_TRUE(view->resetCacheImage());
    EXPECT_EQ(view->image().pixelWidth(), 1) << "the reset shows the placeholder";
    EXPECT_FALSE(view->resetCacheImage()) << "the placeholder is already shown";
    view->setImage(pf::graphics::Image(2, 2, std::vector<std::uint8_t>(16, 9)));
    EXPECT_TRUE(view->resetCacheImage());
    EXPECT_EQ(view->resetCount(), 2);
    view->reloadImages();
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(view->resetCount(), 0);
    view->reloadImages();
    EXPECT_EQ(reloads, 1);
    ASSERT_TRUE(waitFor([&] { return view->image().pixelWidth() > 2; }, 10)) << "the image loads again";
}

}  // namespace lunvex::test
