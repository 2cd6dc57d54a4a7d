#include "app/sources/manager/RBSourceCommonItem.h"

#include <algorithm>
#include <regex>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/common/foundation/StringSearch.h"

#include "app/sources/manager/RBRelativeDate.h"
#include "app/sources/manager/RBUtils.h"
#include "foundation/log/Log.h"
#include "foundation/value/Date.h"

namespace lunvex {

RBSourceCommonItemPtr RBSourceCommonItem::make(RBAccountPtr account) {
    RBSourceCommonItemPtr item(new RBSourceCommonItem(std::move(account)));
    // The stored flags become the row's (equal, so not written back).
    if (item->account_) {
        item->bsession_ = item->config_bsession();
        item->bsubscribe_ = item->config_bsubscribe();
    }
    return item;
}

std::string RBSourceCommonItem::title() const {
    if (!account_) return {};
    if (auto remarks = config_remarks(); remarks && !remarks->empty()) return *remarks;
    return account_->nameForDisplay();
}

std::string RBSourceCommonItem::rssUrl() const {
    return account_ ? account_->serverURL().value_or("") : std::string();
}

std::string RBSourceCommonItem::dateDes() const {
    return account_ ? RBRelativeDate::text(account_->lastReadArticleTime()) : std::string();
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
    if (!account_) return false;
    auto facts = account_->refreshFacts();
    // Options the user stored win over what the account reports.
    if (account_->othersObjectForKey("config_allowsCellularAccess").isNumber())
        facts.allowsCellularAccess = config_allowsCellularAccess();
    if (const pf::Value u = account_->othersObjectForKey("config_uttl"); u.isNumber()) facts.uttl = u.integerValue();
    if (const pf::Value t = account_->othersObjectForKey("config_ttl"); t.isNumber()) facts.ttl = t.integerValue();
    return shouldDownload(facts, pf::Date::now().secondsSince1970);
}

bool RBSourceCommonItem::shouldBackgroundDownload(std::int64_t downloadType, bool manual) const {
    return shouldDownload(manual ? 2 : (downloadType != 1 ? 1 : 0));
}

bool RBSourceCommonItem::autoDownloadData(bool force, bool manual, std::function<bool()>, RefreshCompletion completion) {
    if (!account_ || bdownload_.load()) return false;
    if (!force && !shouldDownload(manual ? 2 : 1)) return false;
    if (bdownload_.exchange(true)) return false;
    const std::int64_t before = account_->unreadCount();
    std::weak_ptr<RBSourceCommonItem> weak = std::static_pointer_cast<RBSourceCommonItem>(shared_from_this());
    auto account = account_;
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
    if (!account_) return {};
    auto id = account_->accountID();
    return id.empty() ? std::string() : "ac_" + id + "_ac";
}

void RBSourceCommonItem::setBsession(bool on) {
    // Kept with the account, so the row is on the home list after a restart.
    if (account_ && config_bsession() != on) setConfig_bsession(on);
    if (bsession_.exchange(on) != on) setChangedSelectorStr(std::string("bsession"));
}

void RBSourceCommonItem::setBsubscribe(bool on) {
    if (account_ && config_bsubscribe() != on) setConfig_bsubscribe(on);
    if (bsubscribe_.exchange(on) != on) setChangedSelectorStr(std::string("bsubscribe"));
}

bool RBSourceCommonItem::setActive(bool on) {
    if (!account_ || account_->isActive() == on) return false;
    account_->setActive(on);
    return true;
}

}  // namespace lunvex

// ---------------------------------------------------------------- row answers


namespace lunvex {

bool RBSourceCommonItem::isTop() const {
    if (!account_) return false;
    const pf::Value v = account_->othersObjectForKey("isTop");
    return v.isNumber() && v.boolValue();
}

std::optional<pf::Date> RBSourceCommonItem::topDate() const {
    if (!account_) return std::nullopt;
    const pf::Value v = account_->othersObjectForKey("topDate");
    if (!v.isDate()) return std::nullopt;
    return v.asDate();
}

void RBSourceCommonItem::setTop(bool on) {
    if (!account_ || on == isTop()) return;
    // The manager moves the row while the flag still reads the old value
    // (it refuses a row already where it is asked to go); then it is stored.
    if (auto mg = sourceManager())
        mg->setSessionSubscribe(std::static_pointer_cast<RBSourceCommonItem>(shared_from_this()), on);
    account_->setOthersObject(pf::Value(pf::Date::now()), "topDate");
    account_->setOthersObject(pf::Value(on), "isTop");
    setChangedSelectorStr(std::string("isTop"));
}

void RBSourceCommonItem::setTopDate(const std::optional<pf::Date>& date) {
    if (!account_) return;
    auto current = topDate();
    const bool same = current.has_value() == date.has_value() &&
                      (!date || current->secondsSince1970 == date->secondsSince1970);
    if (!same) account_->setOthersObject(date ? pf::Value(*date) : pf::Value::null(), "topDate");
}

std::string RBSourceCommonItem::avatarTitle() const {
    if (!account_) return {};
    auto name = account_->nameForDisplay();
    return name.empty() ? title() : name;
}

std::int64_t RBSourceCommonItem::badgeValue() const {
    return account_ ? std::max<std::int64_t>(0, account_->unreadCount()) : 0;
}

OptText RBSourceCommonItem::baseCountDesc() const {
    const std::int64_t unread = account_ ? account_->unreadCount() : 0;
    if (unread < 1) return std::nullopt;
    std::string text = yw::localized("未读[%@]");
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, std::to_string(unread));
    return text;
}

bool RBSourceCommonItem::matcheSearchKey(const std::string& key) const {
    if (key.empty() || !account_) return false;
    std::vector<std::string> fields;
    if (auto remarks = config_remarks()) fields.push_back(*remarks);
    fields.push_back(account_->nameForDisplay());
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
