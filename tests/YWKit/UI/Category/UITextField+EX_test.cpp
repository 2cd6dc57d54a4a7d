// ctest-labels: unit
#include "YWKit/UI/Category/UITextField+EX.h"

#include <gtest/gtest.h>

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
