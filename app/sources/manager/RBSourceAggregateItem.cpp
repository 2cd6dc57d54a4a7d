#include "app/sources/manager/RBSourceAggregateItem.h"

#include <algorithm>
#include <set>

#include "app/feeds/model/QXEFilterStyle.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/sources/manager/RSpotlightCenter.h"
#include "foundation/value/Date.h"

namespace lunvex {

RBSourceAggregateItemPtr RBSourceAggregateItem::make(QXEAggregatePtr item) {
    auto a = RBSourceAggregateItemPtr(new RBSourceAggregateItem());
    if (item) a->setItem(std::move(item));
    return a;
}

std::shared_ptr<RBSourceAggregateItemAppNews> RBSourceAggregateItemAppNews::make(QXEAggregatePtr item) {
    auto a = std::shared_ptr<RBSourceAggregateItemAppNews>(new RBSourceAggregateItemAppNews());
    if (item) a->setItem(std::move(item));
    return a;
}

QXEAggregatePtr RBSourceAggregateItem::item() const {
    std::lock_guard lock(itemMutex_);
    return item_;
}

void RBSourceAggregateItem::setItem(QXEAggregatePtr item) {
    QXEAggregatePtr old;
    {
        std::lock_guard lock(itemMutex_);
        if (item == item_) return;
        old = item_;
        item_ = item;
    }
    // Only the in-app news is indexed for the desktop search.
    if (isAppInnerNews()) {
        auto& center = RSpotlightCenter::Center();
        if (old && old->sourceIdString()) center.removeRssSourceFromCSSearch(*old->sourceIdString(), nullptr);
        if (auto uuid = spotlightUUID()) center.addRssSourceToCSSearch(*uuid, title(), subTitle());
    }
    watchMemberDeletes(item != nullptr);
    if (item) setBsubscribe(item->isSubscribed());
}

RBSourceAggregateItem::~RBSourceAggregateItem() {
    if (auto token = memberDeletesToken_.exchange(0)) pf::NotificationCenter::defaultCenter().removeObserver(token);
}

void RBSourceAggregateItem::watchMemberDeletes(bool on) {
    auto& center = pf::NotificationCenter::defaultCenter();
    if (auto token = memberDeletesToken_.exchange(0)) center.removeObserver(token);
    if (!on) return;
    std::weak_ptr<RBSourceAggregateItem> weak = std::static_pointer_cast<RBSourceAggregateItem>(shared_from_this());
    // On the deleting thread: the item-notes block hands the member on to its list.
    auto token = center.addObserver(kRBSourceItemArticleFitNotification, nullptr, nullptr, [weak](const pf::Notification& n) {
        auto self = weak.lock();
        if (!self) return;
        auto source = std::dynamic_pointer_cast<RBRssProtocol>(n.userInfo.get("object").asObject());
        if (source) self->itemDeleteArticleNotification(source);
    });
    if (auto stale = memberDeletesToken_.exchange(token)) center.removeObserver(stale);
}

bool RBSourceAggregateItem::isSubscribed() const {
    if (bsubscribe()) return true;
    auto a = item();
    return a && a->isSubscribed();
}

bool RBSourceAggregateItem::isTop() const {
    auto a = item();
    return a && a->isTop();
}

std::string RBSourceAggregateItem::dbIdString() const {
    auto a = item();
    if (!a || !a->aggid) return {};
    return a->sourceIdString().value_or("");
}

void RBSourceAggregateItem::setBsession(bool on) {
    if (bsession_.exchange(on) != on) setChangedSelectorStr(std::string("bsession"));
}

void RBSourceAggregateItem::setBsubscribe(bool on) {
    if (bsubscribe_.exchange(on) != on) setChangedSelectorStr(std::string("bsubscribe"));
}

bool RBSourceAggregateItem::isFilterFlag() const {
    auto a = item();
    return a && a->isFilterFlag();
}

bool RBSourceAggregateItem::isOnlyFilter() const {
    auto a = item();
    return a && a->isOnlyFilter();
}

std::size_t RBSourceAggregateItem::sourceCount() const {
    std::size_t n = 0;
    membersLocker_.lock([&] { n = members_.size(); });
    return n;
}

std::vector<RBSourceItemPtr> RBSourceAggregateItem::sourceItems() const {
    std::vector<RBSourceItemPtr> out;
    membersLocker_.lock([&] { out = members_; });
    return out;
}

bool RBSourceAggregateItem::memberIndexLocked(const RBSourceItemPtr& source, std::size_t* index) const {
    // Members are the same when their id strings are (a rebuilt source
    // replaces the old object of its id).
    const std::string sid = source->dbIdString();
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (members_[i] == source || (!sid.empty() && members_[i]->dbIdString() == sid)) {
            if (index) *index = i;
            return true;
        }
    }
    return false;
}

bool RBSourceAggregateItem::containsSource(const RBSourceItemPtr& source) const {
    if (!source) return false;
    bool found = false;
    membersLocker_.lock([&] { found = memberIndexLocked(source, nullptr); });
    return found;
}

bool RBSourceAggregateItem::addSource(const RBSourceItemPtr& source) {
    if (!insertMember(source, static_cast<std::size_t>(-1))) return false;
    setChangedSelectorStr(std::string("addSource:"));
    return true;
}

bool RBSourceAggregateItem::insertSource(const RBSourceItemPtr& source, std::size_t index) {
    if (!insertMember(source, index)) return false;
    setChangedSelectorStr(std::string("insertSource:atIndex:"));
    return true;
}

bool RBSourceAggregateItem::insertMember(const RBSourceItemPtr& source, std::size_t index) {
    if (!source) return false;
    bool added = false;
    membersLocker_.lock([&] {
        if (memberIndexLocked(source, nullptr)) return;
        if (index >= members_.size())
            members_.push_back(source);
        else
            members_.insert(members_.begin() + static_cast<std::ptrdiff_t>(index), source);
        added = true;
    });
    return added;
}

bool RBSourceAggregateItem::removeSource(const RBSourceItemPtr& source) {
    if (!source) return false;
    bool removed = false;
    membersLocker_.lock([&] {
        std::size_t i = 0;
        if (!memberIndexLocked(source, &i)) return;
        members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    });
    if (removed) setChangedSelectorStr(std::string("removeSource:"));
    return removed;
}

void RBSourceAggregateItem::addSourcesInArray(const std::vector<RBSourceItemPtr>& sources) {
    std::size_t added = 0;
    membersLocker_.lock([&] {
        for (const auto& s : sources) {
            if (!s || memberIndexLocked(s, nullptr)) continue;
            members_.push_back(s);
            ++added;
        }
    });
    if (added) setChangedSelectorStr(std::string("addSourcesInArray:"));
}

void RBSourceAggregateItem::removeSourcesInArray(const std::vector<RBSourceItemPtr>& sources) {
    std::size_t removed = 0;
    membersLocker_.lock([&] {
        for (const auto& s : sources) {
            std::size_t i = 0;
            if (!s || !memberIndexLocked(s, &i)) continue;
            members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(i));
            ++removed;
        }
    });
    if (removed) setChangedSelectorStr(std::string("removeSourcesInArray:"));
}

void RBSourceAggregateItem::removeAllSources() {
    bool had = false;
    membersLocker_.lock([&] {
        had = !members_.empty();
        members_.clear();
    });
    if (had) setChangedSelectorStr(std::string("removeAllSources"));
}

std::vector<RBSourceItemPtr> RBSourceAggregateItem::frequentReadingfeeds() const {
    auto members = sourceItems();
    std::vector<std::pair<double, RBSourceItemPtr>> scored;
    scored.reserve(members.size());
    for (auto& m : members) scored.emplace_back(m->hot(), m);
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<RBSourceItemPtr> out;
    out.reserve(scored.size());
    for (auto& [score, m] : scored) out.push_back(std::move(m));
    return out;
}

}  // namespace lunvex

// ---------------------------------------------------------------- associate events

namespace lunvex {

namespace aggregate_item_detail {
bool listsNumber(const pf::Value* list, std::int64_t number) {
    if (!list || !list->isArray()) return false;
    for (const auto& v : list->asArray())
        if (v.isNumber() && v.integerValue() == number) return true;
    return false;
}
}  // namespace aggregate_item_detail

void RBSourceAggregateItem::setCountLoader(CountLoader loader) { countLoader_.set(std::move(loader)); }

void RBSourceAggregateItem::reflushUpdateDate() {
    auto record = item();
    if (!record) return;
    record->setLastdateToOthers(pf::Date::now().secondsSince1970);
    record->saveOthersToDb();
}

bool RBSourceAggregateItem::updateAccessLastNid(QXNewsManager& news, const OptInt& nid, const OptText& desc,
                                                const OptReal& date) {
    auto record = item();
    if (!record || !record->aggid) return false;
    record->setReadCountToOthers(std::max<std::int64_t>(record->readCountFromOther().value_or(0), 0) + 1);
    pf::Dictionary info;
    if (auto others = record->getOthersString()) info["others"] = pf::Value(*others);
    if (nid) info["lastReadId"] = pf::Value(*nid);
    if (date) info["lastread"] = pf::Value(*date);
    if (desc) info["latestDesc"] = pf::Value(*desc);
    if (info.empty() || !news.synAggregateItemId(record->aggid, info)) return false;
    if (nid) record->lastReadId = nid;
    if (desc) record->setLatestDesc(desc);
    if (date) record->setFlastRead(date);
    return true;
}

void RBSourceAggregateItem::refreshAsynLoading() {
    if (auto loader = countLoader_.get()) loader(std::static_pointer_cast<RBSourceAggregateItem>(shared_from_this()));
}

void RBSourceAggregateItem::sourceAssociateEvent(const RBRssPtr& source, std::int64_t code, const pf::Dictionary& info) {
    if (source.get() == this || !isSubscribed()) return;
    auto record = item();
    if (!record || (record->isInnerNews() && !record->isSubscribed())) return;
    const auto kind = sourceLeafKind(source);
    if (sourceCount() > 0) {
        if (kind == RBSourceLeaf::Source || kind == RBSourceLeaf::Aggregate) return;
        if (code != 9 && code != 10) return;
        const auto* ids = info.find("ids");
        for (const auto& member : sourceItems()) {
            auto memberRecord = member->item();
            if (memberRecord && memberRecord->rid && aggregate_item_detail::listsNumber(ids, *memberRecord->rid))
                return refreshAsynLoading();
        }
        return;
    }
    // A filter set: only events that can change what its conditions select.
    auto styles = record->filterStyles();
    if (!styles) return;
    auto fragment = styles->dbLoadFilterConsider();
    if (fragment.empty()) return;
    if ((code == 20 || code == 21) && kind == RBSourceLeaf::Source) return refreshAsynLoading();
    if ((code == 9 || code == 10) && fragment.testedValue("readed")) return refreshAsynLoading();
}

}  // namespace lunvex
