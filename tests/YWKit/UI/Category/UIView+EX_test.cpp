// ctest-labels: unit
#include "YWKit/UI/Category/UIView+EX.h"

#include <gtest/gtest.h>

#include "ui/ScrollView.h"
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
