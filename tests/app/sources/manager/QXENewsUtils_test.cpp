// ctest-labels: unit
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/sources/manager/QXENewsUtils.h"

namespace lunvex {

TEST(QXENewsUtils, CodesGiveTheirTextsAndOthersTheFirstOne) {
    EXPECT_EQ(QXENewsUtils::ReadTypeDesc(1), yw::localized("只看摘要"));
    EXPECT_EQ(QXENewsUtils::ReadTypeDesc(3), yw::localized("自动"));
    EXPECT_EQ(QXENewsUtils::ReadTypeDesc(-1), yw::localized("自动"));
    EXPECT_EQ(QXENewsUtils::BrowserTypeDesc(1), yw::localized("in-app browser"));
    EXPECT_EQ(QXENewsUtils::BrowserTypeDesc(2), yw::localized("system browser"));
    struct Case {
        std::int64_t code;
        const char* key;
    };
    for (const auto& c : std::vector<Case>{{0, ""}, {1, "搜索"}, {4, "URL添加"}, {5, ""}, {6, "Import"},
                                           {7, "订阅源插件"}, {8, "网页"}, {9, ""}, {-2, ""}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(QXENewsUtils::SourceFromDesc(c.code), *c.key ? yw::localized(c.key) : std::string());
    }
    EXPECT_EQ(QXENewsUtils::SourceFromDescList().size(), 9u);
}

}  // namespace lunvex
