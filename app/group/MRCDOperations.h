#pragma once
// The one-shot operations the manager runs inline on the caller's thread:
// insert or update, fetch, delete, re-numbering by "sort", and the key and
// value extraction of model objects. Each takes its working context's lock
// for the whole of its work, completion included.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/group/MRCDContext.h"
#include "app/group/MRCDPredicate.h"
#include "app/group/MRCDRecord.h"
#include "foundation/error/Error.h"
#include "foundation/value/Value.h"

namespace lunvex::group {

using MRCDOptionalError = std::optional<pf::Error>;
using MRCDFinishBlock = std::function<void(const MRCDRecordPtr& record, const MRCDOptionalError& error)>;
using MRCDFinishesBlock = std::function<void(const std::vector<MRCDRecordPtr>& records, const MRCDOptionalError& error)>;
using MRCDModifyValueBlock = std::function<pf::Value(const std::string& key, const pf::Value& value)>;
using MRCDModifyBlock = std::function<void(const MRCDRecordPtr& record)>;
using MRCDBeforeDelBlock = std::function<bool(const MRCDRecordPtr& record)>;
using MRCDDelFinishBlock = std::function<void(std::int64_t count, const MRCDOptionalError& error)>;

class MRCDOperation {
public:
    virtual ~MRCDOperation() = default;
    void start() { main(); }
    virtual void main() = 0;
    virtual std::string description() const = 0;
};

class MRCDInsertOperation : public MRCDOperation {
public:
    MRCDContextPtr mgContext, inContext;
    std::string insertClass;
    pf::ObjectPtr model;
    std::vector<std::string> saveKeys;
    pf::Dictionary keysAndValues;
    std::string queryKey;
    pf::Value queryValue;
    std::vector<pf::ObjectPtr> models;
    std::optional<MRCDPredicate> predicate;
    MRCDModifyValueBlock modifyValue;
    MRCDModifyBlock modify;
    MRCDFinishBlock finishBlock;
    MRCDFinishesBlock finishesBlock;
    MRCDRecordPtr result;
    std::vector<MRCDRecordPtr> results;

    void main() override;
    std::string description() const override { return "<MRCDInsertOperation " + insertClass + ">"; }
    // The properties the entity's class itself declares; empty for an unknown one.
    static std::vector<std::string> propertysWithClass(const MRCDModel& model, const std::string& className);

private:
    void runPredicate(MRCDContext& ctx);
    void runModels(MRCDContext& ctx);
    void runSingle(MRCDContext& ctx);
    MRCDOptionalError saveUnlessInContext(MRCDContext& ctx);
};

class MRCDGetOperation : public MRCDOperation {
public:
    MRCDContextPtr mgContext;
    std::string getClass;
    bool onlyFirst = false;
    bool onlyGetCount = false;
    bool asc = true;
    std::string queryProperty;
    pf::Value queryValue;
    std::string sortKey;
    std::optional<MRCDPredicate> predicate;
    std::function<void(const pf::Value& result, const MRCDOptionalError& error)> queryBlock;
    // A record, an array of records or a count. Guarded: the only field read across threads.
    pf::Value result() const;

    void main() override;
    std::string description() const override { return "<MRCDGetOperation " + getClass + ">"; }

private:
    mutable std::mutex resultMutex_;
    pf::Value result_;
};

class MRCDDelOperation : public MRCDOperation {
public:
    MRCDContextPtr mgContext;
    std::string delClass;
    bool allowDeleteAll = false;
    std::string key;
    pf::Value value;
    std::optional<MRCDPredicate> predicate;
    MRCDRecordPtr obj;
    std::vector<MRCDRecordPtr> objs;
    MRCDBeforeDelBlock beforeDel;
    MRCDDelFinishBlock finishBlock;

    void main() override;
    std::string description() const override { return "<MRCDDelOperation " + delClass + ">"; }
    void delObj(const MRCDRecordPtr& record);
    void delObjs(const std::vector<MRCDRecordPtr>& records);
};

class MRCDSortItemOperation : public MRCDOperation {
public:
    std::vector<pf::ObjectPtr> sortItems;
    bool hasSortItems = false;  // an empty list is still a list
    std::string sortKey;
    bool asc = true;
    bool accordingIdx = false;
    std::optional<std::vector<pf::ObjectPtr>> result;

    void main() override;
    std::string description() const override { return "<MRCDSortItemOperation " + sortKey + ">"; }
};

// Objects that give the extraction a key, a value, a type and an identity.
class MRCDKeyAndValueModelProtocol {
public:
    virtual ~MRCDKeyAndValueModelProtocol() = default;
    virtual pf::Value entityKey() const = 0;
    virtual pf::Value entityValue() const = 0;
    virtual pf::Value entityType() const = 0;
    virtual pf::Value entityUUID() const = 0;
};

class MRCDGetAllModelKeyAndValueOperation : public MRCDOperation {
public:
    std::vector<pf::ObjectPtr> allModels;
    std::optional<std::vector<std::string>> getKeys;  // nullopt: every key
    bool reverse = false;
    bool getModel = false;
    pf::Dictionary result;
    std::vector<pf::ObjectPtr> originSortResult;

    void main() override;
    std::string description() const override { return "<MRCDGetAllModelKeyAndValueOperation>"; }
};

}  // namespace lunvex::group
