#pragma once
// pf::ui::TableView: sections of rows from a data source, with header and
// footer bands, reusable cells, selection and batch updates.
//
// The model is a flat list of items (header, rows, footer per section) with a
// section offset table; index paths are computed from positions, items carry
// no index. Every update becomes one store change (splice) over the range it
// touched, emitted after the offsets are updated; on GTK the store is the
// list model under a GtkListView. Cells live in slots (one per visible item):
// dequeueReusableCell(id) answers the cell the slot showed before under that
// id. A data source that gives no cell, or an unregistered id, gets an empty
// row. Delegate heights become the rows' height requests. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ui/IndexPath.h"
#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"

namespace pf::ui {

class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewRowAnimation { None, Automatic, Fade };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewCellEditingStyle { None, Delete, Insert };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfSections(TableView& table) { (void)table; return 1; }
    virtual long numberOfRows(TableView& table, long section) = 0;
    virtual TableViewCellPtr cellForRow(TableView& table, IndexPath indexPath) = 0;
    virtual std::string titleForHeader(TableView& table, long section) { (void)table, (void)section; return {}; }
    virtual std::string titleForFooter(TableView& table, long section) { (void)table, (void)section; return {}; }
    virtual bool canEditRow(TableView& table, IndexPath indexPath) { (void)table, (void)indexPath; return false; }
    virtual void commitEditing(TableView& table, TableViewCellEditingStyle style, IndexPath indexPath) {
        (void)table, (void)style, (void)indexPath;
    }
    virtual bool canMoveRow(TableView& table, IndexPath indexPath) { (void)table, (void)indexPath; return false; }
    virtual void moveRow(TableView& table, IndexPath from, IndexPath to) { (void)table, (void)from, (void)to; }
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // A negative answer means the table's default height.
    virtual double heightForRow(TableView& table, IndexPath indexPath) { (void)table, (void)indexPath; return -1; }
    virtual double heightForHeader(TableView& table, long section) { (void)table, (void)section; return -1; }
    virtual double heightForFooter(TableView& table, long section) { (void)table, (void)section; return -1; }
    virtual ViewPtr viewForHeader(TableView& table, long section) { (void)table, (void)section; return nullptr; }
    virtual ViewPtr viewForFooter(TableView& table, long section) { (void)table, (void)section; return nullptr; }
    virtual bool shouldHighlightRow(TableView& table, IndexPath indexPath) { (void)table, (void)indexPath; return true; }
    virtual void didSelectRow(TableView& table, IndexPath indexPath) { (void)table, (void)indexPath; }
    virtual void didDeselectRow(TableView& table, IndexPath indexPath) { (void)table, (void)indexPath; }
    virtual void willDisplayCell(TableView& table, TableViewCell& cell, IndexPath indexPath) {
        (void)table, (void)cell, (void)indexPath;
    }
    virtual void didEndDisplayingCell(TableView& table, TableViewCell& cell, IndexPath indexPath) {
        (void)table, (void)cell, (void)indexPath;
    }
    // While editing: the control a row shows (default: Delete for rows the data source can edit).
    virtual TableViewCellEditingStyle editingStyleForRow(TableView& table, IndexPath indexPath) {
        (void)table, (void)indexPath;
        return TableViewCellEditingStyle::Delete;
    }
};

// One place in the list that shows an item (a GtkListItem on GTK).
struct TableSlot {
    enum class Kind { Header, Row, Footer };
    long position = -1;
    Kind kind = Kind::Row;
    IndexPath indexPath;
    ViewPtr shown;
    std::map<std::string, TableViewCellPtr> cells;
    std::shared_ptr<TableViewHeaderFooterView> band;
    ViewPtr emptyRow;
    double height = 0;
    // The editing controls the row shows (set at bind and when editing changes).
    TableViewCellEditingStyle editingControl = TableViewCellEditingStyle::None;
    bool reorderControl = false;
};

class TableView : public ScrollView {
public:
    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;
    std::string className() const override { return "UITableView"; }

    TableViewStyle style() const { return style_; }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate) { delegate_ = std::move(delegate); }
    double rowHeight = 44;
    double sectionHeaderHeight = 28;
    double sectionFooterHeight = 0;
    // Estimates are kept as state only: every height here is exact. -1 is automatic.
    double estimatedRowHeight = -1;
    double estimatedSectionHeaderHeight = -1;
    double estimatedSectionFooterHeight = -1;

    // Cells by reuse identifier.
    using CellFactory = std::function<TableViewCellPtr()>;
    void registerCell(const std::string& identifier, CellFactory factory);
    template <class Cell>
    void registerClass(const std::string& identifier) {
        registerCell(identifier, [identifier] { return std::make_shared<Cell>(TableViewCellStyle::Default, identifier); });
    }
    // The slot's earlier cell of that id, or a new one; nullptr for an unknown id.
    TableViewCellPtr dequeueReusableCell(const std::string& identifier);
    TableViewCellPtr dequeueReusableCell(const std::string& identifier, IndexPath indexPath);

    // Data.
    void reloadData();
    long numberOfSections() const { return long(sections_.size()); }
    long numberOfRows(long section) const;
    void insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void moveRow(IndexPath from, IndexPath to);
    void insertSections(const std::set<long>& sections, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void deleteSections(const std::set<long>& sections, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void reloadSections(const std::set<long>& sections, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    // Every change inside updates becomes one store change at the end.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
    void beginUpdates() { ++batchDepth_; }
    void endUpdates();

    // Positions in the flat item list.
    long numberOfItems() const { return totalItems_; }
    long position(IndexPath indexPath) const;
    long headerPosition(long section) const;
    // The item at a position: its kind and index path (row -1 for bands).
    std::optional<std::pair<TableSlot::Kind, IndexPath>> itemAt(long position) const;
    // How many store changes were emitted (one per reload or batch).
    long storeChangeCount() const { return storeChanges_; }
    // The peer's store: called after the offsets changed.
    using StoreSplice = std::function<void(long position, long removed, long added)>;
    void setStoreSplice(StoreSplice splice) { storeSplice_ = std::move(splice); }

    // Geometry.
    double heightOfItem(long position);
    Rect rectForRow(IndexPath indexPath);
    void scrollToRow(IndexPath indexPath, TableViewScrollPosition position, bool animated);

    // Visible cells (bound slots only).
    TableViewCellPtr cellForRow(IndexPath indexPath) const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::vector<TableViewCellPtr> visibleCells() const;
    // The band shown for a section's header (visible only).
    ViewPtr headerView(long section) const;
    // The bound slot showing a row (visible only; pf::ui internal and tests).
    const TableSlot* slotForRow(IndexPath indexPath) const;

    // Selection.
    bool allowsSelection = true;
    bool allowsMultipleSelection = false;
    void selectRow(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position = TableViewScrollPosition::None);
    void deselectRow(IndexPath indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }
    // A click or activation of the item at a position (peer and tests).
    void activateItem(long position);

    // Editing: rows the data source can edit show a delete (or insert)
    // control, rows it can move a reorder handle. Changing the mode refreshes
    // the bound rows' controls only.
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false);
    // Grows each time the editing controls may have changed (peers compare it).
    long editingGeneration() const { return editingGeneration_; }
    // The user pressed a row's editing control: the data source commits the
    // style (it then deletes or inserts the row). False when the row shows none.
    bool commitEditingControl(IndexPath indexPath);
    // The user dragged a row's reorder handle to another place: the data
    // source moves it, then the table moves the row (one store change). The
    // target is clamped into its section; false when the row cannot move.
    bool userMovedRow(IndexPath from, IndexPath to);
    // Shown behind the rows, filling the table (a placeholder for an empty list).
    const ViewPtr& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ViewPtr view);
    const ViewPtr& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(ViewPtr view) { tableHeaderView_ = std::move(view); }
    const ViewPtr& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(ViewPtr view) { tableFooterView_ = std::move(view); }
    const std::weak_ptr<TableViewDataSource>& dataSource() const { return dataSource_; }
    const std::weak_ptr<TableViewDelegate>& delegate() const { return delegate_; }

    // Slots (pf::ui internal): the peer's factory binds and unbinds them.
    ViewPtr bindSlot(TableSlot& slot, long position);
    void unbindSlot(TableSlot& slot);
    // True while a GTK peer owns the slots; otherwise the table keeps slots for
    // the rows its frame and offset show.
    bool peerOwnsSlots() const { return peerOwnsSlots_; }
    void setPeerOwnsSlots(bool owns);

    void layoutSubviews() override;

protected:
    std::unique_ptr<ViewPeer> makePeer() override;
    void didScroll() override;
    bool placesSubviewsInContent() const override { return false; }
    void didChangeSize() override { updateHeadlessSlots(); }

private:
    struct Section {
        long rows = 0;
        bool header = false;
        bool footer = false;
        long offset = 0;
    };
    struct Pending {
        std::vector<long> oldPositions;  // removed or reloaded, in the old list
        std::vector<long> newPositions;  // inserted or reloaded, in the new list
        std::vector<std::pair<long, long>> oldRanges;
        std::vector<std::pair<long, long>> newRanges;
        std::set<long> insertedSections;
        std::map<long, long> rowDelta;  // by section, when no section changes
        bool any = false;
    };

    std::vector<Section> computeSections();
    void recomputeOffsets(std::vector<Section>& sections);
    long positionIn(const std::vector<Section>& sections, IndexPath indexPath) const;
    void commit();
    void emitSplice(long position, long removed, long added);
    void rebuildHeights();
    void updateHeadlessSlots();
    void enqueueAfterBatch();
    void refreshEditingControls(TableSlot& slot);

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    std::map<std::string, CellFactory> factories_;
    std::vector<Section> sections_;
    long totalItems_ = 0;
    long storeChanges_ = 0;
    StoreSplice storeSplice_;
    int batchDepth_ = 0;
    Pending pending_;
    std::vector<Section> batchOldSections_;
    bool batchHasOld_ = false;
    std::vector<double> itemY_;  // top of each item, plus the end
    bool heightsValid_ = false;
    TableSlot* binding_ = nullptr;
    std::set<TableSlot*> bound_;
    std::map<long, std::unique_ptr<TableSlot>> headlessSlots_;
    std::vector<std::unique_ptr<TableSlot>> freeSlots_;
    bool peerOwnsSlots_ = false;
    std::set<IndexPath> selected_;
    bool editing_ = false;
    long editingGeneration_ = 0;
    ViewPtr backgroundView_;
    ViewPtr tableHeaderView_;
    ViewPtr tableFooterView_;
    bool loaded_ = false;
};

}  // namespace pf::ui
