// ctest-labels: unit
#include "app/sources/manager/RBUtils.h"

#include <gtest/gtest.h>

namespace lunvex {

TEST(RBUtilsOpenType, TheRuleAsATable) {
    const std::optional<std::string> url = std::string("https://x.example/a");
    const std::optional<std::string> none;
    struct Case {
        std::int64_t read, browser;
        bool hasUrl;
        std::int64_t len, extract;
        bool original;
        std::int64_t expected;
    };
    const Case cases[] = {
        // The original address opens by the browser choice, whatever the read type.
        {1, 0, true, 999, 0, true, 0}, {1, 1, true, 999, 0, true, 2}, {0, 2, true, 999, 0, true, 3},
        // Original page only.
        {2, 0, true, 999, 0, false, 0}, {2, 1, false, 0, 0, false, 2}, {2, 2, true, 0, 0, false, 3},
        // Summary only: the stored content when there is any.
        {1, 2, true, 1, 0, false, 1}, {1, 2, true, 0, 0, false, 0},
        // Unknown read types load the page.
        {7, 2, true, 999, 0, false, 0}, {-1, 1, true, 999, 0, false, 0},
        // Automatic: long enough content or extract shows it; else the page or the browser.
        {0, 0, true, 50, 0, false, 1}, {0, 0, true, 49, 50, false, 1}, {0, 0, true, 49, 49, false, 0},
        {0, 1, true, 10, 0, false, 2}, {0, 2, true, 10, 0, false, 3}, {0, 2, false, 10, 0, false, 0},
        // A browser type outside its table counts as automatic.
        {0, 9, true, 10, 0, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RBUtils::_AutoCalcOpenType(c.read, c.browser, c.hasUrl ? url : none, c.len, c.extract, 50, 50,
                                             c.original),
                  c.expected)
            << "read " << c.read << " browser " << c.browser << " len " << c.len << " extract " << c.extract;
    // The account path's lower minimum.
    EXPECT_EQ(RBUtils::_calcOpenTypeFromReadType(0, 2, url, 25, false), 1);
    EXPECT_EQ(RBUtils::_calcOpenTypeFromReadType(0, 2, url, 24, false), 3);
}

TEST(RBUtilsOpenType, AnArticleInsideAFolderOpensByTheFolder) {
    auto record = std::make_shared<BTDBItem>();
    record->iReadType = 2;
    record->iBrowserType = 2;
    auto source = RBSourceItem::make(record);
    auto agg = QXEAggregate::make();
    agg->iReadType = 1;
    auto folder = RBSourceAggregateItem::make(agg);
    EXPECT_EQ(RBUtils::_AutoCalcAggregate(folder, source), (std::array<std::int64_t, 2>{1, 0}));
    EXPECT_EQ(RBUtils::_AutoCalcAggregate(nullptr, source), (std::array<std::int64_t, 2>{2, 2}));
    EXPECT_EQ(RBUtils::_AutoCalcAggregate(nullptr, nullptr), (std::array<std::int64_t, 2>{0, 0}));
    EXPECT_EQ(RBUtils::_AutoCalcAggregate(nullptr, source, std::string("https://x.example"), 500, 0, false), 3);
    EXPECT_EQ(RBUtils::browserTypeText(1), "in-app browser");
    EXPECT_EQ(RBUtils::browserTypeText(2), "system browser");
}

}  // namespace lunvex
