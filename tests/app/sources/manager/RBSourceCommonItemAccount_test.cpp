// ctest-labels: unit
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <mutex>

#include "SourceManagerTestSupport.h"
#include "TestSupport.h"
#include "app/sources/manager/RBSourceCommonItem.h"
#include "app/ui/common/foundation/NetworkCheck.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {

namespace common_item_account_test {

struct Sender : pf::Object {};

// An account with a small store: articles by ID (unread or not) in web
// feeds, the marks it was asked to record, and changed-key observers.
struct StoreAccount : RBAccount {
    std::string id = "9";
    std::string shownName = "Sync";
    std::optional<pf::Error> failWith;
    std::map<std::string, bool> unread;                     // article ID -> unread
    std::map<std::string, std::string> feedOf;              // article ID -> web feed
    std::vector<std::pair<std::string, RBAccountArticleIDs>> marks;
    std::optional<RBAccountArticleIDs> searchedFeeds;
    pf::ObjectPtr createdIn = std::make_shared<Sender>();
    std::optional<pf::graphics::Image> typeIcon;
    std::optional<pf::Date> created;
    int createDateWrites = 0;
    pf::ObjectPtr sender = std::make_shared<Sender>();
    std::map<std::uint64_t, ChangedKeyObserver> observers;
    std::uint64_t next = 1;

    std::string accountID() const override { return id; }
    std::string nameForDisplay() const override { return shownName; }
    bool isActive() const override { return true; }
    void setActive(bool) override {}
    std::optional<pf::graphics::Image> accountTypeIcon() const override { return typeIcon; }
    std::optional<pf::Date> createDate() const override { return created; }
    void setCreateDate(const std::optional<pf::Date>& d) override {
        created = d;
        ++createDateWrites;
    }
    pf::ObjectPtr notificationObject() const override { return sender; }
    std::uint64_t addChangedSelectorObserver(ChangedKeyObserver o) override {
        observers[next] = std::move(o);
        return next++;
    }
    void removeChangedSelectorObserver(std::uint64_t token) override { observers.erase(token); }
    void change(const std::string& key) {
        auto copy = observers;
        for (auto& [t, o] : copy) o(key);
    }

    std::vector<RBAccountArticle> articles(const std::function<bool(const std::string&)>& keep) const {
        std::vector<RBAccountArticle> out;
        for (const auto& [aid, isUnread] : unread)
            if (keep(aid)) out.push_back({aid, nullptr});
        return out;
    }
    void fetchUnreadArticleIDs(const RBAccountIDsBlock& completion) override {
        RBAccountArticleIDs ids;
        for (const auto& [aid, isUnread] : unread)
            if (isUnread) ids.insert(aid);
        completion(failWith ? RBAccountArticleIDs{} : ids, failWith);
    }
    void fetchArticlesMatching(const std::string& text, const std::optional<RBAccountArticleIDs>& feeds,
                               const RBAccountArticlesBlock& completion) override {
        searchedFeeds = feeds;
        completion(articles([&](const std::string& aid) {
                       return aid.find(text) != std::string::npos && (!feeds || feeds->count(feedOf[aid]));
                   }),
                   failWith);
    }
    void fetchUnreadArticlesForWebFeed(const pf::ObjectPtr&, const RBAccountArticlesBlock& completion) override {
        completion(articles([&](const std::string& aid) { return unread[aid] && feedOf[aid] == "f1"; }), failWith);
    }
    void fetchArticlesForContainer(const pf::ObjectPtr&, const RBAccountArticlesBlock& completion) override {
        completion(articles([](const std::string&) { return true; }), failWith);
    }
    void record(const char* what, const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) {
        marks.emplace_back(what, ids);
        completion(ids, failWith);
    }
    void markAsRead(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& c) override {
        for (const auto& aid : ids) unread[aid] = false;
        record("read", ids, c);
    }
    void markAsUnread(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& c) override { record("unread", ids, c); }
    void markAsStarred(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& c) override { record("star", ids, c); }
    void markAsUnstarred(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& c) override {
        record("unstar", ids, c);
    }
    void deleteArticleIDs(const RBAccountArticleIDs&, const RBAccountErrorBlock& c) override { c(failWith); }
    void createWebFeed(const std::string&, const std::optional<std::string>&, const pf::ObjectPtr& container,
                       const RBAccountFeedBlock& c) override {
        createdIn = container;
        c(failWith ? nullptr : std::make_shared<Sender>(), failWith);
    }
};

pf::Error refused() { return pf::Error::make("Sync", 401, "refused"); }

}  // namespace common_item_account_test

using namespace common_item_account_test;

TEST(RBSourceCommonItemAccount, IdentityFromTheSessionId) {
    EXPECT_FALSE(RBSourceCommonItem::makeWithCommonSessionId("s_5_s", nullptr));
    auto greedy = RBSourceCommonItem::makeWithCommonSessionId("ac_a_b_ac", nullptr);
    ASSERT_TRUE(greedy);
    EXPECT_EQ(greedy->middleId(), "a_b");
    EXPECT_EQ(greedy->dbIdString(), "ac_a_b_ac");
    EXPECT_FALSE(greedy->sourceAccount());
    EXPECT_EQ(greedy->badgeValue(), 0);

    // A cached id with an empty middle is rebuilt from the account id.
    auto account = std::make_shared<StoreAccount>();
    auto item = RBSourceCommonItem::makeWithCommonSessionId("ac__ac", account);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->middleId(), "");
    EXPECT_EQ(item->dbIdString(), "") << "no account id: no id string";
    EXPECT_EQ(item->sourceAccount(), account);
    auto bound = RBSourceCommonItem::makeWithCommonSessionId("ac_9_ac", account);
    EXPECT_EQ(bound->dbIdString(), "ac_9_ac");
    EXPECT_EQ(RBSourceCommonItem::dbIdStringForAccount(account).value_or(""), "ac_9_ac");
    account->id.clear();
    EXPECT_FALSE(RBSourceCommonItem::dbIdStringForAccount(account));
}

TEST(RBSourceCommonItemAccount, ALoadedImageIsCachedKeptAsAnAvatarAndAnnounced) {
    source_manager_test::Fixture fx(source_manager_test::freshHome("common-item-image-cache"));
    auto account = std::make_shared<StoreAccount>();
    auto item = RBSourceCommonItem::make(account);
    item->setSourceManager(fx.mg);
    pf::NotificationCenter center;
    item->setNotificationCenter(&center);
    std::vector<pf::Value> announced;
    center.addObserver(RBSourceCommonItem::kImageChangedNotification, item, nullptr,
                       [&](const pf::Notification& n) { announced.push_back(n.userInfo.get("img")); });
    std::vector<std::string> heard;
    item->setConfigValueChangedBlock([&](const RBRssPtr&, const std::string& key) { heard.push_back(key); });

    item->setHeaderImageCache(std::nullopt);
    EXPECT_TRUE(announced.empty()) << "no image changes nothing";
    const pf::graphics::Image loaded(2, 2, std::vector<std::uint8_t>(16, 90));
    item->setHeaderImageCache(loaded);
    ASSERT_TRUE(item->hImageCache());
    EXPECT_EQ(item->hImageCache()->rgba(), loaded.rgba());
    ASSERT_EQ(announced.size(), 1u);
    auto box = announced[0].asObjectOf<RBImageBox>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->image.rgba(), loaded.rgba());
    ASSERT_TRUE(test::waitFor([&] { return heard.size() >= 2; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"getUserSetAvatar", "hImageCache"}));

    // The same image again, or the header image read from the cache, announces nothing.
    item->setHeaderImageCache(loaded);
    ASSERT_TRUE(item->headerImage());
    EXPECT_EQ(announced.size(), 1u);

    // Kept by the manager as an avatar the user did not choose: back after the cache is dropped.
    EXPECT_FALSE(fx.news->getAvatarImageFromSid(item->dbIdString())) << "not the user's own avatar";
    item->cleanCache();
    auto kept = item->getUserSetAvatar();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->rgba(), loaded.rgba());

    // With nothing cached, the waiting loads' answer is announced as null.
    EXPECT_FALSE(item->callImageBlocks());
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_TRUE(announced[1].isNull());
    int answered = 0;
    item->addHeaderImageLoadBlock([&](const RBRssPtr&, const pf::ObjectPtr&, const std::optional<pf::graphics::Image>& i) {
        EXPECT_FALSE(i) << "an account feed has no site icon to load";
        ++answered;
    });
    EXPECT_EQ(answered, 1);
}

TEST(RBSourceCommonItemAccount, RelaysTheBoundAccountsChangesOnly) {
    struct Case {
        const char* accountKey;
        const char* signal;  // none: no signal
    };
    const Case cases[] = {{"lastReadArticleTime", "flastRead"}, {"name", "name"},          {"username", "name"},
                          {"others_config_remarks", "name"},    {"unreadCount", "badgeValue"}, {"isActive", "isActive"},
                          {"others_config_tag", nullptr},        {"others_isTop", nullptr},    {"", nullptr}};
    auto first = std::make_shared<StoreAccount>();
    auto item = RBSourceCommonItem::make(first);
    std::vector<std::string> heard;
    item->setConfigValueChangedBlock([&](const RBRssPtr&, const std::string& key) { heard.push_back(key); });
    for (const auto& c : cases) {
        heard.clear();
        first->change(c.accountKey);
        ASSERT_TRUE(test::waitFor([&] { return !c.signal || !heard.empty(); }, 20.0)) << c.accountKey;
        if (c.signal) {
            EXPECT_EQ(heard, std::vector<std::string>{c.signal}) << c.accountKey;
        } else {
            EXPECT_TRUE(heard.empty()) << c.accountKey;
        }
    }

    // Name and unread notifications of the bound account arrive on the main queue.
    heard.clear();
    pf::NotificationCenter::defaultCenter().post(kAccountDisplayNameDidChangeNotification, first->sender);
    pf::NotificationCenter::defaultCenter().post(kAccountUnreadCountDidChangeNotification, first->sender);
    pf::NotificationCenter::defaultCenter().post(kAccountUnreadCountDidChangeNotification, std::make_shared<Sender>());
    ASSERT_TRUE(test::waitFor([&] { return heard.size() >= 2; }, 20.0));
    EXPECT_EQ(heard, (std::vector<std::string>{"title", "badgeValue"}));

    // Bound to another account, the first one's changes no longer reach it.
    auto second = std::make_shared<StoreAccount>();
    item->setDataAdapter(second);
    EXPECT_TRUE(first->observers.empty());
    heard.clear();
    first->change("unreadCount");
    pf::NotificationCenter::defaultCenter().post(kAccountDisplayNameDidChangeNotification, first->sender);
    second->change("name");
    ASSERT_TRUE(test::waitFor([&] { return !heard.empty(); }, 20.0));
    pf::DispatchQueue::main()->async([] {});
    bool barrier = false;
    pf::DispatchQueue::main()->async([&] { barrier = true; });
    ASSERT_TRUE(test::waitFor([&] { return barrier; }, 20.0));
    EXPECT_EQ(heard, std::vector<std::string>{"name"});

    item.reset();
    EXPECT_TRUE(second->observers.empty()) << "teardown ends the relays";
}

TEST(RBSourceCommonItemAccount, TheAccountTypeIconIsTheHeaderImageWithoutAnAvatar) {
    auto account = std::make_shared<StoreAccount>();
    auto item = RBSourceCommonItem::make(account);
    EXPECT_FALSE(item->headerImage());
    account->typeIcon = pf::graphics::Image(2, 2, std::vector<std::uint8_t>(16, 200));
    int posted = 0;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        RBSourceCommonItem::kImageChangedNotification, item, nullptr, [&](const pf::Notification&) { ++posted; });
    ASSERT_TRUE(item->headerImage());
    EXPECT_EQ(item->headerImage()->pixelWidth(), 2);
    EXPECT_EQ(posted, 1) << "announced once, then cached";
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(RBSourceCommonItemAccount, MarkingAllReadAndTheKeywordSearch) {
    auto account = std::make_shared<StoreAccount>();
    account->unread = {{"a1", true}, {"a2", true}, {"b3", true}, {"b4", false}};
    account->feedOf = {{"a1", "f1"}, {"a2", "f2"}, {"b3", "f1"}, {"b4", "f2"}};
    auto item = RBSourceCommonItem::make(account);

    struct Mark {
        int calls = 0;
        bool flag = false, ok = false;
        std::int64_t count = -1;
    } mark;
    auto markBlock = [&](const RBRssPtr& s, bool f, std::int64_t n, bool ok) {
        EXPECT_EQ(s.get(), item.get());
        ++mark.calls;
        mark.flag = f;
        mark.count = n;
        mark.ok = ok;
    };
    item->asynMakeRead(false, markBlock);
    EXPECT_EQ(mark.calls, 1);
    EXPECT_FALSE(mark.flag);
    EXPECT_FALSE(mark.ok) << "an account feed only marks read";
    EXPECT_TRUE(account->marks.empty());
    item->asynMakeRead(true, markBlock);
    EXPECT_TRUE(mark.ok);
    EXPECT_EQ(mark.count, 3);
    item->asynMakeRead(true, markBlock);
    EXPECT_TRUE(mark.ok) << "nothing unread is a success";
    EXPECT_EQ(mark.count, 0);
    account->failWith = refused();
    item->asynMakeRead(true, markBlock);
    EXPECT_FALSE(mark.ok);
    account->failWith.reset();

    struct Found {
        int calls = 0;
        std::int64_t direction = -9;
        std::vector<std::string> ids;
        bool ok = false;
    } found;
    auto keywordBlock = [&](const std::string& k, const RBRssPtr&, const OptInt& anchor, std::uint64_t size,
                            std::int64_t dir, const std::vector<RBAccountArticle>& page, std::int64_t,
                            std::int64_t, bool ok) {
        EXPECT_EQ(k, "a");
        EXPECT_EQ(anchor.value_or(0), 12);
        EXPECT_EQ(size, 20u);
        ++found.calls;
        found.direction = dir;
        found.ok = ok;
        found.ids.clear();
        for (const auto& a : page) found.ids.push_back(a.articleID);
    };
    item->queryDBModelsKeyword("a", OptInt(12), 20, 1, false, 0, std::nullopt, nullptr, keywordBlock);
    EXPECT_EQ(found.direction, 1);
    EXPECT_FALSE(found.ok) << "account searches are never paged";
    EXPECT_TRUE(found.ids.empty());
    item->queryDBModelsKeyword("a", OptInt(12), 20, 0, false, 0, std::nullopt, nullptr, keywordBlock);
    EXPECT_TRUE(found.ok);
    EXPECT_FALSE(account->searchedFeeds) << "no web feeds given: all of them";
    EXPECT_EQ(found.ids, (std::vector<std::string>{"a1", "a2"}));
    item->queryDBModelsKeyword("a", RBBaseSource::IDSet{"f2"}, OptInt(12), 20, 0, false, 0, std::nullopt, nullptr,
                               keywordBlock);
    ASSERT_TRUE(account->searchedFeeds);
    EXPECT_EQ(found.ids, std::vector<std::string>{"a2"});
    account->failWith = refused();
    item->queryDBModelsKeyword("a", OptInt(12), 20, 0, false, 0, std::nullopt, nullptr, keywordBlock);
    EXPECT_FALSE(found.ok);
    EXPECT_TRUE(found.ids.empty());
    EXPECT_EQ(found.calls, 4);
}

TEST(RBSourceCommonItemAccount, ArticleMarksGoToTheAccount) {
    auto account = std::make_shared<StoreAccount>();
    auto item = RBSourceCommonItem::make(account);
    struct Case {
        const char* what;
        bool star, flag;
        const char* recorded;
    };
    const Case cases[] = {{"read", false, true, "read"},
                          {"unread", false, false, "unread"},
                          {"starred", true, true, "star"},
                          {"unstarred", true, false, "unstar"}};
    const RBBaseSource::IDSet ids{"x1", "x2"};
    for (const auto& c : cases) {
        for (bool fail : {false, true}) {
            account->failWith = fail ? std::optional<pf::Error>(refused()) : std::nullopt;
            account->marks.clear();
            int calls = 0;
            bool ok = !fail;
            RBBaseSource::IDSet answered;
            auto done = [&](const RBBaseSource::IDSet& given, bool success) {
                ++calls;
                answered = given;
                ok = success;
            };
            if (c.star)
                item->markAsStarred(ids, c.flag, done);
            else
                item->markAsRead(ids, c.flag, done);
            EXPECT_EQ(calls, 1) << c.what;
            EXPECT_EQ(answered, ids) << c.what;
            EXPECT_EQ(ok, !fail) << c.what;
            ASSERT_EQ(account->marks.size(), 1u) << c.what;
            EXPECT_EQ(account->marks[0].first, c.recorded);
        }
    }

    // Deleting answers the IDs given, or on an error none.
    for (bool fail : {false, true}) {
        account->failWith = fail ? std::optional<pf::Error>(refused()) : std::nullopt;
        RBBaseSource::IDSet answered{"stale"};
        bool ok = fail;
        item->deleteArticleIDs(ids, [&](const RBBaseSource::IDSet& given, bool success) {
            answered = given;
            ok = success;
        });
        EXPECT_EQ(ok, !fail);
        EXPECT_EQ(answered, fail ? RBBaseSource::IDSet{} : ids);
    }
}

TEST(RBSourceCommonItemAccount, WebFeedsAndFolders) {
    auto account = std::make_shared<StoreAccount>();
    account->unread = {{"a1", true}, {"a2", true}, {"b3", false}};
    account->feedOf = {{"a1", "f1"}, {"a2", "f2"}, {"b3", "f1"}};
    auto item = RBSourceCommonItem::make(account);
    auto folder = std::make_shared<Sender>();

    struct Outcome {
        int calls = 0;
        pf::ObjectPtr feed, folder;
        bool ok = false;
        OptText error;
    } out;
    auto block = [&](const pf::ObjectPtr& f, const pf::ObjectPtr& d, bool ok, const OptText& e) {
        ++out.calls;
        out.feed = f;
        out.folder = d;
        out.ok = ok;
        out.error = e;
    };

    item->createWebFeed("https://example.org/feed", std::string("Ex"), nullptr, block);
    EXPECT_TRUE(out.ok);
    EXPECT_TRUE(out.feed);
    EXPECT_FALSE(account->createdIn) << "no folder: into the account itself";
    account->failWith = refused();
    item->createWebFeed("https://example.org/feed", std::nullopt, folder, block);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.folder, folder);
    EXPECT_EQ(account->createdIn, folder);
    EXPECT_EQ(out.error.value_or(""), "refused");
    account->failWith.reset();

    // Removing: without a feed at once NO; the default account store refuses.
    item->deleteFeed(nullptr, folder, block);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.folder, folder);
    const int before = out.calls;
    item->deleteFeed(std::make_shared<Sender>(), nullptr, block);
    EXPECT_EQ(out.calls, before + 1);
    EXPECT_FALSE(out.ok);

    // Marking a feed read marks its unread articles; a folder all of its;
    // the completion comes on the main queue.
    out = {};
    item->markAsReadFeed(nullptr, nullptr, block);
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.ok);
    out = {};
    item->markAsReadFeed(std::make_shared<Sender>(), nullptr, block);
    ASSERT_TRUE(test::waitFor([&] { return out.calls == 1; }, 20.0));
    EXPECT_TRUE(out.ok);
    ASSERT_FALSE(account->marks.empty());
    EXPECT_EQ(account->marks.back().second, RBAccountArticleIDs{"a1"});
    out = {};
    item->markAsReadFeed(nullptr, folder, block);
    ASSERT_TRUE(test::waitFor([&] { return out.calls == 1; }, 20.0));
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.folder, folder);
    EXPECT_EQ(account->marks.back().second, (RBAccountArticleIDs{"a1", "a2", "b3"}));
}

TEST(RBSourceCommonItemAccount, OneActivationAtATimeAndTheRemoval) {
    struct Hud : RBSourceCommonItem::ActivationHud {
        std::vector<std::string> shown;
        void hudInfo(const std::string& t) override { shown.push_back("info:" + t); }
        void hudWait() override { shown.push_back("wait"); }
        void hudTextSuccess() override { shown.push_back("success"); }
        void hudDismiss() override { shown.push_back("dismiss"); }
    };
    auto account = std::make_shared<StoreAccount>();
    auto item = RBSourceCommonItem::make(account);
    item->setBsubscribe(true);
    auto hud = std::make_shared<Hud>();
    int added = 0;
    std::vector<std::array<bool, 3>> finished;
    auto onFinished = [&](const RBRssPtr& s, bool a, bool b, bool c) {
        EXPECT_EQ(s.get(), item.get());
        finished.push_back({a, b, c});
    };
    item->subscribeHubView(hud, nullptr, [&](const RBRssPtr&, bool, bool, bool, bool) { ++added; }, onFinished);
    EXPECT_TRUE(item->subscribeDoing());
    item->subscribeHubView(hud, nullptr, [&](const RBRssPtr&, bool, bool, bool, bool) { ++added; }, onFinished);
    ASSERT_TRUE(test::waitFor([&] { return finished.size() == 2; }, 20.0));
    EXPECT_EQ(added, 1) << "the second activation is only told to wait";
    EXPECT_EQ(finished[0], (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(finished[1], (std::array<bool, 3>{false, true, true}));
    ASSERT_EQ(hud->shown.size(), 4u);
    EXPECT_EQ(hud->shown[0], "wait");
    EXPECT_EQ(hud->shown[1].rfind("info:", 0), 0u);
    EXPECT_EQ(hud->shown[2], "success");
    EXPECT_EQ(hud->shown[3], "dismiss");
    EXPECT_FALSE(item->subscribeDoing());

    RBRssPtr removed;
    item->unSubscribe([&](const RBRssPtr& s) { removed = s; });
    ASSERT_TRUE(test::waitFor([&] { return removed != nullptr; }, 20.0));
    EXPECT_EQ(removed.get(), item.get());
}

TEST(RBSourceCommonItemAccount, TheMetadataDates) {
    auto account = std::make_shared<StoreAccount>();
    auto item = RBSourceCommonItem::make(account);
    EXPECT_FALSE(item->config_createDate());
    item->setConfig_createDate(pf::Date{100});
    item->setConfig_createDate(pf::Date{100});
    EXPECT_EQ(account->createDateWrites, 1) << "an equal date is not written";
    EXPECT_EQ(item->config_createDate()->secondsSince1970, 100);
    item->setConfig_createDate(std::nullopt);
    EXPECT_FALSE(item->config_createDate());

    struct FactsAccount : StoreAccount {
        RBAccountRefreshFacts f;
        RBAccountRefreshFacts refreshFacts() const override { return f; }
    };
    auto timed = std::make_shared<FactsAccount>();
    timed->f.startUDate = 50;
    timed->f.lastUDate = 70;
    auto other = RBSourceCommonItem::make(timed);
    EXPECT_EQ(other->config_startUDate()->secondsSince1970, 50);
    EXPECT_EQ(other->config_lastUDate()->secondsSince1970, 70);
    EXPECT_FALSE(RBSourceCommonItem::makeWithAccountId("0")->config_lastUDate());
}

}  // namespace lunvex

namespace lunvex {

TEST(RBSourceCommonItemAccount, TheFirstLoadPreloadsThenSyncsOnce) {
    struct LoadingAccount : common_item_account_test::StoreAccount {
        int preloads = 0, syncs = 0;
        bool inProgress = false;
        bool refreshInProgress() const override { return inProgress; }
        void fetchUnreadArticles(const RBAccountArticlesBlock& c) override {
            ++preloads;
            c({}, std::nullopt);
        }
        void refreshAll(std::function<void(const std::optional<RBAccountSyncError>&)> c) override {
            ++syncs;
            c(std::nullopt);
        }
    };
    auto account = std::make_shared<LoadingAccount>();
    auto item = RBSourceCommonItem::make(account);
    item->initAsynLoading();
    EXPECT_EQ(item->iInitAsynDBLoading(), 0) << "not subscribed: nothing";

    item->setBsubscribe(true);
    item->initAsynLoading();
    EXPECT_EQ(item->iInitAsynDBLoading(), 1) << "a preload runs";
    item->refreshAsynLoading();
    EXPECT_EQ(item->iInitAsynDBLoading(), 1) << "one preload at a time";
    ASSERT_TRUE(test::waitFor([&] { return item->iInitAsynDBLoading() == 2; }, 20.0));
    EXPECT_EQ(account->preloads, 1);
    const bool online = qx_haveNet(*item);
    EXPECT_EQ(account->syncs, online ? 1 : 0);
    EXPECT_EQ(item->bInitAsynLoading(), online);
    item->initAsynLoading();
    EXPECT_EQ(account->syncs, online ? 1 : 0) << "once per item life";

    // An account syncing already gets no second sync.
    auto busy = std::make_shared<LoadingAccount>();
    busy->inProgress = true;
    auto other = RBSourceCommonItem::make(busy);
    other->setBsubscribe(true);
    other->initAsynLoading();
    EXPECT_TRUE(other->bInitAsynLoading());
    ASSERT_TRUE(test::waitFor([&] { return other->iInitAsynDBLoading() == 2; }, 20.0));
    EXPECT_EQ(busy->syncs, 0);
}

}  // namespace lunvex

namespace lunvex {

TEST(RBSourceCommonItemAccount, AKnownLossOfNetworkHoldsBackAnUnforcedSync) {
    struct CountingAccount : common_item_account_test::StoreAccount {
        int syncs = 0;
        void refreshAll(std::function<void(const std::optional<RBAccountSyncError>&)> c) override {
            ++syncs;
            c(std::nullopt);
        }
    };
    auto defaults = pf::UserDefaults::standard();
    defaults->setBool(true, "af_net_checked");
    defaults->setInteger(0, "af_netstatus");
    auto account = std::make_shared<CountingAccount>();
    auto item = RBSourceCommonItem::make(account);
    EXPECT_FALSE(item->autoDownloadData(false, true, nullptr, nullptr));
    EXPECT_EQ(account->syncs, 0);
    EXPECT_TRUE(item->autoDownloadData(true, true, nullptr, nullptr)) << "forced: the checks are skipped";
    EXPECT_EQ(account->syncs, 1);
    defaults->setInteger(2, "af_netstatus");
    EXPECT_TRUE(item->autoDownloadData(false, true, nullptr, nullptr)) << "Wi-Fi";
    EXPECT_EQ(account->syncs, 2);
    defaults->removeObjectForKey("af_net_checked");
    defaults->removeObjectForKey("af_netstatus");
}

}  // namespace lunvex
