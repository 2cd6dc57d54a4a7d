#include "app/sources/manager/RBSourceItem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/sources/manager/RBMainSignalQueue.h"
#include "app/sources/manager/RBRelativeDate.h"
#include "app/sources/manager/RBUtils.h"
#include "foundation/value/Date.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {

namespace {

// The record keys a feed source relays as its own change signal.
constexpr std::array<const char*, 14> kRelayedRecordKeys = {
    "flastRead", "nextMoreCount", "nextCount", "remarks", "name", "flastAddDate", "title", "icon",
    "downloadState", "downloadAddResult", "lastError", "saveFilterStyles", "updateDeletedAllArticlesState",
    "urlChanged"};

bool isRelayedRecordKey(const std::string& key) {
    for (const char* k : kRelayedRecordKeys)
        if (key == k) return true;
    return false;
}

double hotDecay(const OptReal& date, double now) {
    double age = date && *date > 100 ? now - *date : 0;
    if (age < 0) age = 0;
    return 110.0 / std::pow(age + 1, 1.5);
}

std::string nonEmpty(const OptText& a) { return a && !a->empty() ? *a : std::string(); }

}  // namespace

RBSourceItemPtr RBSourceItem::make(BTDBItemPtr item) {
    auto source = RBSourceItemPtr(new RBSourceItem());
    if (item) source->setItem(std::move(item));
    return source;
}

RBSourceItem::~RBSourceItem() {
    std::lock_guard lock(itemMutex_);
    if (item_ && itemToken_) item_->removeObserver(itemToken_);
}

BTDBItemPtr RBSourceItem::item() const {
    std::lock_guard lock(itemMutex_);
    return item_;
}

void RBSourceItem::setItem(BTDBItemPtr item) {
    {
        std::lock_guard lock(itemMutex_);
        if (item == item_) return;
        if (item_ && itemToken_) item_->removeObserver(itemToken_);
        itemToken_ = 0;
        item_ = item;
        if (item_) {
            std::weak_ptr<RBSourceItem> weak = std::static_pointer_cast<RBSourceItem>(shared_from_this());
            std::weak_ptr<BTDBItem> record = item_;
            itemToken_ = item_->addObserver("changedSelectorStr", [weak, record](pf::Object& object, const auto&) {
                auto self = weak.lock();
                auto rec = record.lock();
                if (!self || !rec || &object != rec.get() || self->item() != rec) return;
                auto key = rec->changedSelectorStr();
                if (key && !key->empty() && isRelayedRecordKey(*key)) self->setChangedSelectorStr(key);
            });
        }
    }
    if (item) setBsubscribe(item->isSubscribed());
}

void RBSourceItem::sessionListEnd() {
    if (auto record = item()) record->cleanCacheFilterStyles();
}

void RBSourceItem::setChangedSelectorStr(OptText key) {
    auto self = std::static_pointer_cast<RBSourceItem>(shared_from_this());
    auto record = item();
    const std::string k = key.value_or("");
    // Posted on the main queue; repeats raised before it runs arrive once.
    auto postOnMain = [&](const char* name, const pf::ObjectPtr& object, pf::Dictionary info) {
        std::weak_ptr<RBSourceItem> weak = self;
        std::string n = name;
        bool withObject = object != nullptr;
        RBMainSignalQueue::shared().deliver(this, n, [weak, n, withObject, info = std::move(info)] {
            auto source = weak.lock();
            if (!source) return;
            pf::NotificationCenter::defaultCenter().post(n, withObject ? source : nullptr, info);
        });
    };
    if (k == "flastAddDate") {
        // Only posts: the list counts follow the article-added notification.
        postOnMain(kRBSourceItemArticleAddedNotification, nullptr,
                   pf::Dictionary{{"object", pf::Value(self)},
                                  {"value", record ? record->lasetAddResult.value_or(0) : 0}});
        return;
    }
    if (k == "nextMoreCount") {
        postOnMain(kRBSourceItemNextCountChangedNotification, nullptr,
                   pf::Dictionary{{"object", pf::Value(self)}, {"value", record ? record->nextCount.value_or(0) : 0}});
    } else if (k == "title" || k == "name") {
        std::string value;
        if (record) value = nonEmpty(k == "title" ? record->title : record->name);
        postOnMain(kRBSourceItemTitleChangedNotification, self,
                   pf::Dictionary{{"object", pf::Value(self)}, {"value", value}});
    }
    storeChangedSelectorStr(key);
}

std::string RBSourceItem::title() const {
    auto r = item();
    if (!r) return {};
    if (auto t = nonEmpty(r->remarks()); !t.empty()) return t;
    if (auto t = nonEmpty(r->name); !t.empty()) return t;
    return nonEmpty(r->title);
}

std::string RBSourceItem::subTitle() const {
    auto r = item();
    if (!r) return {};
    if (auto t = nonEmpty(r->subtitle); !t.empty()) return t;
    return nonEmpty(r->desc);
}

bool RBSourceItem::isSubscribed() const {
    if (bsubscribe()) return true;
    auto r = item();
    return r && r->isSubscribed();
}

bool RBSourceItem::isTop() const {
    auto r = item();
    return r && r->isTop();
}

std::string RBSourceItem::dbIdString() const {
    auto r = item();
    if (!r || !r->rid) return {};
    return r->sourceIdString().value_or("");
}

void RBSourceItem::setBsession(bool on) {
    if (bsession_.exchange(on) != on) setChangedSelectorStr(std::string("bsession"));
}

bool RBSourceItem::bsubscribe() const { return bsubscribe_.load(); }

void RBSourceItem::setBsubscribe(bool on) {
    if (bsubscribe_.exchange(on) != on) setChangedSelectorStr(std::string("bsubscribe"));
}

std::string RBSourceItem::rssUrl() const {
    auto r = item();
    return r ? r->url.value_or("") : std::string();
}

std::string RBSourceItem::dateDes() const {
    auto r = item();
    if (!r) return {};
    OptReal othersPub;
    if (r->others)
        if (const auto* v = r->others->find("pubDateTime"); v && v->isNumber()) othersPub = v->doubleValue();
    for (const auto& date : {r->flastAddDate, r->lpubdate, othersPub, r->flastRead, r->luptime, r->fSubscribeDate})
        if (date) return RBRelativeDate::text(date);
    return {};
}

std::optional<pf::graphics::Image> RBSourceItem::rqImage(pf::Size iconSize) const {
    const std::string url = rssUrl();
    if (url.empty()) return std::nullopt;
    return RBUtils::rqImage(iconSize, url);
}

double RBSourceItem::lastAddedDate() const {
    auto r = item();
    return r ? r->flastAddDate.value_or(0) : 0;
}

double RBSourceItem::lastAddedPublicDate() const {
    auto r = item();
    return r ? r->lpubdate.value_or(0) : 0;
}

double RBSourceItem::hot() const {
    auto r = item();
    if (!r) return 0;
    const double now = pf::Date::now().secondsSince1970;
    const double c = hotDecay(r->flastAddDate, now);
    const double d = hotDecay(r->flastRead, now);
    const double e = hotDecay(r->flsessionDate, now);
    const std::int64_t reads = r->readCount.value_or(0);
    double g = reads >= 1 ? static_cast<double>(reads) / 100000.0 : 0;
    if (r->totalAddedResult.value_or(0) > 0) g = static_cast<double>(reads) / 10000000.0;
    const std::int64_t collects = r->collectCount.value_or(0);
    const double m = collects >= 1 ? static_cast<double>(collects) / 10000.0 * 0.2 : 0;
    return m + 0.2 * g + 0.2 * e + 0.2 * d + 0.1 * c;
}

}  // namespace lunvex

namespace lunvex {

void RBSourceItem::setCountLoader(CountLoader loader) { countLoader_.set(std::move(loader)); }

void RBSourceItem::updateNextCountFromDB() {
    if (auto loader = countLoader_.get()) loader(std::static_pointer_cast<RBSourceItem>(shared_from_this()));
}

bool RBSourceItem::updateAccessLastNid(QXNewsManager& news, const OptInt& nid, const OptText& desc,
                                       const OptReal& date) {
    auto record = item();
    if (!record || !record->rid) return false;
    const std::int64_t reads = std::max<std::int64_t>(record->readCount.value_or(0), 0) + 1;
    pf::Dictionary info{{"readCount", pf::Value(reads)}};
    if (nid) info["lastReadId"] = pf::Value(*nid);
    if (date) info["lastread"] = pf::Value(*date);
    if (desc) info["latestDesc"] = pf::Value(*desc);
    if (!news.synItemRID(record->rid, info)) return false;
    if (nid) record->lastReadId = nid;
    if (desc) record->setLatestDesc(desc);
    if (date) record->setFlastRead(date);
    record->readCount = reads;
    return true;
}

void RBSourceItem::sourceItemAssociateEvent(const RBRssPtr&, std::int64_t code, const pf::Dictionary&) {
    if (code == 9 || code == 10) updateNextCountFromDB();
}

}  // namespace lunvex
