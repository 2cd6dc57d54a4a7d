// ctest-labels: unit
#include <gtest/gtest.h>

#include "NewsDbQueryTestSupport.h"

namespace lunvex {

TEST(QXNewsManagerTags, MembershipIdsAndRenames) {
    auto home = newsdb_test::freshHome("tags");
    auto mg = newsdb_test::open(home);
    auto first = QXETag::make();
    first->name = std::string("news");
    first->addSourceId(std::string("s_50011_s"));
    ASSERT_TRUE(mg->synTagToDB(first));
    EXPECT_EQ(first->tagid, 1);
    auto second = QXETag::make();
    second->name = std::string("tech");
    second->addSourceId(std::string("s_5001_s"));
    second->addSourceId(std::string("s_5_01_s"));
    ASSERT_TRUE(mg->synTagToDB(second));
    EXPECT_EQ(second->tagid, 2);
    EXPECT_EQ(second->ids(), std::string(",s_5001_s,s_5_01_s,"));

    // ",s_5001_s," is not found in ",s_50011_s,"; "_" is no wildcard.
    auto tags = mg->tagsForItemIdString(std::string("s_5001_s"));
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0]->tagid, 2);
    EXPECT_EQ(mg->tagNamesForItemIdString(std::string("s_50011_s")), (std::vector<std::string>{"news"}));
    EXPECT_TRUE(mg->tagsForItemIdString(std::string("s_5x01_s")).empty());
    EXPECT_TRUE(mg->tagsForItemIdString(std::nullopt).empty());
    auto info = mg->tagBaseInfoForItemIdString(std::string("s_5_01_s"));
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].get("name").asString(), "tech");

    EXPECT_EQ(mg->tagIdForName(std::string("news")), 1);
    EXPECT_EQ(mg->tagForItemTagid(2)->name, std::string("tech"));
    auto other = mg->synTag(first, "tech");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->tagid, 2) << "renaming to a taken name answers the other tag";
    EXPECT_EQ(mg->tagForItemTagid(1)->name, std::string("news"));
    EXPECT_EQ(mg->synTag(first, "world"), first);
    EXPECT_EQ(mg->tagForItemTagid(1)->name, std::string("world"));

    // A tag without members goes.
    EXPECT_TRUE(first->removeSourceId(std::string("s_50011_s")));
    EXPECT_EQ(first->ids(), std::string(""));
    ASSERT_TRUE(mg->synTagIds(first));
    ASSERT_TRUE(mg->removeNoApplicationTags());
    EXPECT_FALSE(mg->tagForItemTagid(1));
    EXPECT_EQ(mg->userTags().size(), 1u);

    // A tag without tagid but with a known name is completed from its row.
    auto named = QXETag::make();
    named->name = std::string("tech");
    EXPECT_TRUE(mg->synTagToDB(named));
    EXPECT_EQ(named->tagid, 2);
}

}  // namespace lunvex
