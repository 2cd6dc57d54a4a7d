// ctest-labels: unit
#include "app/accounts/store/SearchTokenizer.h"

#include <gtest/gtest.h>

namespace lunvex {

TEST(AccountSearchMatchText, WordsBecomeStarredStringsAndOperators) {
    struct Case {
        const char* search;
        const char* match;
    } cases[] = {
        {"cats and dogs", "\"cats\"* AND \"dogs\"*"},
        {"rain OR snow", "\"rain\"* OR \"snow\"*"},
        {"don't", "\"don't\"*"},
        {"and cats or", "\"cats\"*"},
        {"a   \"b\"", "\"a\"* \"b\"*"},
        {"中文标题", "\"中文\"* \"标题\"*"},
        {"  ,;  ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(searchMatchExpression(c.search), c.match) << c.search;
}

}  // namespace lunvex
