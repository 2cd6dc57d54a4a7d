// Aggregate members, member titles, the per-member new-article table, the
// filter-aggregate flags and the in-app news aggregate's extra values.
#include <algorithm>

#include "app/feeds/model/QXEAggregate.h"
#include "corvik/QXDispatch.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace qxe_aggregate_members_detail {

constexpr const char* kTitles = "_d_title_";
constexpr const char* kOnci = "_d_onci";
constexpr const char* kTitleSeparator = "\u3001";

std::vector<std::string> split(const std::string& text, const std::string& sep) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        auto next = text.find(sep, at);
        out.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) break;
        at = next + sep.size();
    }
    return out;
}

std::string join(const std::vector<std::string>& parts, const std::string& sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? sep : std::string()) + parts[i];
    return out;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

OptInt intOf(const std::optional<pf::Dictionary>& d, const char* key) {
    if (!d) return std::nullopt;
    const pf::Value& v = d->get(key);
    return v.isNumber() ? OptInt(v.integerValue()) : std::nullopt;
}

}  // namespace qxe_aggregate_members_detail

// ---- members ------------------------------------------------------------------------

std::vector<std::string> QXEAggregate::idlist() const {
    std::vector<std::string> out;
    OptText text;
    {
        std::lock_guard lk(locker_);
        text = ids;
    }
    if (!text) return out;
    for (auto& piece : qxe_aggregate_members_detail::split(*text, ","))
        if (piece.size() >= 3 && std::find(out.begin(), out.end(), piece) == out.end()) out.push_back(piece);
    return out;
}

bool QXEAggregate::containsIdString(const std::string& sid) const {
    std::lock_guard lk(locker_);
    return ids && !sid.empty() && ids->find(sid) != std::string::npos;
}

void QXEAggregate::setIds(const OptText& text) {
    std::lock_guard lk(locker_);
    ids = text;
}

bool QXEAggregate::containItemRid(const OptInt& rid) const {
    {
        std::lock_guard lk(locker_);
        if (!rid || !ids || ids->size() < 5) return false;
    }
    return containsIdString("s_" + std::to_string(*rid) + "_s");
}

std::int64_t QXEAggregate::addIdString(const OptText& sid) {
    if (!sid) return -1;
    if (containsIdString(*sid)) return 0;
    OptText current;
    {
        std::lock_guard lk(locker_);
        current = ids;
    }
    setIds(current ? *current + "," + *sid : *sid);
    return 1;
}

std::int64_t QXEAggregate::removeIdString(const OptText& sid) {
    if (!sid) return -1;
    OptText current;
    {
        std::lock_guard lk(locker_);
        current = ids;
    }
    if (!current || current->find(*sid) == std::string::npos) return 0;
    std::string text = *current;
    qxe_aggregate_members_detail::replaceAll(text, *sid, "");
    while (text.find(",,") != std::string::npos) qxe_aggregate_members_detail::replaceAll(text, ",,", ",");
    if (!text.empty() && text[0] == ',') text.erase(0, 1);
    setIds(text);
    return 1;
}

bool QXEAggregate::addIdStrings(const std::vector<std::string>& sids) {
    if (sids.empty()) return false;
    OptText current;
    {
        std::lock_guard lk(locker_);
        current = ids;
    }
    if (!current || current->empty()) {
        setIds(qxe_aggregate_members_detail::join(sids, ","));
        return true;
    }
    std::string text = *current;
    bool added = false;
    for (const auto& s : sids) {
        if (s.size() < 4 || text.find(s) != std::string::npos) continue;
        text += "," + s;
        added = true;
    }
    if (added) setIds(text);
    return added;
}

bool QXEAggregate::isEqualIdList(const std::vector<std::string>& sids) const {
    auto mine = idlist();
    if (sids.empty() || sids.size() != mine.size()) return false;
    for (const auto& m : mine)
        if (std::find(sids.begin(), sids.end(), m) == sids.end()) return false;
    return true;
}

// ---- titles ---------------------------------------------------------------------------

OptText QXEAggregate::titleFromOthers() const {
    if (!others) return std::nullopt;
    const pf::Value& v = others->get(qxe_aggregate_members_detail::kTitles);
    return v.isString() ? OptText(v.asString()) : std::nullopt;
}

void QXEAggregate::setTitleToOthers(const OptText& text) {
    if (text && !others) others = pf::Dictionary();
    if (!others) return;
    if (!text) {
        others->remove(qxe_aggregate_members_detail::kTitles);
        return;
    }
    if (titleFromOthers() != text) others->set(qxe_aggregate_members_detail::kTitles, *text);
}

void QXEAggregate::setTitlesToOthers(const std::vector<std::string>& titles) {
    if (titles.empty()) setTitleToOthers(std::nullopt);
    else setTitleToOthers(qxe_aggregate_members_detail::join(titles, qxe_aggregate_members_detail::kTitleSeparator));
}

namespace qxe_aggregate_members_detail {
std::vector<std::string> titleList(const OptText& stored) {
    std::vector<std::string> list;
    if (!stored) return list;
    list = split(*stored, kTitleSeparator);
    if (!list.empty() && list.front().empty()) list.erase(list.begin());
    return list;
}
}  // namespace qxe_aggregate_members_detail

bool QXEAggregate::addTitleFromOthers(const OptText& title) {
    if (!title || title->empty()) return false;
    auto list = qxe_aggregate_members_detail::titleList(titleFromOthers());
    if (std::find(list.begin(), list.end(), *title) != list.end()) return false;
    list.push_back(*title);
    setTitlesToOthers(list);
    return true;
}

bool QXEAggregate::removeTitleFromOthers(const OptText& title) {
    if (!title || title->empty()) return false;
    auto list = qxe_aggregate_members_detail::titleList(titleFromOthers());
    if (std::find(list.begin(), list.end(), *title) == list.end()) return false;
    std::erase(list, *title);
    setTitlesToOthers(list);
    return true;
}

// ---- new-article counters ------------------------------------------------------------------

std::map<std::int64_t, std::int64_t>& QXEAggregate::onciLocked() {
    if (!onci_) {
        onci_.emplace();
        if (auto stored = other_idsNextMoreCountInfo())
            for (const auto& [k, v] : *stored) {
                if (!v.isNumber()) continue;
                try {
                    std::size_t used = 0;
                    long long key = std::stoll(k, &used);
                    if (used == k.size()) (*onci_)[key] = v.integerValue();
                } catch (...) {
                }
            }
    }
    return *onci_;
}

std::map<std::int64_t, std::int64_t> QXEAggregate::idsNextMoreCountInfo() {
    std::lock_guard lk(onciLock_);
    return onciLocked();
}

std::optional<pf::Dictionary> QXEAggregate::other_idsNextMoreCountInfo() const {
    if (!others) return std::nullopt;
    const pf::Value& v = others->get(qxe_aggregate_members_detail::kOnci);
    std::optional<pf::Dictionary> d;
    if (v.isString()) d = jsonDictionaryFromText(v.asString());
    else if (v.isData()) d = jsonDictionaryFromText(std::string(v.asData().begin(), v.asData().end()));
    return d;
}

bool QXEAggregate::setOther_idsNextMoreCountInfo(const std::map<std::int64_t, std::int64_t>& table) {
    pf::Dictionary copy;
    for (const auto& [k, v] : table) copy.set(std::to_string(k), static_cast<long long>(v));
    OptText text = jsonTextOf(pf::Value(copy));
    if (text && !others) others = pf::Dictionary();
    auto stored = other_idsNextMoreCountInfo();
    bool any = (stored && !stored->empty()) || !table.empty();
    if (!any || !others) return false;
    const pf::Value& cur = others->get(qxe_aggregate_members_detail::kOnci);
    OptText curText = cur.isString() ? OptText(cur.asString()) : std::nullopt;
    if (!text || text == curText) return false;
    others->set(qxe_aggregate_members_detail::kOnci, *text);
    return true;
}

void QXEAggregate::upOther_idsNextMoreCountInfo() {
    std::map<std::int64_t, std::int64_t> table;
    {
        std::lock_guard lk(onciLock_);
        if (!onci_) return;
        table = *onci_;
    }
    if (!setOther_idsNextMoreCountInfo(table)) return;
    std::weak_ptr<pf::Object> weak = weak_from_this();
    if (weak.expired()) return;
    corvik::QXDispatch::ASYN_Background([weak] {
        if (auto self = std::static_pointer_cast<QXEAggregate>(weak.lock())) self->saveOthersToDb();
    });
}

void QXEAggregate::updateItemsNextCount(const OptInt& count) {
    if (!idlist().empty()) {
        std::int64_t sum = 0;
        {
            std::lock_guard lk(onciLock_);
            if (onci_)
                for (const auto& [k, v] : *onci_)
                    if (v >= 0) sum += v;
        }
        setNextCount(sum);
    } else if (count) {
        setNextCount(count);
    }
}

OptInt QXEAggregate::getItemNextCount(const OptInt& rid) {
    if (!containItemRid(rid)) return std::nullopt;
    std::lock_guard lk(onciLock_);
    auto& t = onciLocked();
    auto it = t.find(*rid);
    return it == t.end() ? std::nullopt : OptInt(it->second);
}

std::int64_t QXEAggregate::_setItem(const OptInt& rid, const OptInt& count) {
    if (!rid || !containItemRid(rid)) return 0;
    std::lock_guard lk(onciLock_);
    auto& t = onciLocked();
    auto it = t.find(*rid);
    OptInt old = it == t.end() ? std::nullopt : OptInt(it->second);
    if (!count) {
        if (it != t.end()) t.erase(it);
        return old && *old > 0 ? -*old : 0;
    }
    if (!old || *old != *count) {
        t[*rid] = *count;
        return *count - old.value_or(0);
    }
    return 0;
}

std::int64_t QXEAggregate::setItem(const OptInt& rid, const OptInt& count) {
    std::int64_t change = _setItem(rid, count);
    if (change == 0) return 0;
    setNextCount(std::max<std::int64_t>(0, nextMoreCount() + change));
    std::int64_t to = count.value_or(0);
    if (commonChangedBlock_)
        commonChangedBlock_(*this, "subItemNextCountChanged",
                            pf::Dictionary{{"rid", static_cast<long long>(*rid)},
                                           {"from", static_cast<long long>(to - change)},
                                           {"to", static_cast<long long>(to)}});
    upOther_idsNextMoreCountInfo();
    return change;
}

void QXEAggregate::removeItemNextCount(const OptInt& rid) {
    if (!rid || !containItemRid(rid)) return;
    OptInt old;
    {
        std::lock_guard lk(onciLock_);
        auto& t = onciLocked();
        auto it = t.find(*rid);
        if (it != t.end()) {
            old = it->second;
            t.erase(it);
        }
    }
    if (!old || *old <= 0) return;
    setNextCount(std::max<std::int64_t>(0, nextMoreCount() - *old));
    upOther_idsNextMoreCountInfo();
    if (commonChangedBlock_)
        commonChangedBlock_(*this, "subItemNextCountChanged",
                            pf::Dictionary{{"rid", static_cast<long long>(*rid)},
                                           {"from", static_cast<long long>(*old)}, {"to", 0}});
}

void QXEAggregate::cleanAllItemNextCount() {
    std::int64_t sum = 0;
    bool had = false;
    {
        std::lock_guard lk(onciLock_);
        if (onci_ && !onci_->empty()) {
            had = true;
            for (const auto& [k, v] : *onci_) sum += v;
            onci_->clear();
        }
    }
    if (!had) {
        setNextCount(0);
        return;
    }
    if (nextCount && sum == *nextCount) return;
    if (sum == 0 && (!nextCount || *nextCount < 0)) return;
    setNextCount(0);
    upOther_idsNextMoreCountInfo();
    if (commonChangedBlock_) commonChangedBlock_(*this, "cleanAllItemNextCount", pf::Dictionary{{"cleanAll", 0}});
}

void QXEAggregate::queryAllItemNextCount(
    const std::function<std::int64_t(std::map<std::int64_t, std::int64_t>&)>& block) {
    if (!block) return;
    std::map<std::int64_t, std::int64_t> fresh;
    std::int64_t total = block(fresh);
    {
        std::lock_guard lk(onciLock_);
        onci_ = std::move(fresh);
    }
    setNextCount(total);
}

void QXEAggregate::updateAllItemNextCount(
    const std::function<std::int64_t(std::map<std::int64_t, std::int64_t>&)>& block) {
    if (!block) return;
    std::int64_t base = nextMoreCount();
    std::map<std::int64_t, std::int64_t> table = idsNextMoreCountInfo();
    std::int64_t change = block(table);
    {
        std::lock_guard lk(onciLock_);
        onci_ = std::move(table);
    }
    setNextCount(base + change);
}

bool QXEAggregate::saveNextCountToDb() {
    auto store = newsRecordStore();
    if (!store || !aggid) return false;
    return store->synAggregateColumns(aggid, pf::Dictionary{{"nextCount", static_cast<long long>(nextCount.value_or(-1))}});
}

bool QXEAggregate::saveOthersToDb() {
    auto store = newsRecordStore();
    if (!store || !aggid) return false;
    auto text = getOthersString();
    return store->synAggregateColumns(aggid, pf::Dictionary{{"others", text ? pf::Value(*text) : pf::Value()}});
}

// ---- filter aggregates -------------------------------------------------------------------------

QXEAggregatePtr QXEAggregate::FilterAggregate() {
    auto a = make();
    if (!a->others) a->others = pf::Dictionary();
    a->others->set("ywatf", 1);
    return a;
}

bool QXEAggregate::isFilterFlag() const {
    if (!others || others->empty()) return false;
    return qxe_aggregate_members_detail::intOf(others, "ywatf").value_or(0) == 1;
}

bool QXEAggregate::isInnerItem() const {
    auto v = qxe_aggregate_members_detail::intOf(others, "ywatf");
    return v && *v == 1;
}

void QXEAggregate::setInnerDeFAULTFilterItem(std::int64_t kind) {
    if (!others) others = pf::Dictionary();
    others->set("_in_flag_", static_cast<long long>(kind));
}

std::int64_t QXEAggregate::getInnerDeFAULTFilterItem() const {
    return qxe_aggregate_members_detail::intOf(others, "_in_flag_").value_or(0);
}

// ---- the in-app news aggregate -------------------------------------------------------------------

std::shared_ptr<QXEAggregateAppNews> QXEAggregateAppNews::makeNew() {
    auto a = std::make_shared<QXEAggregateAppNews>();
    a->conf = 0;
    a->idx = -1;
    a->name = std::string("\u6f84\u65b0\u95fb");
    a->bAutoupdate = 0;
    a->others = pf::Dictionary{{"news", pf::Value(true)}};
    a->ttl = 600;
    return a;
}

OptDateValue QXEAggregateAppNews::uDate() const {
    if (!others) return std::nullopt;
    const pf::Value& v = others->get("_d_lastdate_");
    if (!v.isNumber() || v.doubleValue() <= 100) return std::nullopt;
    return pf::Date{v.doubleValue()};
}

namespace qxe_aggregate_members_detail {
// Writes a value under key unless it equals the stored one; nil removes it.
bool putValue(std::optional<pf::Dictionary>& others, const char* key, const pf::Value& v, bool always) {
    if (v.isNull()) {
        if (others) others->remove(key);
        return true;
    }
    if (!others) others = pf::Dictionary();
    if (!always && others->get(key) == v) return false;
    others->set(key, v);
    return true;
}
pf::Value numberValue(const OptInt& v) { return v ? pf::Value(static_cast<long long>(*v)) : pf::Value(); }
}  // namespace qxe_aggregate_members_detail

OptReal QXEAggregate::lastdateFromOthers() const {
    if (!others) return std::nullopt;
    const pf::Value& v = others->get("_d_lastdate_");
    return v.isNumber() ? OptReal(v.doubleValue()) : std::nullopt;
}
void QXEAggregate::setLastdateToOthers(const OptReal& seconds) {
    qxe_aggregate_members_detail::putValue(others, "_d_lastdate_", seconds ? pf::Value(*seconds) : pf::Value(), true);
}

OptInt QXEAggregate::readCountFromOther() const {
    return qxe_aggregate_members_detail::intOf(others, "_d_readCount_");
}
void QXEAggregate::setReadCountToOthers(const OptInt& count) {
    if (!count) return;
    qxe_aggregate_members_detail::putValue(others, "_d_readCount_", qxe_aggregate_members_detail::numberValue(count),
                                           false);
}

OptInt QXEAggregateAppNews::lastDownloadCountFromOthers() const {
    return qxe_aggregate_members_detail::intOf(others, "_d_last_download_count_");
}
void QXEAggregateAppNews::setLastDownloadCountToOthers(const OptInt& v) {
    qxe_aggregate_members_detail::putValue(others, "_d_last_download_count_",
                                           qxe_aggregate_members_detail::numberValue(v), true);
}
OptInt QXEAggregateAppNews::lastDownloadValidCountFromOthers() const {
    return qxe_aggregate_members_detail::intOf(others, "_d_last_download_valid_count_");
}
void QXEAggregateAppNews::setLastDownloadValidCountToOthers(const OptInt& v) {
    qxe_aggregate_members_detail::putValue(others, "_d_last_download_valid_count_",
                                           qxe_aggregate_members_detail::numberValue(v), false);
}
OptText QXEAggregateAppNews::lastAddModelTitleFromOthers() const {
    if (!others) return std::nullopt;
    const pf::Value& v = others->get("_d_lastaddmodeltitle_");
    return v.isString() ? OptText(v.asString()) : std::nullopt;
}
void QXEAggregateAppNews::setLastAddModelTitleToOthers(const OptText& v) {
    qxe_aggregate_members_detail::putValue(others, "_d_lastaddmodeltitle_", v ? pf::Value(*v) : pf::Value(), false);
}
OptInt QXEAggregateAppNews::lastAddModelIdFromOthers() const {
    return qxe_aggregate_members_detail::intOf(others, "_d_lastaddmodelid_");
}
void QXEAggregateAppNews::setLastAddModelIdToOthers(const OptInt& v) {
    qxe_aggregate_members_detail::putValue(others, "_d_lastaddmodelid_", qxe_aggregate_members_detail::numberValue(v),
                                           false);
}
OptReal QXEAggregateAppNews::lastAddDateFromOthers() const {
    if (!others) return std::nullopt;
    const pf::Value& v = others->get("_d_lastadddate_");
    return v.isNumber() ? OptReal(v.doubleValue()) : std::nullopt;
}
void QXEAggregateAppNews::setLastAddDateToOthers(const OptReal& v) {
    if (qxe_aggregate_members_detail::putValue(others, "_d_lastadddate_", v ? pf::Value(*v) : pf::Value(), false) && v)
        setChangedSelectorStr(std::string("flastAddDate"));
}

void QXEAggregateAppNews::updateDeletedArticles(std::int64_t, std::int64_t remaining, std::int64_t, std::int64_t,
                                                std::int64_t state,
                                                const std::function<void(QXEAggregate&, const pf::Dictionary&)>& save) {
    if (remaining != 0 && state != 0) {
        if (remaining > 0) downloadAddResult = 0;
        return;
    }
    llsid = -1;
    setLastAddDateToOthers(std::nullopt);
    setLastAddModelTitleToOthers(std::nullopt);
    setLastAddModelIdToOthers(-1);
    auto text = getOthersString();
    pf::Dictionary changes{{"llsid", -1}, {"llsmaxid", -1}, {"nextCount", -1}, {"lastReadId", -1},
                           {"others", text ? pf::Value(*text) : pf::Value()}};
    if (save) save(*this, changes);
    setLlsmaxid(-1);
    setNextCount(-1);
    if (lastReadId != -1) {
        lastReadId = -1;
        setChangedSelectorStr(std::string("lastReadId"));
    }
    downloadAddResult = 0;
}

}  // namespace lunvex
