// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/feeds/model/QXEItOfflineStyle.h"
#include "foundation/value/JSON.h"

namespace lunvex {

TEST(QXEItOfflineStyle, DefaultsAndTheFourteenKeysInOrder) {
    QXEItOfflineStyle s;
    auto d = s.dict();
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"bol", "baca", "bce", "bonr", "bso", "bewi", "isml", "idm", "iem", "dag",
                                              "ua", "uei", "us", "st"}));
    EXPECT_EQ(d, (pf::Dictionary{{"bol", false}, {"baca", false}, {"bce", false}, {"bonr", true}, {"bso", 1},
                                 {"bewi", false}, {"isml", 50}, {"idm", 0}, {"iem", 0}, {"dag", 86400.0},
                                 {"ua", 2}, {"uei", true}, {"us", false}, {"st", ""}}));
    EXPECT_TRUE(d.get("bol").isBool());
    EXPECT_TRUE(d.get("isml").isInteger());
    EXPECT_TRUE(d.get("dag").isReal());
}

TEST(QXEItOfflineStyle, ReadingKeepsCurrentValuesForMissingOrWrongKeys) {
    auto s = QXEItOfflineStyle::initWithStyleDictionary(pf::Dictionary{{"isml", 0}});
    auto expected = QXEItOfflineStyle().dict();
    expected.set("isml", 0);
    EXPECT_EQ(s->dict(), expected) << "only iSummaryMinLen changes";

    s->bOffline = true;
    s->updateDictionary(pf::Dictionary{});
    EXPECT_TRUE(s->bOffline) << "an empty dictionary changes nothing";

    // A value of the wrong kind falls back to the current one.
    s->updateDictionary(pf::Dictionary{{"bol", pf::Array{}}, {"ua", pf::Dictionary{}}, {"baca", true}});
    EXPECT_TRUE(s->bOffline);
    EXPECT_EQ(s->uAgentSelectedIndex, 2);
    EXPECT_TRUE(s->allowsCellularAccess);

    // What is stored today (only the cellular flag) reads with every other default.
    auto stored = QXEItOfflineStyle::initWithStyleDictionary(pf::Dictionary{{"baca", true}});
    EXPECT_TRUE(stored->allowsCellularAccess);
    EXPECT_TRUE(stored->bOnlyNoRead);
    EXPECT_DOUBLE_EQ(stored->timeAgo, 86400);
}

TEST(QXEItOfflineStyle, NoScriptWritesEmptyTextAndSurvivesJSON) {
    QXEItOfflineStyle s;
    EXPECT_FALSE(s.script);
    s.timeAgo = 3600.5;
    s.uAgentSelectedIndex = 4;
    auto text = pf::jsonSerialize(pf::Value(s.dict()));
    ASSERT_TRUE(text);
    auto parsed = pf::jsonParse(*text);
    ASSERT_TRUE(parsed && parsed->isDictionary());
    auto back = QXEItOfflineStyle::initWithStyleDictionary(parsed->asDictionary());
    EXPECT_EQ(back->script, std::optional<std::string>(""));
    EXPECT_EQ(back->dict(), s.dict());
    auto copy = back->copy();
    EXPECT_EQ(copy->dict(), back->dict());
}

}  // namespace lunvex
