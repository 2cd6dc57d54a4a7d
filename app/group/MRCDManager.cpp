#include "app/group/MRCDManager.h"

#include <algorithm>
#include <set>

namespace lunvex::group {

MRCDManager& MRCDManager::sharedManager() {
    // Never destroyed: it may be reached from worker threads while the process exits.
    static auto* manager = new MRCDManager;
    return *manager;
}

void MRCDManager::setMgContext(MRCDContextPtr context) {
    std::lock_guard lock(mutex_);
    mgContext_ = std::move(context);
}

MRCDContextPtr MRCDManager::mgContext() const {
    std::lock_guard lock(mutex_);
    return mgContext_;
}

std::shared_ptr<MRCDInsertOperation> MRCDManager::insertOperationClass(
    const std::string& cls, pf::ObjectPtr model, const std::string& queryKey, const pf::Value& queryValue,
    const pf::Dictionary& keysAndValues, const std::vector<std::string>& keys, MRCDModifyValueBlock modify,
    MRCDFinishBlock finish) {
    auto op = std::make_shared<MRCDInsertOperation>();
    op->insertClass = cls;
    op->model = std::move(model);
    op->queryKey = queryKey;
    op->queryValue = queryValue;
    op->keysAndValues = keysAndValues;
    op->saveKeys = keys;
    op->modifyValue = std::move(modify);
    op->finishBlock = std::move(finish);
    op->mgContext = mgContext();
    MRCDNotificationCenter::defaultCenter().notificateWithEntityClass(cls);
    return op;
}

MRCDRecordPtr MRCDManager::insertClass(const std::string& cls, pf::ObjectPtr model, const std::vector<std::string>& keys,
                                       MRCDModifyValueBlock modify, MRCDFinishBlock finish) {
    auto op = insertOperationClass(cls, std::move(model), {}, {}, {}, keys, std::move(modify), std::move(finish));
    op->start();
    return op->result;
}

MRCDRecordPtr MRCDManager::insertClass(const std::string& cls, pf::ObjectPtr model, const std::vector<std::string>& keys,
                                       MRCDContextPtr context, MRCDModifyValueBlock modify, MRCDFinishBlock finish) {
    auto op = insertOperationClass(cls, std::move(model), {}, {}, {}, keys, std::move(modify), std::move(finish));
    op->inContext = std::move(context);
    op->start();
    return op->result;
}

MRCDRecordPtr MRCDManager::insertClass(const std::string& cls, const pf::Dictionary& keysAndValues,
                                       MRCDModifyValueBlock modify, MRCDFinishBlock finish) {
    auto op = insertOperationClass(cls, nullptr, {}, {}, keysAndValues, {}, std::move(modify), std::move(finish));
    op->start();
    return op->result;
}

MRCDRecordPtr MRCDManager::updateClass(const std::string& cls, pf::ObjectPtr model, const std::string& queryKey,
                                       const pf::Value& queryValue, const std::vector<std::string>& keys,
                                       MRCDModifyValueBlock modify, MRCDFinishBlock finish) {
    auto op = insertOperationClass(cls, std::move(model), queryKey, queryValue, {}, keys, std::move(modify),
                                   std::move(finish));
    op->start();
    return op->result;
}

MRCDRecordPtr MRCDManager::updateClass(const std::string& cls, const std::string& queryKey, const pf::Value& queryValue,
                                       const pf::Dictionary& keysAndValues, MRCDModifyValueBlock modify,
                                       MRCDFinishBlock finish) {
    auto op = insertOperationClass(cls, nullptr, queryKey, queryValue, keysAndValues, {}, std::move(modify),
                                   std::move(finish));
    op->start();
    return op->result;
}

std::vector<MRCDRecordPtr> MRCDManager::udpateDatas(const std::string& cls, const std::vector<pf::ObjectPtr>& models,
                                                    const std::string& queryKey,
                                                    const std::vector<std::string>& saveKeys,
                                                    MRCDModifyValueBlock /*modify: accepted, never called*/,
                                                    MRCDFinishesBlock finish) {
    auto op = insertOperationClass(cls, nullptr, queryKey, {}, {}, saveKeys, nullptr, nullptr);
    op->models = models;
    op->finishesBlock = std::move(finish);
    op->start();
    return op->results;
}

std::shared_ptr<MRCDInsertOperation> MRCDManager::updateDatas(const std::string& cls, const MRCDPredicate& predicate,
                                                              MRCDModifyBlock modify, MRCDFinishesBlock finish) {
    auto op = std::make_shared<MRCDInsertOperation>();
    op->insertClass = cls;
    op->predicate = predicate;
    op->modify = std::move(modify);
    op->finishesBlock = std::move(finish);
    op->mgContext = mgContext();
    MRCDNotificationCenter::defaultCenter().notificateWithEntityClass(cls);
    op->start();
    return op;
}

MRCDRecordPtr MRCDManager::insertClasses(const std::string&, const std::vector<pf::ObjectPtr>&,
                                         const std::vector<std::string>&, MRCDFinishesBlock) {
    return nullptr;
}

pf::Value MRCDManager::getData(const std::string& cls, const std::optional<MRCDPredicate>& predicate,
                               const std::string& key, const pf::Value& value, const std::string& sort, bool asc,
                               bool first, bool count) {
    MRCDGetOperation op;
    op.mgContext = mgContext();
    op.getClass = cls;
    op.predicate = predicate;
    op.queryProperty = key;
    op.queryValue = value;
    op.sortKey = sort;
    op.asc = asc;
    op.onlyFirst = first;
    op.onlyGetCount = count;
    op.start();
    return op.result();
}

MRCDRecordPtr MRCDManager::getFirst(const std::string& cls, const std::optional<MRCDPredicate>& predicate,
                                    const std::string& key, const pf::Value& value, const std::string& sort, bool asc) {
    return getData(cls, predicate, key, value, sort, asc, true, false).asObjectOf<MRCDRecord>();
}

std::vector<MRCDRecordPtr> MRCDManager::getAll(const std::string& cls, const std::optional<MRCDPredicate>& predicate,
                                               const std::string& key, const pf::Value& value, const std::string& sort,
                                               bool asc) {
    std::vector<MRCDRecordPtr> out;
    const pf::Value all = getData(cls, predicate, key, value, sort, asc, false, false);
    for (const auto& v : all.asArray())
        if (auto r = v.asObjectOf<MRCDRecord>()) out.push_back(std::move(r));
    return out;
}

std::int64_t MRCDManager::getCount(const std::string& cls, const std::optional<MRCDPredicate>& predicate,
                                   const std::string& key, const pf::Value& value, const std::string& sort, bool asc) {
    return getData(cls, predicate, key, value, sort, asc, false, true).integerValue();
}

void MRCDManager::delData(const std::string& cls, const std::optional<MRCDPredicate>& predicate, const std::string& key,
                          const pf::Value& value, MRCDBeforeDelBlock beforeDel, MRCDDelFinishBlock finish) {
    MRCDDelOperation op;
    op.mgContext = mgContext();
    op.delClass = cls;
    op.predicate = predicate;
    op.key = key;
    op.value = value;
    op.allowDeleteAll = !predicate && key.empty();
    op.beforeDel = std::move(beforeDel);
    op.finishBlock = std::move(finish);
    op.start();
    MRCDNotificationCenter::defaultCenter().notificateWithEntityClass(cls);
}

void MRCDManager::delData(const MRCDRecordPtr& record, const std::string& relationKey, MRCDBeforeDelBlock beforeDel,
                          MRCDDelFinishBlock finish) {
    if (!record) return;
    pf::Value target = relationKey.empty() ? pf::Value(record) : record->valueForKey(relationKey);
    if (target.isArray()) {
        std::vector<MRCDRecordPtr> members;
        for (const auto& v : target.asArray())
            if (auto r = v.asObjectOf<MRCDRecord>()) members.push_back(std::move(r));
        if (beforeDel) {
            std::stable_sort(members.begin(), members.end(), [](const MRCDRecordPtr& a, const MRCDRecordPtr& b) {
                return a->valueForKey("sort").doubleValue() < b->valueForKey("sort").doubleValue();
            });
            members.erase(std::remove_if(members.begin(), members.end(), [&](const MRCDRecordPtr& r) { return !beforeDel(r); }),
                          members.end());
        }
        delDatas(members, std::move(finish));
        return;
    }
    auto one = target.asObjectOf<MRCDRecord>();
    if (!one) return;
    if (beforeDel && !beforeDel(one)) return;
    delData(one, std::move(finish));
}

void MRCDManager::delData(const MRCDRecordPtr& record, MRCDDelFinishBlock finish) {
    if (!record) return;
    MRCDDelOperation op;
    op.obj = record;
    op.finishBlock = std::move(finish);
    op.start();
    MRCDNotificationCenter::defaultCenter().notificateWithEntityClass(record->className());
}

void MRCDManager::delDatas(const std::vector<MRCDRecordPtr>& records, MRCDDelFinishBlock finish) {
    MRCDDelOperation op;
    op.objs = records;
    op.finishBlock = std::move(finish);
    op.start();
    std::set<std::string> classes;
    for (const auto& r : records)
        if (r) classes.insert(r->className());
    for (const auto& c : classes) MRCDNotificationCenter::defaultCenter().notificateWithEntityClass(c);
}

std::shared_ptr<MRCDGetAllModelKeyAndValueOperation> MRCDManager::gamkavOp(const std::vector<pf::ObjectPtr>& models,
                                                                           std::optional<std::vector<std::string>> keys,
                                                                           bool getModel) {
    auto op = std::make_shared<MRCDGetAllModelKeyAndValueOperation>();
    op->allModels = models;
    op->getKeys = std::move(keys);
    op->getModel = getModel;
    return op;
}

pf::Dictionary MRCDManager::dictionaryWithModels(const std::vector<pf::ObjectPtr>& models,
                                                 std::optional<std::vector<std::string>> getKeys, bool getModel) {
    auto op = gamkavOp(models, std::move(getKeys), getModel);
    op->start();
    return op->result;
}

pf::Dictionary MRCDManager::dictionaryWithModelsWithoutKeys(const std::vector<pf::ObjectPtr>& models,
                                                            std::optional<std::vector<std::string>> withoutKeys,
                                                            bool getModel) {
    auto op = gamkavOp(models, std::move(withoutKeys), getModel);
    op->reverse = true;
    op->start();
    return op->result;
}

std::vector<pf::ObjectPtr> MRCDManager::arrayWithModels(const std::vector<pf::ObjectPtr>& models,
                                                        std::optional<std::vector<std::string>> getKeys) {
    auto op = gamkavOp(models, std::move(getKeys), true);
    op->start();
    return op->originSortResult;
}

std::vector<pf::ObjectPtr> MRCDManager::arrayWithModelsWithoutKeys(const std::vector<pf::ObjectPtr>& models,
                                                                   std::optional<std::vector<std::string>> withoutKeys) {
    auto op = gamkavOp(models, std::move(withoutKeys), true);
    op->reverse = true;
    op->start();
    return op->originSortResult;
}

std::optional<std::vector<pf::ObjectPtr>> MRCDManager::sortItems(const std::vector<pf::ObjectPtr>& items,
                                                                 const std::string& key, bool asc, bool accordingIdx) {
    MRCDSortItemOperation op;
    op.sortItems = items;
    op.hasSortItems = true;
    op.sortKey = key;
    op.asc = asc;
    op.accordingIdx = accordingIdx;
    op.start();
    return op.result;
}

}  // namespace lunvex::group
