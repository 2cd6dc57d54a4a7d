// ctest-labels: unit
#include "app/ui/sources/cells/RBContiansCellMenuAdapter.h"

#include <gtest/gtest.h>

#include "app/ui/sources/cells/RBACComCell.h"
#include "ui/Pasteboard.h"

namespace lunvex::ui {

namespace {

struct Host : RBSourceMenuHost {
    std::vector<std::string> log;
    std::optional<pf::Data> picture;
    void showSuccess(const std::string& text) override { log.push_back("success:" + text); }
    void showTextFail() override { log.push_back("fail"); }
    std::optional<pf::Data> imageWithCell(pf::ui::TableViewCell&) override { return picture; }
    void shareSheet(const std::string& title, const std::optional<std::string>& url, const std::string& text,
                    const std::vector<pf::Data>& images) override {
        log.push_back("share:" + title + "|" + url.value_or("none") + "|" + text + "|" + std::to_string(images.size()));
    }
};

struct Node : ANodeAdpter {
    std::string copy;
    std::string title() const override { return "Tech"; }
    std::int64_t badgeValue() const override { return 0; }
    int level() const override { return 2; }
    pf::ObjectPtr representedObject() const override { return nullptr; }
    std::string copyText() const override { return copy; }
    std::string shareText() const override { return "https://tech.example/"; }
};

}  // namespace

TEST(RBContiansCellMenuAdapter, CopiesAndSharesTheCellsNodeAndIsMadeAfreshAfterADismissal) {
    pf::NotificationCenter center;
    auto cell = std::make_shared<RBACComCell>(&center);
    auto host = std::make_shared<Host>();
    auto adapter = cell->itemAdapter();
    EXPECT_EQ(cell->itemAdapter(), adapter) << "one adapter while the menu is up";
    adapter->presenttingVc = host;
    EXPECT_TRUE(adapter->menuIdentifiers().empty()) << "no node, no menu";

    auto node = std::make_shared<Node>();
    node->copy = "https://tech.example/feed";
    cell->setAdpter(node);
    EXPECT_EQ(adapter->menuIdentifiers(), (std::vector<std::string>{"copy", "share"}));

    EXPECT_TRUE(adapter->chooseItem("copy"));
    EXPECT_EQ(pf::ui::Pasteboard::general().string(), std::optional<std::string>("https://tech.example/feed"));
    // Share: without a picture of the row it fails; with one it goes out once.
    EXPECT_TRUE(adapter->chooseItem("share"));
    host->picture = pf::Data(std::string_view("png"));
    EXPECT_TRUE(adapter->chooseItem("share"));
    // Nothing to copy: the pasteboard keeps what it had.
    node->copy.clear();
    EXPECT_TRUE(adapter->chooseItem("copy"));
    EXPECT_EQ(pf::ui::Pasteboard::general().string(), std::optional<std::string>("https://tech.example/feed"));
    EXPECT_FALSE(adapter->chooseItem("configuration"));
    ASSERT_EQ(host->log.size(), 4u);
    EXPECT_EQ(host->log[0].rfind("success:", 0), 0u);
    EXPECT_EQ(host->log[1], "fail");
    EXPECT_EQ(host->log[2], "share:Tech|none|https://tech.example/|1");
    EXPECT_EQ(host->log[3], "fail");

    adapter->dismissed();
    auto next = cell->itemAdapter();
    EXPECT_NE(next, adapter);
    adapter->dismissed();  // an earlier menu going away keeps the new one
    EXPECT_EQ(cell->itemAdapter(), next);
}

}  // namespace lunvex::ui
