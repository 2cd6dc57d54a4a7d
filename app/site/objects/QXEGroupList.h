#pragma once
// The lists the application site reads from its document: a group list (the
// in-app news groups or the recommended groups, with the version of the
// feature that carries them), its groups with their categories, and a
// recommended category with its ready article models.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/BTDBRecords.h"
#include "app/feeds/model/QXECategory.h"

namespace lunvex {

class QXEModel;

class QXEGroup : public BTDBGroup {
public:
    std::string className() const override { return "QXEGroup"; }
    std::vector<QXECategoryPtr> categoryList;
    // The category ids of the list, in order (categories without an id left out).
    std::vector<std::int64_t> categoryIds() const {
        std::vector<std::int64_t> ids;
        for (const auto& c : categoryList)
            if (c && c->cateid) ids.push_back(*c->cateid);
        return ids;
    }
};
using QXEGroupPtr = std::shared_ptr<QXEGroup>;

class QXEGroupList {
public:
    std::optional<std::string> version;
    std::vector<QXEGroupPtr> list;
    // The categories of all groups, in order.
    std::vector<QXECategoryPtr> categoryList() const {
        std::vector<QXECategoryPtr> all;
        for (const auto& g : list)
            if (g) all.insert(all.end(), g->categoryList.begin(), g->categoryList.end());
        return all;
    }
};
using QXEGroupListPtr = std::shared_ptr<QXEGroupList>;

class QXECategoryRecommend : public QXECategory {
public:
    std::string className() const override { return "QXECategoryRecommend"; }
    std::vector<std::shared_ptr<QXEModel>> models;
};
using QXECategoryRecommendPtr = std::shared_ptr<QXECategoryRecommend>;

}  // namespace lunvex
