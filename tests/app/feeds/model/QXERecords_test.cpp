// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <thread>

#include "app/feeds/model/QXECategory.h"
#include "app/feeds/model/QXEItConfigStyles.h"
#include "app/feeds/model/QXEPodcast.h"
#include "app/feeds/model/QXESectionModel.h"
#include "app/feeds/model/RBParsedAttachment.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

using namespace lunvex;

namespace {
template <class T>
std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& object, const pf::ClassSet& classes) {
    std::optional<pf::Error> err;
    pf::Data data = pf::KeyedArchiver::archivedData(object, &err);
    EXPECT_FALSE(data.empty()) << (err ? err->localizedDescription() : "");
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<T>(classes, data, &err);
    EXPECT_TRUE(back) << (err ? err->localizedDescription() : "");
    return back;
}

BTDBItemPtr recordItem(std::int64_t rid, OptInt cateid = 1, OptInt gid = 2) {
    auto i = std::make_shared<BTDBItem>();
    i->rid = rid;
    i->cateid = cateid;
    i->gid = gid;
    return i;
}
}  // namespace

TEST(QXESectionModel, CountsAndIndexes) {
    auto s = std::make_shared<QXESectionModel>();
    s->header = std::make_shared<QXEHeaderModel>();
    s->more = std::make_shared<QXEMoreModel>();
    s->rows() = pf::Array{"r0", "r1", "r2"};
    EXPECT_EQ(s->count(), 5u);
    EXPECT_EQ(s->objectAtIndex(0).asObject(), s->header);
    EXPECT_EQ(s->objectAtIndex(1).asString(), "r0");
    EXPECT_EQ(s->objectAtIndex(3).asString(), "r2");
    EXPECT_EQ(s->objectAtIndex(4).asObject(), s->more);
    EXPECT_EQ(s->objectAtIndex(40).asObject(), s->more);
    s->useheader = false;
    EXPECT_EQ(s->count(), 4u);
    EXPECT_EQ(s->objectAtIndex(0).asString(), "r0");
    s->usemore = false;
    EXPECT_TRUE(s->objectAtIndex(3).isNull());

    auto c = s->copy();
    EXPECT_TRUE(c->useheader);
    c->rows().push_back("r3");
    EXPECT_EQ(s->rows().size(), 4u);
}

TEST(QXESectionModel, ArchivesAndCopies) {
    auto s = std::make_shared<QXESectionModel>();
    s->header = std::make_shared<QXEHeaderModel>();
    s->header->name = "Today";
    s->header->haveNews = true;
    s->more = std::make_shared<QXEMoreModel>();
    s->more->haveMore = true;
    s->rows() = pf::Array{"a", "b"};
    auto back = roundTrip(s, QXESectionModel::archiveClasses());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->header->name, "Today");
    EXPECT_FALSE(back->header->haveNews);
    EXPECT_TRUE(back->more->haveMore);
    EXPECT_EQ(back->rows().size(), 2u);
    EXPECT_FALSE(s->header->copy()->haveNews);

    auto load = std::make_shared<QXESectionLoadModel>();
    load->name = "Group";
    load->gid = "1";
    load->setTypes(pf::Array{1, 2});
    auto loadBack = roundTrip(load, QXESectionModel::archiveClasses());
    ASSERT_TRUE(loadBack);
    EXPECT_EQ(loadBack->name, "Group");
    EXPECT_EQ(loadBack->types()->size(), 2u);
    EXPECT_FALSE(loadBack->gid);
    auto other = load->copy();
    other->gid = "2";
    EXPECT_FALSE(load->isEqual(other.get()));
    other->gid = "1";
    EXPECT_TRUE(load->isEqual(other.get()));
}

TEST(QXECategory, ListRules) {
    QXECategory cat;
    cat.cateid = 1;
    cat.gid = 2;
    cat.addItem(recordItem(5000));
    cat.addItem(recordItem(5000));
    EXPECT_EQ(cat.count(), 1u);
    auto snapshot = cat.items();
    EXPECT_FALSE(cat.tryAddItem(recordItem(5001, std::nullopt)));
    EXPECT_TRUE(cat.tryAddItem(recordItem(5000)));
    EXPECT_TRUE(cat.tryAddItem(recordItem(5002)));
    EXPECT_EQ(cat.count(), 2u);
    EXPECT_EQ(snapshot.size(), 1u);
    EXPECT_TRUE(cat.tryRemoveItem(recordItem(6000)));
    EXPECT_EQ(cat.count(), 2u);
    EXPECT_FALSE(cat.tryAddItem(recordItem(5003, 9, 2)));

    auto first = std::make_shared<BTDBItem>();
    first->rid = 7;
    auto second = std::make_shared<BTDBItem>();
    second->rid = 7;
    cat.buildItems({first, second});
    EXPECT_EQ(cat.getItemFromRID(7), first);
    EXPECT_FALSE(cat.getItemFromRID(std::nullopt));
    cat.buildItems({});
    EXPECT_EQ(cat.count(), 0u);

    QXECategory a, b;
    a.name = b.name = "USER_CATEGORY";
    a.cateid = b.cateid = 1000;
    a.cateval = b.cateval = "v";
    a.gid = 1;
    b.gid = 2;
    EXPECT_TRUE(a.isEqual(&b));
    QXECategory nameless;
    EXPECT_FALSE(nameless.isEqual(&nameless));
}

TEST(QXECategory, ThreadsShareOneList) {
    QXECategory cat;
    cat.cateid = 1;
    cat.gid = 2;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&cat, t] {
            for (int i = 0; i < 200; ++i) {
                cat.addItem(recordItem(t * 1000 + i));
                (void)cat.items();
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(cat.count(), 800u);
}

TEST(QXEItConfigStyles, DefaultsAndKeys) {
    auto s = QXEItConfigStyles::initWithStyleDictionary(pf::Dictionary{});
    EXPECT_TRUE(s->enableBurnAfterReading);
    EXPECT_TRUE(s->enableSpotlight);
    EXPECT_FALSE(s->setReadedOnScroll);
    s = QXEItConfigStyles::initWithStyleDictionary(pf::Dictionary{{"sros", true}});
    EXPECT_TRUE(s->setReadedOnScroll);
    EXPECT_EQ(s->dict().size(), 3u);
    auto c = s->copy();
    c->enableSpotlight = false;
    EXPECT_TRUE(s->enableSpotlight);
    EXPECT_TRUE(c->setReadedOnScroll);
}

TEST(QXEPodcast, DictionaryFormsAndKinds) {
    auto show = std::make_shared<QXEPodcast>();
    show->setType("episodic");
    show->setAuthor("me");
    show->setGenDate(0);
    pf::Dictionary d = show->outDict();
    EXPECT_FALSE(d.contains("cs"));
    auto again = QXEPodcast::initWithDictionary(d);
    EXPECT_TRUE(again->isEqual(show.get()));
    EXPECT_EQ(again->cacheGenDate()->secondsSince1970, 0);
    EXPECT_EQ(again->updaetFromDict(d), 0);
    d.set("t", "serial");
    EXPECT_EQ(again->updaetFromDict(d), 1);
    EXPECT_EQ(again->type().asString(), "serial");

    pf::Dictionary ep{{"a", "x"},
                      {"es", pf::Array{"text", pf::Dictionary{}, pf::Dictionary{{"u", "http://a/x.mp3"}}}}};
    auto episode = QXEPodcastItem::initWithDictionary(ep);
    ASSERT_TRUE(episode->enclisureList);
    EXPECT_EQ(episode->enclisureList->size(), 1u);

    struct Kind {
        const char* mime;
        const char* url;
        std::int64_t kind;
    };
    const Kind kinds[] = {{"audio/mpeg", "", 1}, {"", "http://a/b.m4a", 2}, {"application/pdf", "", 4},
                          {"", "http://a/b", 0},  {"text/plain", "", -1}};
    for (const Kind& k : kinds) {
        QXEPodcastEnclosure e;
        if (*k.mime) e.setMimtype(k.mime);
        e.setUrl(k.url);
        EXPECT_EQ(e.contentType(), k.kind) << k.mime << k.url;
    }
}

TEST(RBParsedAttachment, ArchiveAndEquality) {
    auto a = std::make_shared<RBParsedAttachment>();
    a->url = "http://a/f.mp3";
    a->title = "one";
    a->sizeInBytes = 1024;
    a->durationInSeconds = 60;
    pf::ClassSet classes = pf::propertyListClasses();
    classes.insert(RBParsedAttachment::kClassName);
    auto back = roundTrip(a, classes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sizeInBytes, 1024);
    EXPECT_EQ(back->durationInSeconds, 60);
    back->title = "two";
    EXPECT_TRUE(a->isEqual(back.get()));
    RBParsedAttachment x, y;
    EXPECT_TRUE(x.isEqual(&y));
    struct Sub : RBParsedAttachment {};
    Sub sub;
    EXPECT_FALSE(x.isEqual(&sub));
}
