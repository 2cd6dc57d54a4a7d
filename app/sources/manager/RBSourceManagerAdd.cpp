// Preparing and storing source records, and the checked add of one feed
// through the update engine.
#include <algorithm>

#include "app/feeds/model/QXEModel.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/update/QXAppSiteMg.h"
#include "app/update/QXEItem.h"
#include "corvik/QXDispatch.h"

namespace lunvex {

namespace source_manager_add_detail {

QXEItemPtr engineRecordOf(const BTDBItemPtr& stored) {
    if (auto item = std::dynamic_pointer_cast<QXEItem>(stored)) return item;
    auto item = std::make_shared<QXEItem>();
    item->updateFromObject(*stored);
    item->title = stored->title;
    return item;
}

bool intervalSet(const OptInt& minutes) { return minutes && *minutes >= 0; }

void clearSourceId(BTDBItem& record) {
    record.rid.reset();
    record.rsid_.reset();
}

// The markers of one checked add: the result was reported, the content
// handler was called, the download delivered a channel or an article.
struct AddMarkers {
    std::atomic<bool> added{false}, handled{false}, data{false};
};

std::string lastPathComponent(const std::string& url) {
    auto text = url;
    while (!text.empty() && text.back() == '/') text.pop_back();
    auto slash = text.find_last_of('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

}  // namespace source_manager_add_detail

using namespace source_manager_add_detail;

QXEItemPtr RBSourceManager::engineRecordOfSource(const RBSourceItemPtr& source) {
    auto record = source ? source->item() : nullptr;
    if (!record) return nullptr;
    if (auto item = std::dynamic_pointer_cast<QXEItem>(record)) return item;
    auto item = engineRecordOf(record);
    source->setItem(item);
    return item;
}

// ---------------------------------------------------------------- lookups of stored records

RBSourceItemPtr RBSourceManager::getSourceItemFromAddOption(const RBAddOptionPtr& option) {
    if (!option) return nullptr;
    return getExistSourceItemFromURL(option->siteUrl);
}

BTDBItemPtr RBSourceManager::getDBExistItemFromURL(const std::string& url) {
    if (url.empty()) return nullptr;
    return env_.news->getUserItemUrl(url);
}

BTDBItemPtr RBSourceManager::getDBExistItemFromURL(const std::string& url, std::int64_t conftype) {
    if (url.empty()) return nullptr;
    return env_.news->getUserItemUrl(url, conftype);
}

BTDBItemPtr RBSourceManager::getDBItemFromWebPluginURL(const std::string& url) {
    if (url.empty()) return nullptr;
    return env_.news->getUserItemNotScribteFromUrl(url);
}

namespace source_manager_add_detail {
// "ttl" of a candidate's site information in minutes, as a number or as
// the digits an OPML attribute was written with; none below 1.
std::optional<std::int64_t> siteInfoInterval(const pf::Dictionary& info) {
    const pf::Value& v = info.get("ttl");
    std::int64_t minutes = 0;
    if (v.isNumber()) {
        minutes = v.integerValue();
    } else if (v.isString()) {
        const std::string& t = v.asString();
        if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        minutes = std::stoll(t);
    }
    if (minutes < 1) return std::nullopt;
    return minutes;
}
}  // namespace source_manager_add_detail

using source_manager_add_detail::siteInfoInterval;

RBSourceItemPtr RBSourceManager::loadOrCreateSourceItemWithAddOption(const RBAddOptionPtr& option) {
    if (!option) return nullptr;
    auto source = RBSourceItem::make();
    BTDBItemPtr stored = option->conftype ? getDBExistItemFromURL(option->siteUrl, *option->conftype)
                                          : getDBExistItemFromURL(option->siteUrl);
    QXEItemPtr record;
    if (stored) {
        record = engineRecordOf(stored);
    } else {
        record = QXEItem::RSSItemWithUrlString(option->siteUrl);
        if (auto group = env_.news->userGroup()) record->gid = group->gid;
        if (auto category = env_.news->userCategory()) record->cateid = category->cateid;
        record->content_type = option->siteType;
        if (option->conftype) record->conftype = *option->conftype;
        record->fromId = option->from;
        auto cls = option->className();
        if (cls == "RBAddOptionKeyword" || cls == "RBAddOptionSafeKeyword") {
            record->setTitle(lastPathComponent(option->siteUrl));
        } else {
            if (!option->title.empty()) record->setTitle(option->title);
            if (!option->subTitle.empty() && option->subTitle.rfind("http", 0) != 0) record->subtitle = option->subTitle;
            if (!option->headerImageUrl.empty()) record->setIcon(option->headerImageUrl);
            if (!option->siteLink.empty()) record->link = option->siteLink;
            if (!option->siteDesc.empty()) record->desc = option->siteDesc;
            if (option->onlySourceLink) record->setReadType(2);
        }
        if (option->defaultSiteInfo && !option->defaultSiteInfo->empty()) {
            auto others = record->others.value_or(pf::Dictionary{});
            others.set("defaultSiteInfo", pf::Value(*option->defaultSiteInfo));
            record->setOthers(std::move(others));
            // The feed's own interval as an imported file knew it, until its
            // channel gives one: an export read back keeps it.
            if (auto ttl = siteInfoInterval(*option->defaultSiteInfo)) record->ttl = *ttl;
        }
    }
    source->setItem(record);
    return source;
}

// ---------------------------------------------------------------- storing

bool RBSourceManager::private_addItem(const BTDBItemPtr& record, const RBSourceItemPtr& source, bool autoSubscribe,
                                      std::int64_t from, bool addToSession) {
    if (!record || !source) return false;
    if (source->item() != record) source->setItem(record);
    const bool wasSubscribed = record->isSubscribed();
    if (autoSubscribe && !wasSubscribed) record->setSubscribe(true);
    if (record->isDeletedFromDB()) record->del = 0;
    auto stored = env_.news->synItemToDB(*record);
    if (!record->rid || stored < 0 || stored > 4) {
        record->bSubscribe.reset();
        return false;
    }
    if (record->fromId.value_or(0) != from) {
        env_.news->setItemFromFlag(record->rid, from);
        record->fromId = from;
    }
    if (auto category = env_.news->userCategory()) category->tryAddItem(record);
    if (autoSubscribe && !source->dbIdString().empty() && record->isSubscribed()) {
        if (record->isSubscribed() != wasSubscribed) env_.news->updateModelsSubscribe(true, {*record->rid});
        if (addToSession) _subscribeValidSourceItem(source);
        else _safe_addToSourceItem(source);
    }
    source->setBsubscribe(record->isSubscribed());
    return true;
}

bool RBSourceManager::addWebPluginItem(const BTDBItemPtr& record) {
    if (!record) return false;
    if (record->isSubscribed()) return true;
    record->disable = 1;
    record->del = 0;
    record->bSubscribe = 0;
    record->fromId = 7;
    auto stored = env_.news->synItemToDB(*record);
    return stored >= 0 && stored <= 4 && record->rid.has_value();
}

// ---------------------------------------------------------------- the checked add

void RBSourceManager::addSourceItem(const RBSourceItemPtr& source, std::int64_t from, bool autoSubscribe, bool,
                                    const pf::ObjectPtr& onLifeObject, AddBlocks blocks) {
    if (!source) return;
    auto markers = std::make_shared<AddMarkers>();
    if (blocks.startCheck) blocks.startCheck(source);
    auto shared = std::make_shared<const AddBlocks>(std::move(blocks));
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());

    // The outcome when the download ended (or never started).
    auto endHook = [markers, shared, source](const BTDBItemPtr& record) {
        const bool found = markers->data.load();
        if (shared->addResult && !markers->added.exchange(true))
            shared->addResult(source, found, false, record && record->rid.has_value(),
                              record && record->isSubscribed());
        if (shared->completion) shared->completion(source);
    };

    auto record = engineRecordOfSource(source);
    auto eng = engine();
    if (!record || !eng) return endHook(record);

    // Stores the source from a hook; answers whether it worked.
    auto store = [weak, source, autoSubscribe, from](const QXEItemPtr& r) {
        auto self = weak.lock();
        if (self && self->private_addItem(r, source, autoSubscribe, from)) return true;
        if (r->rid) clearSourceId(*r);
        return false;
    };
    auto existing = [](const QXEItemPtr& r) { return r->rid && r->isSubscribed() && !r->isDeletedFromDB(); };
    auto handle = [markers, shared, source] {
        if (shared->handleContent && !markers->handled.exchange(true)) shared->handleContent(source);
    };

    QXDownloadItemBlocks hooks;
    hooks.onCancel = [shared, source] { return shared->checkCancel ? shared->checkCancel(source) : false; };
    hooks.ignoreDelFlag = [](const QXEItemPtr&) { return true; };
    hooks.discoverTopic = [markers, shared, source, store, existing, handle](
                              const QXEItemPtr& r, const std::shared_ptr<QXEObject>&, const QXEItemChannelPtr& channel) {
        markers->data = true;
        if (channel) r->updateInfoFromChannel(*channel);
        if (existing(r)) return false;
        if (!store(r)) return true;
        r->channelItem = channel;
        if (shared->addResult && !markers->added.exchange(true))
            shared->addResult(source, true, false, true, r->isSubscribed());
        handle();
        return false;
    };
    hooks.discoverItem = [weak, markers, shared, source, store, existing, handle](const QXEItemPtr& r,
                                                                                  const QXEModelPtr&) {
        markers->data = true;
        bool answer = false;
        if (!existing(r)) {
            if (!intervalSet(r->uttl) && !intervalSet(r->ttl))
                r->uttl = Settings::set()->defaultRssUseTTL() * 60;  // hours to minutes
            if (store(r)) {
                auto self = weak.lock();
                if (!r->channelItem && self) r->channelItem = self->env_.news->getChannelFromDB(r->rid, r->url);
                if (shared->addResult && !markers->added.exchange(true))
                    shared->addResult(source, true, false, true, r->isSubscribed());
            } else {
                if (shared->addResult && !markers->added.exchange(true))
                    shared->addResult(source, true, false, false, false);
                answer = true;
            }
        }
        handle();
        return answer;
    };
    hooks.saveItems = [weak, source](const QXEItemPtr&, const QXEModels&, const QXEModels& added,
                                     const pf::Dictionary&) {
        auto self = weak.lock();
        if (!self || added.empty()) return;
        pf::Array list;
        for (const auto& m : added) list.emplace_back(m);
        self->postOnMain(kRSMUserSourceNewOutNotification, source,
                         pf::Dictionary{{"list", pf::Value(std::move(list))}, {"obj", pf::Value(source)}});
    };
    hooks.onEnd = [endHook](const QXEItemPtr& r, std::int64_t, std::int64_t, bool, bool) { endHook(r); };
    pf::ObjectPtr life = onLifeObject ? onLifeObject : shared_from_this();
    eng->downloadItem(record, 1, life, pf::Dictionary{{"subscribe", pf::Value(1)}}, std::move(hooks));
}

void RBSourceManager::addSourceItemFromAddOption(const RBAddOptionPtr& option, bool autoSubscribe, bool autoCheck,
                                                 const pf::ObjectPtr& onLifeObject, AddOptionBlocks blocks) {
    if (!option) return;
    auto shared = std::make_shared<const AddOptionBlocks>(std::move(blocks));
    if (auto existing = getSourceItemFromAddOption(option)) {
        if (shared->startCheck) shared->startCheck(option, existing);
        corvik::QXDispatch::ASYN_UIBg([option, existing, shared] {
            if (shared->addResult) shared->addResult(option, existing, true, true, true, true);
            if (shared->completion) shared->completion(option, existing);
        });
        return;
    }
    auto source = loadOrCreateSourceItemWithAddOption(option);
    if (autoCheck) {
        AddBlocks wrapped;
        if (shared->startCheck) wrapped.startCheck = [option, shared](const RBSourceItemPtr& s) { shared->startCheck(option, s); };
        if (shared->checkCancel)
            wrapped.checkCancel = [option, shared](const RBSourceItemPtr& s) { return shared->checkCancel(option, s); };
        if (shared->addResult)
            wrapped.addResult = [option, shared](const RBSourceItemPtr& s, bool found, bool existed, bool stored,
                                                 bool subscribed) {
                shared->addResult(option, s, found, existed, stored, subscribed);
            };
        if (shared->handleContent)
            wrapped.handleContent = [option, shared](const RBSourceItemPtr& s) { shared->handleContent(option, s); };
        if (shared->completion)
            wrapped.completion = [option, shared](const RBSourceItemPtr& s) { shared->completion(option, s); };
        addSourceItem(source, option->from, autoSubscribe, true, onLifeObject, std::move(wrapped));
        return;
    }
    if (shared->startCheck) shared->startCheck(option, source);
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    corvik::QXDispatch::ASYN_UIBg([weak, option, source, shared, autoSubscribe] {
        auto self = weak.lock();
        auto record = source->item();
        bool stored = self && self->private_addItem(record, source, autoSubscribe, option->from);
        if (shared->addResult)
            shared->addResult(option, source, true, false, stored, record && record->isSubscribed());
        if (shared->completion) shared->completion(option, source);
    });
}

bool RBSourceManager::cancelDownloadForLifeObject(const pf::ObjectPtr& object) {
    auto eng = engine();
    return eng && object && eng->cancelDownloadForLifeObject(object);
}

// ---------------------------------------------------------------- the candidate's source

void RBAddOption::getExistSourceItem(RBSourceManager& manager, const ExistBlock& block) {
    auto self = std::static_pointer_cast<RBAddOption>(shared_from_this());
    if (auto existing = manager.getSourceItemFromAddOption(self)) {
        if (block) block(self, existing, true);
        return;
    }
    auto source = manager.loadOrCreateSourceItemWithAddOption(self);
    if (source && source->item() && !source->item()->title && !title.empty()) source->item()->setTitle(title);
    if (source && source->item() && !source->item()->icon && !headerImageUrl.empty())
        source->item()->setIcon(headerImageUrl);
    if (block) block(self, source, false);
}

}  // namespace lunvex
