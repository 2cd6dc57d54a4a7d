// ctest-labels: unit
#include "app/ui/sources/cells/RBRssCellAdapter.h"

#include <gtest/gtest.h>

#include "app/ui/sources/cells/RBSourceCell.h"
#include "tests/app/ui/sources/cells/SourceCellsTestSupport.h"
#include "ui/Pasteboard.h"

namespace lunvex::ui {

using namespace lunvex::test;

namespace rss_cell_adapter_test {

// Records what the menu asked of its screen.
struct RecordingHost : RBSourceMenuHost {
    std::vector<std::string> log;
    std::optional<pf::Data> picture;
    int saved = 0, shared = 0;
    void showSuccess(const std::string& text) override { log.push_back("success:" + text); }
    void showTextSuccess() override { log.push_back("textSuccess"); }
    void showTextFail() override { log.push_back("fail"); }
    std::optional<pf::Data> imageWithCell(pf::ui::TableViewCell&) override { return picture; }
    void saveImageToAlbum(const pf::Data&, std::function<void(bool)> done) override {
        ++saved;
        done(true);
    }
    void shareSheet(const std::string& title, const std::optional<std::string>& url, const std::string&,
                    const std::vector<pf::Data>& images) override {
        ++shared;
        log.push_back("share:" + title + "|" + url.value_or("none") + "|" + std::to_string(images.size()));
    }
    void openSourceSettings(const RBRssPtr&) override { log.push_back("settings"); }
    void refreshSource(const RBRssPtr&) override { log.push_back("refresh"); }
    void activateAccountFeed(const RBRssPtr&) override { log.push_back("activate"); }
};

std::shared_ptr<RBRssCellAdapter> adapterFor(const std::shared_ptr<RBRssBaseProtocol>& data) {
    auto adapter = std::make_shared<RBRssCellAdapter>();
    adapter->getCellData = [data] { return data; };
    return adapter;
}

}  // namespace rss_cell_adapter_test

using namespace rss_cell_adapter_test;

TEST(RBRssCellAdapterItems, EachKindOfSourceGetsItsCommandsInOrder) {
    using Ids = std::vector<std::string>;
    auto feed = std::make_shared<FakeFeed>();
    auto home = adapterFor(feed);
    home->userInfo.set("enableTopAction", pf::Value(1));
    EXPECT_EQ(home->menuIdentifiers(),
              (Ids{"copy", "screenshot", "share", "configuration", "update", "top", "addToAgg", "markRead", "del"}));
    feed->top = true;
    feed->readable = false;
    EXPECT_EQ(home->menuIdentifiers(),
              (Ids{"copy", "screenshot", "share", "configuration", "update", "untop", "addToAgg", "markUnRead", "del"}));
    // The feeds list enables no pins.
    EXPECT_EQ(adapterFor(feed)->menuIdentifiers(),
              (Ids{"copy", "screenshot", "share", "configuration", "update", "markUnRead", "del"}));

    auto filterSet = std::make_shared<FakeFolder>();
    filterSet->onlyFilter = true;
    EXPECT_EQ(adapterFor(filterSet)->menuIdentifiers(), (Ids{"copy", "screenshot", "share", "configuration", "del"}));
    auto account = std::make_shared<FakeAccountFeed>();
    account->active = false;
    EXPECT_EQ(adapterFor(account)->menuIdentifiers(), (Ids{"copy", "screenshot", "configuration", "active", "del"}));
    EXPECT_EQ(adapterFor(std::make_shared<PlainSource>())->menuIdentifiers(),
              (Ids{"copy", "screenshot", "share", "configuration"}));
    // A row that is no source has no menu.
    struct Row : RBRssBaseProtocol {
        OptText changedSelectorStr() const override { return std::nullopt; }
        void setChangedSelectorStr(OptText) override {}
    };
    EXPECT_FALSE(adapterFor(std::make_shared<Row>())->providerMenuChildren());
}

TEST(RBRssCellAdapterCommands, ListChangingCommandsAreLeftToTheScreen) {
    auto feed = std::make_shared<FakeFeed>();
    auto host = std::make_shared<RecordingHost>();
    auto adapter = adapterFor(feed);
    adapter->presenttingVc = host;
    adapter->userInfo.set("enableTopAction", pf::Value(1));
    for (const char* id : {"top", "untop", "addToAgg", "markRead", "markUnRead", "del"})
        EXPECT_FALSE(adapter->_menuHandleIdentifier(id)) << id;
    // Without an item handler, choosing delete does nothing; with one, the screen hears it.
    EXPECT_TRUE(adapter->chooseItem("del"));
    std::vector<std::string> handled;
    adapter->customMenuItemsHandlerBlock = [&](RBCellMenuAdapter*, const RBCellMenuItem& item, pf::ui::MenuAction&) {
        handled.push_back(item.identifier);
        return true;
    };
    adapter->chooseItem("del");
    adapter->chooseItem("update");
    adapter->chooseItem("configuration");
    EXPECT_EQ(handled, std::vector<std::string>{"del"});
    EXPECT_EQ(host->log, (std::vector<std::string>{"refresh", "settings"}));
}

TEST(RBRssCellAdapterCommands, CopyScreenshotAndShare) {
    auto feed = std::make_shared<FakeFeed>();
    feed->url.clear();
    auto host = std::make_shared<RecordingHost>();
    auto cell = std::make_shared<RBSourceCell>();
    cell->setAdpter(feed);
    auto adapter = cell->itemAdapter();
    adapter->presenttingVc = host;

    EXPECT_TRUE(adapter->_menuHandleIdentifier("copy"));
    EXPECT_EQ(pf::ui::Pasteboard::general().string(), std::optional<std::string>(""));
    EXPECT_EQ(host->log.back().rfind("success:", 0), 0u) << "an empty address is still a success";

    // No picture of the row: the failure and neither album nor sheet.
    adapter->_menuHandleIdentifier("screenshot");
    adapter->_menuHandleIdentifier("share");
    drainMain();
    EXPECT_EQ(host->saved + host->shared, 0);
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "fail"), 2);

    // With one: the screenshot goes to the album later; share only passes it on.
    host->picture = pf::Data{1, 2, 3};
    adapter->_menuHandleIdentifier("share");
    drainMain();
    EXPECT_EQ(host->saved, 0);
    EXPECT_EQ(host->log.back(), "share:Feed|none|1");
    adapter->_menuHandleIdentifier("screenshot");
    EXPECT_EQ(host->saved, 0) << "on a later turn";
    drainMain();
    EXPECT_EQ(host->saved, 1);
    EXPECT_EQ(host->log.back(), "textSuccess");
}

TEST(RBRssCellAdapterCommands, ActivateOnlyForAccountFeeds) {
    auto host = std::make_shared<RecordingHost>();
    auto account = std::make_shared<FakeAccountFeed>();
    auto a = adapterFor(account);
    a->presenttingVc = host;
    a->_menuHandleIdentifier("active");
    auto f = adapterFor(std::make_shared<FakeFeed>());
    f->presenttingVc = host;
    f->_menuHandleIdentifier("active");
    EXPECT_EQ(host->log, std::vector<std::string>{"activate"});
}

}  // namespace lunvex::ui
