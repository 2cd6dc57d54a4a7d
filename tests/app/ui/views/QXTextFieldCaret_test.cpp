// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/ui/views/QXTextField.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

TEST(QXTextFieldCaret, OffsetsCountFromTheSelectionAndATargetOutsideTheTextLeavesNone) {
    pf::ui::test::startHeadless();
    auto field = std::make_shared<ui::QXTextField>();
    field->setText("abcdef");
    EXPECT_EQ(field->curOffset(), 0);
    field->makeOffsetFromBeginning(3);
    EXPECT_EQ(field->selectedTextRange(), (pf::ui::TextRange{3, 0}));
    EXPECT_EQ(field->curOffset(), 3);
    // From the selection's end: a range 1..3 and two more gives the caret at 5.
    field->setSelectedTextRange(pf::ui::TextRange{1, 2});
    EXPECT_EQ(field->curOffset(), 1);
    field->makeOffset(2);
    EXPECT_EQ(field->selectedTextRange(), (pf::ui::TextRange{5, 0}));
    field->makeOffset(-5);
    EXPECT_EQ(field->selectedTextRange(), (pf::ui::TextRange{0, 0}));
    struct Case { const char* name; std::int64_t n; std::optional<pf::ui::TextRange> expected; };
    const Case cases[] = {
        {"the end", 6, pf::ui::TextRange{6, 0}},
        {"past the end", 7, std::nullopt},
        {"before the start", -1, std::nullopt},
    };
    for (const auto& c : cases) {
        field->makeOffsetFromBeginning(c.n);
        EXPECT_EQ(field->selectedTextRange(), c.expected) << c.name;
    }
    // Without a selection the count starts at the text's end.
    field->setSelectedTextRange(std::nullopt);
    field->makeOffset(-2);
    EXPECT_EQ(field->selectedTextRange(), (pf::ui::TextRange{4, 0}));
    // Offsets count UTF-16 units: an emoji is two.
    field->setText("a\xF0\x9F\x98\x80" "b");
    field->makeOffsetFromBeginning(3);
    EXPECT_EQ(field->curOffset(), 3);
    field->makeOffsetFromBeginning(5);
    EXPECT_FALSE(field->selectedTextRange());
    // A range that does not fit is refused.
    field->setSelectedTextRange(pf::ui::TextRange{2, 9});
    EXPECT_FALSE(field->selectedTextRange());
}

}  // namespace lunvex::test
