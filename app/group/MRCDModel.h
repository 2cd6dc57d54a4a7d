#pragma once
// The record model of the group store: entities with typed attributes and
// to-one relationships. A context makes one table per entity from it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lunvex::group {

class MRCDRecord;
using MRCDRecordPtr = std::shared_ptr<MRCDRecord>;

enum class MRCDAttributeType { String, Integer16, Integer64, Boolean, Date, Double, ToOne };

struct MRCDAttribute {
    MRCDAttribute(std::string n, MRCDAttributeType t, std::string dest = {}, bool one = false)
        : name(std::move(n)), type(t), destination(std::move(dest)), unique(one) {}

    std::string name;
    MRCDAttributeType type = MRCDAttributeType::String;
    std::string destination;  // entity of a to-one relationship
    bool unique = false;      // one row per value (an index, not a key)
};

struct MRCDEntity {
    MRCDEntity(std::string n, std::vector<MRCDAttribute> attrs, std::function<MRCDRecordPtr()> maker)
        : name(std::move(n)), attributes(std::move(attrs)), make(std::move(maker)) {}

    std::string name;
    std::vector<MRCDAttribute> attributes;  // in declaration order
    // Makes an empty record of the entity's own class.
    std::function<MRCDRecordPtr()> make;

    const MRCDAttribute* attribute(const std::string& key) const;
    bool has(const std::string& key) const { return attribute(key) != nullptr; }
    // The names the entity's class declares (attributes and relationships).
    std::vector<std::string> propertyNames() const;
};

class MRCDModel {
public:
    void addEntity(MRCDEntity entity);
    const MRCDEntity* entity(const std::string& name) const;
    const std::vector<MRCDEntity>& entities() const { return entities_; }

    // The model shipped with the program: FCSite and ECSiteAppHandle.
    static std::shared_ptr<const MRCDModel> groupStoreModel();

private:
    std::vector<MRCDEntity> entities_;
};

using MRCDModelPtr = std::shared_ptr<const MRCDModel>;

}  // namespace lunvex::group
