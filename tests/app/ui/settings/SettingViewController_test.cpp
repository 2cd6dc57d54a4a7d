// ctest-labels: unit
#include "app/ui/settings/SettingViewController.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/settings/Settings.h"
#include "ui/NavigationController.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using settings::BSSettingData;
using ui::SettingViewController;

namespace {

struct Browser {
    std::shared_ptr<SettingViewController> vc = SettingViewController::NewViewController();
    std::shared_ptr<pf::ui::NavigationController> nav = std::make_shared<pf::ui::NavigationController>(vc);
    Browser() { vc->loadViewIfNeeded(); }
    std::shared_ptr<BSSettingData> row(long section, long r) { return vc->rowAt({section, r}); }
    // Marks row r of a chooser as a tap would.
    static void pick(ui::QXSetTableViewController& chooser, long r) {
        auto section = chooser.sectionAt(0);
        for (long i = 0; i < long(section->items.size()); ++i) {
            auto item = section->itemAt(i);
            bool mark = i == r;
            if (item->get_bool() != mark) {
                item->set_bool(mark);
                item->selectedBlock(&chooser, nullptr, *item);
            }
        }
    }
};

}  // namespace

TEST(SettingViewController, NextVersionNumbers) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"1.2.3", "1.2.4"}, {"1.2.9", "1.3.0"}, {"1.18.9", "1.19.0"}, {"1.19.9", "2.0.0"}, {"9", "1.0"}, {"2.8", "2.9"}};
    for (const auto& c : cases) EXPECT_EQ(SettingViewController::NextVersionNumber(c.in), c.out) << c.in;
}

TEST(SettingViewController, TheTableAndItsChoosers) {
    pf::ui::test::startHeadless();
    auto settings = Settings::set();
    settings->setShowLog(false);
    Browser b;
    EXPECT_EQ(b.vc->title(), "浏览设置");
    ASSERT_EQ(b.vc->dataSource().size(), 9u) << "no system-search section here";
    EXPECT_EQ(b.vc->sectionAt(8)->items.size(), 2u) << "no log row while logging is off";
    EXPECT_EQ(b.row(4, 0)->name(), "广告拦截");

    // A switch writes its option.
    bool before = settings->webBgStopPlay();
    auto sw = b.row(1, 4);
    EXPECT_EQ(sw->name(), "活动标签暂停播放");
    ASSERT_TRUE(sw->valueShouldChangedBlock(b.vc.get(), *sw, pf::Value(!before)));
    EXPECT_EQ(settings->webBgStopPlay(), !before);
    EXPECT_FALSE(sw->valueShouldChangedBlock(b.vc.get(), *sw, pf::Value("yes"))) << "only a number is written";

    // The user-agent chooser writes only a new index and updates its parent row.
    settings->setAgentSelectedIndex(0);
    auto uaRow = b.row(1, 1);
    auto chooser = b.vc->gotoSetUA(uaRow->name(), uaRow);
    ASSERT_TRUE(chooser);
    EXPECT_EQ(b.nav->topViewController(), chooser);
    EXPECT_EQ(chooser->sectionAt(0)->selectedList.size(), 1u);
    Browser::pick(*chooser, 2);
    EXPECT_EQ(settings->agentSelectedIndex(), 2);
    EXPECT_EQ(uaRow->get_string(), settings->agentNameAtIndex(2));
    EXPECT_EQ(uaRow->userInfo.get("ua-index").integerValue(), 2);

    // The slider chooser has three rows and writes the new side.
    auto slideRow = b.row(1, 0);
    auto slide = b.vc->gotoSetSlide(slideRow->name(), slideRow);
    ASSERT_EQ(slide->sectionAt(0)->items.size(), 3u);
    Browser::pick(*slide, 0);
    EXPECT_EQ(settings->webSliderLeft(), 0);
    EXPECT_EQ(slideRow->get_string(), settings->currentSliderName());
    settings->setWebSliderLeft(1);

    auto about = b.vc->aboutUs("关于我们");
    ASSERT_TRUE(about);
    EXPECT_EQ(about->sectionAt(0)->items.size(), 4u);
    EXPECT_EQ(about->sectionAt(0)->itemAt(1)->subType, "url");
    settings->setShowLog(true);
    Browser withLog;
    EXPECT_EQ(withLog.vc->sectionAt(8)->items.size(), 3u);
    EXPECT_EQ(withLog.vc->sectionAt(8)->itemAt(2)->subType, "logfile");
    settings->setShowLog(false);
    settings->setAgentSelectedIndex(0);
}

}  // namespace lunvex::test
