#include "app/ui/articles/aggregate/RBSAggregateListRows.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/articles/aggregate/RBAggregatePaging.h"
#include "app/ui/articles/cells/RBListSectionMiddle.h"
#include "app/ui/articles/cells/RBListSectionTop.h"
#include "app/ui/articles/rows/RBAggregateMemberRemoval.h"
#include "app/ui/articles/rows/RBArticleRowGeometry.h"
#include "app/ui/articles/rows/RBSCListRows.h"
#include "app/ui/sources/cells/RBSSCell.h"
#include "app/ui/tables/RBListSectionBottom.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "ui/Window.h"

namespace lunvex::ui {

RBSAggregateListRowsPtr RBSAggregateListRows::make(RBSAggregateListControllerPtr list) {
    return RBSAggregateListRowsPtr(new RBSAggregateListRows(std::move(list)));
}

void RBSAggregateListRows::attach(std::shared_ptr<pf::ui::TableView> table,
                                  std::shared_ptr<pf::ui::TableView> searchTable) {
    searchTable_ = std::move(searchTable);
    if (searchTable_) {
        searchTable_->estimatedRowHeight = searchTable_->estimatedSectionHeaderHeight =
            searchTable_->estimatedSectionFooterHeight = 0;
        searchTable_->registerClass<RBListSectionMiddle>(RBListSectionMiddle::ReuseIdentifier());
        searchTable_->registerClass<RBListSectionPreMiddle>(RBListSectionPreMiddle::ReuseIdentifier());
        searchTable_->registerClass<pf::ui::TableViewCell>("UITableViewCell");
        searchTable_->registerCell(RBSSCell::ReuseIdentifier(), [] { return std::make_shared<RBSSCell>(); });
        searchTable_->setDataSource(weak_from_this());
        searchTable_->setDelegate(weak_from_this());
    }
    table_ = std::move(table);
    table_->estimatedRowHeight = table_->estimatedSectionHeaderHeight = table_->estimatedSectionFooterHeight = 0;
    table_->registerClass<RBListSectionMiddle>(RBListSectionMiddle::ReuseIdentifier());
    table_->registerClass<RBListSectionTop>(RBListSectionTop::ReuseIdentifier());
    table_->registerCell(RBListSectionBottom::ReuseIdentifier(), [] { return std::make_shared<RBListSectionBottom>(); });
    table_->registerClass<pf::ui::TableViewCell>("UITableViewCell");
    table_->setDataSource(weak_from_this());
    table_->setDelegate(weak_from_this());
    static_cast<pf::ui::ScrollView&>(*table_).setDelegate(std::weak_ptr<pf::ui::ScrollViewDelegate>(weak_from_this()));
}

void RBSAggregateListRows::detach() {
    table_.reset();
    searchTable_.reset();
    shownSearch_.clear();
}

void RBSAggregateListRows::searchResultsChanged() {
    if (!searchTable_) return;
    auto results = list_->searchResults();
    if (results == shownSearch_) return;
    shownSearch_ = std::move(results);
    searchTable_->reloadData();
}

pf::ObjectPtr RBSAggregateListRows::searchEntry(RBIndexPath indexPath) const {
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= static_cast<long>(shownSearch_.size()))
        return nullptr;
    return shownSearch_[static_cast<std::size_t>(indexPath.row)];
}

RBSourceItemPtr RBSAggregateListRows::feedOf(long section) const {
    if (list_->globalFilterModel()) return nullptr;
    auto block = list_->_sectionDataAtIndexPath(section);
    return block ? block->source() : nullptr;
}

// ---- counts and heights

long RBSAggregateListRows::numberOfSections(pf::ui::TableView& table) {
    return isSearchResultTableView(table) ? 1 : list_->sectionCount();
}

long RBSAggregateListRows::numberOfRows(pf::ui::TableView& table, long section) {
    if (isSearchResultTableView(table)) return section == 0 ? static_cast<long>(shownSearch_.size()) : 0;
    auto counts = list_->sectionRowCounts();
    return section >= 0 && section < static_cast<long>(counts.size()) ? counts[static_cast<std::size_t>(section)] : 0;
}

double RBSAggregateListRows::heightForRow(pf::ui::TableView& table, RBIndexPath indexPath) {
    if (isSearchResultTableView(table)) {
        auto found = searchEntry(indexPath);
        if (auto article = std::dynamic_pointer_cast<QXEModel>(found))
            return RBSCListRows::articleHeight(article, table.frame().size.width);
        return RBRowHeightCeil(RBSSCell::DefaultHeight());
    }
    const pf::Value row = list_->_rowDataAtIndexPath(indexPath);
    if (auto article = row.asObjectOf<QXEModel>()) return RBSCListRows::articleHeight(article, table.frame().size.width);
    if (row.asObjectOf<RBListModel>()) return RBRowHeightCeil(RBListSectionTop::DefaultHeight());
    if (row.asObjectOf<RBNumberModel>()) return RBRowHeightCeil(RBListSectionBottom::DefaultHeight());
    pf::log::write(list_->globalFilterModel() ? "1无效的cell 高" : "无效的cell 高");
    return kRBAutomaticDimension;
}

double RBSAggregateListRows::heightForHeader(pf::ui::TableView& table, long section) {
    if (isSearchResultTableView(table)) return 0;
    // The carousel shows above the table; only the flat list keeps a thin band.
    return list_->globalFilterModel() && section == 0 ? kFlatHeaderHeight : 0;
}

double RBSAggregateListRows::heightForFooter(pf::ui::TableView& table, long) {
    return isSearchResultTableView(table) ? 0 : kFooterHeight;
}

pf::ui::ViewPtr RBSAggregateListRows::viewForHeader(pf::ui::TableView& table, long section) {
    if (isSearchResultTableView(table) || !list_->globalFilterModel() || section != 0) return nullptr;
    return RBPlainBand("_null_theader", table.frame().size.width, kFlatHeaderHeight);
}

pf::ui::ViewPtr RBSAggregateListRows::viewForFooter(pf::ui::TableView& table, long) {
    if (isSearchResultTableView(table)) return nullptr;
    return RBPlainBand("_null_theader_f", table.frame().size.width, kFooterHeight);
}

// ---- cells

pf::ui::TableViewCellPtr RBSAggregateListRows::cellForRow(pf::ui::TableView& table, RBIndexPath indexPath) {
    if (isSearchResultTableView(table)) return searchCell(table, indexPath);
    const pf::Value row = list_->_rowDataAtIndexPath(indexPath);
    if (auto block = row.asObjectOf<RBListModel>()) {
        if (auto top = std::dynamic_pointer_cast<RBListSectionTop>(
                table.dequeueReusableCell(RBListSectionTop::ReuseIdentifier(), indexPath))) {
            top->setAdpter(block);
            return top;
        }
    } else if (auto more = row.asObjectOf<RBNumberModel>()) {
        if (auto bottom = std::dynamic_pointer_cast<RBListSectionBottom>(
                table.dequeueReusableCell(RBListSectionBottom::ReuseIdentifier(), indexPath))) {
            bottom->setDataItem(more);
            return bottom;
        }
    } else if (auto article = row.asObjectOf<QXEModel>()) {
        // One card per block: its header row opens it and its more row closes it.
        return articleCell(table, article, indexPath, RBListSectionMiddle::ReuseIdentifier(),
                           numberOfRows(table, indexPath.section));
    }
    return table.dequeueReusableCell("UITableViewCell", indexPath);
}

pf::ui::TableViewCellPtr RBSAggregateListRows::articleCell(pf::ui::TableView& table, const QXEModelPtr& article,
                                                           RBIndexPath indexPath, const std::string& identifier,
                                                           long count) {
    auto cell = std::dynamic_pointer_cast<RBListSectionMiddle>(table.dequeueReusableCell(identifier, indexPath));
    if (!cell) return table.dequeueReusableCell("UITableViewCell", indexPath);
    auto s = Settings::set();
    cell->setItem(article, {s->listNoImage(), s->listNoDesc(), s->listNoSubDesc()});
    std::weak_ptr<pf::ui::TableView> weakTable = table_;
    cell->getVc = [weakTable](NTCell&) -> pf::ui::ViewControllerPtr {
        auto t = weakTable.lock();
        auto* window = t ? t->window() : nullptr;
        return window ? window->rootViewController() : nullptr;
    };
    cell->setCornerType(RBCornerTypeFor(indexPath.row, count));
    return cell;
}

pf::ui::TableViewCellPtr RBSAggregateListRows::searchCell(pf::ui::TableView& table, RBIndexPath indexPath) {
    auto found = searchEntry(indexPath);
    const long count = static_cast<long>(shownSearch_.size());
    // The found articles are one card; its first row is the one under the scope bar.
    if (auto article = std::dynamic_pointer_cast<QXEModel>(found))
        return articleCell(table, article, indexPath,
                           indexPath.row == 0 ? RBListSectionPreMiddle::ReuseIdentifier()
                                              : RBListSectionMiddle::ReuseIdentifier(),
                           count);
    auto feed = std::dynamic_pointer_cast<RBSourceItem>(found);
    auto cell = feed ? std::dynamic_pointer_cast<RBSSCell>(table.dequeueReusableCell(RBSSCell::ReuseIdentifier(), indexPath))
                     : nullptr;
    if (!cell) return table.dequeueReusableCell("UITableViewCell", indexPath);
    cell->setAdpter(feed);
    cell->updateEndCell(indexPath.row + 1 == count);
    cell->setTableView(searchTable_);
    cell->setIndexPath(indexPath);
    return cell;
}

void RBSAggregateListRows::willDisplayCell(pf::ui::TableView& table, pf::ui::TableViewCell& cell, RBIndexPath indexPath) {
    if (isSearchResultTableView(table)) {
        if (auto* row = dynamic_cast<RBListSectionMiddle*>(&cell)) row->willDisplayCell(indexPath);
        return;
    }
    if (!list_->globalFilterModel()) sizeFitSections_.shown(indexPath.section);
    if (auto* row = dynamic_cast<RBListSectionMiddle*>(&cell)) {
        row->willDisplayCell(indexPath);
        return;
    }
    auto* top = dynamic_cast<RBListSectionTop*>(&cell);
    if (!top) return;
    top->willDisplayCell();
    // Not from inside the display: the first page changes the table.
    std::weak_ptr<RBListModel> block = top->getAdpter();
    std::weak_ptr<RBSAggregateListRows> weak = weak_from_this();
    pf::DispatchQueue::main()->async([weak, block] {
        if (auto self = weak.lock()) self->headerShown(block);
    });
}

void RBSAggregateListRows::didEndDisplayingCell(pf::ui::TableView& table, pf::ui::TableViewCell& cell,
                                                RBIndexPath indexPath) {
    // A row that leaves drops its pictures; the next bind loads them again.
    if (auto* row = dynamic_cast<RBListSectionMiddle*>(&cell)) {
        row->prepareForReuse();
        return;
    }
    // A block's header or more row that leaves may queue the block for trimming.
    auto* top = dynamic_cast<RBListSectionTop*>(&cell);
    const bool header = top != nullptr;
    if (isSearchResultTableView(table) || (!header && !dynamic_cast<RBListSectionBottom*>(&cell)) || list_->globalFilterModel()) return;
    // Out of view, it asks for its first page again when it comes back.
    if (top) list_->sectionHeaderLeft(top->getAdpter());
    if (auto shown = visibleSections()) sizeFitSections_.left(indexPath.section, header, shown->first, shown->second);
}

std::optional<std::pair<long, long>> RBSAggregateListRows::visibleSections() const {
    auto visible = visibleRows();
    if (visible.empty()) return std::nullopt;
    return std::make_pair(visible.front().section, visible.back().section);
}

void RBSAggregateListRows::scrollViewDidEndDragging(pf::ui::ScrollView&, bool decelerate) {
    if (!decelerate) scrollEndHandleSizeToFits();
}

void RBSAggregateListRows::scrollViewDidEndDecelerating(pf::ui::ScrollView&) { scrollEndHandleSizeToFits(); }

void RBSAggregateListRows::scrollEndHandleSizeToFits() {
    if (list_->globalFilterModel()) return;
    auto shown = visibleSections();
    if (!shown) return;
    // Sections that came back into view left the queue already.
    for (long s : sizeFitSections_.take(shown->first, shown->second))
        if (auto block = list_->_sectionDataAtIndexPath(s)) block->sizeToFit();
}

void RBSAggregateListRows::headerShown(const std::weak_ptr<RBListModel>& weakBlock) {
    auto block = weakBlock.lock();
    if (!block || block->dataCount() > 0) return;
    const long n = list_->sectionCount();
    for (long s = 0; s < n; ++s)
        if (list_->_sectionDataAtIndexPath(s) == block) {
            // A header still in view waits while five first pages load: it does
            // not come into view again until it has left.
            auto shown = table_ ? std::dynamic_pointer_cast<RBListSectionTop>(table_->cellForRow(RBIndexPath::make(0, s)))
                                : nullptr;
            list_->loadSectionFirstPage(s, shown && shown->getAdpter() == block);
            return;
        }
}

// ---- selection

void RBSAggregateListRows::didSelectRow(pf::ui::TableView& table, RBIndexPath indexPath) {
    if (isSearchResultTableView(table)) return didSelectSearchRow(indexPath);
    const pf::Value row = list_->_rowDataAtIndexPath(indexPath);
    if (auto article = row.asObjectOf<QXEModel>()) {
        list_->_updateAndcheckBurnAfterReadingIndexPath(indexPath);
        auto feed = feedOf(indexPath.section);
        if (openArticle) openArticle(article, feed);
        else list_->openInReader(article, feed, false);
    } else if (auto block = row.asObjectOf<RBListModel>()) {
        auto feed = block->source();
        if (!feed) return;
        if (openFeed) openFeed(feed);
        else shell::RBRouter::RouterToRSSContentList(feed, list_->getRssSourceAggregate());
        list_->_updateAndcheckBurnAfterReadingIndexPath(indexPath);
    } else if (auto more = row.asObjectOf<RBNumberModel>()) {
        more->startMoreLoding();
    }
}

void RBSAggregateListRows::didSelectSearchRow(RBIndexPath indexPath) {
    auto found = searchEntry(indexPath);
    // A found article steps through the results in the reader; a found member opens its own list.
    if (auto article = std::dynamic_pointer_cast<QXEModel>(found)) {
        if (openSearchArticle) openSearchArticle(article);
        else list_->openInReader(article, nullptr, true);
    } else if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(found)) {
        if (openFeed) openFeed(feed);
        else shell::RBRouter::RouterToRSSContentList(feed, list_->getRssSourceAggregate());
        // The member's list is on its way: the search ends a little later.
        std::weak_ptr<RBSAggregateListRows> weak = weak_from_this();
        pf::DispatchQueue::main()->after(kEndSearchDelay, [weak] {
            auto self = weak.lock();
            if (self && self->endSearch) self->endSearch();
        });
    }
}

void RBSAggregateListRows::openRow(bool searchTable, RBIndexPath indexPath) {
    if (auto* table = tableFor(searchTable)) didSelectRow(*table, indexPath);
}

// ---- the rows of the row actions

QXEModelPtr RBSAggregateListRows::entryAt(bool searchTable, RBIndexPath indexPath) const {
    if (searchTable) return std::dynamic_pointer_cast<QXEModel>(searchEntry(indexPath));
    return list_->articleAt(indexPath);
}

std::optional<RBIndexPath> RBSAggregateListRows::indexPathOf(bool searchTable, const QXEModelPtr& article) const {
    if (!article) return std::nullopt;
    if (searchTable) {
        for (std::size_t i = 0; i < shownSearch_.size(); ++i)
            if (shownSearch_[i] == article) return RBIndexPath::make(static_cast<long>(i), 0);
        return std::nullopt;
    }
    if (list_->globalFilterModel()) return list_->indexPathForModel(article, nullptr);
    const long n = list_->sectionCount();
    for (long s = 0; s < n; ++s)
        if (auto block = list_->_sectionDataAtIndexPath(s))
            if (auto at = list_->indexPathForModel(article, block->source())) return at;
    return std::nullopt;
}

int RBSAggregateListRows::deleteArticleRow(RBIndexPath indexPath) {
    if (!list_->articleAt(indexPath)) return 0;
    const bool flat = list_->globalFilterModel();
    const auto counts = list_->sectionRowCounts();
    const long count = indexPath.section < static_cast<long>(counts.size()) ? counts[static_cast<std::size_t>(indexPath.section)] : 0;
    if (!list_->_removeDataAtIndexPath(indexPath)) return 0;
    RBListChanges changes = RBBlockRowsChanges(indexPath.section, indexPath.row, 1, false);
    // The flat list is one card: its new first or last row takes the corners.
    if (flat)
        if (auto corner = RBCornerChangeOnDelete(indexPath, count)) changes.corners.push_back(*corner);
    if (auto* t = list_->table()) t->applyChanges(changes);
    return 1;
}

std::shared_ptr<RBModelCellAdapter> RBSAggregateListRows::menuAdapterForRow(pf::ui::TableView& table,
                                                                           RBIndexPath indexPath) {
    return RBArticleRowMenuAdapter(weak_from_this(), table, indexPath, false);
}

std::vector<RBArticleRowAction> RBSAggregateListRows::otherRowActions(RBIndexPath indexPath) const {
    if (!list_->_rowDataAtIndexPath(indexPath).asObjectOf<RBListModel>()) return {};
    return {{"del", yw::localized("删除"), true, ""}, {"mark", yw::localized("标记已读"), false, "$contextualActionBg1"}};
}

bool RBSAggregateListRows::performOtherRowAction(const std::string& identifier, RBIndexPath indexPath,
                                                 std::function<void(bool)> done) {
    auto block = list_->_rowDataAtIndexPath(indexPath).asObjectOf<RBListModel>();
    if (!block || (identifier != "del" && identifier != "mark")) return false;
    if (identifier == "del") {
        removeFeed(indexPath, std::move(done));
        return true;
    }
    if (markingFeedRead_) {
        if (auto* t = list_->table()) t->showInfo(yw::localized("请稍后..."));
        if (done) done(true);
        return true;
    }
    auto feed = block->source();
    if (!feed) {
        if (done) done(false);
        return true;
    }
    markingFeedRead_ = true;
    std::weak_ptr<RBSAggregateListRows> weak = weak_from_this();
    feed->asynMakeRead(true, [weak, done](const RBRssPtr&, bool ok, std::int64_t, bool) {
        pf::DispatchQueue::main()->async([weak, done, ok] {
            if (auto self = weak.lock()) self->markingFeedRead_ = false;
            if (done) done(ok);
        });
    });
    return true;
}

void RBSAggregateListRows::removeMember(const RBSourceItemPtr& feed, std::function<void(bool)> done) {
    const long n = list_->globalFilterModel() ? 0 : list_->sectionCount();
    for (long s = 0; s < n; ++s)
        if (feed && feedOf(s) == feed) return removeFeed(RBIndexPath::make(0, s), std::move(done));
    if (done) done(false);
}

void RBSAggregateListRows::removeFeed(RBIndexPath indexPath, std::function<void(bool)> done) {
    auto feed = feedOf(indexPath.section);
    auto aggregate = list_->getRssSourceAggregate();
    // One member removal at a time.
    if (!feed || !aggregate || list_->optionFlag() > 0) {
        if (done) done(false);
        return;
    }
    removal_ = RBAggregateMemberRemoval::make(aggregate, aggregate->sourceManager());
    std::weak_ptr<RBSAggregateListRows> weak = weak_from_this();
    removal_->confirm = confirm;
    // The list does not rebuild its sections on the member-list change meanwhile.
    removal_->removeSection = [weak](const RBSourceItemPtr& f) -> long {
        auto self = weak.lock();
        if (!self) return -1;
        return self->list_->_removeDataAtSection(f);
    };
    removal_->deleteTableSection = [weak](long section) {
        auto self = weak.lock();
        if (!self) return;
        RBListChanges c;
        c.deletedSections.insert(section);
        if (auto* t = self->list_->table()) t->applyChanges(c);
    };
    // The section is gone from the table already unless it was the first.
    removal_->reloadTable = [weak] {
        auto self = weak.lock();
        if (!self || !self->table_) return;
        self->list_->setOptionFlag(0);
        if (self->table_->numberOfSections() > self->list_->sectionCount()) {
            RBListChanges c;
            c.deletedSections.insert(0);
            if (auto* t = self->list_->table()) t->applyChanges(c);
        }
    };
    removal_->setUserInteractionEnabled = [weak](bool on) {
        if (auto self = weak.lock())
            if (auto* t = self->list_->table()) t->setUserInteractionEnabled(on);
    };
    list_->setOptionFlag(1);
    removal_->remove(feed, [weak, done](bool removed) {
        if (auto self = weak.lock())
            if (!removed) self->list_->setOptionFlag(0);
        if (done) done(removed);
    });
}

// ---- merges

void RBSAggregateListRows::reloadRows() {
    if (table_) table_->reloadData();
}

void RBSAggregateListRows::applyChanges(const RBListChanges& c) {
    if (!table_) return;
    RBApplyListChanges(*table_, c);
}

std::vector<RBIndexPath> RBSAggregateListRows::visibleRows() const {
    return table_ ? RBRowsInViewport(*table_) : std::vector<RBIndexPath>{};
}

void RBSAggregateListRows::scrollRowToTop(RBIndexPath row) {
    if (!table_) return;
    std::weak_ptr<RBSAggregateListRows> weak = weak_from_this();
    // After the list laid the new rows out, else the offset is clamped.
    pf::DispatchQueue::main()->async([weak, row] {
        auto self = weak.lock();
        if (self && self->table_ && row.section < self->table_->numberOfSections())
            self->table_->scrollToRow(row, pf::ui::TableViewScrollPosition::Top, false);
    });
}

void RBSAggregateListRows::setUserInteractionEnabled(bool on) {
    interaction_ = on;
    if (table_) table_->setUserInteractionEnabled(on);
}

long RBSAggregateListRows::rowCount() const {
    if (!table_) return 0;
    long n = 0;
    for (long s = 0; s < table_->numberOfSections(); ++s) n += table_->numberOfRows(s);
    return n;
}

}  // namespace lunvex::ui
