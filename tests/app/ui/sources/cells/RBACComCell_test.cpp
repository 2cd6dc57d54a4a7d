// ctest-labels: unit
#include "app/ui/sources/cells/RBACComCell.h"

#include <gtest/gtest.h>

#include "app/site/center/DUZCenter.h"
#include "app/site/center/DUZCenterIcons.h"
#include "app/ui/images/QXImageLoader.h"
#include "app/ui/images/RBImageView.h"
#include "app/ui/sources/cells/RBCellStyle.h"
#include "app/ui/sources/cells/RBObjectIconLoad.h"
#include "app/ui/views/RBbadgeView.h"
#include "tests/app/ui/sources/SiteIconsOffline.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"

namespace lunvex::ui {

namespace {

struct FakeAccountObject : pf::Object {
    std::string className() const override { return "FakeAccountObject"; }
};

struct FakeNode : ANodeAdpter {
    std::string name = "Node";
    std::int64_t unread = 0;
    int depth = 1;
    pf::ObjectPtr object = std::make_shared<FakeAccountObject>();
    std::optional<std::string> image, site;
    bool unreadNode = false;
    std::optional<std::string> headerImageUrl() const override { return image; }
    std::optional<std::string> headerImageSiteUrl() const override { return site; }
    bool isUnreadType() const override { return unreadNode; }
    std::string title() const override { return name; }
    std::int64_t badgeValue() const override { return unread; }
    int level() const override { return depth; }
    pf::ObjectPtr representedObject() const override { return object; }
};

}  // namespace

TEST(RBACComCell, ShowsItsNodeIndentedByDepthAndFollowsOnlyItsObjectsUnreadCount) {
    pf::NotificationCenter center;
    auto cell = std::make_shared<RBACComCell>(&center);
    EXPECT_EQ(RBACComCell::DefaultHeight(), 65);
    EXPECT_EQ(RBACComCell::ReuseIdentifier(), "RBACComCell");

    auto account = std::make_shared<FakeNode>();
    account->name = "My Account", account->unread = 3, account->depth = 1;
    cell->setAdpter(account);
    EXPECT_EQ(cell->titleLabel().text(), "My Account");
    EXPECT_EQ(cell->badgeView().badgeValue(), 3);
    EXPECT_EQ(cell->avatarImageViewLeading(), RBACComCell::kDefaultAvatarLeading);
    EXPECT_EQ(cell->titleLabelLeading(), RBACComCell::kDefaultTitleLeading);
    EXPECT_EQ(rowStyleClass(cell->titleLabel()), "rultitle");

    // The unread count changes: only the node's own object's notice counts.
    account->unread = 7;
    center.post("UnreadCountDidChange", std::make_shared<FakeAccountObject>());
    EXPECT_EQ(cell->badgeView().badgeValue(), 3);
    center.post("UnreadCountDidChange", account->object);
    EXPECT_EQ(cell->badgeView().badgeValue(), 7);

    // A feed two levels down is indented; the old node is no longer followed.
    auto feed = std::make_shared<FakeNode>();
    feed->name = "Feed", feed->depth = 2;
    cell->setAdpter(feed);
    EXPECT_EQ(cell->avatarImageViewLeading(), RBACComCell::kDefaultAvatarLeading + RBACComCell::kLevelIndent);
    EXPECT_EQ(cell->titleLabelLeading(), RBACComCell::kDefaultTitleLeading + RBACComCell::kLevelIndent);
    EXPECT_EQ(cell->badgeView().badgeValue(), 0);
    feed->unread = 0;
    account->unread = 9;
    center.post("UnreadCountDidChange", account->object);
    EXPECT_EQ(cell->badgeView().badgeValue(), 0);
    EXPECT_EQ(cell->titleLabel().text(), "Feed");

    // A cell going away stops listening.
    const auto before = center.observerCount();
    cell.reset();
    EXPECT_EQ(center.observerCount(), before - 1);
}

namespace {

std::string avatarPng(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 8 * 8; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    return pf::graphics::Image(8, 8, std::move(rgba)).encode(pf::graphics::ImageFormat::Png).toString();
}

lunvex::test::LoopbackServer::Response served(const std::string& type, std::string body, int status = 200,
                                              int delayMs = 0) {
    lunvex::test::LoopbackServer::Response r;
    r.status = status;
    r.headers = {{"Content-Type", type}};
    r.body = std::move(body);
    r.delayMs = delayMs;
    return r;
}

// The red, green or blue of the avatar's first pixel, -1 without an image.
int avatarChannel(RBACComCell& cell) {
    const auto& image = cell.avatarImageView().image();
    if (image.isNull() || image.rgba().size() < 4) return -1;
    for (int k = 0; k < 3; ++k)
        if (image.rgba()[std::size_t(k)] > 150) return k;
    return -1;
}

}  // namespace

TEST(RBACComCell, TheAvatarIsTheNodesImageElseItsSitesIconAndALateAnswerForAnotherNodeIsDropped) {
    using lunvex::test::waitFor;
    DUZCenter::shared().resetCachesForTesting();
    resetIconSearchesForTesting();
    lunvex::test::SiteIconsOnline online;
    QXImageLoader::shared().clearMemory();
    QXImageLoader::shared().clearDisk();
    lunvex::test::LoopbackServer server;
    server.handle("/red.png", [](const auto&) { return served("image/png", avatarPng(230, 0, 0)); });
    server.handle("/gone.png", [](const auto&) { return served("text/html", "none", 404); });
    server.handle("/site/", [](const auto&) { return served("text/html", "<html><head></head></html>"); });
    server.handle("/", [](const auto&) { return served("text/html", "<html><head></head></html>"); });
    server.handle("/favicon.ico", [](const auto&) { return served("image/png", avatarPng(0, 230, 0), 200, 300); });

    pf::NotificationCenter center;
    auto cell = std::make_shared<RBACComCell>(&center);
    auto own = std::make_shared<FakeNode>();
    own->image = server.url("/red.png");
    own->site = server.url("/site/");
    cell->setAdpter(own);
    EXPECT_EQ(cell->headerImageUrl(), server.url("/red.png"));
    ASSERT_TRUE(waitFor([&] { return avatarChannel(*cell) == 0; }, 20));
    EXPECT_EQ(server.hits("/favicon.ico"), 0) << "a node with a picture asks no site";

    // The node's image is gone: its site's icon shows.
    auto feed = std::make_shared<FakeNode>();
    feed->image = server.url("/gone.png");
    feed->site = server.url("/site/");
    cell->setAdpter(feed);
    ASSERT_TRUE(waitFor([&] { return avatarChannel(*cell) == 1; }, 20));
    ASSERT_TRUE(waitFor([] { return runningObjectIconLoads() == 0; }, 20));

    // Reused for a node without a site while another's lookup runs: the late
    // icon does not reach it.
    resetIconSearchesForTesting();
    DUZCenter::shared().resetCachesForTesting();
    auto slow = std::make_shared<FakeNode>();
    slow->site = server.url("/site/");
    cell->setAdpter(slow);
    auto plain = std::make_shared<FakeNode>();
    cell->setAdpter(plain);
    ASSERT_TRUE(waitFor([] { return runningObjectIconLoads() == 0; }, 20));
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(avatarChannel(*cell), -1);

    // The Unread node follows every count.
    auto unread = std::make_shared<FakeNode>();
    unread->object = nullptr, unread->unreadNode = true, unread->unread = 4;
    cell->setAdpter(unread);
    unread->unread = 6;
    center.post("UnreadCountDidChange", std::make_shared<FakeAccountObject>());
    EXPECT_EQ(cell->badgeView().badgeValue(), 6);
}

}  // namespace lunvex::ui
