// ctest-labels: unit
#include "app/ui/sources/cells/BRBaseListEmpty.h"

#include <gtest/gtest.h>

#include "ui/ScrollView.h"

namespace lunvex::ui {

TEST(BRBaseListEmpty, EachPlaceholderAnswersItsTexts) {
    struct Case {
        std::shared_ptr<BRBaseListEmpty> placeholder;
        const char* title;
        const char* button;
    };
    auto failedPreview = std::make_shared<BRRSSSourceListEmpty>();
    failedPreview->setFailedFlag(true);
    auto failedImport = std::make_shared<BROPMLSourceListEmpty>();
    failedImport->setFailedFlag(true);
    const std::vector<Case> cases{
        {std::make_shared<BRMainListEmpty>(), "订阅空空如也，请添加您喜欢的订阅吧", "添加订阅"},
        {std::make_shared<BRSourceListEmpty>(), "没有更多订阅，请添加您喜欢的订阅吧", "添加订阅"},
        {std::make_shared<BRCreateInterestClipEmpty>(), "没有更多订阅，请添加您喜欢的订阅吧", "Cancel"},
        {std::make_shared<BRAccountListEmpty>(), "空空如也", "Subscribe"},
        {std::make_shared<BRInterestClipListEmpty>(), "没有兴趣夹，请创建您喜欢的兴趣吧", "创建兴趣夹"},
        {std::make_shared<BROPMLSourceListEmpty>(), "OPML文件没有可用的源！", "退出"},
        {failedImport, "导入OPML文件失败！", "退出"},
        {failedPreview, "内容为空", "退出"},
        {std::make_shared<BRSplitDetailHomeEmpty>(), "", ""},
    };
    pf::ui::ScrollView scroll;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placeholder->className());
        EXPECT_EQ(c.placeholder->titleForEmptyTitle(), std::optional<std::string>(c.title));
        for (unsigned state : {0u, 1u, 2u})
            EXPECT_EQ(c.placeholder->buttonTitleForState(state), std::optional<std::string>(c.button));
        EXPECT_EQ(c.placeholder->imageName(), "nodata-main-list");
        EXPECT_TRUE(c.placeholder->emptyDataSetShouldAllowScroll(scroll));
    }
}

}  // namespace lunvex::ui
