// ctest-labels: unit
#include <gtest/gtest.h>

#include "SourceManagerTestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "corvik/QXDispatch.h"
#include "app/feeds/model/QXEModel.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBBaseSource.h"
#include "foundation/date/Locale.h"

namespace lunvex {

using namespace source_manager_test;

namespace {

QXEAggregatePtr recordWithTTL(std::optional<std::int64_t> ttl) {
    auto a = QXEAggregate::make();
    a->aggid = 7;
    a->name = std::string("Folder");
    a->ttl = ttl;
    return a;
}

std::vector<std::int64_t> valuesOf(const std::vector<pf::Dictionary>& list, std::vector<std::int64_t>* selected) {
    std::vector<std::int64_t> values;
    for (const auto& d : list) {
        values.push_back(d.get("value").integerValue());
        if (d.get("selected").integerValue() == 1) selected->push_back(d.get("value").integerValue());
    }
    return values;
}

// A member whose link-prefix answer is fixed.
struct PrefixMember : RBSourceItem {
    std::int64_t answer = 0;
    static std::shared_ptr<PrefixMember> make(std::int64_t rid, std::int64_t answer) {
        auto m = std::shared_ptr<PrefixMember>(new PrefixMember());
        auto record = std::make_shared<BTDBItem>();
        record->rid = rid;
        m->setItem(record);
        m->answer = answer;
        return m;
    }
    std::int64_t replaceUrlPrefix(const std::string&, const std::string&, bool, bool, bool) override { return answer; }
};

}  // namespace

TEST(RBSourceAggregateItemPresentation, TheQuickIntervalChoicesAndTheirTexts) {
    struct Case {
        std::optional<std::int64_t> ttl;
        std::vector<std::int64_t> values;
        std::int64_t selected;
    };
    const Case cases[] = {
        {15, {-1, 10, 15, 30, 60, 1440}, 15},
        {30, {-1, 10, 30, 60, 1440}, 30},
        {std::nullopt, {-1, 10, 30, 60, 1440}, -1},
        {-5, {-1, 10, 30, 60, 1440}, -1},
    };
    for (const auto& c : cases) {
        auto a = RBSourceAggregateItem::make(recordWithTTL(c.ttl));
        std::vector<std::int64_t> selected;
        EXPECT_EQ(valuesOf(a->_userFastSetTTLList(), &selected), c.values) << c.ttl.value_or(-99);
        EXPECT_EQ(selected, std::vector<std::int64_t>{c.selected}) << "only the current one";
    }
    // 1 takes the unit without the leading space, every other value with it.
    auto one = RBSourceAggregateItem::make(recordWithTTL(1));
    auto fifteen = RBSourceAggregateItem::make(recordWithTTL(15));
    EXPECT_EQ(*one->_userTTLStringDesc(), "1(" + yw::localized("分钟") + ")");
    EXPECT_EQ(*fifteen->_userTTLStringDesc(), "15(" + yw::localized(" 分钟") + ")");
    EXPECT_EQ(fifteen->_ttlStringDesc(), *fifteen->_userTTLStringDesc());
    auto automatic = RBSourceAggregateItem::make(recordWithTTL(std::nullopt));
    EXPECT_FALSE(automatic->_userTTLStringDesc());
    EXPECT_EQ(automatic->_currentTTLInformation().get("value").integerValue(), -1);
    EXPECT_EQ(automatic->_ttlStringDesc(), yw::localized("自动"));
}

TEST(RBSourceAggregateItemPresentation, TitlesSubtitlesDatesAndDownloadDecisions) {
    auto record = recordWithTTL(30);
    record->setTitlesToOthers({"m1", "m2"});
    auto a = RBSourceAggregateItem::make(record);
    EXPECT_EQ(a->title(), "Folder");
    record->setRemarks(std::string("Mine"));
    EXPECT_EQ(a->title(), "Mine");
    EXPECT_EQ(a->avatarTitle(), "Folder") << "the avatar keeps the name";
    record->name = std::string();
    record->setRemarks(std::nullopt);
    EXPECT_EQ(a->title(), record->titleFromOthers().value_or("?"));
    EXPECT_TRUE(a->canEdit());
    EXPECT_TRUE(a->isGroup());
    EXPECT_FALSE(a->canAddToGroup());
    EXPECT_FALSE(a->rqImage(pf::Size{20, 20})) << "no request image";
    EXPECT_EQ(a->headerImageDefault(), "def_session_agg_avatar");

    // The member with the newest article speaks for the folder.
    auto memberRecord = std::make_shared<BTDBItem>();
    memberRecord->rid = 3;
    memberRecord->title = std::string("Member");
    memberRecord->latestDesc = std::string("news");
    memberRecord->flastAddDate = pf::Date::now().secondsSince1970 - 7200;
    auto member = RBSourceItem::make(memberRecord);
    a->addSource(member);
    a->setLastUpdateSourceItem(member);
    Settings::set()->setShowSubTitleInSourceList(true);
    EXPECT_EQ(a->subTitle(), member->title() + ":" + member->subTitle());
    EXPECT_EQ(a->dateDes(), member->dateDes());
    EXPECT_FALSE(a->dateDes().empty());
    record->bDotDisturb = 1;
    EXPECT_EQ(a->subTitle(), "") << "do not disturb";
    record->bDotDisturb = 0;

    // Without a member date, the last read date.
    a->setLastUpdateSourceItem(nullptr);
    EXPECT_EQ(a->dateDes(), "");
    record->flastRead = pf::Date::now().secondsSince1970 - 60;
    EXPECT_FALSE(a->dateDes().empty());

    // A folder with no members never downloads; the in-app news needs none.
    auto empty = RBSourceAggregateItem::make(recordWithTTL(30));
    EXPECT_FALSE(empty->shouldDownload(1));
    EXPECT_FALSE(empty->shouldDownload(2));
    EXPECT_TRUE(a->shouldDownload(2)) << "never downloaded";
    record->setLastdateToOthers(pf::Date::now().secondsSince1970);
    EXPECT_FALSE(a->shouldDownload(1)) << "inside its 30 minutes";
    auto news = RBSourceAggregateItemAppNews::make(recordWithTTL(30));
    EXPECT_TRUE(news->shouldDownload(1));
    EXPECT_FALSE(RBSourceAggregateItem::make()->shouldDownload(1)) << "no record";
    EXPECT_FALSE(a->downloading());
    EXPECT_EQ(news->headerImageDefault(), "def_session_agg_in_rss_avatar");
    EXPECT_FALSE(news->fold());
    EXPECT_FALSE(news->canSetUnReaded());
    EXPECT_FALSE(news->canSetReaded()) << "no subscribed value";
    news->item()->bSubscribe = 0;
    EXPECT_TRUE(news->canSetReaded()) << "any subscribed value";
    for (auto [state, busy] : {std::pair{0, false}, {1, true}, {5, true}, {6, false}}) {
        news->item()->setDownloadState(state);
        EXPECT_EQ(news->downloading(), busy) << state;
    }
    EXPECT_EQ(news->spotlightUUID(), OptText(news->dbIdString()));
    EXPECT_FALSE(a->spotlightUUID()) << "only the in-app news is indexed";

    record->llsid = 0;
    EXPECT_FALSE(a->listLastSessionId());
    record->llsid = 12;
    EXPECT_EQ(a->listLastSessionId(), OptInt(12));

    Settings::set()->setSearchEnableFuzzyInSourceList(false);
    a->setLastUpdateSourceItem(member);
    EXPECT_TRUE(a->matcheSearchKey("m1"));
    EXPECT_TRUE(a->matcheSearchKey("Member")) << "the subtitle";
    EXPECT_FALSE(a->matcheSearchKey("zzz"));
}

TEST(RBSourceAggregateItemOperations, LinkPrefixesPassToTheMembers) {
    auto a = RBSourceAggregateItem::make(recordWithTTL(30));
    EXPECT_FALSE(a->isSuppertFeedUrlPrefixReplace());
    EXPECT_EQ(a->replaceUrlPrefix("http://", "https://", true, true, true), -1) << "no members";
    auto none = PrefixMember::make(1, 0);
    a->addSource(none);
    EXPECT_EQ(a->replaceUrlPrefix("http://", "https://", true, true, true), 0);
    auto refused = PrefixMember::make(2, -1);
    a->addSource(refused);
    EXPECT_EQ(a->replaceUrlPrefix("http://", "https://", true, true, true), 0) << "one member replaced nothing";
    a->removeSource(none);
    EXPECT_EQ(a->replaceUrlPrefix("http://", "https://", true, true, true), -1) << "every member failed";
    a->addSource(PrefixMember::make(3, 4));
    EXPECT_EQ(a->replaceUrlPrefix("http://", "https://", true, true, true), 1);
}

TEST(RBSourceAggregateItemOperations, UnsubscribeQueriesAndTheSubscribeHook) {
    Fixture fx(freshHome("agg-ops"));
    auto f1 = addFeed(fx.news, "https://aggops.example/1");
    auto folderId = addFolder(fx.news, "Ops", sid(f1));
    fx.mg->loadDataFromDB(true, false);
    auto folder = std::dynamic_pointer_cast<RBSourceAggregateItem>(fx.mg->getSourceItemFromRSSId(aid(folderId)));
    ASSERT_TRUE(folder);
    ASSERT_EQ(folder->sourceManager(), fx.mg) << "the manager registers itself";

    bool called = false;
    folder->subscribeHubView([&] { called = true; }, [&](const RBRssPtr&) { called = true; },
                             [&](const RBRssPtr&, bool, bool, const OptText&) { called = true; });
    EXPECT_FALSE(called);

    // The last page with pre and reverse: asked in plain order, handed back reversed.
    std::int64_t before = -9, after = -9;
    bool answered = false;
    folder->queryLastDBModels(20, true, true, std::nullopt,
                              [&](const RBRssPtr& s, std::uint64_t size, RBSourceManager::ModelList&, std::int64_t p,
                                  std::int64_t n, bool) {
                                  answered = s == folder && size == 20;
                                  before = p;
                                  after = n;
                              });
    EXPECT_TRUE(test::waitFor([&] { return answered; }));
    EXPECT_EQ(before, 0);
    EXPECT_GE(after, 0);
    answered = false;
    folder->queryDBModels(20, std::nullopt, 0, false, std::nullopt, std::nullopt,
                          [&](const RBRssPtr& s, const OptInt&, std::uint64_t, std::int64_t direction,
                              RBSourceManager::ModelList&, std::int64_t, std::int64_t, bool) {
                              answered = s == folder && direction == 0;
                          });
    EXPECT_TRUE(test::waitFor([&] { return answered; }));

    // The list's last session id is stored off the main thread.
    folder->setListLastSessionId(OptInt(33));
    EXPECT_TRUE(test::waitFor([&] { return folder->listLastSessionId() == OptInt(33); }));
    fx.mg->loadDataFromDB(true, false);
    auto rebuilt = std::dynamic_pointer_cast<RBSourceAggregateItem>(fx.mg->getSourceItemFromRSSId(aid(folderId)));
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->listLastSessionId(), OptInt(33)) << "read back from the database";
    folder = rebuilt;

    // Not subscribed: nothing is deleted, the completion still comes on main.
    folder->item()->bSubscribe = 0;
    folder->setBsubscribe(false);
    RBRssPtr heard;
    bool onMain = false;
    folder->unSubscribe([&](const RBRssPtr& s) {
        heard = s;
        onMain = corvik::QXDispatch::CURRENT_QUEUE_IS_MAIN();
    });
    EXPECT_TRUE(test::waitFor([&] { return heard != nullptr; }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(fx.mg->getSourceItemFromRSSId(aid(folderId)), folder) << "still registered";

    // Subscribed: the manager deletes it.
    folder->item()->bSubscribe = 1;
    folder->setBsubscribe(true);
    heard = nullptr;
    folder->unSubscribe([&](const RBRssPtr& s) { heard = s; });
    EXPECT_TRUE(test::waitFor([&] { return heard != nullptr; }));
    EXPECT_FALSE(fx.mg->getSourceItemFromRSSId(aid(folderId)));
}

TEST(RBBaseSource, DefaultAnswersOfTheBaseChain) {
    struct Plain : RBBaseSource {
        std::string className() const override { return "Plain"; }
    };
    auto s = std::make_shared<Plain>();
    EXPECT_EQ(sourceLeafKind(s), RBSourceLeaf::Account);
    EXPECT_EQ(s->headerImageDefault(), "def_avater");
    EXPECT_TRUE(s->autoUpdate());
    EXPECT_TRUE(s->setActive(false));
    EXPECT_EQ(s->dbIdString(), "");
    EXPECT_EQ(s->dateDes(), "");

    // No site: the callback hears no image at once and nothing is queued.
    bool answered = false;
    s->addHeaderImageLoadBlock([&](const RBRssPtr& src, const pf::ObjectPtr& second,
                                   const std::optional<pf::graphics::Image>& image) {
        answered = src == s && !second && !image;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(s->hImageChecking());

    // Pinning stamps the stored date, yet the base answers none.
    s->setTop(true);
    EXPECT_TRUE(s->isTop());
    EXPECT_TRUE(s->storedTopDate());
    EXPECT_FALSE(s->topDate());

    int signals = 0;
    auto token = s->addObserver("changedSelectorStr", [&](pf::Object&, const pf::KeyChange&) { ++signals; });
    s->setBsubscribe(false);
    test::waitFor([] { return false; }, 0.05);
    EXPECT_EQ(signals, 0) << "the current value signals nothing";
    s->setBsubscribe(true);
    EXPECT_TRUE(test::waitFor([&] { return signals == 1; }));
    s->removeObserver(token);

    std::vector<std::int64_t> counts;
    EXPECT_EQ(s->deleteArticle(pf::Value(), [&](std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
        counts = {a, b, c, d};
    }), -1);
    EXPECT_EQ(counts, (std::vector<std::int64_t>{0, 0, 0, 0}));
    counts.clear();
    s->asynDeleteArticle(pf::Value(), [&](std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
        counts = {a, b, c, d};
    });
    EXPECT_EQ(counts, (std::vector<std::int64_t>{0, 0, 0, 0})) << "reported at once";

    std::vector<std::string> order;
    s->subscribeHubView(nullptr, [&](const RBRssPtr&) { order.push_back("add"); },
                        [&](const RBRssPtr&, bool a, bool b, const OptText& m) {
                            if (!a && b && !m) order.push_back("finished");
                        });
    EXPECT_EQ(order, (std::vector<std::string>{"add", "finished"}));

    s->setHImageCache(pf::graphics::Image(1, 1, {0, 0, 0, 255}));
    EXPECT_TRUE(s->callImageBlocks());
    s->cleanCache();
    EXPECT_FALSE(s->hImageCache());
}

}  // namespace lunvex

namespace lunvex {

TEST(RBSourceAggregateItemPresentation, HeaderImageCallbacksAreAnsweredTogetherAndPosted) {
    pf::NotificationCenter center;
    auto a = RBSourceAggregateItem::make(QXEAggregate::make());
    a->setNotificationCenter(&center);
    std::vector<pf::Value> posted;
    auto token = center.addObserver(kRBSourceAggregateItemImageChangedNotification, nullptr, nullptr,
                                    [&](const pf::Notification& n) { posted.push_back(n.userInfo.get("img")); });
    // A nil callback still schedules the answer, which posts.
    a->addHeaderImageLoadBlock(nullptr);
    EXPECT_TRUE(test::waitFor([&] { return posted.size() == 1; }));
    EXPECT_TRUE(posted[0].isNull()) << "no image yet";

    int answered = 0;
    for (int i = 0; i < 2; ++i)
        a->addHeaderImageLoadBlock([&](const RBRssPtr& s, const pf::ObjectPtr& second,
                                       const std::optional<pf::graphics::Image>& image) {
            if (s == a && !second && image) ++answered;
        });
    a->setHeaderImageCache(pf::graphics::Image(2, 2, std::vector<std::uint8_t>(16, 255)));
    EXPECT_EQ(answered, 2) << "a new image answers the queue at once";
    a->setHeaderImageCache(pf::graphics::Image(2, 2, std::vector<std::uint8_t>(16, 255)));
    EXPECT_EQ(posted.size(), 2u) << "the same image again changes nothing";
    ASSERT_TRUE(posted.back().asObjectOf<RBImageBox>());
    test::waitFor([&] { return posted.size() >= 4; }, 1.0);
    EXPECT_EQ(answered, 2) << "the delayed answers find the queue empty";
    center.removeObserver(token);
}

TEST(RBSourceAggregateItemAppNews, DeletionHidesTheCountAndRecounts) {
    Fixture fx(freshHome("appnews-delete"));
    fx.mg->loadDataFromDB(true, false);
    auto news = fx.mg->appNewsAggregateItem();
    ASSERT_TRUE(news);
    std::vector<std::int64_t> counts;
    EXPECT_EQ(news->deleteArticle(*fx.news, 0, [&](std::int64_t d, std::int64_t r, std::int64_t a, std::int64_t u) {
        counts = {d, r, a, u};
    }), -1);
    ASSERT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts[0], -1) << "the number deleted is not passed on";
    bool onMain = false;
    counts.clear();
    news->asynDeleteArticle(fx.news, 0, [&](std::int64_t d, std::int64_t r, std::int64_t a, std::int64_t u) {
        onMain = corvik::QXDispatch::CURRENT_QUEUE_IS_MAIN();
        counts = {d, r, a, u};
    });
    EXPECT_TRUE(test::waitFor([&] { return !counts.empty(); }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(counts[0], -1);

    // Associate events change nothing, and subscribing calls no block.
    bool called = false;
    news->subscribeHubView([&] { called = true; }, [&](const RBRssPtr&) { called = true; },
                           [&](const RBRssPtr&, bool, bool, const OptText&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(fx.subscribeAppRss.load()) << "the manager subscribed the in-app news";
}

}  // namespace lunvex
