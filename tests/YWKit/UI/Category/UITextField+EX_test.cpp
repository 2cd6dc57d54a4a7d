// ctest-labels: unit
#include "YWKit/UI/Category/UITextField+EX.h"

#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/Pasteboard.h"
#include "ui/test/UITest.h"

TEST(KitTextInput, SelectionCaretMovesAndInsertionLeaveTheClipboardAlone) {
    pf::ui::test::startHeadless();
    auto field = yw::createCommonTextField(pf::makeRect(0, 0, 200, 30));
    field->setText("abcd");
    yw::setSelectedRange(*field, {3, 0});
    EXPECT_EQ(yw::selectedRange(*field), (pf::Range{3, 0}));
    yw::setSelectedRange(*field, {1, 2});
    yw::qx_insertText(*field, "XY");
    EXPECT_EQ(field->text(), "aXYd");
    EXPECT_EQ(yw::selectedRange(*field), (pf::Range{3, 0}));

    yw::setSelectedRange(*field, {0, 0});
    yw::moveToLeftOffsert(*field, 10);  // more than the text: its length (4) to the right
    EXPECT_EQ(yw::selectedRange(*field).location, 4);
    yw::moveToLeftOffsert(*field, -2);
    EXPECT_EQ(yw::selectedRange(*field).location, 2);
    yw::moveToLeftOffsert(*field, -5);  // no such position: unchanged
    EXPECT_EQ(yw::selectedRange(*field).location, 2);
    yw::qx_selectAllText(*field);
    EXPECT_EQ(yw::selectedRange(*field), (pf::Range{0, 4}));

    yw::setPlaceHolder(*field, "Search", pf::graphics::Color::rgb(1, 0, 0));
    EXPECT_EQ(field->placeholder(), "Search");
    EXPECT_EQ(yw::placeHolderColor(*field), pf::graphics::Color::rgb(1, 0, 0));
}

TEST(KitTextInput, ToolbarItemsAndFirstResponders) {
    pf::ui::test::startHeadless();
    auto toolbar = std::make_shared<pf::ui::Toolbar>();
    auto a = std::make_shared<pf::ui::BarButtonItem>("A");
    auto b = std::make_shared<pf::ui::BarButtonItem>("B");
    auto c = std::make_shared<pf::ui::BarButtonItem>("C");
    a->tag = 7;
    b->tag = 7;
    toolbar->setItems({a, b});
    EXPECT_EQ(yw::itemWithTag(*toolbar, 7), a);
    yw::replaceItemWithTag(*toolbar, 7, c);
    EXPECT_EQ(toolbar->items()[0], c);
    EXPECT_EQ(toolbar->items()[1], b);
    EXPECT_FALSE(yw::itemWithTag(*toolbar, 99));

    auto window = pf::ui::Window::create();
    auto holder = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 100, 100));
    auto field = yw::createCommonTextField(pf::makeRect(0, 0, 50, 20));
    window->addSubview(holder);
    holder->addSubview(field);
    EXPECT_FALSE(yw::findFirstResponder(*window));
    field->becomeFirstResponder();
    EXPECT_EQ(yw::findFirstResponder(*window), field);
    EXPECT_TRUE(yw::yw_isSceneActive(*window));

    auto text = yw::createCommonTextView(pf::makeRect(0, 0, 60, 200), "one two three four five six seven");
    EXPECT_FALSE(text->isEditable());
    EXPECT_GE(yw::getTextRows(*text, pf::graphics::Font::systemFont(13)), 3);
    auto single = yw::createCommonTextView(pf::makeRect(0, 0, 600, 200), "one");
    EXPECT_EQ(yw::getTextRows(*single, pf::graphics::Font::systemFont(13)), 1);
}

TEST(KitTextInput, BarLinesFollowTheTintAndStatusImages) {
    pf::ui::test::startHeadless();
    const auto red = pf::graphics::Color::rgb(1, 0, 0), blue = pf::graphics::Color::rgb(0, 0, 1);
    auto colourOf = [](const std::optional<pf::graphics::Image>& image) {
        return image ? std::optional(pf::ui::BarAppearance::colorOfImage(*image)) : std::nullopt;
    };

    auto nav = std::make_shared<pf::ui::NavigationController>(std::make_shared<pf::ui::ViewController>());
    EXPECT_FALSE(yw::qxBarLineHidden(*nav));
    yw::qxSetBarLine(*nav, false);  // no tint yet: the line goes, painted with nothing
    EXPECT_TRUE(yw::qxBarLineHidden(*nav));
    ASSERT_TRUE(nav->barAppearance().shadowImage);
    EXPECT_TRUE(nav->barAppearance().shadowImage->isNull());
    yw::qxSetBarTintColor(*nav, red);  // a hidden line takes the new tint
    EXPECT_EQ(nav->barAppearance().barTintColor, red);
    EXPECT_EQ(colourOf(nav->barAppearance().shadowImage), red);
    EXPECT_EQ(colourOf(nav->barAppearance().backgroundImage), red);
    yw::qxSetBarTintColor(*nav, blue);
    EXPECT_EQ(colourOf(nav->barAppearance().shadowImage), blue);
    yw::qxSetBarLine(*nav, true);
    EXPECT_FALSE(yw::qxBarLineHidden(*nav));
    EXPECT_FALSE(nav->barAppearance().shadowImage);
    EXPECT_FALSE(nav->barAppearance().backgroundImage);
    yw::qxSetBarTintColor(*nav, red);  // a shown line stays the platform's
    EXPECT_FALSE(nav->barAppearance().shadowImage);
    yw::qxSetTintColor(*nav, blue);
    EXPECT_EQ(nav->barAppearance().tintColor, blue);
    EXPECT_EQ(nav->barAppearance().titleColor, blue);

    pf::ui::SearchBar bar(pf::makeRect(0, 0, 300, 40));
    yw::qxSetBarTintColor(bar, red);
    EXPECT_FALSE(bar.barAppearance().backgroundImage);
    yw::qxSetBarLine(bar, false);
    EXPECT_TRUE(yw::qxBarLineHidden(bar));
    yw::qxSetBarTintColor(bar, blue);
    EXPECT_EQ(colourOf(bar.barAppearance().backgroundImage), blue);
    yw::qxSetBarLine(bar, true);
    EXPECT_FALSE(bar.barAppearance().backgroundImage);

    std::vector<std::uint8_t> px(4 * 4 * 4, 255);
    auto window = yw::addImgToStatusBar(pf::graphics::Image(4, 4, px), pf::makeRect(10, 2, 16, 16));
    EXPECT_EQ(window->frame(), pf::makeRect(0, 0, 320, 20));
    EXPECT_EQ(window->level, pf::ui::Window::kLevelAlert);
    EXPECT_TRUE(window->isKeyWindow());
    pf::ui::ImageView* image = nullptr;
    for (const auto& s : window->subviews())
        if (auto* i = dynamic_cast<pf::ui::ImageView*>(s.get())) image = i;
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frame(), pf::makeRect(10, 2, 16, 16));
    EXPECT_EQ(image->contentMode, pf::ui::ContentMode::ScaleAspectFit);
    EXPECT_EQ(image->image().pixelWidth(), 4);
    pf::ui::Application::shared().resetForTesting();
}
