// ctest-labels: unit
#include "ui/DocumentPicker.h"

#include <gtest/gtest.h>

#include "ui/test/UITest.h"

TEST(HeadlessDocumentPicker, CompletionRunsOnceWithTheChosenPaths) {
    pf::ui::test::startHeadless();
    auto picker = pf::ui::DocumentPicker::create(pf::ui::DocumentPickerMode::Open, {"*.opml", "*.xml"});
    std::vector<std::vector<std::string>> answers;
    picker->present(nullptr, [&](const std::vector<std::string>& paths) { answers.push_back(paths); });
    EXPECT_TRUE(picker->isPresented());
    picker->finish({"/tmp/subscriptions.opml"});
    picker->finish({"/tmp/again.opml"});  // already answered
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::vector<std::string>{"/tmp/subscriptions.opml"});
    EXPECT_FALSE(picker->isPresented());
}
