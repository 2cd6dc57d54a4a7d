// ctest-labels: unit
#include <gtest/gtest.h>

#include <random>

#include "NewsDbTestSupport.h"

namespace lunvex {

namespace {
namespace news_kv_test_detail {
// A binary PPM image: smooth (compresses well) or noise (does not).
pf::Data ppm(int side, bool noise) {
    std::string head = "P6\n" + std::to_string(side) + " " + std::to_string(side) + "\n255\n";
    pf::Data d(head);
    std::mt19937 rng(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < 3; ++c)
                d.push_back(noise ? static_cast<std::uint8_t>(rng()) : static_cast<std::uint8_t>((x + y * c) & 0xff));
    return d;
}
}  // namespace news_kv_test_detail
}  // namespace

TEST(QXNewsManagerKV, KeyValuesPrefixesAndAvatars) {
    auto home = newsdb_test::freshHome("kv");
    auto mg = newsdb_test::open(home);
    EXPECT_TRUE(mg->setMGKV("k", std::nullopt));
    EXPECT_FALSE(mg->getMGKV("k"));
    EXPECT_TRUE(mg->existMGKV("k"));
    EXPECT_FALSE(mg->existMGKV(""));
    EXPECT_TRUE(mg->delMGKV("absent"));
    EXPECT_FALSE(mg->setMGKV("", std::string("v")));
    for (const char* k : {"last_session_nid_s_1_s", "list_first_session_nid_s_1_s", "x_last_session_nid_", "lastXsession_nid_1"})
        ASSERT_TRUE(mg->setMGKV(k, std::string("1")));
    EXPECT_TRUE(mg->delMGKVPrefix("last_session_nid_"));
    EXPECT_FALSE(mg->existMGKV("last_session_nid_s_1_s"));
    EXPECT_TRUE(mg->existMGKV("list_first_session_nid_s_1_s"));
    EXPECT_TRUE(mg->existMGKV("x_last_session_nid_"));
    EXPECT_TRUE(mg->delMGKVPrefix("last_session_nid_"));
    EXPECT_TRUE(mg->existMGKV("lastXsession_nid_1")) << "an underscore matches only an underscore";

    EXPECT_FALSE(mg->saveAvatarImage(std::nullopt, "s_9_s")) << "nothing to store and no row";
    ASSERT_TRUE(mg->saveAvatarImage(pf::Data{1, 2}, "s_9_s"));
    EXPECT_EQ(mg->getAvatarImageFromSid("s_9_s"), (pf::Data{1, 2}));
    // Over 100 KB: scaled to 200x200 and stored as PNG.
    auto big = news_kv_test_detail::ppm(400, false);
    ASSERT_GT(big.size(), 102400u);
    ASSERT_TRUE(mg->saveAvatarImage(big, "s_9_s"));
    auto stored = mg->getAvatarImageFromSid("s_9_s");
    ASSERT_TRUE(stored);
    EXPECT_LE(stored->size(), 102400u);
    EXPECT_EQ(stored->toString().substr(1, 3), "PNG");
    // Over 100 KB and not an image that can be made smaller: refused, the stored avatar stays.
    pf::Data junk = news_kv_test_detail::ppm(300, true);
    junk[0] = 'X';
    EXPECT_FALSE(mg->saveAvatarImage(junk, "s_9_s"));
    EXPECT_EQ(mg->getAvatarImageFromSid("s_9_s"), stored);
    ASSERT_TRUE(mg->saveAvatarImage(std::nullopt, "s_9_s"));
    EXPECT_FALSE(mg->getAvatarImageFromSid("s_9_s"));
}

TEST(QXNewsManagerKV, StylesAreFoundBySidAndNotRewrittenWhenUnchanged) {
    auto home = newsdb_test::freshHome("styles");
    auto mg = newsdb_test::open(home);
    auto s = QXEItStyles::make();
    s->sid = "s_5000_s";
    s->styles().set("cs_object", pf::Dictionary{{"esl", false}, {"ebar", true}});
    s->styles().set("ols_object", pf::Dictionary{{"bol", true}});
    s->saveToDB();
    ASSERT_TRUE(s->idx);
    auto back = mg->getStylesForKey("s_5000_s");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->idx, s->idx);
    ASSERT_TRUE(back->configStyle());
    EXPECT_FALSE(back->configStyle()->enableSpotlight);
    // Equal dictionaries built in another order serialise alike.
    auto other = QXEItStyles::make();
    other->styles().set("ols_object", pf::Dictionary{{"bol", true}});
    other->styles().set("cs_object", pf::Dictionary{{"ebar", true}, {"esl", false}});
    EXPECT_EQ(other->stylesString(), s->stylesString());
    // An unchanged dictionary is not written again.
    ASSERT_TRUE(mg->queueDB()->updateResult("UPDATE mg_styles SET styles='{}' WHERE idx=?", {*s->idx}));
    back->saveToDB();
    std::optional<std::string> text;
    mg->queueDB()->inDatabase([&](pf::sql::Database& db) { text = db.stringForQuery("select styles from mg_styles where idx=?", {*s->idx}); });
    EXPECT_EQ(text, "{}");
    back->setConfigStyle(QXEItConfigStyles());
    back->saveToDB();
    mg->queueDB()->inDatabase([&](pf::sql::Database& db) { text = db.stringForQuery("select styles from mg_styles where idx=?", {*s->idx}); });
    EXPECT_EQ(text, back->stylesString());
    // A record without idx whose sid has a row updates that row and takes its idx.
    auto bySid = QXEItStyles::make();
    bySid->sid = "s_5000_s";
    bySid->saveToDB();
    EXPECT_EQ(bySid->idx, s->idx);
    mg->delStyles(*bySid);
    EXPECT_FALSE(mg->getStylesForKey("s_5000_s"));
}

}  // namespace lunvex
