// ctest-labels: unit
#include "app/ui/sources/cells/RBACComCell.h"

#include <gtest/gtest.h>

#include "app/ui/sources/cells/RBCellStyle.h"
#include "app/ui/views/RBbadgeView.h"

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

}  // namespace lunvex::ui
