// ctest-labels: unit
#include "app/sources/manager/RBSourceCommonItem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "SourceManagerTestSupport.h"
#include "TestSupport.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/QXENewsUtils.h"
#include "app/sources/manager/RBSourceMessageOutlet.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

namespace common_item_options_test {
// An account whose metadata keeps the extra options and counts the changes
// it stores (an equal value is not a change).
struct OptionsAccount : RBAccount {
    mutable std::mutex m;
    pf::Dictionary others;
    int changes = 0;
    RBAccountRefreshFacts facts;
    std::string accountID() const override { return "7"; }
    std::string nameForDisplay() const override { return "Reader"; }
    bool isActive() const override { return true; }
    void setActive(bool) override {}
    RBAccountRefreshFacts refreshFacts() const override { return facts; }
    pf::Value othersObjectForKey(const std::string& key) const override {
        std::lock_guard lock(m);
        return others.get(key);
    }
    void setOthersObject(const pf::Value& value, const std::string& key) override {
        std::lock_guard lock(m);
        if (others.get(key) == value) return;
        if (value.isNull())
            others.remove(key);
        else
            others.set(key, value);
        ++changes;
    }
};

// Syncs on a worker, gaining the given unread articles or failing.
struct SyncingOptionsAccount : OptionsAccount {
    std::atomic<std::int64_t> unread{0}, gain{0};
    std::optional<RBAccountSyncError> failure;
    std::int64_t unreadCount() const override { return unread; }
    void refreshAll(std::function<void(const std::optional<RBAccountSyncError>&)> completion) override {
        unread += gain;
        auto f = failure;
        pf::DispatchQueue::global(pf::QoS::Utility)->async([completion, f] { completion(f); });
    }
};

struct ToastLog : RBSourceMessageOutlet {
    std::mutex m;
    std::vector<std::pair<std::string, std::string>> toasts;  // (text, sub-text)
    std::optional<pf::graphics::Image> namedImage(const std::string&) override { return std::nullopt; }
    std::optional<pf::graphics::Image> defaultMessageIcon() override { return std::nullopt; }
    void showToast(const std::string& text, const std::optional<pf::graphics::Image>&,
                   const std::string& subText) override {
        std::lock_guard lock(m);
        toasts.emplace_back(text, subText);
    }
    std::size_t count() {
        std::lock_guard lock(m);
        return toasts.size();
    }
};

std::vector<std::int64_t> values(const std::vector<pf::Dictionary>& list) {
    std::vector<std::int64_t> out;
    for (const auto& e : list) out.push_back(e.get("value").integerValue());
    return out;
}

std::vector<std::int64_t> selected(const std::vector<pf::Dictionary>& list) {
    std::vector<std::int64_t> out;
    for (const auto& e : list)
        if (e.get("selected").integerValue() == 1) out.push_back(e.get("value").integerValue());
    return out;
}

std::string nameOf(const std::vector<pf::Dictionary>& list, std::int64_t value) {
    for (const auto& e : list)
        if (e.get("value").integerValue() == value) return e.get("name").asString();
    return "missing";
}
}  // namespace common_item_options_test

using namespace common_item_options_test;

TEST(RBSourceCommonItemOptions, DefaultsWritesAndWhatTheRowAnswers) {
    auto account = std::make_shared<OptionsAccount>();
    auto item = RBSourceCommonItem::make(account);
    EXPECT_TRUE(item->config_remind());
    EXPECT_TRUE(item->config_autoUpdate());
    EXPECT_TRUE(item->config_allowsCellularAccess());
    EXPECT_FALSE(item->config_bsession());
    EXPECT_FALSE(item->config_bsubscribe());
    EXPECT_FALSE(item->config_doNotDisturb());
    EXPECT_FALSE(item->config_enableBurnAfterReading());
    EXPECT_EQ(item->config_ttl().integerValue(), 5);
    EXPECT_EQ(item->config_uttl().integerValue(), 10);
    EXPECT_EQ(item->config_readType(), 0);
    EXPECT_EQ(item->config_browserType(), 0);
    EXPECT_EQ(account->changes, 0) << "reading writes nothing";

    auto none = RBSourceCommonItem::makeWithAccountId("0");
    EXPECT_FALSE(none->config_remind()) << "without an account every option reads NO";
    EXPECT_TRUE(none->config_ttl().isNull());
    EXPECT_EQ(none->title(), "");

    item->setConfig_readType(7);
    EXPECT_EQ(item->readTypeDesc(), QXENewsUtils::ReadTypeDesc(0)) << "out of range: the first name";
    item->setConfig_browserType(2);
    EXPECT_EQ(item->browserTypeDesc(), QXENewsUtils::BrowserTypeDesc(2));

    // Remarks become the title; cleared, the account's name is back.
    item->setConfig_remarks(std::string("Mine"));
    EXPECT_EQ(item->title(), "Mine");
    item->setConfig_remarks(std::string());
    EXPECT_EQ(item->title(), "Reader");
    item->setConfig_remarks(std::nullopt);
    EXPECT_FALSE(account->othersObjectForKey("config_remarks").isString());

    // Writing the same value twice is one change.
    const int before = account->changes;
    item->setConfig_doNotDisturb(true);
    item->setConfig_doNotDisturb(true);
    EXPECT_EQ(account->changes, before + 1);
    EXPECT_TRUE(item->doNotDisturb());
    item->setConfig_remind(false);
    EXPECT_FALSE(item->isRemind());

    // The home-list and subscribed flags are kept with the account and come back with it.
    item->setBsession(true);
    item->setBsubscribe(true);
    EXPECT_TRUE(item->config_bsession());
    auto again = RBSourceCommonItem::make(account);
    EXPECT_TRUE(again->bsession());
    EXPECT_TRUE(again->bsubscribe());
}

TEST(RBSourceCommonItemOptions, TheIntervalInForceAndTheQuickChoices) {
    const std::string minute = yw::localized("分钟");
    struct Case {
        const char* what;
        std::optional<std::int64_t> uttl;
        std::vector<std::int64_t> values;
        std::int64_t selected;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, {-1, 5, 10, 30, 60, 1440}, 10},
        {"automatic", -1, {-1, 5, 10, 30, 60, 1440}, 5},
        {"a custom value", 45, {-1, 5, 10, 30, 45, 60, 1440}, 45},
        {"the default value", 5, {-1, 5, 10, 30, 60, 1440}, 5},
    };
    for (const auto& c : cases) {
        auto account = std::make_shared<OptionsAccount>();
        auto item = RBSourceCommonItem::make(account);
        if (c.uttl) item->setConfig_uttl(pf::Value(*c.uttl));
        auto list = item->_userFastSetTTLList();
        EXPECT_EQ(values(list), c.values) << c.what;
        EXPECT_EQ(selected(list), std::vector<std::int64_t>{c.selected}) << c.what;
        EXPECT_EQ(item->_currentTTLInformation().get("value").integerValue(), c.selected) << c.what;
        // The default entry always carries the default's own name.
        EXPECT_EQ(nameOf(list, 5), *item->_serverTTLStringDesc()) << c.what;
    }
    auto item = RBSourceCommonItem::make(std::make_shared<OptionsAccount>());
    EXPECT_EQ(item->_ttlStringDesc(), "10(" + minute + ")");
    EXPECT_NE(item->_serverTTLStringDesc()->find('5'), std::string::npos);
    // Neither interval: automatic.
    item->setConfig_uttl(pf::Value(std::int64_t(-1)));
    item->setConfig_ttl(pf::Value(std::int64_t(-1)));
    EXPECT_FALSE(item->_serverttlInformation());
    EXPECT_EQ(item->_currentTTLInformation().get("value").integerValue(), -1);
    EXPECT_EQ(item->_ttlStringDesc(), yw::localized("自动"));
    EXPECT_EQ(values(item->_userFastSetTTLList()), (std::vector<std::int64_t>{-1, 10, 30, 60, 1440}));
}

TEST(RBSourceCommonItemOptions, StoredIntervalsAndCellularChoiceDecideTheRefreshGate) {
    auto account = std::make_shared<OptionsAccount>();
    const double now = pf::Date::now().secondsSince1970;
    account->facts.lastUDate = now - 20 * 60;  // fetched 20 minutes ago
    account->facts.uttl = 10;
    auto item = RBSourceCommonItem::make(account);
    EXPECT_TRUE(item->shouldDownload(1)) << "the account's 10 minutes have passed";
    item->setConfig_uttl(pf::Value(std::int64_t(30)));
    EXPECT_FALSE(item->shouldDownload(1)) << "the user's 30 minutes have not";
    account->facts.haveWiFi = false;
    account->facts.haveWWAN = true;
    item->setConfig_uttl(pf::Value(std::int64_t(10)));
    EXPECT_TRUE(item->shouldDownload(1));
    item->setConfig_allowsCellularAccess(false);
    EXPECT_FALSE(item->shouldDownload(1)) << "no refresh over cellular data";
}

TEST(RBSourceCommonItemOptions, ASyncWithAMessageToastsWhatCameOrWhatWentWrong) {
    auto outlet = std::make_shared<ToastLog>();
    setSourceMessageOutlet(outlet);
    auto account = std::make_shared<SyncingOptionsAccount>();
    auto item = RBSourceCommonItem::make(account);
    item->setConfig_remarks(std::string("Mine"));
    struct Case {
        const char* what;
        std::int64_t gain;
        bool fails, pop, doNotDisturb;
        std::string text;  // "" for no toast
    };
    pf::Error error;
    error.domain = "sync";
    error.code = 3;
    const std::string added = yw::localized("%@ articles added");
    const std::string three = added.substr(0, added.find("%@")) + "3" + added.substr(added.find("%@") + 2);
    const Case cases[] = {
        {"articles came", 3, false, true, false, three},
        {"the pop block says no", 3, false, false, false, ""},
        {"do not disturb", 3, false, true, true, ""},
        {"nothing came", 0, false, true, false, ""},
        {"a failure", 0, true, true, false, error.localizedDescription()},
    };
    for (const auto& c : cases) {
        account->gain = c.gain;
        account->failure = c.fails ? std::optional<RBAccountSyncError>(RBAccountSyncError{error, std::nullopt, false})
                                   : std::nullopt;
        item->setConfig_doNotDisturb(c.doNotDisturb);
        item->setConfig_remind(false);
        const auto before = outlet->count();
        std::atomic<int> asked{0};
        ASSERT_TRUE(item->autoDownloadDataAlertMsg(true, true, [&, pop = c.pop] {
            ++asked;
            return pop;
        })) << c.what;
        ASSERT_TRUE(test::waitFor([&] { return asked.load() == 1; }, 20.0)) << c.what;
        ASSERT_TRUE(test::waitFor([&] { return !item->refreshing(); }, 20.0)) << c.what;
        ASSERT_EQ(outlet->count(), before + (c.text.empty() ? 0 : 1)) << c.what;
        if (!c.text.empty()) {
            std::lock_guard lock(outlet->m);
            EXPECT_EQ(outlet->toasts.back().first, c.text) << c.what;
            EXPECT_EQ(outlet->toasts.back().second, "Mine") << c.what;
        }
    }
    setSourceMessageOutlet(nullptr);
}

TEST(RBSourceCommonItemOptions, RowAnswersAndAPinKeptWithTheAccount) {
    EXPECT_TRUE(RBSourceCommonItem::IsAccountId("x ac_a_b_ac y"));
    EXPECT_FALSE(RBSourceCommonItem::IsAccountId("s_5_s"));
    EXPECT_FALSE(RBSourceCommonItem::dbIdStringForAccount(nullptr));

    source_manager_test::Fixture fx(source_manager_test::freshHome("common-item-rows"));
    fx.mg->loadDataFromDB(true, false);
    auto account = std::make_shared<SyncingOptionsAccount>();
    EXPECT_EQ(RBSourceCommonItem::dbIdStringForAccount(account).value_or(""), "ac_7_ac");
    fx.mg->sourceCommonChangedNotificationAccount(account, 0);
    auto item = fx.mg->_safe_getCommonItemForKey("ac_7_ac");
    ASSERT_TRUE(item);

    account->unread = -3;
    EXPECT_EQ(item->badgeValue(), 0);
    EXPECT_FALSE(item->canSetReaded());
    EXPECT_FALSE(item->baseCountDesc());
    account->unread = 4;
    EXPECT_TRUE(item->canSetReaded());
    EXPECT_NE(item->baseCountDesc().value_or("").find('4'), std::string::npos);
    item->setConfig_remarks(std::string("Work feeds"));
    EXPECT_EQ(item->avatarTitle(), "Reader");
    EXPECT_TRUE(item->matcheSearchKey("Work"));
    EXPECT_TRUE(item->matcheSearchKey("Read"));
    EXPECT_FALSE(item->matcheSearchKey(""));
    EXPECT_FALSE(item->matcheSearchKey("nowhere"));

    // Pinning stores the flag and date with the account and moves the home row once.
    EXPECT_FALSE(item->isTop());
    item->setTop(true);
    EXPECT_TRUE(item->isTop());
    EXPECT_TRUE(item->topDate());
    EXPECT_EQ(item->changedSelectorStr(), "isTop");
    ASSERT_FALSE(fx.mg->sesstionTopDbIdStrings().empty());
    EXPECT_EQ(fx.mg->sesstionTopDbIdStrings().front(), "ac_7_ac");
    const int changes = account->changes;
    item->setTop(true);
    EXPECT_EQ(account->changes, changes) << "the current value changes nothing";
    EXPECT_TRUE(RBSourceCommonItem::make(account)->isTop()) << "kept with the account";
    item->setTop(false);
    auto top = fx.mg->sesstionTopDbIdStrings();
    EXPECT_EQ(std::count(top.begin(), top.end(), "ac_7_ac"), 0);
}

}  // namespace lunvex
