// ctest-labels: unit
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../sources/manager/SourceManagerTestSupport.h"
#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/newsdb/RBMgStyles.h"
#include "app/group/MRCDStack.h"
#include "app/group/QXGroupData.h"
#include "app/group/QXGroupFile.h"
#include "app/group/QXGroupMR.h"
#include "app/shell/QXWidgetManager.h"
#include "app/ui/common/foundation/DataImage.h"
#include "app/sources/manager/RBSourceItem.h"

namespace lunvex::shell {
namespace {

using group::ECSiteAppHandle;
using group::FCSite;
using group::FCSiteUUIDForURL;
using group::MRCDOptionalError;
using group::MRCDRecordPtr;
using namespace source_manager_test;

struct Toast {
    std::string text, sub;
    bool operator==(const Toast&) const = default;
};

// A source manager over its own news database, the group store under the
// same LUNVEX_HOME and a widget manager whose queues run inline.
class WidgetTakeOver : public ::testing::Test {
protected:
    void SetUp() override { group::MRCDStack::resetDefaultStoreForTesting(); }
    void TearDown() override {
        widget.reset();
        group::MRCDStack::resetDefaultStoreForTesting();
        setenv("LUNVEX_HOME", test::homeDir().c_str(), 1);
    }

    void start(const std::string& name, const std::vector<std::string>& subscribedUrls = {}) {
        home = freshHome(name);
        fx = std::make_unique<Fixture>(home);
        for (const auto& url : subscribedUrls) addFeed(fx->news, url);
        fx->mg->loadDataFromDB(true, false);
        QXWidgetManager::Environment env;
        env.sources = [this] {
            if (duringRun) duringRun();
            return noSources ? nullptr : fx->mg;
        };
        env.center = &fx->center;
        env.autoGroup = [this] { return autoGroup; };
        env.toast = [this](const std::string& t, const std::string& s) { toasts.push_back({t, s}); };
        env.utility = [](QXWidgetManager::Block b) { b(); };
        env.userInitiated = [](QXWidgetManager::Block b) { b(); };
        env.mainAfter = [this](double delay, QXWidgetManager::Block b) {
            delays.push_back(delay);
            b();
        };
        env.utilityAfter = [this](double delay, QXWidgetManager::Block b) {
            delays.push_back(delay);
            b();
        };
        if (!topsFromStyles) env.todayWidgetTopsIdInfos = [this] { return topIds; };
        env.namedImage = [this](const std::string& name) -> std::optional<pf::graphics::Image> {
            auto it = images.find(name);
            if (it == images.end()) return std::nullopt;
            return it->second;
        };
        env.now = [this] { return now; };
        widget = QXWidgetManager::create(env);
    }

    group::QXGroupMR& mr() { return widget->groupSubscribeDBMR(); }

    // What the subscribe helper writes: a feed record and a pending hand-off.
    // linked: the hand-off names its feed; else it is found by uuid.
    void handOff(const std::string& url, bool linked = true, bool subscribed = false, bool optionsHandled = false) {
        auto site = FCSite::make();
        site->setValueForKey("url", pf::Value(url));
        site->setValueForKey("uuid", pf::Value(FCSiteUUIDForURL(url)));
        site->setValueForKey("type", pf::Value(1));
        site->setValueForKey("title", pf::Value("Feed " + url));
        site->setValueForKey("subscribe", pf::Value(subscribed));
        site->setValueForKey("optionshandle", pf::Value(optionsHandled));
        MRCDRecordPtr stored;
        mr().insertFeedInfo(site, [&](const MRCDRecordPtr& r, const MRCDOptionalError&) { stored = r; });
        ASSERT_TRUE(stored);
        handOffOnly(FCSiteUUIDForURL(url), linked ? stored : nullptr);
    }
    void handOffOnly(const std::string& uuid, const MRCDRecordPtr& feed = nullptr) {
        auto h = ECSiteAppHandle::make();
        h->setValueForKey("uuid", pf::Value(uuid));
        h->setValueForKey("handleState", pf::Value(1));
        if (feed) {
            ASSERT_TRUE(h->setValueForKey("feed", pf::Value(feed)));
        }
        bool written = false;
        mr().insertAppHandleInfo(h, [&](const MRCDRecordPtr& r, const MRCDOptionalError&) { written = r != nullptr; });
        ASSERT_TRUE(written);
    }
    std::int16_t state(const std::string& url) { return mr().appHandleState(FCSiteUUIDForURL(url)); }
    std::shared_ptr<FCSite> site(const std::string& url) { return mr().getExistFeed(url); }
    std::vector<std::string> aggregateNames() {
        std::vector<std::string> names;
        for (const auto& a : fx->mg->sourceAgItemList())
            if (!a->isAppInnerNews()) names.push_back(a->title());
        return names;
    }

    Home home;
    std::unique_ptr<Fixture> fx;
    std::shared_ptr<QXWidgetManager> widget;
    bool autoGroup = true;
    std::function<void()> duringRun;
    bool noSources = false;
    std::vector<std::string> topIds;
    // The tops' ids from the source manager's style record instead of topIds.
    bool topsFromStyles = false;
    std::map<std::string, pf::graphics::Image> images;
    double now = 1'000'000;
    std::vector<Toast> toasts;
    std::vector<double> delays;
};

TEST_F(WidgetTakeOver, NothingPendingIsSilent) {
    start("widget-none");
    EXPECT_EQ(widget->autoSubscribeFromActionExtensionFeeds(), 0);
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(widget->handleOps(), 0);
}

TEST_F(WidgetTakeOver, PerHostRoadMakesOneFolderPerHostAndWritesEveryState) {
    const std::string a1 = "http://127.0.0.1/a1.xml", a2 = "http://127.0.0.1/a2.xml", a3 = "http://127.0.0.1/a3.xml";
    const std::string b1 = "http://localhost/b1.xml", old = "http://localhost/old.xml";
    start("widget-hosts", {old});
    handOff(a1);
    handOff(a2, false);
    handOff(a3);
    handOff(b1);
    handOff(old, true, true, true);
    handOff("mailto:someone");                // no host
    handOff("ftp://127.0.0.1/c.xml");         // refused by the source manager
    handOffOnly(FCSiteUUIDForURL("http://gone.example/x.xml"));  // its feed record was deleted

    EXPECT_EQ(widget->autoSubscribeFromActionExtensionFeeds(), 4);
    for (const auto& url : {a1, a2, a3, b1, old}) EXPECT_EQ(state(url), 2) << url;
    EXPECT_EQ(state("mailto:someone"), -1);
    EXPECT_EQ(state("ftp://127.0.0.1/c.xml"), -2);
    EXPECT_EQ(state("http://gone.example/x.xml"), -1);
    EXPECT_TRUE(mr().appHandleAllTasks().empty());

    for (const auto& url : {a1, a2, a3, b1}) {
        EXPECT_TRUE(fx->mg->isSubscribeForUrl(url)) << url;
        ASSERT_TRUE(site(url));
        EXPECT_TRUE(site(url)->subscribe()) << url;
        EXPECT_TRUE(site(url)->optionshandle()) << url;
    }
    EXPECT_FALSE(site("mailto:someone")->subscribe());
    EXPECT_TRUE(site("mailto:someone")->optionshandle());
    // The hand-off found by uuid now names its feed.
    auto linked = mr().appHandleForUUID(FCSiteUUIDForURL(a2));
    ASSERT_TRUE(linked && linked->feed());
    EXPECT_EQ(linked->feed()->url(), a2);

    auto names = aggregateNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"127.0.0.1", "localhost"}));
    EXPECT_EQ(toasts, (std::vector<Toast>{{"Processing pre-subscribed list ...", "Plugin Subscription"},
                                          {"Add 4 Feeds", "Plugin Subscription"}}));
    EXPECT_EQ(delays, (std::vector<double>{1.0}));
    EXPECT_EQ(widget->handleOps(), 0);

    // Done records are not taken over again.
    toasts.clear();
    EXPECT_EQ(widget->autoSubscribeFromActionExtensionFeeds(), 0);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(WidgetTakeOver, WithoutASourceManagerTheRecordsStayPending) {
    const std::string url = "http://127.0.0.1/later.xml";
    start("widget-nosources");
    handOff(url);
    noSources = true;
    for (bool group : {true, false}) {
        autoGroup = group;
        EXPECT_EQ(widget->autoSubscribeFromActionExtensionFeeds(), 0);
        EXPECT_EQ(state(url), 1);
    }
    noSources = false;
    EXPECT_EQ(widget->autoSubscribeFromActionExtensionFeeds(), 1);
    EXPECT_EQ(state(url), 2);
}

TEST_F(WidgetTakeOver, OneByOneRoadSubscribesEachAlone) {
    const std::string fresh = "http://127.0.0.1/one.xml", old = "http://127.0.0.1/old.xml";
    start("widget-single", {old});
    autoGroup = false;
    handOff(fresh, false);
    handOff(old, true, true, true);
    handOff("not a url at all");
    handOff("ftp://127.0.0.1/c.xml");

    EXPECT_EQ(widget->autoSubscribeFromActionExtensionFeeds(), 1);
    EXPECT_EQ(state(fresh), 2);
    EXPECT_EQ(state(old), 2);
    EXPECT_EQ(state("not a url at all"), -1);
    // Refused as invalid, not failed: left pending for the next run.
    EXPECT_EQ(state("ftp://127.0.0.1/c.xml"), 1);
    EXPECT_TRUE(site("ftp://127.0.0.1/c.xml")->optionshandle());
    EXPECT_TRUE(fx->mg->isSubscribeForUrl(fresh));
    EXPECT_TRUE(aggregateNames().empty());
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[1].text, "Add 1 Feeds");
}

TEST_F(WidgetTakeOver, AResultWritesTheFeedRecordOnlyWhenItChanges) {
    const std::string url = "http://127.0.0.1/kept.xml";
    start("widget-write");
    handOff(url, true, true, true);
    auto handle = mr().appHandleForUUID(FCSiteUUIDForURL(url));
    ASSERT_TRUE(handle);
    // The record given decides: one that already says subscribed and
    // handled makes no feed write (the stored flag, cleared meanwhile, stays).
    mr().updateFeedInfoUrl(url, pf::Dictionary{{"subscribe", pf::Value(false)}}, {});
    auto given = FCSite::make();
    given->setValueForKey("url", pf::Value(url));
    given->setValueForKey("subscribe", pf::Value(true));
    given->setValueForKey("optionshandle", pf::Value(true));
    widget->_updateSiteAppHandle(handle, given, 2);
    EXPECT_EQ(state(url), 2);
    EXPECT_FALSE(site(url)->subscribe());
    widget->_updateSiteAppHandle(handle, nullptr, 2);
    EXPECT_TRUE(site(url)->subscribe());

    // No change (9): only the mark would be written; the state stays.
    widget->_updateSiteAppHandle(handle, nullptr, 9);
    EXPECT_EQ(state(url), 2);
    widget->_updateSiteAppHandle(handle, nullptr, -2);
    EXPECT_EQ(state(url), -2);
    EXPECT_FALSE(site(url)->subscribe());
}

TEST_F(WidgetTakeOver, TheMirrorCopiesTheSubscribedFlagUnlessATakeOverRuns) {
    const std::string url = "http://127.0.0.1/mirror.xml";
    start("widget-mirror");
    handOff(url);
    auto record = std::make_shared<BTDBItem>();
    record->url = url;
    auto source = RBSourceItem::make(record);

    fx->center.post({kRSMUserSourceAddNotification, source, {}});
    EXPECT_TRUE(site(url)->subscribe());
    fx->center.post({kRSMUserSourceDelNotification, source, {}});
    EXPECT_FALSE(site(url)->subscribe());
    // Anything but a source is ignored.
    fx->center.post({kRSMUserSourceAddNotification, std::make_shared<pf::Object>(), {}});
    fx->center.post({kRSMUserSourceAddNotification, nullptr, {}});
    EXPECT_FALSE(site(url)->subscribe());
    // A source without a group record changes nothing.
    auto other = std::make_shared<BTDBItem>();
    other->url = "http://127.0.0.1/elsewhere.xml";
    fx->center.post({kRSMUserSourceAddNotification, RBSourceItem::make(other), {}});
    EXPECT_FALSE(mr().existFeedUrl("http://127.0.0.1/elsewhere.xml"));
}

TEST_F(WidgetTakeOver, ASourceDeletedDuringATakeOverIsNotMirrored) {
    const std::string other = "http://127.0.0.1/other.xml", fresh = "http://127.0.0.1/fresh.xml";
    start("widget-during");
    handOff(other, true, true, true);
    mr().updateAppHandle(2, FCSiteUUIDForURL(other), {});  // taken over before
    handOff(fresh);
    auto record = std::make_shared<BTDBItem>();
    record->url = other;
    auto source = RBSourceItem::make(record);
    int posted = 0;
    duringRun = [&] {
        EXPECT_EQ(widget->handleOps(), 1);
        // A trigger that comes while a take-over runs does not start a second one.
        EXPECT_EQ(widget->autoSubscribeFromActionExtensionFeeds(), -1);
        fx->center.post({kRSMUserSourceDelNotification, source, {}});
        ++posted;
    };
    EXPECT_EQ(widget->autoSubscribeFromActionExtensionFeeds(), 1);
    EXPECT_GT(posted, 0);
    EXPECT_TRUE(site(other)->subscribe()) << "dropped while the take-over runs";
    duringRun = nullptr;
    fx->center.post({kRSMUserSourceDelNotification, source, {}});
    EXPECT_FALSE(site(other)->subscribe());
}

TEST_F(WidgetTakeOver, AddOptionsComeFromTheGroupStore) {
    const std::string url = "http://127.0.0.1/known.xml";
    start("widget-options");
    handOff(url);
    auto option = widget->AddOptionFromUrl(pf::URL::parse(url));
    ASSERT_TRUE(option);
    EXPECT_EQ(option->siteUrl, url);
    EXPECT_EQ(option->title, "Feed " + url);
    EXPECT_EQ(option->from, 8);
    auto bare = widget->AddOptionFromUrl(pf::URL::parse("http://127.0.0.1/unknown.xml"));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->title.empty());
    EXPECT_EQ(bare->from, 8);
    EXPECT_FALSE(widget->AddOptionFromUrl(std::nullopt));

    auto notFeed = FCSite::make();
    notFeed->setValueForKey("url", pf::Value("http://127.0.0.1/page.html"));
    notFeed->setValueForKey("uuid", pf::Value(FCSiteUUIDForURL("http://127.0.0.1/page.html")));
    notFeed->setValueForKey("type", pf::Value(-2));
    mr().insertFeedInfo(notFeed, {});
    EXPECT_TRUE(widget->isNotRssInRMDBForURL("http://127.0.0.1/page.html"));
    EXPECT_FALSE(widget->isNotRssInRMDBForURL(url));
    EXPECT_FALSE(widget->isNotRssInRMDBForURL("http://127.0.0.1/never.xml"));
    EXPECT_TRUE(widget->isNotRssInRMDBForURL(std::nullopt));
}

QXEModelPtr article(std::int64_t nid, const std::string& title) {
    auto row = QXEModelDb::make();
    row->setDbNid(nid);
    row->setDbTitle(title);
    auto model = QXEModel::make();
    model->setCacheDBObject(row);
    return model;
}

pf::Array listOf(const pf::Value& record) {
    return record.isDictionary() && record["list"].isArray() ? record["list"].asArray() : pf::Array{};
}

TEST_F(WidgetTakeOver, TodayRowsAreReplacedOrExtendedAndCarryTheirHash) {
    start("widget-rows");
    auto& data = widget->groupTodayData();
    widget->updateTodayWidgetRowsSource({article(11, "One"), article(12, "Two")});
    auto rows = data.getTodayWidgetRows();
    auto list = listOf(rows);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["action"].asString(), "see");
    EXPECT_EQ(list[0]["value"].asString(), "11");
    EXPECT_EQ(list[1]["d_title"].asString(), "Two");
    EXPECT_FALSE(list[0].asDictionary().contains("d_imageUrl")) << "absent values are left out";
    EXPECT_EQ(rows["hash"].asString(), yw::MD5String(*yw::GQXJSONString(pf::Value(list))));
    EXPECT_EQ(rows["title"].asString(), "Recently updated");
    EXPECT_EQ(data.getTodayWidgetMore()["more"].integerValue(), 0);
    EXPECT_EQ(data.getTodayWidgetMore()["action"].asString(), "luanch");

    // Two popped articles and two stored rows: appended, and "more" for four.
    fx->mg->observeAppDataReady();
    fx->center.post(kQXAppDataReadyFinishedNotification);
    ASSERT_TRUE(test::waitFor([&] { return fx->mg->styles() != nullptr; }));
    fx->mg->styles()->pushToAddedQueue({article(13, "Three"), article(14, "Four")});
    widget->updateTodayWidgetDataSource(1);
    rows = data.getTodayWidgetRows();
    list = listOf(rows);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3]["value"].asString(), "14");
    EXPECT_EQ(rows["hash"].asString(), yw::MD5String(*yw::GQXJSONString(pf::Value(list))));
    EXPECT_EQ(data.getTodayWidgetMore()["more"].integerValue(), 1);

    // Nothing popped now: the recent unread articles (none here) replace them.
    widget->updateTodayWidgetDataSource(1);
    rows = data.getTodayWidgetRows();
    EXPECT_TRUE(listOf(rows).empty());
    EXPECT_EQ(rows["title"].asString(), "No recent updates");

    // Two popped onto no stored rows: they replace.
    fx->mg->styles()->pushToAddedQueue({article(15, "Five"), article(16, "Six")});
    widget->updateTodayWidgetDataSource(1);
    list = listOf(data.getTodayWidgetRows());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["value"].asString(), "15");
}

TEST_F(WidgetTakeOver, TodayTopsListTheSourcesThenTheThreeAddEntries) {
    const std::string url = "http://127.0.0.1/top.xml";
    start("widget-tops", {url});
    auto source = fx->mg->getExistSourceItemFromURL(url);
    ASSERT_TRUE(source);
    topIds = {source->dbIdString(), "s_999999_s"};
    widget->appLuanchedTodayWidgetHanle();
    auto tops = widget->groupTodayData().getTodayWidgetTops();
    auto list = listOf(tops);
    ASSERT_EQ(list.size(), 4u) << "an id without a source is skipped";
    EXPECT_EQ(list[0]["action"].asString(), "open");
    EXPECT_EQ(list[0]["value"].asString(), source->dbIdString());
    EXPECT_EQ(list[0]["title"].asString(), source->title());
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(list[i]["action"].asString(), "add");
        EXPECT_EQ(list[i]["value"].asString(), "i_" + std::to_string(i));
    }
    EXPECT_EQ(tops["hash"].asString(), yw::MD5String(*yw::GQXJSONString(pf::Value(list))));
    // No rows stored yet: a refresh 3 s later.
    EXPECT_EQ(delays, (std::vector<double>{3.0}));
    EXPECT_TRUE(widget->groupTodayData().todayRowsUpdateDate().isNumber());
}

pf::graphics::Image solid(int width, int height) {
    return pf::graphics::Image(width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 200));
}
int storedWidth(const pf::Value& entry) {
    const auto& text = entry["iskdata"];
    return text.isString() ? w_d64image(text.asString()).pixelWidth() : -1;
}

// The named images go in as base64 text: scaled to fit 50 × 50 when wider
// than 100 (tops) or 50 (rows) points; absent ones are left out. Without
// the ids given, the tops follow the source manager's style record.
TEST_F(WidgetTakeOver, TodayImagesAreScaledAndTopsFollowTheStyleRecord) {
    const std::string url = "http://127.0.0.1/img.xml";
    topsFromStyles = true;
    images = {{"add_po_ADD_w", solid(120, 60)}, {"add_po_Group_w", solid(90, 90)}};
    start("widget-images", {url});
    auto source = fx->mg->getExistSourceItemFromURL(url);
    ASSERT_TRUE(source);
    images.insert_or_assign(source->headerImageDefault(), solid(60, 60));
    fx->mg->observeAppDataReady();
    fx->center.post(kQXAppDataReadyFinishedNotification);
    ASSERT_TRUE(test::waitFor([&] { return fx->mg->styles() != nullptr; }));
    // The same id twice, once as the last session and once as the last update.
    fx->mg->styles()->setLastSessionId(source->dbIdString());
    fx->mg->styles()->setLastUpdatedId(source->dbIdString());
    widget->updateTodayWidgetTopsDataSource();
    auto list = listOf(widget->groupTodayData().getTodayWidgetTops());
    ASSERT_EQ(list.size(), 4u) << "one entry per id";
    EXPECT_EQ(list[0]["value"].asString(), source->dbIdString());
    EXPECT_EQ(storedWidth(list[0]), 60) << "not wider than 100: as it is";
    EXPECT_EQ(storedWidth(list[1]), 50) << "120 × 60 fits 50 × 25";
    EXPECT_EQ(w_d64image(list[1]["iskdata"].asString()).pixelHeight(), 25);
    EXPECT_EQ(storedWidth(list[2]), 90);
    EXPECT_FALSE(list[3].asDictionary().contains("iskdata")) << "no image of that name";

    auto model = article(21, "Pictured");
    ASSERT_TRUE(source->item() && source->item()->rid);
    model->cacheDBObject()->setDbIfid(*source->item()->rid);
    auto rows = widget->_todayWidgetRowsSource({model});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(storedWidth(rows[0]), 50) << "rows fit 50 × 50 from 50 points on";
}

TEST_F(WidgetTakeOver, TodayRowsRefreshOnlyWhenStale) {
    start("widget-age");
    widget->updateTodayWidgetRowsSource({article(1, "a"), article(2, "b")});
    const double stored = widget->groupTodayData().todayRowsUpdateDate().doubleValue();
    // (age, refreshed) with two rows stored.
    const std::vector<std::pair<double, bool>> cases{{10, false}, {300, false}, {301, true}, {43201, true}};
    for (const auto& [age, refreshed] : cases) {
        delays.clear();
        now = stored + age;
        widget->appLuanchedTodayWidgetHanle();
        EXPECT_EQ(!delays.empty(), refreshed) << age;
    }
    widget->updateTodayWidgetRowsSource({article(1, "a"), article(2, "b"), article(3, "c")});
    delays.clear();
    now = widget->groupTodayData().todayRowsUpdateDate().doubleValue() + 1000;
    widget->appLuanchedTodayWidgetHanle();
    EXPECT_TRUE(delays.empty()) << "three rows younger than 12 hours stay";
}

TEST(WidgetLinks, TodayLinksBecomeRouterCalls) {
    std::vector<std::string> calls;
    QXWidgetRoutes routes;
    routes.addSource = [&] { calls.push_back("add"); };
    routes.createInterestClip = [&] { calls.push_back("clip"); };
    routes.createFilterInterestClip = [&] { calls.push_back("filter"); };
    routes.lookRssId = [&](const std::string& id) { calls.push_back("look " + id); };
    routes.rssModelId = [&](std::int64_t id) { calls.push_back("see " + std::to_string(id)); };

    const std::vector<std::pair<std::string, std::string>> cases{
        {"readerlunvexwta://widget/today?model=&action=see&value=12", ""},
        {"readerlunvexwta://widget/today?model=m&action=see&value=12", "see 12"},
        {"readerlunvexwta://widget/today?model=m&action=see&value=123", "see 123"},
        {"readerlunvexwta://widget/today?model=m&action=see&value=12x", ""},
        {"readerlunvexwta://widget/today?model=m&action=open&value=s_3_s", "look s_3_s"},
        {"readerlunvexwta://widget/today?model=m&action=add&value=i_1", "add"},
        {"readerlunvexwta://widget/today?model=m&action=add&value=i_2", "clip"},
        {"readerlunvexwta://widget/today?model=m&action=add&value=i_3", "filter"},
        {"readerlunvexwta://widget/today?model=m&action=add&value=i_4", ""},
        {"readerlunvexwta://widget/today?model=m&action=luanch&value=home", ""},
        {"readerlunvexwta://widget/today?model=m&action=delete&value=1", ""},
        {"readerlunvexwta://widget/other?model=m&action=see&value=12", ""},
        {"readerlunvexwta://elsewhere/today?model=m&action=see&value=12", ""},
    };
    for (const auto& [text, expected] : cases) {
        calls.clear();
        auto url = pf::URL::parse(text);
        ASSERT_TRUE(url) << text;
        EXPECT_TRUE(QXWidgetManager::HandleWidgetUrl(*url, nullptr, routes)) << text;
        EXPECT_EQ(calls, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected}) << text;
    }
}

}  // namespace
}  // namespace lunvex::shell
