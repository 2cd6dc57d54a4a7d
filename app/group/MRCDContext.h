#pragma once
// A context over one SQLite store file: it makes, fetches and deletes records
// and writes their changes in one transaction when saved. A record fetched
// twice is the same object while anyone holds it.
//
// A context is not thread-safe by itself; its users take mutex() around a
// whole piece of work (the manager does). Two processes may open the same
// file: the store runs in WAL mode and waits for the other's write lock, and
// each save is one BEGIN IMMEDIATE transaction. A process sees the other's
// changes on its next fetch.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/group/MRCDModel.h"
#include "app/group/MRCDPredicate.h"
#include "foundation/error/Error.h"

namespace pf::sql {
class Database;
}

namespace lunvex::group {

struct MRCDFetchRequest {
    explicit MRCDFetchRequest(std::string entity, std::optional<MRCDPredicate> where = std::nullopt,
                              std::string sort = {}, bool asc = true, int max = 0)
        : entityName(std::move(entity)), predicate(std::move(where)), sortKey(std::move(sort)), ascending(asc),
          limit(max) {}

    std::string entityName;
    std::optional<MRCDPredicate> predicate;
    std::string sortKey;  // empty: store order
    bool ascending = true;
    int limit = 0;  // 0: no limit
};

class MRCDContext : public std::enable_shared_from_this<MRCDContext> {
public:
    // Opens (creating) the store at path with a table per entity of the model.
    static std::shared_ptr<MRCDContext> open(const std::string& path, MRCDModelPtr model, pf::ErrorOut error = nullptr);
    ~MRCDContext();

    const MRCDModel& model() const { return *model_; }
    const std::string& path() const { return path_; }
    std::recursive_mutex& mutex() { return mutex_; }

    // A new record of the entity, written at the next save; nullptr for an unknown entity.
    MRCDRecordPtr insertNewObject(const std::string& entityName);
    // Saved records only; changes not saved yet are not matched by the predicate.
    std::vector<MRCDRecordPtr> fetch(const MRCDFetchRequest& request, pf::ErrorOut error = nullptr);
    std::optional<std::int64_t> count(const MRCDFetchRequest& request, pf::ErrorOut error = nullptr);
    MRCDRecordPtr objectWithID(const std::string& entityName, std::int64_t objectID);
    // The same record in this context: itself when it is ours, the stored row
    // of the same id otherwise; nullptr for a foreign record never saved.
    MRCDRecordPtr objectInContext(const MRCDRecordPtr& record);
    // Marks the record for deletion at the next save; false when it is not ours.
    bool deleteObject(const MRCDRecordPtr& record);

    bool hasChanges() const;
    // Writes every change in one transaction. On failure nothing is written
    // and the changes are dropped: the records keep their values in memory,
    // but one refused record must not fail every later save of a shared context.
    bool save(pf::ErrorOut error = nullptr);

private:
    friend class MRCDRecord;
    MRCDContext(std::string path, MRCDModelPtr model, std::shared_ptr<pf::sql::Database> db);
    bool createTables(pf::ErrorOut error);
    void markUpdated(const MRCDRecordPtr& record);
    MRCDRecordPtr recordFromRow(const MRCDEntity& entity, const pf::Dictionary& row);
    std::optional<std::string> selectSQL(const MRCDFetchRequest& request, const MRCDEntity& entity, bool countOnly,
                                         pf::Array& params, pf::ErrorOut error) const;
    bool writeInsert(const MRCDRecordPtr& record, pf::ErrorOut error);
    bool writeUpdate(const MRCDRecordPtr& record, pf::ErrorOut error);
    bool writeDelete(const MRCDRecordPtr& record, pf::ErrorOut error);

    std::string path_;
    MRCDModelPtr model_;
    std::shared_ptr<pf::sql::Database> db_;
    std::recursive_mutex mutex_;
    std::map<std::pair<std::string, std::int64_t>, std::weak_ptr<MRCDRecord>> registered_;
    std::vector<MRCDRecordPtr> inserted_;
    std::set<MRCDRecordPtr> updated_;
    std::vector<MRCDRecordPtr> deleted_;
};

using MRCDContextPtr = std::shared_ptr<MRCDContext>;

}  // namespace lunvex::group
