#pragma once
// pf::ui::CollectionView: items in sections placed by a layout. Only the
// elements inside the visible rectangle have views (so only those have
// peers); views that leave it go to a reuse queue per identifier, from which
// dequeueReusableCell answers. A missing cell or an unknown identifier gives
// an empty item. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/CollectionViewLayout.h"
#include "ui/IndexPath.h"
#include "ui/ScrollView.h"

namespace pf::ui {

class CollectionViewCell : public View {
public:
    explicit CollectionViewCell(std::string reuseIdentifier = {})
        : View(makeRect(0, 0, 50, 50)), reuseIdentifier_(std::move(reuseIdentifier)) {
        addStyleClass("pf-collection-cell");
    }
    std::string className() const override { return "UICollectionViewCell"; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    virtual void prepareForReuse() {}
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }

private:
    std::string reuseIdentifier_;
    bool selected_ = false;
};
using CollectionViewCellPtr = std::shared_ptr<CollectionViewCell>;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual long numberOfSections(CollectionView& collection) { (void)collection; return 1; }
    virtual long numberOfItems(CollectionView& collection, long section) = 0;
    virtual CollectionViewCellPtr cellForItem(CollectionView& collection, IndexPath indexPath) = 0;
    virtual ViewPtr viewForSupplementaryElement(CollectionView& collection, const std::string& kind, IndexPath indexPath) {
        (void)collection, (void)kind, (void)indexPath;
        return nullptr;
    }
};

class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;
    virtual void didSelectItem(CollectionView& collection, IndexPath indexPath) { (void)collection, (void)indexPath; }
};

// One place of a grid peer that shows an item (a GtkListItem on GTK).
struct CollectionSlot {
    long position = -1;
    IndexPath indexPath;
    ViewPtr shown;
    ViewPtr empty;
    std::map<std::string, CollectionViewCellPtr> cells;
};

class CollectionView : public ScrollView {
public:
    CollectionView(Rect frame, std::shared_ptr<CollectionViewLayout> layout);
    std::string className() const override { return "UICollectionView"; }

    void setDataSource(std::weak_ptr<CollectionViewDataSource> d) { dataSource_ = std::move(d); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> d) { delegate_ = std::move(d); }
    CollectionViewLayout& layout() { return *layout_; }
    void setLayout(std::shared_ptr<CollectionViewLayout> layout);

    using CellFactory = std::function<CollectionViewCellPtr()>;
    void registerCell(const std::string& identifier, CellFactory factory) { factories_[identifier] = std::move(factory); }
    CollectionViewCellPtr dequeueReusableCell(const std::string& identifier, IndexPath indexPath);

    void reloadData();
    // Incremental: deletions name old index paths, insertions new ones. Shown
    // items that stay keep their views (moved to their new index paths); only
    // inserted ones are asked for; a grid peer's store changes in one splice
    // over the range touched. Counts that do not match the changes reload.
    void insertItems(const std::vector<IndexPath>& indexPaths);
    void deleteItems(const std::vector<IndexPath>& indexPaths);
    void moveItem(IndexPath from, IndexPath to);
    // Every change inside updates is applied at once at the end.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
    // How many store changes were emitted (one per reload or applied batch).
    long storeChangeCount() const { return storeChanges_; }
    long numberOfSections() const { return long(counts_.size()); }
    long numberOfItems(long section) const;

    std::vector<IndexPath> indexPathsForVisibleItems() const;
    CollectionViewCellPtr cellForItem(IndexPath indexPath) const;
    void selectItem(IndexPath indexPath);
    void scrollToItem(IndexPath indexPath);

    void layoutSubviews() override;

    // Uniform grids on GTK (pf::ui internal): a GtkGridView peer owns the
    // slots over the flat list of items of all sections.
    long flatItemCount() const;
    IndexPath indexPathForFlat(long position) const;
    ViewPtr bindSlot(CollectionSlot& slot, long position);
    void unbindSlot(CollectionSlot& slot);
    void setPeerOwnsSlots(bool owns);
    using StoreSplice = std::function<void(long position, long removed, long added)>;
    void setStoreSplice(StoreSplice splice) { storeSplice_ = std::move(splice); }

protected:
    void didScroll() override { updateVisible(); }
    bool placesSubviewsInContent() const override { return false; }
    void didChangeSize() override { invalid_ = true; }
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    void updateVisible();
    void applyItemChanges();
    // The new index path of an old one after the pending changes; row -1 when deleted.
    IndexPath mapThroughChanges(IndexPath old) const;
    long flatPosition(const std::vector<long>& counts, IndexPath indexPath) const;
    struct Shown {
        LayoutAttributes attributes;
        ViewPtr view;
        std::string identifier;
    };

    std::shared_ptr<CollectionViewLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::map<std::string, CellFactory> factories_;
    std::map<std::string, std::vector<CollectionViewCellPtr>> reuse_;
    std::map<std::pair<int, IndexPath>, Shown> shown_;  // by category and index path
    std::vector<long> counts_;
    std::string lastDequeued_;
    CollectionSlot* binding_ = nullptr;
    std::vector<CollectionSlot*> bound_;
    bool peerOwnsSlots_ = false;
    long lastFlat_ = 0;
    StoreSplice storeSplice_;
    long storeChanges_ = 0;
    int batchDepth_ = 0;
    std::vector<IndexPath> pendingDeleted_, pendingInserted_;
    bool loaded_ = false;
    bool invalid_ = true;
};

}  // namespace pf::ui
