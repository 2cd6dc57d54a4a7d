// ctest-labels: unit
#include "app/sources/manager/RBSourceCommonItem.h"

#include <gtest/gtest.h>

#include <mutex>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/sources/manager/QXENewsUtils.h"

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

    auto none = RBSourceCommonItem::make(nullptr);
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

}  // namespace lunvex
