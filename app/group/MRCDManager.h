#pragma once
// The entry to the record operations: each call builds one operation,
// runs it on the caller's thread and hands back its result. Completion
// blocks run before the call returns. Entities are named by class name.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/group/MRCDNotificationCenter.h"
#include "app/group/MRCDOperations.h"

namespace lunvex::group {

class MRCDManager {
public:
    static MRCDManager& sharedManager();

    // When set, every operation works in this context instead of the saving context.
    void setMgContext(MRCDContextPtr context);
    MRCDContextPtr mgContext() const;

    std::shared_ptr<MRCDInsertOperation> insertOperationClass(const std::string& cls, pf::ObjectPtr model,
                                                              const std::string& queryKey, const pf::Value& queryValue,
                                                              const pf::Dictionary& keysAndValues,
                                                              const std::vector<std::string>& keys,
                                                              MRCDModifyValueBlock modify, MRCDFinishBlock finish);
    MRCDRecordPtr insertClass(const std::string& cls, pf::ObjectPtr model, const std::vector<std::string>& keys,
                              MRCDModifyValueBlock modify, MRCDFinishBlock finish);
    MRCDRecordPtr insertClass(const std::string& cls, pf::ObjectPtr model, const std::vector<std::string>& keys,
                              MRCDContextPtr context, MRCDModifyValueBlock modify, MRCDFinishBlock finish);
    MRCDRecordPtr insertClass(const std::string& cls, const pf::Dictionary& keysAndValues, MRCDModifyValueBlock modify,
                              MRCDFinishBlock finish);
    MRCDRecordPtr updateClass(const std::string& cls, pf::ObjectPtr model, const std::string& queryKey,
                              const pf::Value& queryValue, const std::vector<std::string>& keys,
                              MRCDModifyValueBlock modify, MRCDFinishBlock finish);
    MRCDRecordPtr updateClass(const std::string& cls, const std::string& queryKey, const pf::Value& queryValue,
                              const pf::Dictionary& keysAndValues, MRCDModifyValueBlock modify, MRCDFinishBlock finish);
    std::vector<MRCDRecordPtr> udpateDatas(const std::string& cls, const std::vector<pf::ObjectPtr>& models,
                                           const std::string& queryKey, const std::vector<std::string>& saveKeys,
                                           MRCDModifyValueBlock modify, MRCDFinishesBlock finish);
    std::shared_ptr<MRCDInsertOperation> updateDatas(const std::string& cls, const MRCDPredicate& predicate,
                                                     MRCDModifyBlock modify, MRCDFinishesBlock finish);
    // Kept for callers of the batch insert, which was never written: does nothing.
    MRCDRecordPtr insertClasses(const std::string& cls, const std::vector<pf::ObjectPtr>& models,
                                const std::vector<std::string>& keys, MRCDFinishesBlock finish);

    pf::Value getData(const std::string& cls, const std::optional<MRCDPredicate>& predicate, const std::string& key,
                      const pf::Value& value, const std::string& sort, bool asc, bool first, bool count);
    MRCDRecordPtr getFirst(const std::string& cls, const std::optional<MRCDPredicate>& predicate,
                           const std::string& key = {}, const pf::Value& value = {}, const std::string& sort = {},
                           bool asc = true);
    std::vector<MRCDRecordPtr> getAll(const std::string& cls, const std::optional<MRCDPredicate>& predicate,
                                      const std::string& key = {}, const pf::Value& value = {},
                                      const std::string& sort = {}, bool asc = true);
    std::int64_t getCount(const std::string& cls, const std::optional<MRCDPredicate>& predicate,
                          const std::string& key = {}, const pf::Value& value = {}, const std::string& sort = {},
                          bool asc = true);

    void delData(const std::string& cls, const std::optional<MRCDPredicate>& predicate, const std::string& key,
                 const pf::Value& value, MRCDBeforeDelBlock beforeDel, MRCDDelFinishBlock finish);
    // The record's relation (or the record itself without a key).
    void delData(const MRCDRecordPtr& record, const std::string& relationKey, MRCDBeforeDelBlock beforeDel,
                 MRCDDelFinishBlock finish);
    void delData(const MRCDRecordPtr& record, MRCDDelFinishBlock finish);
    void delDatas(const std::vector<MRCDRecordPtr>& records, MRCDDelFinishBlock finish);

    std::shared_ptr<MRCDGetAllModelKeyAndValueOperation> gamkavOp(const std::vector<pf::ObjectPtr>& models,
                                                                  std::optional<std::vector<std::string>> keys,
                                                                  bool getModel);
    pf::Dictionary dictionaryWithModels(const std::vector<pf::ObjectPtr>& models,
                                        std::optional<std::vector<std::string>> getKeys, bool getModel);
    pf::Dictionary dictionaryWithModelsWithoutKeys(const std::vector<pf::ObjectPtr>& models,
                                                   std::optional<std::vector<std::string>> withoutKeys, bool getModel);
    std::vector<pf::ObjectPtr> arrayWithModels(const std::vector<pf::ObjectPtr>& models,
                                               std::optional<std::vector<std::string>> getKeys);
    std::vector<pf::ObjectPtr> arrayWithModelsWithoutKeys(const std::vector<pf::ObjectPtr>& models,
                                                          std::optional<std::vector<std::string>> withoutKeys);
    std::optional<std::vector<pf::ObjectPtr>> sortItems(const std::vector<pf::ObjectPtr>& items, const std::string& key,
                                                        bool asc, bool accordingIdx);

private:
    MRCDManager() = default;
    mutable std::mutex mutex_;
    MRCDContextPtr mgContext_;
};

}  // namespace lunvex::group
