// What the list screens show of an aggregate and the choices they offer:
// titles, dates, pinning, the update interval texts, search and downloads.
#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/feeds/newsdb/RBMgStyles.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBRelativeDate.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/common/foundation/StringSearch.h"
#include "app/update/QXUpdateEnvironment.h"
#include "corvik/QXDispatch.h"

namespace lunvex {

namespace aggregate_presentation_detail {
bool notEmpty(const OptText& t) { return t && !t->empty(); }

std::string nameOf(const QXEAggregate& record) {
    if (record.isInnerDefaltItem()) return yw::localized(*record.name);
    return *record.name;
}

std::string minutesUnit(std::int64_t n) { return yw::localized(n == 1 ? "分钟" : " 分钟"); }

pf::Dictionary ttlInfo(const std::string& name, std::int64_t value, bool selected) {
    return pf::Dictionary{{"name", pf::Value(name)}, {"value", pf::Value(value)}, {"selected", pf::Value(std::int64_t(selected ? 1 : 0))}};
}
}  // namespace aggregate_presentation_detail

using namespace aggregate_presentation_detail;

std::string RBSourceAggregateItem::title() const {
    auto a = item();
    if (!a) return {};
    if (auto r = a->remarks(); notEmpty(r)) return *r;
    if (notEmpty(a->name)) return nameOf(*a);
    return a->titleFromOthers().value_or("");
}

std::string RBSourceAggregateItem::avatarTitle() const {
    auto a = item();
    if (!a) return {};
    if (notEmpty(a->name)) return nameOf(*a);
    return a->titleFromOthers().value_or("");
}

RBSourceItemPtr RBSourceAggregateItem::lastUpdateSourceItem() const { return lastUpdateSourceItem_.get(); }

void RBSourceAggregateItem::setLastUpdateSourceItem(RBSourceItemPtr member) { lastUpdateSourceItem_.set(std::move(member)); }

std::string RBSourceAggregateItem::subTitle() const {
    if (!Settings::set()->showSubTitleInSourceList() || doNotDisturb()) return {};
    if (sourceCount() > 0) {
        if (auto last = lastUpdateSourceItem()) {
            const std::string t = last->title(), u = last->subTitle();
            if (!t.empty()) return t + ":" + u;
            if (!u.empty()) return u;
        }
    }
    auto a = item();
    return a ? a->latestDesc.value_or("") : std::string();
}

std::string RBSourceAggregateItem::dateDes() const {
    if (auto last = lastUpdateSourceItem())
        if (auto text = last->dateDes(); !text.empty()) return text;
    auto a = item();
    if (!a) return {};
    if (a->flastRead && *a->flastRead > 0) return RBRelativeDate::text(a->flastRead);
    if (a->fSubscribeDate && *a->fSubscribeDate > 0) return RBRelativeDate::text(a->fSubscribeDate);
    return {};
}

std::string RBSourceAggregateItem::headerImageDefault() const {
    return isOnlyFilter() ? "def_session_f_agg_avatar" : "def_session_agg_avatar";
}

bool RBSourceAggregateItem::isRemind() const {
    auto a = item();
    return a && a->isRemind();
}

bool RBSourceAggregateItem::doNotDisturb() const {
    auto a = item();
    return a && a->doNotDisturb();
}

std::int64_t RBSourceAggregateItem::badgeValue() const {
    auto a = item();
    return a ? a->nextMoreCount() : 0;
}

void RBSourceAggregateItem::setTop(bool on) {
    if (on == isTop()) return;
    if (auto mg = sourceManager())
        mg->setSessionSubscribe(std::static_pointer_cast<RBSourceAggregateItem>(shared_from_this()), on);
}

void RBSourceAggregateItem::setTopDate(const std::optional<pf::Date>& date) {
    auto a = item();
    if (!a) return;
    auto current = a->topDate();
    const OptReal was = current ? OptReal(current->secondsSince1970) : OptReal();
    const OptReal now = date ? OptReal(date->secondsSince1970) : OptReal();
    if (was == now) return;
    a->setTopDate(date ? OptDateValue(*date) : OptDateValue());
}

OptText RBSourceAggregateItem::spotlightUUID() const {
    if (!isAppInnerNews()) return std::nullopt;
    auto sid = dbIdString();
    return sid.empty() ? OptText() : OptText(sid);
}

OptInt RBSourceAggregateItem::listLastSessionId() const {
    auto a = item();
    if (!a || !a->llsid || *a->llsid <= 0) return std::nullopt;
    return a->llsid;
}

void RBSourceAggregateItem::setListLastSessionId(const OptInt& sessionId) {
    if (sessionId == listLastSessionId()) return;
    std::weak_ptr<RBSourceAggregateItem> weak = std::static_pointer_cast<RBSourceAggregateItem>(shared_from_this());
    corvik::QXDispatch::ASYN_Background([weak, sessionId] {
        auto self = weak.lock();
        auto record = self ? self->item() : nullptr;
        auto mg = self ? self->sourceManager() : nullptr;
        if (!record || !record->aggid || !mg || !mg->news()) return;
        pf::Dictionary info{{"llsid", sessionId ? pf::Value(*sessionId) : pf::Value(std::int64_t(0))}};
        if (mg->news()->synAggregateItemId(record->aggid, info)) record->llsid = sessionId;
    });
}

bool RBSourceAggregateItem::matcheSearchKey(const std::string& key) const {
    const std::string t = title();
    if (rsearchSampleMatch(t)(key)) return true;
    if (rsearchSampleMatch(subTitle())(key)) return true;
    return Settings::set()->searchEnableFuzzyInSourceList() && rsearchFuzzyMatch(t)(key);
}

// ---------------------------------------------------------------- update interval

OptText RBSourceAggregateItem::_userTTLStringDesc() const {
    auto a = item();
    if (!a || !a->ttl || *a->ttl < 0) return std::nullopt;
    return std::to_string(*a->ttl) + "(" + minutesUnit(*a->ttl) + ")";
}

pf::Dictionary RBSourceAggregateItem::_currentTTLInformation() const {
    if (auto desc = _userTTLStringDesc()) return ttlInfo(*desc, *item()->ttl, true);
    return ttlInfo(yw::localized("自动"), -1, true);
}

std::string RBSourceAggregateItem::_ttlStringDesc() const {
    return _currentTTLInformation().get("name").description();
}

std::vector<pf::Dictionary> RBSourceAggregateItem::_userFastSetTTLList() const {
    const pf::Dictionary current = _currentTTLInformation();
    const std::int64_t value = current.get("value").integerValue();
    std::vector<pf::Dictionary> list;
    bool matched = false;
    for (std::int64_t preset : {std::int64_t(-1), std::int64_t(10), std::int64_t(30), std::int64_t(60), std::int64_t(1440)}) {
        if (preset == value) {
            if (!matched) list.push_back(current);
            matched = true;
            continue;
        }
        const std::string name = preset < 0 ? yw::localized("自动") : std::to_string(preset) + "(" + yw::localized(" 分钟") + ")";
        list.push_back(ttlInfo(name, preset, false));
    }
    if (!matched) list.push_back(current);
    std::stable_sort(list.begin(), list.end(), [](const pf::Dictionary& x, const pf::Dictionary& y) {
        return x.get("value").integerValue() < y.get("value").integerValue();
    });
    return list;
}

// ---------------------------------------------------------------- downloads

void RBSourceAggregateItem::setSourceManager(std::weak_ptr<RBSourceManager> manager) { manager_.set(std::move(manager)); }

std::shared_ptr<RBSourceManager> RBSourceAggregateItem::sourceManager() const { return manager_.get().lock(); }

bool RBSourceAggregateItem::downloading() const {
    if (!item()) return false;
    for (const auto& m : sourceItems())
        if (m && m->downloading()) return true;
    return false;
}

bool RBSourceAggregateItem::shouldBackgroundDownload(std::int64_t, bool) const {
    auto a = item();
    return a && a->autoUpdate();
}

bool RBSourceAggregateItem::shouldDownload(std::int64_t) const {
    auto a = item();
    if (!a) return false;
    if (!isAppInnerNews() && sourceCount() == 0) return false;
    // The record's rule: the network first, then its interval in minutes
    // since the last download.
    if (!a->allowsCellularAccess() && !qxUpdateHaveWiFi() && qxUpdateIsCellular()) return false;
    auto last = a->lastdateFromOthers();
    if (!last || *last < 1) return true;
    const double minutes = static_cast<double>(std::max<std::int64_t>(0, a->ttl.value_or(0)));
    return qxUpdateNow() >= *last + minutes * 60;
}

void RBSourceAggregateItem::cancelDownload() {
    if (auto mg = sourceManager()) mg->cancelDownloadRss(std::static_pointer_cast<RBSourceAggregateItem>(shared_from_this()));
}

bool RBSourceAggregateItem::autoDownloadData(bool force, bool manual, std::function<bool(const RBRssPtr&)> cancel,
                                             RBSourceItem::ItemDownloadCompletion completion) {
    if (!item()) return false;
    if (!force && !shouldDownload(manual ? 2 : 1)) return false;
    auto mg = sourceManager();
    if (!mg) return false;
    std::weak_ptr<RBSourceAggregateItem> weak = std::static_pointer_cast<RBSourceAggregateItem>(shared_from_this());
    // The network state is the engine's to judge, as for a feed.
    std::weak_ptr<RBSourceManager> weakManager = mg;
    return mg->downloadRss(weak.lock(), force, manual, std::move(cancel),
                           [weak, weakManager, manual, completion = std::move(completion)](
                               const RBRssPtr& s, bool ok, std::int64_t feeds, std::int64_t added) {
                               // A manual update that brought articles marks the home row.
                               auto self = weak.lock();
                               auto manager = weakManager.lock();
                               if (self && manager && added > 0 && manual && self->bsession())
                                   if (auto styles = manager->styles())
                                       styles->setLastUpdatedId(self->dbIdString());
                               if (completion) completion(s, ok, feeds, added, std::nullopt);
                           });
}

}  // namespace lunvex

// ---------------------------------------------------------------- header image

namespace lunvex {

std::optional<pf::graphics::Image> RBSourceAggregateItem::hImageCache() const { return hImageCache_.get(); }

void RBSourceAggregateItem::cleanCache() { hImageCache_.set(std::nullopt); }

void RBSourceAggregateItem::sessionListEnd() {
    if (auto record = item()) record->cleanCacheFilterStyles();
}

RBSourceAggregateItem::ItemNotesValueChangedBlock RBSourceAggregateItem::itemNotesValueChangedBlock() const {
    return itemNotesBlock_.get();
}

void RBSourceAggregateItem::setItemNotesValueChangedBlock(ItemNotesValueChangedBlock block) {
    itemNotesBlock_.set(std::move(block));
}

void RBSourceAggregateItem::itemDeleteArticleNotification(const RBRssPtr& source) {
    auto feed = std::dynamic_pointer_cast<RBSourceItem>(source);
    if (!feed || !containsSource(feed)) return;
    // Copied out: the block may set another one.
    if (auto block = itemNotesValueChangedBlock()) block(feed, "deleteArticle:fromDB:");
}

void RBSourceAggregateItem::addHeaderImageLoadBlock(HeaderImageCallback callback) {
    if (callback) {
        std::lock_guard lock(imageCallbacksMutex_);
        imageCallbacks_.push_back(std::move(callback));
    }
    std::weak_ptr<RBSourceAggregateItem> weak = std::static_pointer_cast<RBSourceAggregateItem>(shared_from_this());
    // Later, so that the rows asking at once while a list loads are answered together.
    corvik::QXDispatch::ASYN_After(0.7, [weak] {
        if (auto self = weak.lock()) self->callImageBlocks();
    });
}

void RBSourceAggregateItem::setHeaderImageCache(const std::optional<pf::graphics::Image>& image) {
    if (!image) return;
    auto cached = hImageCache();
    if (cached && cached->rgba() == image->rgba() && cached->pixelWidth() == image->pixelWidth()) return;
    hImageCache_.set(image);
    callImageBlocks();
}

void RBSourceAggregateItem::callImageBlocks() {
    auto image = hImageCache();
    std::vector<HeaderImageCallback> pending;
    {
        std::lock_guard lock(imageCallbacksMutex_);
        pending.swap(imageCallbacks_);
    }
    auto self = std::static_pointer_cast<RBSourceAggregateItem>(shared_from_this());
    for (const auto& callback : pending)
        if (callback) callback(self, nullptr, image);
    pf::NotificationCenter* center = center_.load();
    if (!center) center = &pf::NotificationCenter::defaultCenter();
    pf::Dictionary info{{"self", pf::Value(pf::ObjectPtr(self))}};
    info["img"] = image ? pf::Value(pf::ObjectPtr(std::make_shared<RBImageBox>(*image))) : pf::Value::null();
    center->post(kRBSourceAggregateItemImageChangedNotification, self, info);
}

void RBSourceAggregateItem::ttlChangedShouldAutoDownload() {
    if (downloading() || !shouldBackgroundDownload(1, false)) return;
    // No pop block: a quiet download.
    autoDownloadDataAlertMsg(false, false, nullptr);
}

}  // namespace lunvex
