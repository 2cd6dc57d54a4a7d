#pragma once
// A stored record of one entity. Attributes are read and written by key
// (key-value coding); a change marks the record for its context's next save.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/group/MRCDModel.h"
#include "foundation/object/Object.h"

namespace lunvex::group {

class MRCDContext;

class MRCDRecord : public pf::Object {
public:
    MRCDRecord() = default;
    // A record of the entity outside any context: it only carries values
    // (to be copied into a stored record).
    static MRCDRecordPtr detached(const MRCDEntity& entity);

    std::string className() const override { return entity_ ? entity_->name : "NSManagedObject"; }
    const MRCDEntity* entity() const { return entity_; }
    // The row id in its store; 0 until the record was first saved.
    std::int64_t objectID() const { return objectID_; }
    std::shared_ptr<MRCDContext> context() const { return context_.lock(); }
    bool isDeleted() const { return deleted_; }

    // Unset scalars read as 0 (NO); unset strings, dates and relationships as null.
    // A relationship reads as the related record of the same context.
    pf::Value valueForKey(const std::string& key) const override;
    // Converts the value to the attribute's type; null clears it. False for an
    // unknown key or a relationship value that is not a record of its entity.
    bool setValueForKey(const std::string& key, const pf::Value& value) override;

private:
    friend class MRCDContext;
    pf::Value storedValue(const std::string& key) const;

    const MRCDEntity* entity_ = nullptr;
    std::weak_ptr<MRCDContext> context_;
    std::int64_t objectID_ = 0;
    bool deleted_ = false;
    // Relationships hold the related row id.
    std::map<std::string, pf::Value> values_;
    // A related record not saved yet (its row id is still 0).
    std::map<std::string, std::shared_ptr<MRCDRecord>> pendingRelations_;
};

}  // namespace lunvex::group
