// ctest-labels: unit asan
#include "app/site/text/ContentPackets.h"

#include <gtest/gtest.h>

#include "app/site/text/AttachmentDictionary.h"

TEST(ContentPackets, ListingAttachments) {
    std::string withUnderscores = lunvex::qxePacketString("{\"a\":0,\"u\":\"http://i/a_b_c.png\"}");
    std::string video = lunvex::qxePacketString("{\"a\":1,\"u\":\"http://v\"}");
    std::string text = "x " + withUnderscores + video + " {&{_not json_}&} " + lunvex::qxeQuotePack("q " + withUnderscores);
    auto all = lunvex::enumAttachmentsList(text);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].get("u").asString(), "http://i/a_b_c.png");
    EXPECT_EQ(lunvex::ATT_INFO_type(all[1]), 1);
    EXPECT_EQ(lunvex::attachmentsImageList(text).size(), 2u);
    EXPECT_TRUE(lunvex::enumAttachmentsList("{&{__}&}").empty());
    EXPECT_TRUE(lunvex::enumAttachmentsList("no packets").empty());
    // Markers are found without regard to case.
    EXPECT_EQ(lunvex::enumAttachmentsList("{&{_{\"A\":1}_}&}").size(), 1u);
    EXPECT_FALSE(lunvex::attachmentsPack("{&{__}"));
    EXPECT_EQ(lunvex::attachmentsPack("{&{_x_}&}").value_or(""), "x");
    EXPECT_EQ(lunvex::matchAttachmentsTextCopy("{&{_a_b_}&}"), "{&{_a#b_}&}");
}

TEST(ContentPackets, MakersAndAttachmentDictionaries) {
    std::string emoji = lunvex::QXEMakeEmojiLocalImagePacket("smile");
    EXPECT_EQ(emoji.back(), '\n');
    auto e = lunvex::enumAttachmentsList(emoji);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_TRUE(lunvex::ATT_INFO_isEmojiKey(e[0]));
    EXPECT_EQ(lunvex::ATT_INFO_width(e[0]).doubleValue(), 30);
    EXPECT_EQ(lunvex::QXEMakeEmojiLocalImagePacket(""), "");
    std::string author = lunvex::QXEMakeAuthorPacket("@ann");
    EXPECT_NE(author.back(), '\n');
    EXPECT_TRUE(lunvex::ATT_INFO_isAuthor(lunvex::enumAttachmentsList(author).at(0)));
    auto video = lunvex::enumAttachmentsList(lunvex::QXEMakeOutVideoPacket()).at(0);
    EXPECT_TRUE(lunvex::ATT_INFO_OutWebOpen(video));

    pf::Dictionary none;
    EXPECT_EQ(lunvex::ATT_INFO_type(none), -1);
    EXPECT_FALSE(lunvex::ATT_INFO_isImg(none));
    auto small = lunvex::INITFROMBTitle(std::nullopt, false, std::nullopt, std::string("u"), std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, 0, 10, 500, false);
    ASSERT_TRUE(small);
    EXPECT_FALSE(small->contains("s_w"));
    auto sized = lunvex::INITFROMBTitle(std::nullopt, false, std::nullopt, std::string("u"), std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, 0, 11, 500, false);
    EXPECT_TRUE(sized->contains("s_w") && sized->contains("s_h"));
    EXPECT_FALSE(lunvex::INITFROMBTitle(std::nullopt, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, lunvex::kATTEmojiKey, 0, 0, false));
    EXPECT_FALSE(lunvex::INITFROMBTitle(std::nullopt, true, std::string(""), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, 0, 0, 0, false));
    EXPECT_TRUE(lunvex::INITFROMBTitle(std::nullopt, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                       std::string("http://i"), std::nullopt, lunvex::kATTVideo, 0, 0, false));
    pf::Dictionary d{{"i", pf::Value("keep")}};
    lunvex::setATT_INFO_FUrl(d, pf::Value());
    EXPECT_EQ(d.get("i").asString(), "keep");
}

TEST(ContentPackets, UsableRanges) {
    std::string text(20, 'x');
    auto ranges = [&](std::vector<pf::Range> used) {
        std::vector<pf::Range> out;
        for (auto& r : lunvex::ableUseRangsWithUsedRangs(text, used, false)) out.push_back(r.rang);
        return out;
    };
    EXPECT_EQ(ranges({{5, 3}, {10, 2}}), (std::vector<pf::Range>{{0, 5}, {8, 2}, {12, 8}}));
    EXPECT_EQ(ranges({{0, 3}}), (std::vector<pf::Range>{{3, 17}}));
    EXPECT_EQ(ranges({{2, 6}, {4, 6}}), (std::vector<pf::Range>{{0, 2}, {10, 10}}));
    EXPECT_TRUE(ranges({{0, 20}}).empty());
    auto withText = lunvex::ableUseRangsWithUsedRangs("abcdef", {{2, 2}}, true);
    ASSERT_EQ(withText.size(), 2u);
    EXPECT_EQ(withText[1].text.value_or(""), "ef");
}
