// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXENeighbourServices.h"
#include "app/feeds/model/QXEPodcast.h"
#include "foundation/archive/KeyedUnarchiver.h"

using namespace lunvex;

namespace {
QXEModelPtr articleWithRow() {
    auto m = QXEModel::make();
    m->setCacheDBObject(QXEModelDb::make());
    return m;
}
}  // namespace

TEST(QXEModelSignal, SameTextTwiceNotifiesTwice) {
    auto m = QXEModel::make();
    int notices = 0;
    m->addObserver("changedSelectorStr", [&](pf::Object&, const pf::KeyChange&) { ++notices; });
    m->setChangedSelectorStr(std::string("dbReaded"));
    m->setChangedSelectorStr(std::string("dbReaded"));
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(m->valueForKey("changedSelectorStr").asString(), "dbReaded");
}

TEST(QXEModelSignal, RowChangesReachTheArticleHoldingTheRowLast) {
    auto first = articleWithRow();
    std::vector<std::string> firstHeard, copyHeard;
    first->addObserver("changedSelectorStr", [&](pf::Object& o, const pf::KeyChange&) {
        firstHeard.push_back(*static_cast<QXEModel&>(o).changedSelectorStr());
    });
    first->cacheDBObject()->setDbLiked(1);
    EXPECT_EQ(firstHeard, std::vector<std::string>{"dbLiked"});

    auto copy = first->copy();
    copy->addObserver("changedSelectorStr", [&](pf::Object& o, const pf::KeyChange&) {
        copyHeard.push_back(*static_cast<QXEModel&>(o).changedSelectorStr());
    });
    EXPECT_EQ(copy->cacheDBObject(), first->cacheDBObject());
    first->cacheDBObject()->setDbAccess(1);
    EXPECT_EQ(copyHeard, std::vector<std::string>{"dbAccess"});
    EXPECT_EQ(firstHeard.size(), 1u);

    // A released article is not called back.
    auto row = copy->cacheDBObject();
    copy.reset();
    row->setDbDel(1);
    EXPECT_EQ(copyHeard.size(), 1u);
}

TEST(QXEModelViews, WithoutARow) {
    auto m = QXEModel::make();
    EXPECT_FALSE(m->readed());
    EXPECT_FALSE(m->browsed());
    EXPECT_FALSE(m->deleted());
    EXPECT_FALSE(m->isOnDB());
    EXPECT_FALSE(m->favored());
    EXPECT_EQ(m->isPermaLink(), 1);
    EXPECT_EQ(m->contentLength(), 0);
    EXPECT_EQ(m->oContentLength(), 0);
    EXPECT_FALSE(m->guid());
    EXPECT_FALSE(m->showTitle());
    EXPECT_FALSE(m->date());
    EXPECT_FALSE(m->isEqual(QXEModel::make().get()));
}

TEST(QXEModelLabels, MiddleAndRightLabels) {
    struct Case {
        const char* text;
        OptText middle;
    };
    const Case cases[] = {
        {"2024-01-02 10:30", "2024-01-02"},
        {"Reuters 10:30", "Reuters"},
        {"Word 10:30:15", "Word"},
        {"plain", "plain"},
        {"x-1234567890回复", std::nullopt},
    };
    for (const Case& c : cases) {
        auto m = articleWithRow();
        m->cacheDBObject()->setDbSubDesc2(std::string(c.text));
        EXPECT_EQ(m->showMiddleLabel(), c.middle) << c.text;
    }
    auto m = articleWithRow();
    m->cacheDBObject()->setDbSubDesc3(std::string("http://x"));
    EXPECT_FALSE(m->showRightLabel());
    m->cacheDBObject()->setDbSubDesc3(std::string("12 comments"));
    EXPECT_EQ(m->showRightLabel(), "12 comments");
}

TEST(QXEModelImages, PictureArticleAndPodcastImage) {
    auto m = articleWithRow();
    m->cacheDBObject()->setDbImages(pf::Array{"http://img.example/1.jpg"});
    m->cacheDBObject()->setImageLayoutType(2);
    EXPECT_TRUE(m->photoModal());
    ASSERT_TRUE(m->imageURL1());
    EXPECT_EQ(m->imageURL1()->absoluteString(), "http://img.example/1.jpg");
    EXPECT_EQ(m->imageURL2()->absoluteString(), "http://img.example/1.jpg");

    auto p = articleWithRow();
    p->cacheDBObject()->others().set(EX_OBJ_PODCASTITEM, pf::Dictionary{{"i", "http://cdn.example/p.png"}});
    EXPECT_EQ(p->imageCount(), 1);
    EXPECT_EQ(p->cacheDBObject()->imageLayoutType(), 3);
    EXPECT_EQ(p->imageURL()->absoluteString(), "http://cdn.example/p.png");
    EXPECT_EQ(p->podcastImage(), "http://cdn.example/p.png");

    auto e = articleWithRow();
    e->setMExtensionImages(std::vector<std::string>{"http://e/1.png"});
    EXPECT_FALSE(e->imageURL());
    e->setUseExtensionImages(true);
    EXPECT_EQ(e->imageURL()->absoluteString(), "http://e/1.png");
    EXPECT_EQ(e->imageCount(), 1);  // counted through the cached first image
}

TEST(QXEModelDate, EmptyPdateIsPresent) {
    auto m = articleWithRow();
    m->cacheDBObject()->setDbPdate(std::string());
    m->cacheDBObject()->setDbPTime(1700000000);
    EXPECT_EQ(m->date(), std::string());
    auto n = articleWithRow();
    n->cacheDBObject()->setDbPTime(1700000000);
    ASSERT_TRUE(n->date());
    EXPECT_EQ(n->date()->size(), 19u);
}

TEST(QXEModelComments, LastDictionaryDecides) {
    auto m = articleWithRow();
    m->cacheDBObject()->others().set(
        "comments", pf::Array{pf::Dictionary{{"text", " http://c/1 "}}, "skip", pf::Dictionary{{"text", "none"}}});
    EXPECT_FALSE(m->adj_commentsUrl());
    m->cacheDBObject()->others().set("comments", pf::Array{pf::Dictionary{{"text", " http://c/1 "}}});
    EXPECT_EQ(m->adj_commentsUrl(), "http://c/1");
}

TEST(QXEModelDetail, SimulatedNewsWithoutText) {
    const std::string saved = SimulateNewsURLPrefix();
    setSimulateNewsURLPrefix("https://sim.example/n/");
    auto m = articleWithRow();
    m->cacheDBObject()->setDbUrl("https://sim.example/n/abc");
    EXPECT_TRUE(m->isSimulateWebURL());
    EXPECT_FALSE(m->haveDetailContent());
    m->cacheDBObject()->setDbIfcontentid(5);
    m->cacheDBObject()->setDbDesc("summary");
    EXPECT_TRUE(m->haveDetailContent());
    EXPECT_EQ(m->simpleContent(), "summary");
    setSimulateNewsURLPrefix("");
    EXPECT_FALSE(m->simpleContent());
    setSimulateNewsURLPrefix(saved);
}

TEST(QXEModelArchive, RoundTripInstallsTheRow) {
    auto m = articleWithRow();
    m->setModelSourceType(4);
    m->cacheDBObject()->setDbNid(9);
    m->cacheDBObject()->setDbTitle("T");
    pf::Data data = m->archiverData();
    ASSERT_FALSE(data.empty());
    std::optional<pf::Error> err;
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<QXEModel>(QXEModelDb::archiveClasses(), data, &err);
    ASSERT_TRUE(back) << (err ? err->localizedDescription() : "");
    EXPECT_EQ(back->modelSourceType(), 4);
    ASSERT_TRUE(back->cacheDBObject());
    EXPECT_EQ(back->showTitle(), "T");
    EXPECT_TRUE(back->isEqual(m.get()));
    int notices = 0;
    back->addObserver("changedSelectorStr", [&](pf::Object&, const pf::KeyChange&) { ++notices; });
    back->cacheDBObject()->setDbReaded(1);
    back->cacheDBObject()->setDbReaded(1);  // an equal number: no second notice
    EXPECT_EQ(notices, 1);
    back->cacheDBObject()->setExistenceInDb(true);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(back->changedSelectorStr(), "existenceInDb");
}

TEST(QXEModelFeedExtras, CategoriesAndEnclosures) {
    auto m = articleWithRow();
    auto& o = m->cacheDBObject()->others();
    o.set("category", pf::Array{});
    o.set("dc:category", pf::Array{pf::Dictionary{{"text", "Tech"}}});
    EXPECT_EQ(m->oCategory(), "Tech");
    o.set("content", pf::Array{pf::Dictionary{{"type", "html"}}, pf::Dictionary{{"xml:base", "ftp://b/"}}});
    EXPECT_EQ(m->otherAMDCategory("content", "xml:base")->asString(), "ftp://b/");
    EXPECT_FALSE(m->contentBaseUrl());
    o.set("pubDateTime", 1368275199);
    EXPECT_FALSE(m->otherLocalPubDate());
    o.set("pubDateTime", 1368275200);
    EXPECT_TRUE(m->otherLocalPubDate());
    o.set("enclosure", pf::Array{pf::Dictionary{{"url", "http://a/x.MP3"}, {"type", "Audio/mpeg"}},
                                 pf::Dictionary{{"url", "http://a/x.ogg"}, {"type", "Audio/ogg"}},
                                 pf::Dictionary{{"type", "video/QuickTime"}},
                                 pf::Dictionary{{"url", "http://a/x.m4v"}}});
    EXPECT_EQ(m->otherAudioEnclosureList()->size(), 1u);
    EXPECT_EQ(m->otherVideoEnclosureList()->size(), 1u);
    o.set("enclosure", pf::Array{pf::Dictionary{{"url", "http://a/x.pdf"}}});
    ASSERT_TRUE(m->otherAudioEnclosureList());
    EXPECT_TRUE(m->otherAudioEnclosureList()->empty());

    auto item = std::make_shared<QXEPodcastItem>();
    item->setImage("http://p/i.png");
    m->setPodcastItem(item);
    EXPECT_EQ(m->podcastItem(), item);
    EXPECT_EQ(m->podcastImage(), "http://p/i.png");
}
