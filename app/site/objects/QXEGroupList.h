#pragma once
// The lists the application site reads from its document: a group list (the
// in-app news groups or the recommended groups, with the version of the
// feature that carries them), its groups with their categories, and a
// recommended category with its ready article models. Each archives its list
// as a nested archive; a stored list that is not an archived array reads back
// empty. Decode with QXEGroupList::archiveClasses(). Not thread-safe.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/BTDBRecords.h"
#include "app/feeds/model/QXECategory.h"
#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"

namespace lunvex {

class QXEModel;

class QXEGroup : public BTDBGroup {
public:
    static constexpr const char* kClassName = "QXEGroup";
    std::string className() const override { return kClassName; }
    std::vector<std::string> archiveSuperclasses() const override { return {"BTDBGroup", "BTDBBase"}; }
    std::vector<QXECategoryPtr> categoryList;
    // The category ids of the list, in order (categories without an id left out).
    std::vector<std::int64_t> categoryIds() const {
        std::vector<std::int64_t> ids;
        for (const auto& c : categoryList)
            if (c && c->cateid) ids.push_back(*c->cateid);
        return ids;
    }
    std::string description() const override;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
};
using QXEGroupPtr = std::shared_ptr<QXEGroup>;

class QXEGroupList : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "QXEGroupList";
    std::string className() const override { return kClassName; }
    // The classes a reader of a group list (and its nested lists) allows.
    static const pf::ClassSet& archiveClasses();

    std::optional<std::string> version;
    std::vector<QXEGroupPtr> list;
    // The categories of all groups, in order.
    std::vector<QXECategoryPtr> categoryList() const {
        std::vector<QXECategoryPtr> all;
        for (const auto& g : list)
            if (g) all.insert(all.end(), g->categoryList.begin(), g->categoryList.end());
        return all;
    }
    std::string description() const;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
};
using QXEGroupListPtr = std::shared_ptr<QXEGroupList>;

class QXECategoryRecommend : public QXECategory {
public:
    static constexpr const char* kClassName = "QXECategoryRecommend";
    std::string className() const override { return kClassName; }
    std::vector<std::string> archiveSuperclasses() const override {
        return {"QXECategory", "BTDBCategory", "BTDBBase"};
    }
    std::vector<std::shared_ptr<QXEModel>> models;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
};
using QXECategoryRecommendPtr = std::shared_ptr<QXECategoryRecommend>;

}  // namespace lunvex
