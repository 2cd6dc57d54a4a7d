// ctest-labels: unit
#include "YWKit/UI/Category/UIView+EX.h"

#include <gtest/gtest.h>

#include "ui/ScrollView.h"
#include "YWKit/UI/Category/UIImage+Encoding.h"
#include "ui/test/UITest.h"

namespace {
namespace uiview_ex_test {
std::shared_ptr<pf::ui::View> view(double x, double y, double w, double h) {
    return std::make_shared<pf::ui::View>(pf::makeRect(x, y, w, h));
}
}  // namespace uiview_ex_test
}  // namespace

TEST(KitViewExtensions, FrameAccessorsAndScreenPositions) {
    pf::ui::test::startHeadless();
    auto v = uiview_ex_test::view(0, 0, 30, 40);
    yw::setRight(*v, 100);
    EXPECT_EQ(yw::x(*v), 70);
    yw::setBottom(*v, 100);
    EXPECT_EQ(yw::y(*v), 60);
    auto other = uiview_ex_test::view(33, 44, 200, 100);
    yw::setCenterOf(*v, other.get());
    EXPECT_EQ(v->center(), (pf::Point{100, 50}));

    auto window = uiview_ex_test::view(0, 0, 400, 400);
    auto scroll = std::make_shared<pf::ui::ScrollView>(pf::makeRect(0, 20, 300, 300));
    scroll->setContentSize({300, 1000});
    scroll->setContentOffset({0, 50});
    auto inner = uiview_ex_test::view(5, 10, 50, 50);
    window->addSubview(scroll);
    scroll->addSubview(inner);
    EXPECT_EQ(yw::screenViewY(*inner), -20);
    EXPECT_EQ(yw::offsetFromView(*inner, inner.get()), (pf::Point{0, 0}));
    EXPECT_EQ(yw::offsetFromView(*inner, window.get()), (pf::Point{5, 30}));
}

TEST(KitViewExtensions, SearchesRemovalsAndSnapshots) {
    pf::ui::test::startHeadless();
    auto root = uiview_ex_test::view(0, 0, 100, 100);
    auto box = uiview_ex_test::view(0, 0, 50, 50);
    auto label = std::make_shared<pf::ui::Label>(pf::makeRect(0, 0, 10, 10));
    auto deepLabel = std::make_shared<pf::ui::Label>(pf::makeRect(0, 0, 10, 10));
    auto last = uiview_ex_test::view(0, 0, 5, 5);
    root->addSubview(box);
    root->addSubview(label);
    root->addSubview(last);
    box->addSubview(deepLabel);

    EXPECT_EQ(yw::descendantOrSelfWithClass<pf::ui::Label>(*root), deepLabel);
    EXPECT_EQ(yw::descendantOrSelfWithClass<pf::ui::Label>(*root, [&](const pf::ui::View& v) { return &v != box.get(); }),
              label);
    EXPECT_EQ(yw::ancestorOrSelfWithClass<pf::ui::View>(*deepLabel), deepLabel);
    EXPECT_TRUE(yw::getBackwardsViews(*last).empty());
    EXPECT_TRUE(yw::getForewardsViews(*box).empty());
    EXPECT_EQ(yw::getForewardsViews(*last).size(), 2u);

    std::vector<pf::ui::ViewPtr> found;
    yw::getSubViewIsKindOf(*root, "UILabel", found);
    EXPECT_EQ(found.size(), 2u);
    found.clear();
    yw::getSubViewIsKindOf(*root, "UIView", found, 1);
    EXPECT_EQ(found.size(), 1u);  // the receiver matched and filled the limit
    found.clear();
    yw::getSubViewIsKindOf(*box, "UILabel", found, 1);
    EXPECT_EQ(found.size(), 1u);
    found.clear();
    yw::getSubViewIsMemberOf(*root, "NoSuchClass", found);
    EXPECT_TRUE(found.empty());

    yw::removeRecursiveSubViewIsKindOf(*root, "UILabel");
    EXPECT_EQ(root->subviews().size(), 2u);
    EXPECT_TRUE(box->subviews().empty());

    // Snapshots come from the model: background, border and subviews.
    box->setBackgroundColor(pf::graphics::Color::rgb(0, 0, 1));
    const auto image = yw::returnUIImageOfView(*root, 3);
    EXPECT_EQ(image.pixelWidth(), 300);
    EXPECT_EQ(image.pixel(30, 30), 0x0000ffffu);
    EXPECT_EQ(image.pixel(250, 250) & 0xff, 0u);
    const auto pdf = yw::RenderInPDFFile(root.get());
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.toString().substr(0, 5), "%PDF-");

    yw::removeAllSubviews(*root);
    EXPECT_TRUE(root->subviews().empty());
    EXPECT_FALSE(yw::LOADFromNib("NoSuchNibView"));
    yw::registerNibView("KitTestPanel", [] { return std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 9, 9)); });
    EXPECT_EQ(yw::NibView<pf::ui::View>("KitTestPanel")->frame().size.width, 9);
}

TEST(KitViewExtensions, CornerMasksColourLayersAndAlphaImages) {
    pf::ui::test::startHeadless();
    auto v = uiview_ex_test::view(0, 0, 100, 60);
    v->setBackgroundColor(pf::graphics::Color::rgb(1, 0, 0));
    yw::yw_roundOnCorner(*v, pf::ui::kRectCornerTopLeft | pf::ui::kRectCornerBottomRight, 20);
    const auto added = yw::addLayer(*v, pf::makeRect(40, 20, 20, 20), pf::graphics::Color::rgb(0, 0, 1));
    EXPECT_EQ(added.frame, pf::makeRect(40, 20, 20, 20));
    ASSERT_TRUE(v->layer().mask);
    EXPECT_EQ(v->layer().mask->frame, pf::makeRect(0, 0, 100, 60));
    ASSERT_EQ(v->layer().sublayers.size(), 1u);
    // The mask keeps the bounds it was made with.
    v->setFrame(pf::makeRect(0, 0, 200, 60));
    EXPECT_EQ(v->layer().mask->frame, pf::makeRect(0, 0, 100, 60));
    v->setFrame(pf::makeRect(0, 0, 100, 60));

    const auto image = yw::returnUIImageOfView(*v, 1);
    auto alphaAt = [&](int x, int y) { return int(image.pixel(x, y) & 0xff); };
    auto blueAt = [&](int x, int y) { return int((image.pixel(x, y) >> 8) & 0xff); };
    struct Probe {
        const char* what;
        int x, y;
        bool opaque;
    } probes[] = {
        {"top-left rounded", 1, 1, false},   {"bottom-right rounded", 98, 58, false},
        {"top-right square", 98, 1, true},   {"bottom-left square", 1, 58, true},
        {"inside", 30, 30, true},
    };
    for (const auto& p : probes) EXPECT_EQ(alphaAt(p.x, p.y) == 255, p.opaque) << p.what;
    EXPECT_EQ(blueAt(50, 30), 255) << "the colour layer shows over the background";
    EXPECT_EQ(blueAt(30, 30), 0);

    // Replacing the mask: all corners now.
    yw::yw_roundOnCorner(*v, pf::ui::kRectCornerAllCorners, 20);
    const auto all = yw::returnUIImageOfView(*v, 1);
    EXPECT_EQ(int(all.pixel(98, 1) & 0xff), 0);

    std::vector<std::uint8_t> px(10 * 10 * 4, 255);
    const pf::graphics::Image white(10, 10, std::move(px));
    const auto faded = yw::imageByApplyingAlpha(0.5, {20, 10}, white);
    ASSERT_EQ(faded.pixelWidth(), 20);
    ASSERT_EQ(faded.pixelHeight(), 10);
    const int a = int(faded.pixel(10, 5) & 0xff);
    EXPECT_NEAR(a, 128, 2);
    EXPECT_EQ(int(faded.pixel(10, 5) >> 24), 255) << "straight colour stays white";

    const auto saved = yw::saveViewToPhotosAlbum(*v);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rfind(yw::photoLibraryFolder(), 0), 0u);
    const auto back = pf::graphics::Image::decodeFile(*saved);
    EXPECT_EQ(back.pixelWidth(), image.pixelWidth());
}
