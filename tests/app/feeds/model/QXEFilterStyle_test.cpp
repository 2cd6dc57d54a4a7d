// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/feeds/model/QXEFilterStyle.h"
#include "foundation/value/JSON.h"

namespace lunvex {

TEST(QXEFilterStyle, ReadsSwitchesGroupsAndTheOlderSingleGroupForm) {
    QXEFilterStyle fresh;
    EXPECT_EQ(fresh.dict(), (pf::Dictionary{{"e", false}, {"ar", true}, {"de", false}, {"dfw", pf::Array{}}}));

    pf::Dictionary condition{{"c", 4}, {"k", pf::Array{3}}, {"v", 1}, {"o", 0}, {"e", true}};
    pf::Dictionary group{{"nm", "s"}, {"e", true}, {"fjo", 0}, {"df", pf::Array{condition}}};
    auto set = QXEFilterStyle::initWithStyleDictionary(
        pf::Dictionary{{"e", 1}, {"de", true}, {"dfw", pf::Array{group, "not a group", 5}}});
    EXPECT_TRUE(set->enable) << "a number reads as a truth value";
    EXPECT_TRUE(set->autoReset);
    EXPECT_TRUE(set->dbLoadMFilterEnable);
    ASSERT_EQ(set->dbLoadMFilterWrap.size(), 1u) << "elements that are not dictionaries are skipped";
    EXPECT_EQ(set->dbLoadMFilterWrap[0], group) << "a group keeps its stored dictionary";

    // Without "dfw" a non-empty "df" becomes one group named "group" that follows "e".
    auto older = QXEFilterStyle::initWithStyleDictionary(pf::Dictionary{{"e", false}, {"df", pf::Array{condition}}});
    ASSERT_EQ(older->dbLoadMFilterWrap.size(), 1u);
    EXPECT_EQ(older->dbLoadMFilterWrap[0].get("nm").asString(), "group");
    EXPECT_FALSE(older->dbLoadMFilterWrap[0].get("e").boolValue());
    EXPECT_EQ(older->dbLoadMFilterWrap[0].get("df").asArray().size(), 1u);
    EXPECT_FALSE(older->dict().contains("df")) << "the older key is never written";

    // Reading again empties the groups; an empty dictionary keeps the switches.
    set->updateDictionary(pf::Dictionary{});
    EXPECT_TRUE(set->dbLoadMFilterWrap.empty());
    EXPECT_TRUE(set->enable);
}

TEST(QXEFilterStyle, StoredFormRoundTripsAndTheEditHashTellsChanges) {
    pf::Dictionary group{{"nm", "g"}, {"e", true}, {"df", pf::Array{}}};
    QXEFilterStyle set;
    set.enable = true;
    set.dbLoadMFilterWrap.push_back(group);
    auto text = pf::jsonSerialize(pf::Value(set.dict()));
    ASSERT_TRUE(text);
    auto back = QXEFilterStyle::initWithStyleDictionary(pf::jsonParse(*text)->asDictionary());
    EXPECT_EQ(back->dict(), set.dict());
    EXPECT_EQ(back->hashString(), set.hashString());
    EXPECT_EQ(back->hashString().size(), 32u);

    auto copy = set.copy();
    EXPECT_TRUE(copy->endHashChanged()) << "no digest taken yet";
    copy->beginCacheHash();
    EXPECT_FALSE(copy->endHashChanged()) << "no edit since the digest";
    copy->autoReset = false;
    EXPECT_TRUE(copy->endHashChanged());
    EXPECT_FALSE(copy->endHashChanged()) << "the new digest was kept";
    EXPECT_TRUE(set.autoReset) << "the copy is independent";
}

}  // namespace lunvex
