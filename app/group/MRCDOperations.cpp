#include "app/group/MRCDOperations.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unistd.h>

#include "app/group/MRCDStack.h"
#include "foundation/log/Log.h"
#include "foundation/value/UUID.h"

namespace lunvex::group {

namespace {

MRCDContextPtr working(const MRCDContextPtr& preferred, const MRCDContextPtr& fallback = nullptr) {
    if (preferred) return preferred;
    if (fallback) return fallback;
    return MRCDStack::savingContext();
}

void needClass(const MRCDOperation& op) { pf::log::write(op.description() + " need set class"); }

// A string unique to this call in this process and among processes.
std::string globallyUniqueString() { return pf::uuidString() + "-" + std::to_string(::getpid()); }

pf::Value intoContext(MRCDContext& ctx, const pf::Value& v) {
    if (auto r = v.asObjectOf<MRCDRecord>()) return pf::Value(ctx.objectInContext(r));
    return v;
}

}  // namespace

std::vector<std::string> MRCDInsertOperation::propertysWithClass(const MRCDModel& model, const std::string& className) {
    const MRCDEntity* e = model.entity(className);
    return e ? e->propertyNames() : std::vector<std::string>{};
}

MRCDOptionalError MRCDInsertOperation::saveUnlessInContext(MRCDContext& ctx) {
    MRCDOptionalError error;
    if (!inContext) ctx.save(&error);
    return error;
}

void MRCDInsertOperation::main() {
    if (insertClass.empty()) return needClass(*this);
    MRCDContextPtr ctx = working(inContext, mgContext);
    if (!ctx) return needClass(*this);
    std::lock_guard lock(ctx->mutex());
    if (predicate) runPredicate(*ctx);
    else if (!models.empty()) runModels(*ctx);
    else runSingle(*ctx);
}

void MRCDInsertOperation::runPredicate(MRCDContext& ctx) {
    MRCDOptionalError fetchError;
    MRCDFetchRequest request{insertClass, predicate};
    auto records = ctx.fetch(request, &fetchError);
    if (modify)
        for (const auto& r : records) modify(r);
    MRCDOptionalError error = fetchError ? fetchError : saveUnlessInContext(ctx);
    results = records;
    if (finishesBlock) finishesBlock(records, error);
}

void MRCDInsertOperation::runModels(MRCDContext& ctx) {
    std::vector<MRCDRecordPtr> written;
    for (const auto& m : models) {
        if (!m) continue;
        MRCDRecordPtr record;
        if (!queryKey.empty()) {
            MRCDFetchRequest request{insertClass, MRCDPredicate::equal(queryKey, m->valueForKey(queryKey)), "", true, 1};
            auto found = ctx.fetch(request);
            if (!found.empty()) record = found.front();
        }
        if (!record) record = ctx.objectInContext(std::dynamic_pointer_cast<MRCDRecord>(m));
        if (!record) continue;
        for (const auto& k : saveKeys) record->setValueForKey(k, intoContext(ctx, m->valueForKey(k)));
        written.push_back(record);
    }
    MRCDOptionalError error = saveUnlessInContext(ctx);
    results = written;
    if (finishesBlock) finishesBlock(written, error);
}

void MRCDInsertOperation::runSingle(MRCDContext& ctx) {
    MRCDRecordPtr record;
    if (!queryKey.empty()) {
        MRCDFetchRequest request{insertClass, MRCDPredicate::equal(queryKey, queryValue), "", true, 1};
        auto found = ctx.fetch(request);
        if (!found.empty()) record = found.front();
    } else {
        record = ctx.insertNewObject(insertClass);
    }
    std::vector<std::string> unset = propertysWithClass(ctx.model(), insertClass);
    auto markSet = [&](const std::string& k) { unset.erase(std::remove(unset.begin(), unset.end(), k), unset.end()); };
    if (record) {
        if (model) {
            for (const auto& k : saveKeys) {
                pf::Value v = model->valueForKey(k);
                if (modifyValue) v = modifyValue(k, v);
                if (v.isNull()) continue;
                markSet(k);
                record->setValueForKey(k, intoContext(ctx, v));
            }
        }
        for (const auto& [k, raw] : keysAndValues) {
            pf::Value v = modifyValue ? modifyValue(k, raw) : raw;
            markSet(k);
            record->setValueForKey(k, intoContext(ctx, v));  // null clears
        }
        if (queryKey.empty()) {
            auto isUnset = [&](const char* k) { return std::find(unset.begin(), unset.end(), k) != unset.end(); };
            if (!keysAndValues.contains("sort") && isUnset("sort"))
                record->setValueForKey("sort", pf::Value(std::numeric_limits<std::uint64_t>::max()));
            if (isUnset("uuid")) record->setValueForKey("uuid", pf::Value(pf::uuidString()));
            if (isUnset("uniqueIdentifier")) record->setValueForKey("uniqueIdentifier", pf::Value(globallyUniqueString()));
        }
        if (modifyValue)
            for (const auto& k : unset) record->setValueForKey(k, modifyValue(k, record->valueForKey(k)));
    }
    MRCDOptionalError error = saveUnlessInContext(ctx);
    result = record;
    if (finishBlock) finishBlock(record, error);
}

pf::Value MRCDGetOperation::result() const {
    std::lock_guard lock(resultMutex_);
    return result_;
}

void MRCDGetOperation::main() {
    if (getClass.empty()) return needClass(*this);
    MRCDContextPtr ctx = working(mgContext);
    if (!ctx) return needClass(*this);
    std::lock_guard lock(ctx->mutex());
    MRCDFetchRequest request{getClass, predicate, "", asc, 0};
    if (!onlyGetCount && !predicate && !queryProperty.empty()) request.predicate = MRCDPredicate::equal(queryProperty, queryValue);
    if (!onlyGetCount) request.sortKey = sortKey;
    if (onlyFirst) request.limit = 1;
    MRCDOptionalError error;
    pf::Value value;
    if (onlyGetCount) {
        value = pf::Value(ctx->count(request, &error).value_or(0));
    } else {
        auto records = ctx->fetch(request, &error);
        if (onlyFirst) {
            if (!records.empty()) value = pf::Value(records.front());
        } else {
            pf::Array all;
            for (auto& r : records) all.push_back(pf::Value(r));
            value = pf::Value(std::move(all));
        }
    }
    {
        std::lock_guard resultLock(resultMutex_);
        result_ = value;
    }
    // A malformed request gets its empty answer; its reason goes to the log.
    if (error) pf::log::write(description() + ": " + error->localizedDescription());
    if (queryBlock) queryBlock(value, std::nullopt);
}

void MRCDDelOperation::main() {
    if (obj) return delObj(obj);
    if (!objs.empty()) return delObjs(objs);
    if (delClass.empty()) return needClass(*this);
    MRCDContextPtr ctx = working(mgContext);
    if (!ctx) return needClass(*this);
    std::lock_guard lock(ctx->mutex());
    MRCDFetchRequest request{delClass};
    if (predicate) request.predicate = predicate;
    else if (!key.empty()) request.predicate = MRCDPredicate::equal(key, value);
    else if (!allowDeleteAll) return;
    auto selected = ctx->fetch(request);
    std::int64_t kept = 0;
    for (const auto& r : selected) {
        if (beforeDel && !beforeDel(r)) continue;
        ++kept;
        ctx->deleteObject(r);
    }
    MRCDOptionalError error;
    ctx->save(&error);
    if (finishBlock) finishBlock(kept, error);
}

void MRCDDelOperation::delObj(const MRCDRecordPtr& record) {
    MRCDContextPtr ctx = MRCDStack::savingContext();
    if (!ctx) return;
    std::lock_guard lock(ctx->mutex());
    MRCDRecordPtr mine = ctx->objectInContext(record);
    MRCDOptionalError error;
    bool ok = mine && ctx->deleteObject(mine) && ctx->save(&error);
    if (finishBlock) finishBlock(ok ? 1 : 0, ok ? std::nullopt : error);
}

void MRCDDelOperation::delObjs(const std::vector<MRCDRecordPtr>& records) {
    MRCDContextPtr ctx = MRCDStack::savingContext();
    if (!ctx) return;
    std::lock_guard lock(ctx->mutex());
    std::int64_t count = 0;
    for (const auto& r : records) {
        MRCDRecordPtr mine = ctx->objectInContext(r);
        if (mine && ctx->deleteObject(mine)) ++count;
    }
    MRCDOptionalError error;
    if (!ctx->save(&error)) count = 0;
    if (finishBlock) finishBlock(count, error);
}

void MRCDSortItemOperation::main() {
    if (!hasSortItems) {
        pf::log::write("排序需要设置sortItems");
        return;
    }
    // Numbering by position alone is not defined yet, so it is refused like a missing key.
    if (sortKey.empty() || accordingIdx) {
        pf::log::write("排序需要设置sortKey，或者使用accordingIdx");
        return;
    }
    std::vector<pf::ObjectPtr> ordered = sortItems;
    auto less = [&](const pf::ObjectPtr& a, const pf::ObjectPtr& b) {
        pf::Value va = a ? a->valueForKey(sortKey) : pf::Value(), vb = b ? b->valueForKey(sortKey) : pf::Value();
        if (va.isString() && vb.isString()) return va.asString() < vb.asString();
        if (va.isDate() && vb.isDate()) return va.asDate() < vb.asDate();
        return va.doubleValue() < vb.doubleValue();
    };
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const pf::ObjectPtr& a, const pf::ObjectPtr& b) { return asc ? less(a, b) : less(b, a); });
    MRCDContextPtr ctx = MRCDStack::savingContext();
    std::unique_lock<std::recursive_mutex> lock;
    if (ctx) lock = std::unique_lock(ctx->mutex());
    bool touchedRecords = false;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (!ordered[i]) continue;
        if (auto record = std::dynamic_pointer_cast<MRCDRecord>(ordered[i])) {
            if (auto mine = ctx ? ctx->objectInContext(record) : nullptr) {
                mine->setValueForKey("sort", pf::Value(static_cast<std::int64_t>(i)));
                touchedRecords = true;
            }
            continue;
        }
        ordered[i]->setValueForKey("sort", pf::Value(static_cast<std::int64_t>(i)));
    }
    if (touchedRecords) ctx->save();
    result = ordered;
}

void MRCDGetAllModelKeyAndValueOperation::main() {
    result = pf::Dictionary();
    originSortResult.clear();
    for (const auto& m : allModels) {
        auto* kv = dynamic_cast<MRCDKeyAndValueModelProtocol*>(m.get());
        if (!kv) continue;
        pf::Value key = kv->entityKey();
        bool listed = !getKeys || std::find(getKeys->begin(), getKeys->end(), key.description()) != getKeys->end();
        if (key.isNull() || listed == reverse) continue;
        result.set(key.description(), getModel ? pf::Value(m) : kv->entityValue());
        originSortResult.push_back(m);
    }
}

}  // namespace lunvex::group
