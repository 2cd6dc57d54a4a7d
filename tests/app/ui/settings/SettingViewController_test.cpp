// ctest-labels: unit
#include "app/ui/settings/SettingViewController.h"
#include "app/ui/settings/RBSettingViewController.h"
#include "app/ui/settings/cells/QXSettingOptionCell.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsEnvironment.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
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

TEST(RBSettingViewController, TheFeedReadersTableAndItsSubScreens) {
    pf::ui::test::startHeadless();
    auto settings = Settings::set();
    auto vc = ui::RBSettingViewController::NewViewController();
    auto nav = std::make_shared<pf::ui::NavigationController>(vc);
    vc->loadViewIfNeeded();
    EXPECT_EQ(vc->title(), "设置");
    std::vector<std::string> headers;
    for (long i = 0; i < long(vc->dataSource().size()); ++i) headers.push_back(vc->sectionAt(i)->section);
    EXPECT_EQ(headers, (std::vector<std::string>{"主题", "操作", "订阅源列表", "批量订阅", "List of articles", "阅读",
                                                 "Application extension", "提醒", "Update", "Export Feeds",
                                                 "Offline Settings", "缓存", "Bookmark", "帮助"}))
        << "no donation and no system-search section on this desktop";

    // The TTL row keeps one entry, the stored value; a negative one writes nothing.
    settings->setDefaultRssUseTTL(24);
    auto rebuilt = vc->BuildSections();
    auto ttl = rebuilt[2]->itemAt(3);
    ASSERT_EQ(ttl->name(), "默认TTL(小时)");
    EXPECT_EQ(ttl->list, (pf::Array{"24"}));
    EXPECT_TRUE(ttl->valueShouldChangedBlock(vc.get(), *ttl, pf::Value(-2)));
    EXPECT_EQ(settings->defaultRssUseTTL(), 24);
    EXPECT_TRUE(ttl->valueShouldChangedBlock(vc.get(), *ttl, pf::Value(6)));
    EXPECT_EQ(settings->defaultRssUseTTL(), 6);
    EXPECT_EQ(ttl->list, (pf::Array{"6"}));
    auto cell = std::make_shared<ui::QXSettingOptionCell>();
    cell->setData(ttl);
    EXPECT_EQ(cell->ctrlValue().text(), "6");
    settings->setDefaultRssUseTTL(24);

    // Following the system theme stores the window's style before it turns on; off leaves it.
    auto autoTheme = rebuilt[0]->itemAt(1);
    long desktop = 2;
    SettingsEnvironment::setInterfaceStyleProvider([&desktop] { return std::int64_t(desktop); });
    settings->reSynUserInterfaceStyle();
    ASSERT_EQ(settings->synUserInterfaceStyle(), 2);
    desktop = 1;  // the desktop, and with it the headless screen, turned light
    EXPECT_TRUE(autoTheme->valueShouldChangedBlock(vc.get(), *autoTheme, pf::Value(false)));
    EXPECT_EQ(settings->synUserInterfaceStyle(), 2) << "switching off leaves the stored style";
    EXPECT_TRUE(autoTheme->valueShouldChangedBlock(vc.get(), *autoTheme, pf::Value(true)));
    EXPECT_EQ(settings->synUserInterfaceStyle(), 1) << "switching on stores the screen's style";
    EXPECT_TRUE(settings->autoSystemTheme());
    EXPECT_TRUE(autoTheme->valueShouldChangedBlock(vc.get(), *autoTheme, pf::Value(false)));
    SettingsEnvironment::setInterfaceStyleProvider({});
    EXPECT_FALSE(settings->autoSystemTheme());
    settings->setAutoSystemTheme(true);

    // The clean-up option writes the chosen index.
    auto clean = rebuilt[11]->itemAt(0);
    EXPECT_EQ(clean->list.size(), 4u);
    EXPECT_TRUE(clean->valueShouldChangedBlock(vc.get(), *clean, pf::Value(3)));
    EXPECT_EQ(settings->bgAutoCleanArticleOption(), 3);
    settings->setBgAutoCleanArticleOption(0);

    // The article order marks "Newest On Top" exactly when the order is reversed.
    for (bool reverse : {true, false}) {
        settings->setListReverseOrder(reverse);
        auto parent = settings::BSSettingData::SettingDetail("Article Order", pf::Value(""), nullptr);
        auto chooser = vc->gotoSetArticleTop("Article Order", parent);
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->sectionAt(0)->itemAt(0)->get_bool(), reverse);
        EXPECT_EQ(chooser->sectionAt(0)->itemAt(1)->get_bool(), !reverse);
        Browser::pick(*chooser, reverse ? 1 : 0);
        EXPECT_EQ(settings->listReverseOrder(), !reverse);
        EXPECT_EQ(parent->get_string(), settings->currentListArticleDesc());
    }
    settings->setListReverseOrder(true);

    auto list = vc->gotoRSSListConfig("List of articles");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->dataSource().size(), 3u);
    EXPECT_EQ(list->sectionAt(0)->itemAt(4)->name(), "Article Order");
    EXPECT_EQ(vc->gotoReadModelConfig("阅读模式")->sectionAt(0)->items.size(), 6u);
    EXPECT_EQ(vc->gotoSubscribeExtensionConfig("Subscribe")->sectionAt(0)->items.size(), 1u);

    // The last three offline switches take only a number.
    auto offline = vc->gotoOfflineConfig("Offline Settings");
    ASSERT_TRUE(offline);
    auto extract = offline->sectionAt(0)->itemAt(3);
    ASSERT_EQ(extract->name(), "内容提取");
    bool was = settings->oLSContentExtract();
    EXPECT_FALSE(extract->valueShouldChangedBlock(vc.get(), *extract, pf::Value("yes")));
    EXPECT_EQ(settings->oLSContentExtract(), was);
    EXPECT_TRUE(extract->valueShouldChangedBlock(vc.get(), *extract, pf::Value(!was)));
    EXPECT_EQ(settings->oLSContentExtract(), !was);
    settings->setOLSContentExtract(was);
    EXPECT_EQ(nav->viewControllers().size(), 7u) << "each sub-screen is pushed fresh";
}

TEST(RBSettingViewController, ExportNamesAndTheShareSheet) {
    pf::ui::test::startHeadless();
    pf::Date date{1777624200};  // 2026-05-01 08:30:00 UTC
    EXPECT_EQ(ui::RBSettingViewController::ExportDateText(date), "2026-05-01 08:30:00 +0000");
    std::string url = ui::RBSettingViewController::ExportFileURL("LVX-SESSION-%@.opml", date);
    EXPECT_EQ(url, Settings::OfflineWebpageFolderURL() + "/LVX-SESSION-2026-05-01 08:30:00 +0000.opml");

    struct Recording : ui::RBSettingViewController {
        std::vector<std::string> calls;
        void routerToOPMLFileUrl(const std::string& u) override { calls.push_back("view " + u); }
        void activityShare(const std::string& t, const std::string& u) override { calls.push_back("share " + t + " " + u); }
    };
    auto vc = std::make_shared<Recording>();
    auto window = pf::ui::Window::create({{0, 0}, {400, 600}});
    window->setRootViewController(vc);
    window->makeKeyAndVisible();
    for (std::size_t press : {1u, 2u, 0u}) {
        auto sheet = vc->shareOPMLFileURL("file:///tmp/LVX-ALL-x.opml");
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), "Select Option");
        EXPECT_EQ(sheet->message(), "LVX-ALL-x.opml");
        sheet->press(press);
        pf::ui::test::finishTransitions();
    }
    EXPECT_EQ(vc->calls, (std::vector<std::string>{"view file:///tmp/LVX-ALL-x.opml",
                                                   "share LVX-ALL-x.opml file:///tmp/LVX-ALL-x.opml"}));

    // A failed export makes the screen interactive again and offers no sheet.
    vc->view()->setUserInteractionEnabled(false);
    vc->exportFinished("file:///tmp/x.opml", false, 0);
    EXPECT_TRUE(vc->view()->isUserInteractionEnabled());
    EXPECT_FALSE(vc->presentedViewController());
    window.reset();
    pf::ui::Application::shared().resetForTesting();
}

}  // namespace lunvex::test
