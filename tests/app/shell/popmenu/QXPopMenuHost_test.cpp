// ctest-labels: unit
#include "app/shell/popmenu/QXPopMenuHost.h"

#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "TestSupport.h"
#include "ui/Pasteboard.h"

namespace QXPopMenuHost_test_detail {

using lunvex::shell::QXPopMenuHost;

struct MenuTestHost : QXPopMenuHost {
    bool images = false;
    std::optional<std::string> url, title;
    std::vector<std::string> opened;
    QXPopMenuHost* main = nullptr;
    int shares = 0;
    bool _haveWebImages() override { return images; }
    std::optional<std::string> extensionWebShareURL() override { return url; }
    std::optional<std::string> extensionWebShareTitle() override { return title; }
    void popMenuOpenScreen(const std::string& action) override { opened.push_back(action); }
    QXPopMenuHost* popMenuMainHost() override { return main; }
    void popMenuShareAction(const pf::Value& object) override {
        if (main) return QXPopMenuHost::popMenuShareAction(object);
        ++shares;
    }
};

const pf::Dictionary& menuDict(const pf::Value& v) { return v.asDictionary(); }
std::string menuStr(const pf::Dictionary& d, const char* key) { return d.find(key)->description(); }
const pf::Dictionary& shownState(const pf::Value& item) {
    const auto& d = menuDict(item);
    return d.find("states")->asArray()[std::size_t(d.find("sindex")->integerValue())].asDictionary();
}
std::vector<std::string> menuActions(const pf::Array& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(menuStr(shownState(item), "action"));
    return out;
}
// Runs what the main queue holds now.
void drainMain() {
    bool reached = false;
    pf::DispatchQueue::main()->async([&] { reached = true; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return reached; }));
}

}  // namespace QXPopMenuHost_test_detail
using namespace QXPopMenuHost_test_detail;

class QXPopMenuHostTest : public ::testing::Test {
protected:
    void TearDown() override {
        auto s = lunvex::Settings::set();
        s->setWebFullScreen(false);
        s->setNotraceModal(false);
        s->setWebLoadImage(false);
    }
    MenuTestHost host;
};

TEST_F(QXPopMenuHostTest, SettingTogglesShowTheStateTheNextTapSwitchesTo) {
    auto s = lunvex::Settings::set();
    for (bool on : {false, true}) {
        s->setWebFullScreen(on);
        auto item = host.dictOfReadModel();
        EXPECT_EQ(menuStr(menuDict(item), "vindex"), on ? "1" : "0");
        EXPECT_EQ(menuStr(menuDict(item), "sindex"), on ? "0" : "1");
        EXPECT_EQ(menuStr(shownState(item), "image"), on ? "menu-no-fullscreen" : "menu-fullscreen");
        EXPECT_EQ(menuStr(shownState(item), "action"), "MENU_FULL_SCREEN");
        const auto& states = menuDict(item).find("states")->asArray();
        ASSERT_EQ(states.size(), 2u);
        EXPECT_EQ(menuStr(states[0].asDictionary(), "state"), "1");
        EXPECT_EQ(menuStr(states[0].asDictionary(), "value"), "0");
        EXPECT_EQ(menuStr(states[1].asDictionary(), "state"), "0");
        EXPECT_EQ(menuStr(states[1].asDictionary(), "value"), "1");
    }
}

TEST_F(QXPopMenuHostTest, SwitchesFlipTheirFlagAndReplyOldAndNewValues) {
    auto s = lunvex::Settings::set();
    struct Case {
        const char* action;
        long close;
        std::function<bool()> read;
    };
    const Case cases[] = {
        {"MENU_FULL_SCREEN", 3, [&] { return s->webFullScreen(); }},
        {"MENU_SILENT", 3, [&] { return s->notraceModal(); }},
        {"MENU_PHOTO", 1, [&] { return s->webLoadImage(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const bool before = c.read();
        auto reply = host.shouldClosePopMenuDidClick(c.action);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->find("close")->integerValue(), c.close);
        EXPECT_EQ(reply->find("sindex")->integerValue(), before ? 1 : 0);
        EXPECT_EQ(reply->find("vindex")->integerValue(), before ? 0 : 1);
        EXPECT_EQ(c.read(), !before);
    }
}

TEST_F(QXPopMenuHostTest, BookmarkCollectionAndBareItems) {
    struct Marked : MenuTestHost {
        bool bookmarked = false;
        bool addedBookMark() override { return bookmarked; }
        bool addedCollection() override { return bookmarked; }
    } marked;
    auto off = marked.dictOfBookMark();
    EXPECT_EQ(menuStr(menuDict(off), "vindex"), "0");
    EXPECT_EQ(menuStr(menuDict(off), "sindex"), "1");
    EXPECT_EQ(menuStr(shownState(off), "state"), "0");
    EXPECT_EQ(menuStr(shownState(marked.dictOfCollection()), "image"), "menu-addfavor");
    marked.bookmarked = true;
    EXPECT_EQ(menuStr(menuDict(marked.dictOfBookMark()), "vindex"), "1");
    EXPECT_EQ(menuStr(shownState(marked.dictOfCollection()), "title"), yw::localized("取消收藏"));
    EXPECT_EQ(menuStr(shownState(marked.dictOfCollection()), "state"), "1");

    auto share = menuDict(marked.dictOfShare());
    EXPECT_TRUE(share.find("vindex")->isInteger());
    EXPECT_EQ(share.find("vindex")->integerValue(), 0);
    const auto& st = share.find("states")->asArray()[0].asDictionary();
    EXPECT_FALSE(st.contains("state"));
    EXPECT_FALSE(st.contains("value"));
    EXPECT_EQ(menuStr(st, "action"), "MENU_SHARE");
    EXPECT_EQ(menuStr(shownState(marked.dictOfTestWebKitJSB()), "title"), "WebJSB测试");
}

TEST_F(QXPopMenuHostTest, WebPageListPutsThePictureModeBeforeThePictureItem) {
    auto plain = menuActions(host.webPage_basePopMenuItems());
    EXPECT_EQ(plain.size(), 17u);
    EXPECT_EQ(plain.front(), "MENU_DAY_NIGHT");
    EXPECT_EQ(plain.back(), "MENU_SAFARIOPEN");
    host.images = true;
    auto withImages = menuActions(host.webPage_basePopMenuItems());
    ASSERT_EQ(withImages.size(), 18u);
    EXPECT_EQ(withImages[9], "MENU_WEBNAVPAGE");
    EXPECT_EQ(withImages[10], "MENU_IMAGE_MODE");
    EXPECT_EQ(withImages[11], "MENU_PHOTO");

    EXPECT_EQ(menuActions(host.app_webPluginWeatherControllerPopMenuItems()),
              (std::vector<std::string>{"MENU_DAY_NIGHT", "MENU_SHELF", "MENU_SILENT", "MENU_SHARE", "MENU_SETTINGS"}));
    EXPECT_EQ(host.app_webPluginSitesControllerPopMenuItems().size(), 8u);
    EXPECT_EQ(host.app_homeRootPopMenuItems().size(), 8u);
    EXPECT_EQ(host.webPage_pluginRichTextMenuItems().size(), 11u);
}

TEST_F(QXPopMenuHostTest, UnknownActionsAreNotHandled) {
    EXPECT_FALSE(host.basePopMenuAction(pf::Value(3), {}));
    EXPECT_FALSE(host.basePopMenuAction(pf::Value(), {}));
    EXPECT_FALSE(host.basePopMenuAction("MENU_FONT_ADD", {}));
    EXPECT_FALSE(host.shouldClosePopMenuDidClick(yw::localized("Cancel")));
}

TEST_F(QXPopMenuHostTest, ScreenActionsAndShareRunAfterTheReply) {
    for (const char* a : {"MENU_SETTINGS", "MENU_DOWNLOAD", "MENU_SHELF", "MENU_WEBHISTORY"}) {
        auto reply = host.basePopMenuAction(a, {});
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->find("close")->integerValue(), 1);
    }
    EXPECT_TRUE(host.opened.empty());
    drainMain();
    EXPECT_EQ(host.opened, (std::vector<std::string>{"MENU_SETTINGS", "MENU_DOWNLOAD", "MENU_SHELF", "MENU_WEBHISTORY"}));

    // The share goes to the main host; a host gone before the hop does nothing.
    MenuTestHost main;
    host.main = &main;
    host.basePopMenuAction("MENU_SHARE", {});
    drainMain();
    EXPECT_EQ(main.shares, 1);
    {
        MenuTestHost gone;
        gone.main = &main;
        gone.basePopMenuAction("MENU_SHARE", {});
    }
    drainMain();
    EXPECT_EQ(main.shares, 1);
}

TEST_F(QXPopMenuHostTest, ShareURLIsCopiedOnlyWhenItIsWebAddress) {
    struct Case {
        std::optional<std::string> url;
        bool copied;
    };
    const Case cases[] = {{std::nullopt, false},
                          {"file:///tmp/a.html", false},
                          {"ftp://example.com/a", false},
                          {"HTTPS://example.com/a%20b", true}};
    for (const auto& c : cases) {
        host.url = c.url;
        pf::ui::Pasteboard::general().setString("before");
        EXPECT_EQ(host.copyWebShareURL(), c.copied);
        EXPECT_EQ(*pf::ui::Pasteboard::general().string(), c.copied ? "HTTPS://example.com/a b" : "before");
    }
    host.title = "  \n ";
    EXPECT_FALSE(host.copyWebShareTitle());
    host.title = "  A title \n";
    EXPECT_TRUE(host.copyWebShareTitle());
    EXPECT_EQ(*pf::ui::Pasteboard::general().string(), "A title");
}

TEST_F(QXPopMenuHostTest, CopySheetListsLinkBeforeTitle) {
    host.url = "file:///a";
    host.title = " ";
    EXPECT_TRUE(host.copySheetChoices().empty());
    host.url = "http://example.com/x";
    host.title = " T ";
    auto choices = host.copySheetChoices();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].first, yw::localized("Link"));
    EXPECT_EQ(choices[0].second, "http://example.com/x");
    EXPECT_EQ(choices[1].first, yw::localized("标题"));
    EXPECT_EQ(choices[1].second, "T");
}
