// ctest-labels: unit
#include "app/accounts/feedbin/RBFeedbinRecords.h"

#include <gtest/gtest.h>

#include "foundation/value/JSON.h"

namespace lunvex::accounts {

namespace rb_feedbin_records_test_detail {
pf::Dictionary object(const char* text) { return pf::jsonParse(text)->asDictionary(); }
}  // namespace rb_feedbin_records_test_detail

TEST(RBFeedbinRecordsReading, WrongTypesAndMissingKeys) {
    namespace d = rb_feedbin_records_test_detail;
    RBFeedbinTag tag;
    tag.updateFromTransportJson(d::object(R"({"id":"12","name":"News"})"));
    EXPECT_FALSE(tag.tagID);
    EXPECT_EQ(tag.name, "News");
    EXPECT_EQ(tag.transportJsonString(), R"({"id":0,"name":"News"})");

    RBFeedbinTagging tagging;
    tagging.name = "Kept";
    tagging.updateFromTransportJson(d::object(R"({"id":5,"name":null})"));
    EXPECT_EQ(tagging.taggingID, 5);
    EXPECT_EQ(tagging.name, "Kept");

    RBFeedbinUnreadEntry unread;
    unread.updateFromTransportJson(d::object(R"({"unread_entries":[1,"2",3.0,null]})"));
    EXPECT_EQ(unread.ids, (std::vector<std::int64_t>{1, 3}));
    unread.updateFromTransportJson(d::object(R"({"unread_entries":"1"})"));
    EXPECT_TRUE(unread.ids.empty());

    RBFeedbinSubscription sub;
    sub.homePageURL = "https://kept.example/";
    sub.updateFromTransportJson(d::object(R"({"id":"12","title":5,"json_feed":{}})"));
    EXPECT_FALSE(sub.subscriptionID);
    EXPECT_EQ(sub.name, "5");
    EXPECT_EQ(sub.homePageURL, "https://kept.example/");
    EXPECT_FALSE(sub.jsonFeed);
    sub.updateFromTransportJson(d::object(R"({"json_feed":{"favicon":"f","icon":"i"}})"));
    ASSERT_TRUE(sub.jsonFeed);
    EXPECT_EQ(sub.jsonFeed->icon, "i");
    EXPECT_EQ(RBFeedbinSubscription{}.transportJsonString(),
              R"({"id":0,"feed_id":0,"title":"","feed_url":"","site_url":"","json_feed":""})");
}

TEST(RBFeedbinRecordsReading, EntryImagesAndImports) {
    namespace d = rb_feedbin_records_test_detail;
    struct Case {
        const char* json;
        const char* image;  // nullptr: left as it was ("old")
    };
    const Case cases[] = {
        {R"({"images":{"original_url":"A","size_1":{"cdn_url":"B"}}})", "B"},
        {R"({"images":{"original_url":"A"}})", "A"},
        {R"({"images":{"original_url":"A","size_1":"x"}})", "A"},
        {R"({"images":["A"]})", nullptr},
    };
    for (const auto& c : cases) {
        RBFeedbinEntry entry;
        entry.imageUrl = "old";
        entry.updateFromTransportJson(d::object(c.json));
        EXPECT_EQ(entry.imageUrl, std::string(c.image ? c.image : "old")) << c.json;
    }
    RBFeedbinEntry entry;
    entry.updateFromTransportJson(d::object(R"({"json_feed":"text"})"));
    EXPECT_FALSE(entry.jsonFeed);
    entry.updateFromTransportJson(d::object(R"({"json_feed":{"author":{"avatar":"p"}}})"));
    ASSERT_TRUE(entry.jsonFeed && entry.jsonFeed->jsonFeedAuthor);
    EXPECT_EQ(entry.jsonFeed->jsonFeedAuthor->avatarURL, "p");
    EXPECT_EQ(pf::jsonParse(RBFeedbinEntry{}.transportJsonString().value())->asDictionary().size(), 10u);

    RBFeedbinImportResult result;
    result.updateFromTransportJson(d::object(R"({"id":42,"complete":true})"));
    EXPECT_EQ(result.transportJsonString(), R"({"id":42,"complete":1})");
    auto notFound = RBCreateSubscriptionResult::CSResultNotFound();
    EXPECT_TRUE(notFound.notFound());
    EXPECT_FALSE(notFound.isCreated() || notFound.isMultipleChoice() || notFound.alreadySubscribed());
    EXPECT_EQ(notFound.rawValue(), 3);
}

}  // namespace lunvex::accounts
