#pragma once
// QXECategory: a category of the source tree with the in-memory list of the
// stored sources that belong to it. The list lock is not re-entrant.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "YWKit/QXUtils/QXLocker.h"
#include "app/feeds/model/BTDBRecords.h"

namespace lunvex {

class QXECategory : public BTDBCategory {
public:
    using ItemList = std::vector<BTDBItemPtr>;
    std::string className() const override { return "QXECategory"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"BTDBCategory", "BTDBBase"}; }
    // The category's own reader, so nested archives give back a QXECategory.
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    // Reads the stored category keys into this record (for subclasses' readers).
    void decodeCategoryFrom(pf::Coder& coder);

    // Runs the block under the category's lock with the list.
    void synList(const std::function<void(ItemList& list)>& block);
    void buildItems(const ItemList& items);
    ItemList items();
    std::size_t count();
    void addItem(const BTDBItemPtr& item);
    void removeItem(const BTDBItemPtr& item);
    bool containItems(const BTDBItemPtr& item);
    BTDBItemPtr getItemFromRID(const OptInt& rid);
    bool tryAddItem(const BTDBItemPtr& item);
    bool tryRemoveItem(const BTDBItemPtr& item);

    bool isEqual(const pf::Object* other) const override;
    std::string description() const override;

private:
    bool idsMatch(const BTDBItemPtr& item) const;
    std::shared_ptr<yw::QXLocker> lockerInstance();
    std::mutex monitor_;
    std::shared_ptr<ItemList> dataList_;
    std::shared_ptr<yw::QXLocker> locker_;
};
using QXECategoryPtr = std::shared_ptr<QXECategory>;

}  // namespace lunvex
