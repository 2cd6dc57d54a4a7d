#include "app/group/MRCDModel.h"

#include "app/group/FCSite.h"

namespace lunvex::group {

const MRCDAttribute* MRCDEntity::attribute(const std::string& key) const {
    for (const auto& a : attributes)
        if (a.name == key) return &a;
    return nullptr;
}

std::vector<std::string> MRCDEntity::propertyNames() const {
    std::vector<std::string> names;
    names.reserve(attributes.size());
    for (const auto& a : attributes) names.push_back(a.name);
    return names;
}

void MRCDModel::addEntity(MRCDEntity entity) { entities_.push_back(std::move(entity)); }

const MRCDEntity* MRCDModel::entity(const std::string& name) const {
    for (const auto& e : entities_)
        if (e.name == name) return &e;
    return nullptr;
}

std::shared_ptr<const MRCDModel> MRCDModel::groupStoreModel() {
    using T = MRCDAttributeType;
    // Never destroyed: worker threads may still read it while the process exits.
    static const auto* model = new std::shared_ptr<const MRCDModel>([] {
        auto m = std::make_shared<MRCDModel>();
        m->addEntity({kFCSiteEntity,
                      {{"url", T::String, "", true},
                       {"uuid", T::String},
                       {"domain", T::String},
                       {"creater", T::String},
                       {"cdate", T::Date},
                       {"checkdate", T::Date},
                       {"checkstate", T::Integer16},
                       {"type", T::Integer16},
                       {"title", T::String},
                       {"link", T::String},
                       {"desc", T::String},
                       {"mimeType", T::String},
                       {"subscribe", T::Boolean},
                       {"optionshandle", T::Boolean},
                       {"options", T::Integer16},
                       {"update", T::Date},
                       {"task", T::ToOne, kECSiteAppHandleEntity}},
                      [] { return std::make_shared<FCSite>(); }});
        m->addEntity({kECSiteAppHandleEntity,
                      {{"uuid", T::String}, {"handleState", T::Integer16}, {"feed", T::ToOne, kFCSiteEntity}},
                      [] { return std::make_shared<ECSiteAppHandle>(); }});
        return std::shared_ptr<const MRCDModel>(m);
    }());
    return *model;
}

}  // namespace lunvex::group
