#include "app/sources/manager/RBSourceCommonItem.h"

#include <algorithm>
#include <regex>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/common/foundation/NetworkCheck.h"
#include "app/ui/common/foundation/StringSearch.h"

#include "app/sources/manager/RBRelativeDate.h"
#include "app/sources/manager/RBUtils.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "foundation/value/Date.h"

namespace lunvex {

RBSourceCommonItemPtr RBSourceCommonItem::make(RBAccountPtr account) {
    // An account without an id has no id string, so no row.
    if (!account || account->accountID().empty()) return nullptr;
    auto item = makeWithAccountId(account->accountID());
    item->setDataAdapter(std::move(account));
    return item;
}

RBSourceCommonItemPtr RBSourceCommonItem::makeWithAccountId(const std::string& accountID) {
    RBSourceCommonItemPtr item(new RBSourceCommonItem());
    item->middleId_ = accountID;
    return item;
}

RBSourceCommonItemPtr RBSourceCommonItem::makeWithCommonSessionId(const std::string& sessionId, RBAccountPtr account) {
    static const std::regex pattern("ac_(.*)_ac");
    std::smatch match;
    if (!std::regex_search(sessionId, match, pattern)) return nullptr;
    auto item = makeWithAccountId(match[1].str());
    item->dbIdCacheString_ = sessionId;
    item->setDataAdapter(std::move(account));
    return item;
}

RBSourceCommonItem::~RBSourceCommonItem() { unbind(acc()); }

std::string RBSourceCommonItem::middleId() const {
    std::lock_guard lock(accountMutex_);
    return middleId_;
}

OptText RBSourceCommonItem::relayedChangedKey(const std::string& key) {
    if (key == "lastReadArticleTime") return std::string("flastRead");
    if (key == "name" || key == "username" || key == "others_config_remarks") return std::string("name");
    if (key == "unreadCount") return std::string("badgeValue");
    if (key == "isActive") return std::string("isActive");
    return std::nullopt;
}

void RBSourceCommonItem::unbind(const RBAccountPtr& account) {
    std::uint64_t token = 0;
    std::vector<pf::NotificationCenter::Token> observers;
    pf::NotificationCenter* center = nullptr;
    {
        std::lock_guard lock(accountMutex_);
        std::swap(token, changedKeyToken_);
        observers.swap(accountObservers_);
        std::swap(center, observedCenter_);
    }
    if (account && token) account->removeChangedSelectorObserver(token);
    if (center)
        for (auto t : observers) center->removeObserver(t);
}

void RBSourceCommonItem::setDataAdapter(RBAccountPtr account) {
    RBAccountPtr old = acc();
    if (old == account) return;
    unbind(old);
    {
        std::lock_guard lock(accountMutex_);
        account_ = account;
    }
    if (!account) return;
    // The stored flags become the row's (equal, so not written back).
    bsession_ = config_bsession();
    bsubscribe_ = config_bsubscribe();
    std::weak_ptr<RBSourceCommonItem> weak;
    if (auto self = weak_from_this().lock()) weak = std::static_pointer_cast<RBSourceCommonItem>(self);
    if (weak.expired()) return;
    std::weak_ptr<RBAccount> from = account;
    const std::uint64_t token = account->addChangedSelectorObserver([weak, from](const std::string& key) {
        auto self = weak.lock();
        auto bound = from.lock();
        if (!self || !bound || self->acc() != bound || key.empty()) return;
        if (auto signal = relayedChangedKey(key)) self->setChangedSelectorStr(*signal);
    });
    std::vector<pf::NotificationCenter::Token> observers;
    pf::NotificationCenter* center = nullptr;
    if (auto object = account->notificationObject()) {
        center = center_.load();
        if (!center) center = &pf::NotificationCenter::defaultCenter();
        auto relay = [weak, from](const char* signal) {
            return [weak, from, signal](const pf::Notification&) {
                auto self = weak.lock();
                if (self && self->acc() && self->acc() == from.lock()) self->setChangedSelectorStr(std::string(signal));
            };
        };
        observers.push_back(center->addObserver(kAccountDisplayNameDidChangeNotification, object,
                                                pf::DispatchQueue::main(), relay("title")));
        observers.push_back(center->addObserver(kAccountUnreadCountDidChangeNotification, object,
                                                pf::DispatchQueue::main(), relay("badgeValue")));
    }
    std::lock_guard lock(accountMutex_);
    changedKeyToken_ = token;
    accountObservers_ = std::move(observers);
    observedCenter_ = center;
}

std::string RBSourceCommonItem::title() const {
    if (!acc()) return {};
    if (auto remarks = config_remarks(); remarks && !remarks->empty()) return *remarks;
    return acc()->nameForDisplay();
}

std::string RBSourceCommonItem::rssUrl() const {
    return acc() ? acc()->serverURL().value_or("") : std::string();
}

std::string RBSourceCommonItem::dateDes() const {
    return acc() ? RBRelativeDate::text(acc()->lastReadArticleTime()) : std::string();
}

std::optional<pf::graphics::Image> RBSourceCommonItem::rqImage(pf::Size iconSize) const {
    const std::string url = rssUrl();
    if (url.empty()) return std::nullopt;
    return RBUtils::rqImage(iconSize, url);
}

bool RBSourceCommonItem::shouldDownload(const RBAccountRefreshFacts& f, double now) {
    if (!f.allowsCellularAccess && !f.haveWiFi && f.haveWWAN) return false;
    // No end: never fetched when there is no start either, else a first fetch runs.
    if (!f.lastUDate) return !f.startUDate;
    if (f.startUDate && *f.startUDate >= *f.lastUDate) return false;
    if (*f.lastUDate < 1) return true;
    std::optional<std::int64_t> interval;
    if (f.uttl && *f.uttl >= 0)
        interval = f.uttl;
    else if (f.ttl && *f.ttl >= 0)
        interval = f.ttl;
    if (!interval) return true;
    return now >= *f.lastUDate + static_cast<double>(*interval) * 60.0;
}

bool RBSourceCommonItem::shouldDownload(std::int64_t) const {
    if (!acc()) return false;
    auto facts = acc()->refreshFacts();
    // Options the user stored win over what the account reports.
    if (acc()->othersObjectForKey("config_allowsCellularAccess").isNumber())
        facts.allowsCellularAccess = config_allowsCellularAccess();
    if (const pf::Value u = acc()->othersObjectForKey("config_uttl"); u.isNumber()) facts.uttl = u.integerValue();
    if (const pf::Value t = acc()->othersObjectForKey("config_ttl"); t.isNumber()) facts.ttl = t.integerValue();
    return shouldDownload(facts, pf::Date::now().secondsSince1970);
}

bool RBSourceCommonItem::shouldBackgroundDownload(std::int64_t downloadType, bool manual) const {
    return shouldDownload(manual ? 2 : (downloadType != 1 ? 1 : 0));
}

bool RBSourceCommonItem::autoDownloadData(bool force, bool manual, std::function<bool()>, RefreshCompletion completion) {
    if (!acc() || bdownload_.load()) return false;
    if (!force && !shouldDownload(manual ? 2 : 1)) return false;
    // A known network state holds back an unforced sync without a usable network.
    if (!force && qx_NetChecked(*this) && (qx_NetNoOpen(*this) || !qx_haveNet(*this))) return false;
    if (bdownload_.exchange(true)) return false;
    const std::int64_t before = acc()->unreadCount();
    std::weak_ptr<RBSourceCommonItem> weak = std::static_pointer_cast<RBSourceCommonItem>(shared_from_this());
    auto account = acc();
    account->refreshAll([weak, account, before, completion](const std::optional<RBAccountSyncError>& failure) {
        const std::int64_t after = account->unreadCount();
        auto self = weak.lock();
        if (self) self->bdownload_ = false;
        OptText message;
        if (!failure) {
            pf::log::write("account refreshAll success");
        } else {
            // Domain and code only: descriptions may carry addresses or names.
            const pf::Error& shown = failure->inner ? *failure->inner : failure->error;
            pf::log::write("1 account refreshAll failed,error: " + shown.domain + " " + std::to_string(shown.code));
            if (failure->inner) {
                if (failure->innerIsCredentials) {
                    message = failure->inner->localizedDescription();
                    if (self) self->setActive(false);
                }
            } else {
                message = failure->error.localizedDescription();
            }
        }
        if (completion) completion(self, !failure, 0, after > before ? after - before : 0, message);
    });
    return true;
}

std::string RBSourceCommonItem::dbIdString() const {
    std::lock_guard lock(accountMutex_);
    if (middleId_.empty()) return {};
    // A cache of 6 characters or fewer has no account id in it.
    if (dbIdCacheString_.size() <= 6) dbIdCacheString_ = "ac_" + middleId_ + "_ac";
    return dbIdCacheString_;
}

void RBSourceCommonItem::setBsession(bool on) {
    // Kept with the account, so the row is on the home list after a restart.
    if (acc() && config_bsession() != on) setConfig_bsession(on);
    if (bsession_.exchange(on) != on) setChangedSelectorStr(std::string("bsession"));
}

void RBSourceCommonItem::setBsubscribe(bool on) {
    if (acc() && config_bsubscribe() != on) setConfig_bsubscribe(on);
    if (bsubscribe_.exchange(on) != on) setChangedSelectorStr(std::string("bsubscribe"));
}

bool RBSourceCommonItem::setActive(bool on) {
    if (!acc() || acc()->isActive() == on) return false;
    acc()->setActive(on);
    return true;
}

}  // namespace lunvex

// ---------------------------------------------------------------- row answers


namespace lunvex {

bool RBSourceCommonItem::isTop() const {
    if (!acc()) return false;
    const pf::Value v = acc()->othersObjectForKey("isTop");
    return v.isNumber() && v.boolValue();
}

std::optional<pf::Date> RBSourceCommonItem::topDate() const {
    if (!acc()) return std::nullopt;
    const pf::Value v = acc()->othersObjectForKey("topDate");
    if (!v.isDate()) return std::nullopt;
    return v.asDate();
}

void RBSourceCommonItem::setTop(bool on) {
    if (!acc() || on == isTop()) return;
    // The manager moves the row while the flag still reads the old value
    // (it refuses a row already where it is asked to go); then it is stored.
    if (auto mg = sourceManager())
        mg->setSessionSubscribe(std::static_pointer_cast<RBSourceCommonItem>(shared_from_this()), on);
    acc()->setOthersObject(pf::Value(pf::Date::now()), "topDate");
    acc()->setOthersObject(pf::Value(on), "isTop");
    setChangedSelectorStr(std::string("isTop"));
}

void RBSourceCommonItem::setTopDate(const std::optional<pf::Date>& date) {
    if (!acc()) return;
    auto current = topDate();
    const bool same = current.has_value() == date.has_value() &&
                      (!date || current->secondsSince1970 == date->secondsSince1970);
    if (!same) acc()->setOthersObject(date ? pf::Value(*date) : pf::Value::null(), "topDate");
}

std::string RBSourceCommonItem::avatarTitle() const {
    if (!acc()) return {};
    auto name = acc()->nameForDisplay();
    return name.empty() ? title() : name;
}

std::int64_t RBSourceCommonItem::badgeValue() const {
    return acc() ? std::max<std::int64_t>(0, acc()->unreadCount()) : 0;
}

OptText RBSourceCommonItem::baseCountDesc() const {
    const std::int64_t unread = acc() ? acc()->unreadCount() : 0;
    if (unread < 1) return std::nullopt;
    std::string text = yw::localized("未读[%@]");
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, std::to_string(unread));
    return text;
}

bool RBSourceCommonItem::matcheSearchKey(const std::string& key) const {
    if (key.empty() || !acc()) return false;
    auto account = acc();
    std::vector<std::string> fields;
    if (auto remarks = config_remarks()) fields.push_back(*remarks);
    for (const auto& f : {account->name(), account->username(), account->defaultName()})
        if (f) fields.push_back(*f);
    if (auto url = rssUrl(); !url.empty()) fields.push_back(url);
    for (const auto& f : fields)
        if (rsearchSampleMatch(f)(key)) return true;
    return Settings::set()->searchEnableFuzzyInSourceList() && rsearchFuzzyMatch(title())(key);
}

bool RBSourceCommonItem::IsAccountId(const std::string& text) {
    static const std::regex pattern("ac_(.*)_ac");
    return std::regex_search(text, pattern);
}

OptText RBSourceCommonItem::dbIdStringForAccount(const RBAccountPtr& account) {
    if (!account || account->accountID().empty()) return std::nullopt;
    return "ac_" + account->accountID() + "_ac";
}

}  // namespace lunvex
