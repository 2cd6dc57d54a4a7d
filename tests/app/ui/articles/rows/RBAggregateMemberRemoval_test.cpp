// ctest-labels: unit
#include "app/ui/articles/rows/RBAggregateMemberRemoval.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "../../../sources/manager/SourceManagerTestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

using namespace lunvex::source_manager_test;

namespace member_removal_test {

struct Folder {
    Fixture fx;
    RBSourceItemPtr a, b, outsider;
    RBSourceAggregateItemPtr folder;
    std::shared_ptr<RBAggregateMemberRemoval> removal;
    std::vector<std::int64_t> flags;
    std::vector<bool> withFeed;
    pf::NotificationCenter::Token token = 0;
    std::vector<long> deleted;
    int reloads = 0;
    bool interaction = true;
    bool confirmAnswer = true;
    std::string asked;

    explicit Folder(const std::string& name) : fx(freshHome(name)) {
        auto ra = addFeed(fx.news, "https://members.example/a"), rb = addFeed(fx.news, "https://members.example/b");
        auto rc = addFeed(fx.news, "https://members.example/c");
        auto folderId = addFolder(fx.news, "Both", sid(ra) + "," + sid(rb));
        fx.mg->loadDataFromDB(true, false);
        a = fx.mg->getSourceItemFromRSSRId(ra);
        b = fx.mg->getSourceItemFromRSSRId(rb);
        outsider = fx.mg->getSourceItemFromRSSRId(rc);
        folder = std::dynamic_pointer_cast<RBSourceAggregateItem>(fx.mg->getSourceItemFromRSSId(aid(folderId)));
        removal = RBAggregateMemberRemoval::make(folder, fx.mg);
        removal->confirm = [this](const std::string& message, std::function<void(bool)> answer) {
            asked = message;
            answer(confirmAnswer);
        };
        removal->removeSection = [this](const RBSourceItemPtr& feed) { return feed == b ? 2L : -1L; };
        removal->deleteTableSection = [this](long section) { deleted.push_back(section); };
        removal->reloadTable = [this] { ++reloads; };
        removal->setUserInteractionEnabled = [this](bool on) { interaction = on; };
        token = pf::NotificationCenter::defaultCenter().addObserver(
            kRBAggregateDeleteItemNotification, nullptr, pf::DispatchQueue::main(), [this](const pf::Notification& n) {
                if (n.userInfo.get("object").asObject() != pf::ObjectPtr(folder)) return;
                flags.push_back(n.userInfo.get("flag").integerValue());
                withFeed.push_back(n.userInfo.get("del").isObject());
            });
    }
    ~Folder() { pf::NotificationCenter::defaultCenter().removeObserver(token); }
};

}  // namespace member_removal_test

using namespace member_removal_test;

TEST(RBAggregateMemberRemoval, AConfirmedRemovalReportsItsRealOutcomeAndItsStates) {
    Folder f("member-removal");
    ASSERT_TRUE(f.folder && f.b);
    ASSERT_TRUE(f.folder->containsSource(f.b));
    std::optional<bool> outcome;
    f.removal->remove(f.b, [&](bool removed) { outcome = removed; });
    EXPECT_EQ(f.asked, yw::localized("Are you sure you want to delete it?"));
    ASSERT_TRUE(test::waitFor([&] { return outcome && f.flags.size() == 3; }, 20));
    EXPECT_TRUE(*outcome) << "the caller hears that the feed went";
    EXPECT_EQ(f.flags, (std::vector<std::int64_t>{1, 2, 0}));
    EXPECT_EQ(f.withFeed, (std::vector<bool>{true, true, false})) << "the final post carries no feed";
    EXPECT_FALSE(f.folder->containsSource(f.b));
    EXPECT_TRUE(f.folder->containsSource(f.a));
    EXPECT_EQ(f.deleted, (std::vector<long>{2}));
    EXPECT_EQ(f.reloads, 1);
    EXPECT_TRUE(f.interaction);
    EXPECT_EQ(f.removal->optionFlag(), 0);
}

TEST(RBAggregateMemberRemoval, NotConfirmedOrNotAMemberLeavesTheListAlone) {
    Folder f("member-removal-no");
    f.confirmAnswer = false;
    std::optional<bool> outcome;
    f.removal->remove(f.b, [&](bool removed) { outcome = removed; });
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(*outcome);
    EXPECT_TRUE(f.folder->containsSource(f.b));

    // A feed that is no member: the states still run to 0, the caller hears false.
    f.confirmAnswer = true;
    outcome.reset();
    f.removal->remove(f.outsider, [&](bool removed) { outcome = removed; });
    ASSERT_TRUE(test::waitFor([&] { return outcome && !f.flags.empty() && f.flags.back() == 0; }, 20));
    EXPECT_FALSE(*outcome);
    EXPECT_TRUE(f.deleted.empty());
    EXPECT_EQ(f.reloads, 0);
    EXPECT_TRUE(f.interaction);
    EXPECT_EQ(f.folder->sourceCount(), 2u);
}

}  // namespace lunvex::ui
