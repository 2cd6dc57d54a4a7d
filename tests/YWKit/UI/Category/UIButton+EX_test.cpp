// ctest-labels: unit
#include "YWKit/UI/Category/UIButton+EX.h"

#include <gtest/gtest.h>

#include "ui/test/UITest.h"

namespace {
namespace uibutton_ex_test {
// A title that measures (40, 16) whatever the fonts installed.
class FixedTitleButton : public yw::QXButton {
public:
    using QXButton::QXButton;
    pf::Size measuredTitleSize() const override { return currentTitle().empty() ? pf::Size{0, 0} : pf::Size{40, 16}; }
};
pf::graphics::Image picture(int w, int h) {
    return pf::graphics::Image(w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 255));
}
}  // namespace uibutton_ex_test
}  // namespace

TEST(KitButtonArrangements, ImageAndTitleFormOneCentredGroup) {
    pf::ui::test::startHeadless();
    auto b = std::make_shared<uibutton_ex_test::FixedTitleButton>(pf::makeRect(0, 0, 100, 44));
    yw::setAllTitle(*b, "Reply");
    yw::setAllImage(*b, uibutton_ex_test::picture(20, 20));
    yw::setImgViewStyle(*b, 1, {20, 20}, 5);
    b->layoutSubviews();
    EXPECT_EQ(b->imageView()->frame(), pf::makeRect(17.5, 12, 20, 20));
    EXPECT_EQ(b->titleLabel()->frame(), pf::makeRect(42.5, 14, 40, 16));

    yw::setImgViewStyle(*b, 7, {20, 20}, 5);  // like 2: title above image
    b->layoutSubviews();
    EXPECT_LT(b->titleLabel()->frame().origin.y, b->imageView()->frame().origin.y);

    yw::setAllTitle(*b, "");  // no title: no spacing, the image alone is centred
    yw::setImgViewStyle(*b, 1, {20, 20}, 5);
    b->layoutSubviews();
    EXPECT_EQ(b->imageView()->frame(), pf::makeRect(40, 12, 20, 20));

    EXPECT_EQ(b->title(yw::UIControlStateDisabled), std::nullopt);
    EXPECT_EQ(b->title(yw::UIControlStateSelected), "");
    EXPECT_EQ(yw::titleSize(*b), (pf::Size{0, 0}));
}

TEST(KitButtonArrangements, ConstructorsAndChains) {
    pf::ui::test::startHeadless();
    auto b = yw::qx_ButtonWithImage(uibutton_ex_test::picture(30, 20));
    EXPECT_EQ(b->frame(), pf::makeRect(0, 0, 30, 20));
    EXPECT_FALSE(b->image(yw::UIControlStateHighlighted));
    auto chained = yw::title(yw::button()(0))("Go", yw::UIControlStateNormal);
    yw::border(yw::bgColor(chained)(pf::graphics::Color::white()))(pf::graphics::Color::black(), 2);
    EXPECT_EQ(chained->title(yw::UIControlStateNormal), "Go");
    EXPECT_EQ(chained->layer().borderWidth, 2);
    auto created = yw::createButton(pf::makeRect(1, 2, 3, 4), "T");
    EXPECT_EQ(created->titleColor(yw::UIControlStateNormal), pf::graphics::Color::black());
}
