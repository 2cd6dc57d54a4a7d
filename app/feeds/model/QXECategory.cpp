#include "app/feeds/model/QXECategory.h"

#include <algorithm>

namespace lunvex {

namespace {
const pf::CodingRegistration kQXECategoryReg("QXECategory", &QXECategory::initWithCoder);

bool sameItem(const BTDBItemPtr& a, const BTDBItemPtr& b) { return a && b && a->isEqual(b.get()); }
}  // namespace

std::shared_ptr<yw::QXLocker> QXECategory::lockerInstance() {
    std::lock_guard<std::mutex> g(monitor_);
    if (!locker_) locker_ = std::make_shared<yw::QXLocker>();
    if (!dataList_) dataList_ = std::make_shared<ItemList>();
    return locker_;
}

void QXECategory::synList(const std::function<void(ItemList& list)>& block) {
    if (!block) return;
    auto locker = lockerInstance();
    auto list = dataList_;
    locker->lock([&] { block(*list); });
}

void QXECategory::buildItems(const ItemList& items) {
    synList([&](ItemList& list) {
        list.clear();
        list.insert(list.end(), items.begin(), items.end());
    });
}

QXECategory::ItemList QXECategory::items() {
    ItemList out;
    synList([&](ItemList& list) { out = list; });
    return out;
}

std::size_t QXECategory::count() {
    std::size_t n = 0;
    synList([&](ItemList& list) { n = list.size(); });
    return n;
}

void QXECategory::addItem(const BTDBItemPtr& item) {
    if (!item) return;
    synList([&](ItemList& list) {
        for (const auto& e : list)
            if (sameItem(e, item)) return;
        list.push_back(item);
    });
}

void QXECategory::removeItem(const BTDBItemPtr& item) {
    if (!item) return;
    synList([&](ItemList& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const BTDBItemPtr& e) { return sameItem(e, item); }),
                   list.end());
    });
}

bool QXECategory::containItems(const BTDBItemPtr& item) {
    if (!item) return false;
    bool found = false;
    synList([&](ItemList& list) {
        for (const auto& e : list)
            if (sameItem(e, item)) found = true;
    });
    return found;
}

BTDBItemPtr QXECategory::getItemFromRID(const OptInt& rid) {
    if (!rid) return nullptr;
    BTDBItemPtr found;
    synList([&](ItemList& list) {
        for (const auto& e : list) {
            if (e && e->rid && *e->rid == *rid) {
                found = e;
                return;
            }
        }
    });
    return found;
}

bool QXECategory::idsMatch(const BTDBItemPtr& item) const {
    if (!item || !item->cateid || !item->gid) return false;
    return item->cateid == cateid && item->gid == gid;
}

bool QXECategory::tryAddItem(const BTDBItemPtr& item) {
    if (!idsMatch(item)) return false;
    addItem(item);
    return true;
}

bool QXECategory::tryRemoveItem(const BTDBItemPtr& item) {
    if (!idsMatch(item)) return false;
    removeItem(item);
    return true;
}

bool QXECategory::isEqual(const pf::Object* other) const {
    auto* o = dynamic_cast<const QXECategory*>(other);
    if (!o || !name || !o->name || !cateid || !o->cateid || !cateval || !o->cateval) return false;
    return *name == *o->name && *cateid == *o->cateid && *cateval == *o->cateval;
}

std::string QXECategory::description() const {
    std::string cid = cateid ? std::to_string(*cateid) : "(null)";
    return BTDBCategory::description() + " name:" + name.value_or("(null)") + ";value" + cateval.value_or("(null)") +
           ";type:" + cid + ";";
}

void QXECategory::decodeCategoryFrom(pf::Coder& coder) {
    auto stored = std::dynamic_pointer_cast<BTDBCategory>(BTDBCategory::initWithCoder(coder));
    if (!stored) return;
    updateFromObject(*stored);
    ver = stored->ver;
    gid = stored->gid;
    cateid = stored->cateid;
    cateval = stored->cateval;
}

pf::ObjectPtr QXECategory::initWithCoder(pf::Coder& coder) {
    auto r = std::make_shared<QXECategory>();
    r->decodeCategoryFrom(coder);
    return r;
}

}  // namespace lunvex
