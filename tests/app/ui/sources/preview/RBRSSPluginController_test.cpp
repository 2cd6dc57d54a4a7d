// ctest-labels: unit
#include "app/ui/sources/preview/RBRSSPluginController.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../ImportFixture.h"
#include "app/ui/sources/preview/RBOfflineFileSave.h"

namespace lunvex::ui {

using namespace import_test;

namespace {

// A bare page: a navigation title, an offline folder and the offers it made.
struct BarePage : RBRSSPluginPageHost {
    std::string title = "Page Title";
    std::string folder;
    std::vector<std::string> offers;
    std::string navTitle() const override { return title; }
    void updateNavTitle(const std::string& t) override { title = t; }
    void asynAlertGotoOfflineViewController_1(const std::string& message) override { offers.push_back(message); }
    std::string offlineFolder() const override { return folder; }
};

std::shared_ptr<RBRSSPluginController> hosted(ImportHome& home, const std::shared_ptr<BarePage>& page,
                                              const std::string& feed, const std::string& name,
                                              const std::string& origin = "https://page.example/feed.xml") {
    const auto path = test::makeTempDir("plugin") / name;
    writeFile(path, feed);
    auto screen = RBRSSPluginController::NewImportFileController(path.string(), origin,
                                                                 std::nullopt, {home.mg, home.news, home.engine});
    screen->pageHost = page;
    screen->startLoading();
    EXPECT_TRUE(test::waitFor([&] { return screen->state() != 0 && !screen->documentLoading(); }, 20));
    return screen;
}

}  // namespace

TEST(RBRSSPluginController, ThePageShowsTheFeedsTitleWhileThePreviewIsOnShow) {
    ImportHome home("plugin-title");
    auto page = std::make_shared<BarePage>();
    auto screen = hosted(home, page, rss("Plugged", 2, "https://p.example/"), "p.xml");
    EXPECT_EQ(page->title, "Plugged");
    EXPECT_EQ(screen->webTitleBk().value_or(""), "Page Title");
    EXPECT_TRUE(screen->tempSource());
    EXPECT_FALSE(screen->enableAutoNavigationView());
    EXPECT_TRUE(screen->isFeedPreviewScreen());
    EXPECT_EQ(screen->markHost(), "page.example");
    EXPECT_EQ(screen->markText(), "[订阅源插件]");
    auto share = screen->pluginShareInfo();
    ASSERT_TRUE(share.isDictionary());
    EXPECT_EQ(share["url"].asString(), "https://page.example/feed.xml");
    screen->viewWillDisappear();
    EXPECT_EQ(page->title, "Page Title");

    // A feed without a title leaves the page's title alone.
    auto untitled = std::make_shared<BarePage>();
    auto quiet = hosted(home, untitled, "<rss version=\"2.0\"><channel><item><title>x</title><link>https://q.example/1"
                                        "</link><description>d</description></item></channel></rss>",
                        "q.xml", "https://quiet.example/feed.xml");
    EXPECT_EQ(untitled->title, "Page Title");
    EXPECT_FALSE(quiet->webTitleBk());
    quiet->viewWillDisappear();
    EXPECT_EQ(untitled->title, "Page Title");
}

TEST(RBRSSPluginController, TheMenuSubscribesAndSavesAndLeavesTheRestToThePage) {
    ImportHome home("plugin-menu");
    auto page = std::make_shared<BarePage>();
    page->folder = (test::makeTempDir("offline") / "OfflineWebpage").string();
    auto screen = hosted(home, page, rss("Saved Feed", 1, "https://s.example/"), "s.xml");
    auto items = screen->basePopMenuItems();
    ASSERT_TRUE(items);
    std::vector<std::string> actions;
    for (const auto& item : *items)
        actions.push_back(item.asDictionary().get("states").asArray().at(0).asDictionary().get("action").asString());
    EXPECT_EQ(actions, (std::vector<std::string>{"MENU_DAY_NIGHT", "MENU_ADD_BOOKMARK", "MENU_COPY",
                                                 "MENU_ADD_SUBSCRIBE", "MENU_ADD_BOOKMARK_SS", "MENU_SAVE_PAGE",
                                                 "MENU_SHARE", "MENU_EXIT_PLUGIN", "MENU_SETTINGS"}));
    for (const char* other : {"MENU_COPY", "MENU_EXIT_PLUGIN", "MENU_SHARE"})
        EXPECT_FALSE(screen->shouldClosePopMenuDidClick(pf::Value(std::string(other)))) << other;
    EXPECT_FALSE(screen->shouldClosePopMenuDidClick(pf::Value(std::int64_t(3))));

    std::vector<std::string> sheets;
    std::function<void(int)> answer;
    screen->feedback.sheet = [&](const std::vector<std::string>& titles, std::function<void(int)> a) {
        sheets = titles;
        answer = std::move(a);
    };
    auto reply = screen->shouldClosePopMenuDidClick(pf::Value(std::string("MENU_SAVE_PAGE")));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->get("close").integerValue(), 1) << "closes while the sheet is still open";
    EXPECT_EQ(sheets, (std::vector<std::string>{"保存文件"}));
    answer(2);
    ASSERT_TRUE(test::waitFor([&] { return page->offers.size() == 1; }, 20));
    screen->shouldClosePopMenuDidClick(pf::Value(std::string("MENU_SAVE_PAGE")));
    answer(2);
    ASSERT_TRUE(test::waitFor([&] { return page->offers.size() == 2; }, 20));
    EXPECT_EQ(page->offers[0], "是否去查看\"Saved Feed.xml\"");
    EXPECT_EQ(page->offers[1], "是否去查看\"Saved Feed-2.xml\"");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(page->folder) / "Saved Feed-2.xml"));

    auto subscribe = screen->shouldClosePopMenuDidClick(pf::Value(std::string("MENU_ADD_SUBSCRIBE")));
    ASSERT_TRUE(subscribe);
    EXPECT_EQ(subscribe->get("close").integerValue(), 1);
    EXPECT_EQ(sheets.size(), 2u) << "the subscribe choices";
}

TEST(RBRSSPluginController, TheEmptyPlaceholderLeavesThroughThePage) {
    ImportHome home("plugin-empty");
    auto page = std::make_shared<BarePage>();
    auto screen = hosted(home, page, "nothing", "n.xml");
    int exits = 0;
    screen->exitPlugin = [&exits](RBRSSPluginController&) { ++exits; };
    EXPECT_TRUE(screen->emptyShown());
    screen->emptyAction();
    EXPECT_EQ(exits, 1);
}

TEST(RBOfflineFileSave, TitlesBecomeBaseNamesThatStayInTheFolder) {
    struct Case {
        std::string title, name;
    };
    const std::vector<Case> cases = {
        {"Plain", "Plain"},         {"../../etc/passwd", "_.._etc_passwd"},
        {"a/b\\c:d", "a_b_c_d"},    {"...", "feed"},
        {"", "feed"},               {"line\nbreak", "line_break"},
        {std::string(200, 'x'), std::string(120, 'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(rbSafeFileBaseName(c.title), c.name) << c.title;
    // 60 three-byte characters: cut on a character boundary.
    std::string wide;
    for (int i = 0; i < 60; ++i) wide += "中";
    EXPECT_EQ(rbSafeFileBaseName(wide).size(), 120u);

    const auto dir = test::makeTempDir("offline-escape");
    const auto folder = dir / "OfflineWebpage";
    writeFile(dir / "src.xml", "<rss/>");
    bool done = false;
    std::string saved;
    rbSaveOfflineWebpageFile((dir / "src.xml").string(), std::string("../outside"), folder.string(),
                             [&](const std::string& path, bool ok) {
                                 EXPECT_TRUE(ok);
                                 saved = path;
                                 done = true;
                             });
    ASSERT_TRUE(test::waitFor([&] { return done; }, 20));
    EXPECT_EQ(std::filesystem::path(saved).parent_path(), folder);
}

}  // namespace lunvex::ui
