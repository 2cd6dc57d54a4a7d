// The download half of the source record: state, queue count, the error
// counters kept in "downloadstate", and the freshness and back-off gates.
#include <algorithm>
#include <cctype>

#include "app/update/QXEItem.h"
#include "app/update/QXUpdateText.h"
#include "app/update/QXHostGate.h"
#include "app/update/QXUpdateEnvironment.h"
#include "foundation/log/Log.h"

namespace lunvex {
namespace {

constexpr double kValidDateLow = 978307200;
constexpr double kValidDateHigh = 978307200000;

bool sameError(const std::optional<pf::Error>& a, const std::optional<pf::Error>& b) {
    if (!a || !b) return !a && !b;
    return a->domain == b->domain && a->code == b->code && a->localizedDescription() == b->localizedDescription();
}

OptText textValue(const pf::Value& v) {
    if (!v.isString()) return std::nullopt;
    return v.asString();
}

}  // namespace

std::int64_t QXEItem::downloadState() const {
    std::lock_guard lock(stateLock_);
    return downloadState_;
}

void QXEItem::setDownloadState(std::int64_t state) {
    bool changed = false;
    {
        std::lock_guard lock(stateLock_);
        changed = downloadState_ != state;
        downloadState_ = state;
    }
    if (changed) setChangedSelectorStr(std::string("downloadState"));
}

std::int64_t QXEItem::inDownloadQueueCount() const {
    std::lock_guard lock(stateLock_);
    return inDownloadQueueCount_;
}

void QXEItem::setInDownloadQueueCount(std::int64_t count) {
    std::lock_guard lock(stateLock_);
    inDownloadQueueCount_ = std::max<std::int64_t>(0, count);
}

void QXEItem::incrementInDownloadQueueCount() {
    std::lock_guard lock(stateLock_);
    ++inDownloadQueueCount_;
}

void QXEItem::decrementInDownloadQueueCount() {
    std::lock_guard lock(stateLock_);
    inDownloadQueueCount_ = std::max<std::int64_t>(0, inDownloadQueueCount_ - 1);
}

OptInt QXEItem::downloadAddResult() const {
    std::lock_guard lock(stateLock_);
    return downloadAddResult_;
}

void QXEItem::setDownloadAddResult(OptInt result) {
    bool changed = false;
    {
        std::lock_guard lock(stateLock_);
        changed = downloadAddResult_ != result;
        downloadAddResult_ = result;
    }
    if (changed) setChangedSelectorStr(std::string("downloadAddResult"));
}

pf::Dictionary& QXEItem::downloadOthers() {
    if (!others) others.emplace();
    pf::Value& v = (*others)["downloadstate"];
    return v.mutableDictionary();
}

void QXEItem::storeCounter(std::int64_t& field, const char* key, std::int64_t value) {
    if (field == value) return;
    field = value;
    downloadOthers().set(key, pf::Value(value));
}

void QXEItem::setDownloadConnectTimeout(std::int64_t v) { storeCounter(connectTimeout_, "downloadConnectTimeout", v); }
void QXEItem::setDownloadConnectInvalid(std::int64_t v) { storeCounter(connectInvalid_, "dConnectInvalid", v); }
void QXEItem::setDownloadRCodeInvalid(std::int64_t v) { storeCounter(rcodeInvalid_, "dRCodeInvalid", v); }
void QXEItem::setDownloadDataInvalidCount(std::int64_t v) { storeCounter(dataInvalid_, "dDataInvalid", v); }
void QXEItem::setDownloadMimtypeInvalidCount(std::int64_t v) { storeCounter(mimeInvalid_, "dMtInvalid", v); }

void QXEItem::setLastDownloadDate(const std::optional<pf::Date>& date) {
    if (date == lastDownloadDate_) return;
    lastDownloadDate_ = date;
    if (date) downloadOthers().set("lastDownloadDate", pf::Value(date->secondsSince1970));
}

void QXEItem::setLastSaveDownloadDate(const std::optional<pf::Date>& date) {
    if (date == lastSaveDownloadDate_) return;
    lastSaveDownloadDate_ = date;
    if (date) downloadOthers().set("lastDownloadDate", pf::Value(date->secondsSince1970));
}

void QXEItem::reloadLastSaveDownloadDate() {
    if (!others) return;
    const pf::Value& state = others->get("downloadstate");
    if (!state.isDictionary()) return;
    const pf::Value& v = state.asDictionary().get("lastDownloadDate");
    if (v.isNumber() && v.doubleValue() > kValidDateLow && v.doubleValue() <= kValidDateHigh)
        lastSaveDownloadDate_ = pf::Date{v.doubleValue()};
}

void QXEItem::otherChanged() {
    if (!others) return;
    const pf::Value& stateValue = others->get("downloadstate");
    if (!stateValue.isDictionary()) return;
    const pf::Dictionary& state = stateValue.asDictionary();
    const pf::Value& error = state.get("lerror");
    if (error.isDictionary()) {
        const auto& e = error.asDictionary();
        lastError_ = pf::Error::make(e.get("d").isString() ? e.get("d").asString() : std::string(),
                                     e.get("c").integerValue(),
                                     e.get("l").isString() ? e.get("l").asString() : std::string());
    } else {
        lastError_.reset();
    }
    connectInvalid_ = state.get("dConnectInvalid").integerValue();
    rcodeInvalid_ = state.get("dRCodeInvalid").integerValue();
    dataInvalid_ = state.get("dDataInvalid").integerValue();
    connectTimeout_ = state.get("downloadConnectTimeout").integerValue();
    mimeInvalid_ = state.get("dMtInvalid").integerValue();
    if (!lastSaveDownloadDate_) reloadLastSaveDownloadDate();
    if (!lastDownloadDate_) lastDownloadDate_ = lastSaveDownloadDate_;
}

void QXEItem::setLastError(const std::optional<pf::Error>& error) {
    if (!error && !lastError_) return;
    lastError_ = error;
    pf::Dictionary& state = downloadOthers();
    if (error) {
        pf::Dictionary record{{"d", pf::Value(error->domain)},
                              {"c", pf::Value(error->code)},
                              {"l", pf::Value(error->localizedDescription())}};
        const pf::Value& stored = state.get("lerror");
        if (stored.isDictionary()) {
            const auto& s = stored.asDictionary();
            if (s.get("d") == record.get("d") && s.get("c") == record.get("c") && s.get("l") == record.get("l"))
                return;
        }
        const double now = qxUpdateNow();
        record.set("sd", stored.isDictionary() && stored.asDictionary().contains("sd")
                             ? stored.asDictionary().get("sd")
                             : pf::Value(now));
        record.set("ld", pf::Value(now));
        state.set("lerror", pf::Value(std::move(record)));
    } else {
        state.remove("lerror");
    }
    setChangedSelectorStr(std::string("lastError"));
}

std::optional<pf::Dictionary> QXEItem::updateDownloadOtherState(std::int64_t connect, std::int64_t timeout,
                                                                std::int64_t rcode, std::int64_t dataInvalid,
                                                                const std::optional<pf::Error>& error,
                                                                std::int64_t statusCode, const OptText& mimeType,
                                                                const OptText& ianaName,
                                                                const std::optional<pf::Dictionary>& headers, bool) {
    const OptText before = othersJSONString();
    int changes = 0;
    auto step = [&](std::int64_t flag, std::int64_t current, void (QXEItem::*set)(std::int64_t)) {
        if (flag > 0) {
            (this->*set)(current + 1);
            ++changes;
        } else if (flag == 0 && current > 0) {
            (this->*set)(0);
            ++changes;
        }
    };
    step(connect, connectInvalid_, &QXEItem::setDownloadConnectInvalid);
    step(timeout, connectTimeout_, &QXEItem::setDownloadConnectTimeout);
    step(rcode, rcodeInvalid_, &QXEItem::setDownloadRCodeInvalid);
    step(dataInvalid, dataInvalid_, &QXEItem::setDownloadDataInvalidCount);
    if (!sameError(error, lastError_)) {
        setLastError(error);
        ++changes;
    }
    pf::Dictionary& state = downloadOthers();
    if (ianaName && !ianaName->empty() && textValue(state.get("IANAName")) != ianaName) {
        state.set("IANAName", pf::Value(*ianaName));
        ++changes;
    }
    if (statusCode != 0 && (!state.get("rescode").isNumber() || state.get("rescode").integerValue() != statusCode)) {
        state.set("rescode", pf::Value(statusCode));
        ++changes;
    }
    if (mimeType && !mimeType->empty()) {
        if (textValue(state.get("mimtype")) != mimeType) {
            state.set("mimtype", pf::Value(*mimeType));
            ++changes;
        }
        if (isRSSFeed()) {
            if (qxUpdateLowered(*mimeType).find("xml") != std::string::npos) setDownloadMimtypeInvalidCount(0);
            else setDownloadMimtypeInvalidCount(mimeInvalid_ + 1);
        }
    } else if (connectInvalid_ == 0 && connectTimeout_ == 0 && rcodeInvalid_ == 0) {
        setDownloadMimtypeInvalidCount(0);
    }
    pf::Dictionary& stored = downloadOthers();
    if (headers) {
        const pf::Value* length = nullptr;
        const pf::Value* date = nullptr;
        for (const auto& key : headers->keys()) {
            if (qxUpdateLowered(key) == "content-length") length = headers->find(key);
            if (qxUpdateLowered(key) == "date") date = headers->find(key);
        }
        if (length) {
            std::int64_t n = length->integerValue();
            if (!stored.get("clen").isNumber() || stored.get("clen").integerValue() != n) {
                stored.set("clen", pf::Value(n));
                ++changes;
            }
        }
        if (date) stored.set("Date", *date);
        else stored.remove("Date");
    }
    const double now = qxUpdateNow();
    if (!lastSaveDownloadDate_) reloadLastSaveDownloadDate();
    if (!lastDownloadDate_) lastDownloadDate_ = lastSaveDownloadDate_;
    if (!lastDownloadDate_) {
        setLastSaveDownloadDate(pf::Date{now});
        lastDownloadDate_ = pf::Date{now};
        ++changes;
    } else if (!lastSaveDownloadDate_ || now - lastSaveDownloadDate_->secondsSince1970 > 300) {
        lastSaveDownloadDate_ = pf::Date{now};
        lastDownloadDate_ = pf::Date{now};
        downloadOthers().set("lastDownloadDate", pf::Value(now));
        ++changes;
    } else {
        lastDownloadDate_ = pf::Date{now};
    }
    if (changes > 0 && (!others || others->empty())) pf::log::write("others exception");
    const OptText after = othersJSONString();
    if (after && after != before && changes != 0) return pf::Dictionary{{"others", pf::Value(*after)}};
    return std::nullopt;
}

// The caller saves others (the record has no database of its own).
void QXEItem::resetDownloadError() {
    setLastError(std::nullopt);
    setDownloadRCodeInvalid(0);
    setDownloadConnectInvalid(0);
    setDownloadDataInvalidCount(0);
    pf::Dictionary& state = downloadOthers();
    if (auto mime = textValue(state.get("mimtype")); mime && mime->find("xml") == std::string::npos)
        state.remove("mimtype");
}

void QXEItem::updateDownloadDateRepeat(std::int64_t n) {
    if (n < 0) return;
    if (n != 0) ++repeatCount_;
    else if (repeatCount_ > 0) repeatCount_ = 0;
}

std::int64_t QXEItem::downloadPriority() const {
    return repeatCount_ + 1000 * connectTimeout_ + 100 * rcodeInvalid_ +
           10 * (mimeInvalid_ + connectInvalid_ + dataInvalid_);
}

bool QXEItem::dateTimeout(const std::optional<pf::Date>& date, double seconds) {
    if (!date) return true;
    return dateNumberTimeout(date->secondsSince1970, seconds);
}

bool QXEItem::dateNumberTimeout(const std::optional<double>& time, double seconds) {
    if (!time || *time < kValidDateLow) return true;
    return qxUpdateNow() - *time >= seconds;
}

bool QXEItem::shouldDownload(std::int64_t) {
    if (!allowsCellularAccess() && !qxUpdateHaveWiFi() && qxUpdateIsCellular()) return false;
    if (!lastdate || *lastdate < 1) return true;
    OptInt minutes;
    if (uttl && *uttl >= 0) minutes = uttl;
    else if (ttl && *ttl >= 0) minutes = ttl;
    if (!minutes) return true;
    const double period = static_cast<double>(*minutes) * 60;
    const double now = qxUpdateNow();
    if (lpubdate && *lpubdate > 0 && *lpubdate < now) {
        if (now < *lpubdate + period) return false;
        if (*lastdate < *lpubdate + period) return true;
    }
    return now >= *lastdate + period;
}

bool QXEItem::shouldBackgroundDownload(std::int64_t downloadType, bool manual) {
    if (url && QXHostGate::shared().pausedForURL(*url)) return false;
    double ttlNumber = 0;
    if (uttl && *uttl >= 0) ttlNumber = static_cast<double>(*uttl);
    else if (ttl && *ttl >= 0) ttlNumber = static_cast<double>(*ttl);
    const std::int64_t errors = connectTimeout_ + rcodeInvalid_ + connectInvalid_;
    std::uint64_t period = 0;
    double delay = 0;
    if (errors > 0) {
        ++errorCheckCount_;
        std::int64_t perError = 0;
        if (downloadType == 1) {
            period = manual ? 20 : 30;
            perError = manual ? 120 : 240;
        } else if (downloadType == 2) {
            period = manual ? 10 : 15;
            perError = manual ? 60 : 90;
        } else {
            period = manual ? 3 : 6;
            perError = manual ? 5 : 8;
        }
        delay = static_cast<double>(errors * perError);
    } else if (dataInvalid_ > 0 || mimeInvalid_ > 0) {
        ++errorCheckCount_;
        if (downloadType != 1) return manual;
        period = manual ? 10 : 20;
        const std::int64_t count = dataInvalid_ > 0 ? dataInvalid_ : mimeInvalid_;
        const std::int64_t each = dataInvalid_ > 0 ? (manual ? 60 : 120) : (manual ? 50 : 100);
        delay = std::max(static_cast<double>(count * each), ttlNumber);
    } else {
        return true;
    }
    if (errorCheckCount_ % period != 1) return false;
    return dateTimeout(lastDownloadDate_, delay);
}

OptText QXEItem::validatorETag() { return textValue(downloadOthers().get("etag")); }
OptText QXEItem::validatorLastModified() { return textValue(downloadOthers().get("lastmodified")); }

bool QXEItem::setValidators(const OptText& etag, const OptText& lastModified) {
    pf::Dictionary& state = downloadOthers();
    bool changed = false;
    auto store = [&](const char* key, const OptText& value) {
        if (textValue(state.get(key)) == value) return;
        changed = true;
        if (value) state.set(key, pf::Value(*value));
        else state.remove(key);
    };
    store("etag", etag);
    store("lastmodified", lastModified);
    return changed;
}

}  // namespace lunvex
