#include "app/site/objects/QXEGroupList.h"

#include "YWKit/Category/NS_Category/NSCoder+QXArchive.h"
#include "app/feeds/model/QXEModel.h"

namespace lunvex {

namespace qxe_group_list {

const pf::CodingRegistration kGroupListReg(QXEGroupList::kClassName, &QXEGroupList::initWithCoder);
const pf::CodingRegistration kGroupReg(QXEGroup::kClassName, &QXEGroup::initWithCoder);
const pf::CodingRegistration kRecommendReg(QXECategoryRecommend::kClassName, &QXECategoryRecommend::initWithCoder);

template <class T>
pf::Array archivedList(const std::vector<std::shared_ptr<T>>& items) {
    pf::Array a;
    for (const auto& item : items)
        if (item) a.emplace_back(item);
    return a;
}

// The nested list's elements of class T; nullopt when the key holds no archived array.
template <class T>
std::optional<std::vector<std::shared_ptr<T>>> storedList(pf::Coder& coder, const std::string& key) {
    auto stored = yw::decodeMutableArrayForKey(coder, key);
    if (!stored) return std::nullopt;
    std::vector<std::shared_ptr<T>> out;
    for (const auto& v : *stored)
        if (auto item = v.asObjectOf<T>()) out.push_back(std::move(item));
    return out;
}

std::string optText(const std::optional<std::string>& s) { return s.value_or("(null)"); }

}  // namespace qxe_group_list

const pf::ClassSet& QXEGroupList::archiveClasses() {
    static const pf::ClassSet s = [] {
        pf::ClassSet set = pf::propertyListClasses();
        set.insert({QXEGroupList::kClassName, QXEGroup::kClassName, "QXECategory", QXECategoryRecommend::kClassName,
                    "BTDBBase", "BTDBGroup", "BTDBCategory", QXEModel::kClassName});
        return set;
    }();
    return s;
}

std::string QXEGroup::description() const {
    std::string groups;
    for (const auto& c : categoryList)
        if (c) groups += (groups.empty() ? "" : ", ") + c->description();
    return BTDBGroup::description() + " groupName:[" + qxe_group_list::optText(name) + "] groupId:[" +
           (gid ? std::to_string(*gid) : "(null)") + "];groups:(" + groups + ");";
}

void QXEGroup::encodeWithCoder(pf::Coder& coder) const {
    BTDBGroup::encodeWithCoder(coder);
    yw::encodeMutableArray(coder, qxe_group_list::archivedList(categoryList), "categoryList");
}

pf::ObjectPtr QXEGroup::initWithCoder(pf::Coder& coder) {
    auto r = std::make_shared<QXEGroup>();
    if (auto stored = std::dynamic_pointer_cast<BTDBGroup>(BTDBGroup::initWithCoder(coder))) {
        r->updateFromObject(*stored);
        r->ver = stored->ver;
        r->gid = stored->gid;
    }
    if (auto list = qxe_group_list::storedList<QXECategory>(coder, "categoryList")) r->categoryList = std::move(*list);
    return r;
}

std::string QXEGroupList::description() const {
    std::string groups;
    for (const auto& g : list)
        if (g) groups += (groups.empty() ? "" : ", ") + g->description();
    return "<QXEGroupList> version:[" + qxe_group_list::optText(version) + "], list:(" + groups + ");";
}

void QXEGroupList::encodeWithCoder(pf::Coder& coder) const {
    yw::encodeMutableArray(coder, qxe_group_list::archivedList(list), "list");
    if (version) coder.encodeString(*version, "version");
}

pf::ObjectPtr QXEGroupList::initWithCoder(pf::Coder& coder) {
    auto r = std::make_shared<QXEGroupList>();
    if (auto groups = qxe_group_list::storedList<QXEGroup>(coder, "list")) r->list = std::move(*groups);
    r->version = yw::safe_decodeStringForKey(coder, "version");
    return r;
}

void QXECategoryRecommend::encodeWithCoder(pf::Coder& coder) const {
    QXECategory::encodeWithCoder(coder);
    yw::encodeMutableArray(coder, qxe_group_list::archivedList(models), "models");
}

pf::ObjectPtr QXECategoryRecommend::initWithCoder(pf::Coder& coder) {
    auto r = std::make_shared<QXECategoryRecommend>();
    r->decodeCategoryFrom(coder);
    if (auto models = qxe_group_list::storedList<QXEModel>(coder, "models")) r->models = std::move(*models);
    return r;
}

}  // namespace lunvex
