// Associate events: article flag changes and source changes carried to the
// live sources, the count loading they ask for, and the single-article flags.
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/update/QXEItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

namespace source_manager_events_detail {
std::vector<BTDBItemPtr> memberRecords(const std::vector<RBSourceItemPtr>& members) {
    std::vector<BTDBItemPtr> out;
    for (const auto& m : members)
        if (auto r = m ? m->item() : nullptr) out.push_back(r);
    return out;
}
}  // namespace source_manager_events_detail

using source_manager_events_detail::memberRecords;

void RBSourceManager::attachCountLoader(const RBRssPtr& source) {
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) {
        feed->setSourceManager(weak);
        feed->setCountLoader([weak](const RBSourceItemPtr& s) {
            if (auto self = weak.lock()) self->updateSourceItemNextCount(s);
        });
    } else if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source)) {
        aggregate->setSourceManager(weak);
        aggregate->setCountLoader([weak](const RBSourceAggregateItemPtr& a) {
            if (auto self = weak.lock()) self->refreshAsynDBLoading(a, nullptr);
        });    } else if (auto account = std::dynamic_pointer_cast<RBSourceCommonItem>(source)) {
        account->setSourceManager(weak);
    }
}

void RBSourceManager::sourceAssociateEvent(const RBRssPtr& source, std::int64_t code, const pf::Dictionary& info) {
    // The handlers run under sourceLocker; their reloads are asynchronous.
    sourceLocker_.lock([&] {
        for (const auto& a : agItems_) {
            if (a == source) continue;
            if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(a))
                aggregate->sourceAssociateEvent(source, code, info);
        }
    });
}

void RBSourceManager::bgSourceAssociateEvent(const RBRssPtr& source, std::int64_t code, const pf::Dictionary& info) {
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    corvik::QXDispatch::ASYN_Task([weak, source, code, info] {
        if (auto self = weak.lock()) self->sourceAssociateEvent(source, code, info);
    });
}

void RBSourceManager::sourceItemRidAssociateEvent(std::optional<std::int64_t> rid, std::int64_t code,
                                                  const pf::Dictionary&) {
    if (!rid) return;
    if (auto feed = getSourceItemFromRSSRId(*rid)) feed->sourceItemAssociateEvent(feed, code, {});
}

void RBSourceManager::asynInitRSSItemFromDB(const RBRssPtr& source, SourceBlock block) {
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    corvik::QXDispatch::ASYN_UIBg([weak, source, block = std::move(block)] {
        if (auto self = weak.lock()) {
            if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) {
                if (auto record = feed->item()) self->env_.news->initItem(record);
            } else if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source)) {
                if (auto record = aggregate->item())
                    self->env_.news->initAggregateItem(record, memberRecords(aggregate->sourceItems()));
            }
        }
        if (block) block(source);
    });
}

void RBSourceManager::refreshSynDBLoading(const RBRssPtr& source, const SourceBlock& block) {
    if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) {
        if (auto record = feed->item()) env_.news->refreshInitItemNextCount(record);
    } else if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source)) {
        if (auto record = aggregate->item())
            env_.news->refreshAggregateItemNextCount(record, memberRecords(aggregate->sourceItems()));
    }
    if (block) block(source);
}

void RBSourceManager::refreshAsynDBLoading(const RBRssPtr& source, SourceBlock block) {
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    corvik::QXDispatch::ASYN_Task([weak, source, block = std::move(block)] {
        if (auto self = weak.lock()) self->refreshSynDBLoading(source, block);
        else if (block) block(source);
    });
}

void RBSourceManager::refreshSynDBLoadingItem(
    const RBSourceAggregateItemPtr& aggregate, const RBSourceItemPtr& member,
    const std::function<void(const RBSourceAggregateItemPtr&, const RBSourceItemPtr&)>& block) {
    auto record = aggregate ? aggregate->item() : nullptr;
    auto memberRecord = member ? member->item() : nullptr;
    if (record && memberRecord) env_.news->refreshAggregateItemNextCount(record, memberRecord);
    if (block) block(aggregate, member);
}

void RBSourceManager::refreshAsynDBLoadingItem(
    const RBSourceAggregateItemPtr& aggregate, const RBSourceItemPtr& member,
    std::function<void(const RBSourceAggregateItemPtr&, const RBSourceItemPtr&)> block) {
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    corvik::QXDispatch::ASYN_Task([weak, aggregate, member, block = std::move(block)] {
        if (auto self = weak.lock()) self->refreshSynDBLoadingItem(aggregate, member, block);
    });
}

void RBSourceManager::updateAggregateNextCountAddItems(const RBSourceAggregateItemPtr& aggregate,
                                                       const std::vector<RBSourceItemPtr>& members) {
    auto record = aggregate ? aggregate->item() : nullptr;
    if (record) env_.news->updateAggregateItemNextCount(record, memberRecords(members));
}

void RBSourceManager::updateSourceItemNextCount(const RBSourceItemPtr& source) {
    if (auto record = source ? source->item() : nullptr) env_.news->refreshInitItemNextCount(record);
}

// ---------------------------------------------------------------- single-article flags

void RBSourceManager::saveFlag(const std::shared_ptr<QXEModel>& model, std::function<bool()> store, std::int64_t code,
                               std::function<void(bool)> deletedBlock, ModelCompletion completion) {
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    corvik::QXDispatch::ASYN_UIBg([weak, model, store = std::move(store), code, deletedBlock = std::move(deletedBlock),
                                   completion = std::move(completion)] {
        auto self = weak.lock();
        const bool ok = self && model && store();
        if (ok) {
            pf::Dictionary info;
            std::optional<std::int64_t> ifid;
            RBRssPtr feed;
            if (const auto& row = model->cacheDBObject()) {
                if (auto nid = row->dbNid()) info.set("nid", pf::Value(nid.value()));
                ifid = row->dbIfid();
                if (ifid) feed = self->getSourceItemFromRSSRId(ifid.value());
            }
            self->bgSourceAssociateEvent(feed, code, info);
            self->sourceItemRidAssociateEvent(ifid, code, info);
        }
        if (deletedBlock) {
            corvik::QXDispatch::ASYN_Main([deletedBlock, ok] { deletedBlock(ok); });
            // The list removes the row first; the completion follows it.
            if (completion)
                pf::DispatchQueue::main()->after(0.4, [completion, model, ok] { completion(model, ok); });
            return;
        }
        if (completion) corvik::QXDispatch::ASYN_Main([completion, model, ok] { completion(model, ok); });
    });
}

void RBSourceManager::trySaveModelMarkReaded(const std::shared_ptr<QXEModel>& model, bool readed,
                                             ModelCompletion completion) {
    auto news = env_.news;
    saveFlag(model, [news, model, readed] { return news->updateDBModelMarkReaded(model, readed); }, readed ? 7 : 8,
             nullptr, std::move(completion));
}

void RBSourceManager::trySaveModelFavor(const std::shared_ptr<QXEModel>& model, bool favor, ModelCompletion completion) {
    auto news = env_.news;
    saveFlag(model, [news, model, favor] { return news->updateDBModelFavor(model, favor); }, favor ? 5 : 6, nullptr,
             std::move(completion));
}

void RBSourceManager::trySaveModelDelete(const std::shared_ptr<QXEModel>& model, bool deleted,
                                         std::function<void(bool)> deletedBlock, ModelCompletion completion) {
    auto news = env_.news;
    saveFlag(model, [news, model, deleted] { return news->updateDBModelDelete(model, deleted); }, deleted ? 1 : 2,
             std::move(deletedBlock), std::move(completion));
}

}  // namespace lunvex

// ---------------------------------------------------------------- several articles, dates, rows

namespace lunvex {

void RBSourceManager::trySaveModelsDelete(const std::vector<std::shared_ptr<QXEModel>>& models, bool deleted,
                                          std::function<void(bool)> deletedBlock, ModelsCompletion completion) {
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    corvik::QXDispatch::ASYN_UIBg([weak, models, deleted, deletedBlock = std::move(deletedBlock),
                                   completion = std::move(completion)] {
        auto self = weak.lock();
        const bool ok = self && !models.empty() && self->env_.news->updateDBModelsDelete(models, deleted) > 0;
        if (ok) {
            const std::int64_t code = deleted ? 1 : 2;
            pf::Array nids;
            for (const auto& m : models) {
                const auto& row = m ? m->cacheDBObject() : nullptr;
                if (!row) continue;
                auto nid = row->dbNid();
                if (!nid || nid.value() <= 0) continue;
                nids.emplace_back(nid.value());
                self->sourceItemRidAssociateEvent(row->dbIfid(), code, pf::Dictionary{{"nid", pf::Value(nid.value())}});
            }
            self->bgSourceAssociateEvent(nullptr, code, pf::Dictionary{{"nidlist", pf::Value(std::move(nids))}});
        }
        if (deletedBlock) corvik::QXDispatch::ASYN_Main([deletedBlock, ok] { deletedBlock(ok); });
        if (completion) pf::DispatchQueue::main()->after(0.4, [completion, models, ok] { completion(models, ok); });
    });
}

void RBSourceManager::trySaveModelLastReadDate(const std::shared_ptr<QXEModel>& model, const pf::Date& date,
                                               ModelCompletion completion) {
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    corvik::QXDispatch::ASYN_UIBg([weak, model, date, completion = std::move(completion)] {
        auto self = weak.lock();
        const bool ok = self && model && self->env_.news->updateDBModelLastReadDate(model, date);
        if (completion) corvik::QXDispatch::ASYN_Main([completion, model, ok] { completion(model, ok); });
    });
}

void RBSourceManager::tryDeleteModelFromDB(const std::shared_ptr<QXEModel>& model, ModelCompletion completion) {
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    corvik::QXDispatch::ASYN_UIBg([weak, model, completion = std::move(completion)] {
        auto self = weak.lock();
        const bool ok = self && model && self->env_.news->deleteDBModel(model);
        if (completion) corvik::QXDispatch::ASYN_Main([completion, model, ok] { completion(model, ok); });
    });
}

// ---------------------------------------------------------------- source attributes

bool RBSourceManager::tryItemToNewRemarks(const RBRssPtr& source, const std::optional<std::string>& remarks) {
    if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) {
        auto record = feed->item();
        if (!record || (remarks && record->remarks() == remarks)) return false;
        return env_.news->setItemObjectRemarks(*record, remarks);
    }
    if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source)) {
        auto record = aggregate->item();
        if (!record || (remarks && record->remarks() == remarks)) return false;
        return env_.news->setAggregateToDBRemarks(record, remarks);
    }
    return false;
}

bool RBSourceManager::tryItemToAlias(const RBRssPtr& source, const std::optional<std::string>& name) {
    if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) {
        auto record = feed->item();
        if (!record || (name && record->name == name)) return false;
        return env_.news->setItemObjectName(*record, name);
    }
    if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source)) {
        auto record = aggregate->item();
        if (!record || (name && record->name == name)) return false;
        return env_.news->setAggregateToDBName(record, name);
    }
    return false;
}

bool RBSourceManager::tryItemFlsessionDate(const RBRssPtr& source, double date) {
    auto feed = std::dynamic_pointer_cast<RBSourceItem>(source);
    auto record = feed ? feed->item() : nullptr;
    return record && env_.news->setItemObjectFlsessionDate(*record, date);
}

bool RBSourceManager::buildSourceChannel(const RBSourceItemPtr& source) {
    auto record = engineRecordOfSource(source);
    if (!record || !record->rid) return false;
    auto channel = env_.news->getChannelFromDB(record->rid);
    if (!channel) return false;
    record->channelItem = channel;
    return true;
}

}  // namespace lunvex

// ---------------------------------------------------------------- tags

namespace lunvex {

namespace source_manager_events_detail {
// The stored record of a feed or folder, as its tag interface and key.
struct TaggedRecord {
    QXEItemSetProtocol* tags = nullptr;
    OptText key;
    std::shared_ptr<void> keep;
};

TaggedRecord taggedRecord(const RBRssPtr& source) {
    if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source))
        if (auto r = feed->item()) return {r.get(), r->sourceIdString(), r};
    if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source))
        if (auto r = aggregate->item()) return {r.get(), r->sourceIdString(), r};
    return {};
}
}  // namespace source_manager_events_detail

bool RBSourceManager::tryItemModifyTag(const RBRssPtr& source, const std::optional<std::string>& oldTag,
                                       const std::optional<std::string>& newTag) {
    if (!oldTag && !newTag) return false;
    if (oldTag && newTag && *oldTag == *newTag) return true;
    auto record = source_manager_events_detail::taggedRecord(source);
    if (!record.tags || !record.key) return false;
    bool stored = false;
    if (oldTag)
        if (auto tag = env_.news->tagForName(oldTag); tag && tag->removeSourceId(record.key))
            stored = env_.news->synTagIds(tag);
    bool newExists = false;
    if (newTag) {
        auto tag = env_.news->tagForName(newTag);
        if (tag && tag->tagid) {
            newExists = true;
            if (tag->addSourceId(record.key)) stored = env_.news->synTagToDB(tag) || stored;
        } else {
            tag = QXETag::make();
            tag->name = newTag;
            tag->addSourceId(record.key);
            stored = env_.news->synTagToDB(tag) || stored;
            newExists = tag->tagid.has_value();
        }
    }
    bool changed = false;
    if (oldTag)
        changed = newExists ? record.tags->replaceTagString(oldTag, newTag) : record.tags->removeTagString(oldTag);
    else if (newExists)
        changed = record.tags->addTagString(newTag);
    return stored || changed;
}

void RBSourceManager::tryReloadItemTags(const RBRssPtr& source, std::function<void(const RBRssPtr&, bool)> completion) {
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    corvik::QXDispatch::ASYN_UIBg([weak, source, completion = std::move(completion)] {
        auto self = weak.lock();
        auto record = source_manager_events_detail::taggedRecord(source);
        if (!self || !record.tags) {
            if (completion) completion(source, false);
            return;
        }
        auto names = std::make_shared<std::vector<std::string>>(self->env_.news->tagNamesForItemIdString(record.key));
        if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) {
            if (auto r = feed->item()) r->tags = names;
        } else if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source)) {
            if (auto r = aggregate->item()) r->tags = names;
        }
        if (completion) completion(source, true);
    });
}

namespace source_manager_events_detail {
void recordAccess(QXNewsManager& news, const RBRssPtr& source, const OptInt& nid, const OptText& desc,
                  const OptReal& date) {
    if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) feed->updateAccessLastNid(news, nid, desc, date);
    else if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source))
        aggregate->updateAccessLastNid(news, nid, desc, date);
}
}  // namespace source_manager_events_detail

void RBSourceManager::tryAddModelAccess(const std::shared_ptr<QXEModel>& model, const RBRssPtr& source,
                                        const RBRssPtr& aggregate, ModelCompletion completion) {
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    corvik::QXDispatch::ASYN_UIBg([weak, model, source, aggregate, completion = std::move(completion)] {
        auto self = weak.lock();
        bool ok = false;
        auto row = model ? model->cacheDBObject() : nullptr;
        if (self && row) {
            const std::int64_t access = row->dbAccess().value_or(0) + 1;
            ok = self->env_.news->updateDBModel(model, access);
            if (ok) {
                OptReal date;
                if (auto last = row->dbLastread()) date = last->secondsSince1970;
                const OptInt nid = row->dbNid();
                const OptText title = model->showTitle();
                source_manager_events_detail::recordAccess(*self->env_.news, source, nid, title, date);
                source_manager_events_detail::recordAccess(*self->env_.news, aggregate, nid, title, date);
                pf::Dictionary info{{"nid", nid ? pf::Value(*nid) : pf::Value()},
                                    {"source", source ? pf::Value(source) : pf::Value()},
                                    {"access", pf::Value(row->dbAccess().value_or(access))}};
                self->bgSourceAssociateEvent(aggregate, 3, info);
            }
        }
        if (completion) corvik::QXDispatch::ASYN_Main([completion, model, ok] { completion(model, ok); });
    });
}

}  // namespace lunvex
