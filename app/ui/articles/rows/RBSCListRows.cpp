#include "app/ui/articles/rows/RBSCListRows.h"

#include <algorithm>
#include <cmath>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/ui/articles/cells/RBListSectionMiddle.h"
#include "app/ui/articles/cells/RBModelCellAdapter.h"
#include "app/ui/articles/rows/RBArticleRowGeometry.h"
#include "app/ui/tables/RBHeaderFooterView.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "ui/GestureRecognizer.h"
#include "ui/Window.h"

namespace lunvex::ui {

namespace sc_list_rows_detail {

QXEObjectOptions listOptions() {
    auto s = Settings::set();
    return {s->listNoImage(), s->listNoDesc(), s->listNoSubDesc()};
}

}  // namespace sc_list_rows_detail

RBSCListRowsPtr RBSCListRows::make(RBSCListControllerPtr list) {
    return RBSCListRowsPtr(new RBSCListRows(std::move(list)));
}

RBSCListRows::~RBSCListRows() {
    if (list_ && list_->table() == this) list_->setTable(nullptr);
}

void RBSCListRows::attach(std::shared_ptr<pf::ui::TableView> table, std::shared_ptr<pf::ui::TableView> searchTable) {
    table_ = std::move(table);
    searchTable_ = std::move(searchTable);
    for (const auto& t : {table_, searchTable_}) {
        if (!t) continue;
        t->estimatedRowHeight = t->estimatedSectionHeaderHeight = t->estimatedSectionFooterHeight = 0;
        t->registerClass<RBListSectionMiddle>(RBListSectionMiddle::ReuseIdentifier());
        t->registerClass<RBListSectionPreMiddle>(RBListSectionPreMiddle::ReuseIdentifier());
        t->registerClass<pf::ui::TableViewCell>("UITableViewCell");
        t->setDataSource(weak_from_this());
        t->setDelegate(weak_from_this());
    }
    list_->setTable(this);
}

void RBSCListRows::detach() {
    if (list_->table() == this) list_->setTable(nullptr);
    table_.reset();
    searchTable_.reset();
}

QXEModelPtr RBSCListRows::entryAt(bool searchTable, RBIndexPath indexPath) const {
    if (!searchTable) return list_->_rowDataAtIndexPath(indexPath);
    auto results = list_->searchResults();
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(results.size())) return nullptr;
    return results[static_cast<std::size_t>(indexPath.row)];
}

long RBSCListRows::cardCount(bool searchTable, long section) const {
    if (searchTable) return static_cast<long>(list_->searchResults().size());
    return list_->_sectionDataListCountAtIndexPath(section);
}

// ---- counts

long RBSCListRows::numberOfSections(pf::ui::TableView& table) {
    if (isListTable(table)) return list_->dataSourceCount();
    return 1;
}

long RBSCListRows::numberOfRows(pf::ui::TableView& table, long section) {
    if (isListTable(table)) return list_->_sectionDataListCountAtIndexPath(section);
    return static_cast<long>(list_->searchResults().size());
}

// ---- heights

double RBSCListRows::articleHeight(const QXEModelPtr& article, double width) {
    const auto o = sc_list_rows_detail::listOptions();
    return RBRowHeightCeil(RBListSectionMiddle::CellHeightFor(article, o.noImage, o.noDesc, o.noSubDesc, width));
}

double RBSCListRows::heightForRow(pf::ui::TableView& table, RBIndexPath indexPath) {
    auto article = entryAt(!isListTable(table), indexPath);
    if (!article) {
        if (isListTable(table)) pf::log::write("heightForRowAtIndexPath 错误");
        return kRBAutomaticDimension;
    }
    return articleHeight(article, table.frame().size.width);
}

double RBSCListRows::heightForHeader(pf::ui::TableView& table, long section) {
    if (!isListTable(table)) return 0;
    auto s = list_->_sectionDataAtIndexPath(section);
    // Every section of this list has a text (possibly empty): the band's height.
    if (s) return RBRowHeightCeil(RBListSectionHeaderView::kDefaultHeight);
    return kPlainHeaderHeight;
}

double RBSCListRows::heightForFooter(pf::ui::TableView& table, long section) {
    if (!isListTable(table)) return 0;
    return showsJumpToEnd(section) ? kJumpToEndHeight : kFooterHeight;
}

// ---- bands

pf::ui::ViewPtr RBSCListRows::viewForHeader(pf::ui::TableView& table, long section) {
    if (!isListTable(table)) return nullptr;
    const double width = table.frame().size.width;
    auto s = list_->_sectionDataAtIndexPath(section);
    std::string desc;
    if (s) list_->_synDataSource([&](RBSections&) { desc = s->desc; });
    if (!desc.empty()) {
        // The group's text band, at the section header's height.
        auto header = RBPlainBand(RBListSectionHeaderView::kClassName, width,
                                                     RBListSectionHeaderView::kDefaultHeight);
        header->textLabel().setText(desc);
        return header;
    }
    return RBPlainBand("_null_theader", width, kPlainHeaderHeight);
}

bool RBSCListRows::showsJumpToEnd(long section) const {
    const long n = list_->dataSourceCount();
    return n > 0 && section == n - 1 && list_->footer().installed && list_->shouldSkipToEnd();
}

pf::ui::ViewPtr RBSCListRows::viewForFooter(pf::ui::TableView& table, long section) {
    if (!isListTable(table)) return nullptr;
    const double width = table.frame().size.width;
    if (!showsJumpToEnd(section)) return RBPlainBand("_null_theader_f", width, kFooterHeight);
    auto band = RBPlainBand("RBJumpToEnd", width, kJumpToEndHeight);
    band->textLabel().setText(yw::localized("Jump to end"));
    band->textLabel().setTextAlignment(pf::ui::TextAlignment::Center);
    std::weak_ptr<RBSCListRows> weak = weak_from_this();
    band->addGestureRecognizer(std::make_shared<pf::ui::TapGestureRecognizer>([weak](pf::ui::GestureRecognizer& g) {
        if (g.state() != pf::ui::GestureState::Ended) return;
        if (auto self = weak.lock()) self->jumpToEnd();
    }));
    return band;
}

void RBSCListRows::jumpToEnd() { list_->footerPulled(true); }

// ---- cells

void RBSCListRows::configureArticleCell(RBListSectionMiddle& cell, pf::ui::TableView& table, const QXEModelPtr& article,
                                        RBIndexPath indexPath, long count) {
    cell.setItem(article, sc_list_rows_detail::listOptions());
    std::weak_ptr<RBSCListRows> weak = weak_from_this();
    cell.getVc = [weak](NTCell&) -> pf::ui::ViewControllerPtr {
        auto self = weak.lock();
        auto* window = self && self->table_ ? self->table_->window() : nullptr;
        return window ? window->rootViewController() : nullptr;
    };
    (void)table;
    cell.setCornerType(RBCornerTypeFor(indexPath.row, count));
}

pf::ui::TableViewCellPtr RBSCListRows::cellForRow(pf::ui::TableView& table, RBIndexPath indexPath) {
    const bool search = !isListTable(table);
    auto article = entryAt(search, indexPath);
    if (!article) return table.dequeueReusableCell("UITableViewCell", indexPath);
    const std::string identifier = search && indexPath.row == 0 ? RBListSectionPreMiddle::ReuseIdentifier()
                                                                : RBListSectionMiddle::ReuseIdentifier();
    auto cell = std::dynamic_pointer_cast<RBListSectionMiddle>(table.dequeueReusableCell(identifier, indexPath));
    if (!cell) return table.dequeueReusableCell("UITableViewCell", indexPath);
    configureArticleCell(*cell, table, article, indexPath, cardCount(search, indexPath.section));
    return cell;
}

void RBSCListRows::willDisplayCell(pf::ui::TableView&, pf::ui::TableViewCell& cell, RBIndexPath indexPath) {
    if (auto* row = dynamic_cast<RBListSectionMiddle*>(&cell)) row->willDisplayCell(indexPath);
}

void RBSCListRows::didEndDisplayingCell(pf::ui::TableView&, pf::ui::TableViewCell& cell, RBIndexPath) {
    // A row that leaves drops its pictures; the next bind loads them again.
    if (auto* row = dynamic_cast<RBListSectionMiddle*>(&cell)) row->prepareForReuse();
}

// ---- context menu

std::shared_ptr<RBModelCellAdapter> RBSCListRows::menuAdapterForRow(pf::ui::TableView& table, RBIndexPath indexPath) {
    return RBArticleRowMenuAdapter(weak_from_this(), table, indexPath, !isListTable(table));
}

// ---- rows found again and taken out

std::optional<RBIndexPath> RBSCListRows::indexPathOf(bool searchTable, const QXEModelPtr& article) const {
    if (!article) return std::nullopt;
    std::optional<RBIndexPath> found;
    if (searchTable) {
        auto results = list_->searchResults();
        for (std::size_t i = 0; i < results.size(); ++i)
            if (results[i] == article) return RBIndexPath::make(static_cast<long>(i), 0);
        return std::nullopt;
    }
    list_->_synDataSource([&](RBSections& ds) {
        for (std::size_t s = 0; s < ds.size() && !found; ++s) {
            const auto& modes = ds[s]->modes;
            for (std::size_t r = 0; r < modes.size(); ++r)
                if (modes[r] == article) {
                    found = RBIndexPath::make(static_cast<long>(r), static_cast<long>(s));
                    break;
                }
        }
    });
    return found;
}

int RBSCListRows::deleteArticleRow(RBIndexPath indexPath) {
    auto& list = *list_;
    const long n = list._sectionDataListCountAtIndexPath(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= n) return 0;
    RBListChanges changes;
    int answer = 1;
    if (n == 1) {
        list._synDataSource([&](RBSections& ds) { ds.erase(ds.begin() + indexPath.section); });
        changes.deletedSections.insert(indexPath.section);
        answer = 2;
    } else {
        if (auto corner = RBCornerChangeOnDelete(indexPath, n)) changes.corners.push_back(*corner);
        list._synDataSource([&](RBSections& ds) {
            auto& modes = ds[static_cast<std::size_t>(indexPath.section)]->modes;
            modes.erase(modes.begin() + indexPath.row);
        });
        changes.deletedRows.push_back(indexPath);
    }
    if (auto* table = list.table()) table->applyChanges(changes);
    return answer;
}

void RBSCListRows::openRow(bool searchTable, RBIndexPath indexPath) {
    if (auto* table = tableFor(searchTable)) didSelectRow(*table, indexPath);
}

// ---- selection

void RBSCListRows::didSelectRow(pf::ui::TableView& table, RBIndexPath indexPath) {
    auto row = std::dynamic_pointer_cast<RBListSectionMiddle>(table.cellForRow(indexPath));
    auto article = row ? std::dynamic_pointer_cast<QXEModel>(row->item()) : entryAt(!isListTable(table), indexPath);
    if (!article) return;
    const bool search = !isListTable(table);
    if (!search) list_->_updateAndcheckBurnAfterReadingIndexPath(indexPath);
    if (openArticle) openArticle(article, search);
}

// ---- the screen

void RBSCListRows::showInfo(const std::string& text) {
    infos_.push_back(text);
    if (screen_) screen_->showInfo(text);
}

void RBSCListRows::showFailure(const std::string& text) {
    infos_.push_back(text);
    if (screen_) screen_->showFailure(text);
}

void RBSCListRows::scrollToEdge(bool bottom, bool searchTable, bool animated) {
    auto* t = tableFor(searchTable);
    if (!t) return;
    // Asking for a row's place brings the content size up to date first.
    t->rectForRow(RBIndexPath::make(0, 0));
    const double y = bottom ? std::max(0.0, t->maximumContentOffset().y) : 0;
    t->setContentOffset({t->contentOffset().x, y}, animated);
}

bool RBSCListRows::isScrolledToBottom() const {
    if (!table_) return false;
    double total = 0;
    for (long p = 0; p < table_->numberOfItems(); ++p) total += table_->heightOfItem(p);
    return table_->contentOffset().y + table_->frame().size.height >= total;
}

bool RBSCListRows::isVisible() const {
    if (screen_) return screen_->isVisible();
    return table_ && table_->window() != nullptr;
}

// ---- merges

void RBSCListRows::reloadRows() {
    jumpShown_ = showsJumpToEnd(list_->dataSourceCount() - 1);
    if (table_) table_->reloadData();
}

void RBSCListRows::applyChanges(const RBListChanges& c) {
    if (!table_) return;
    RBApplyListChanges(*table_, c);
    refreshControlsChanged();
}

void RBSCListRows::applyCorner(bool searchTable, const RBCornerChange& change) {
    auto* table = tableFor(searchTable);
    if (!table) return;
    if (auto cell = std::dynamic_pointer_cast<RBListSectionMiddle>(table->cellForRow(change.row)))
        cell->setCornerType(change.cornerType);
}

std::vector<RBIndexPath> RBSCListRows::visibleRows() const {
    return table_ ? RBRowsInViewport(*table_) : std::vector<RBIndexPath>{};
}

void RBSCListRows::scrollRowToTop(RBIndexPath row) {
    if (!table_) return;
    table_->scrollToRow(row, pf::ui::TableViewScrollPosition::Top, false);
    if (!table_->peer()) return;
    // A list on screen lays rows just put in front out a frame later and
    // until then clamps the offset: keep it until it holds.
    // The table's offset follows the list's content size, which grows a
    // frame later too: aim at the row itself.
    double total = 0;
    for (long p = 0; p < table_->numberOfItems(); ++p) total += table_->heightOfItem(p);
    const double wanted = std::max(0.0, std::min(table_->rectForRow(row).origin.y, total - table_->frame().size.height));
    scrollPending_ = true;
    keepScroll(++scrollGeneration_, wanted, 0, 0);
}

void RBSCListRows::keepScroll(std::uint64_t generation, double wanted, int tries, int stable) {
    std::weak_ptr<RBSCListRows> weak = weak_from_this();
    pf::DispatchQueue::main()->after(0.016, [weak, generation, wanted, tries, stable] {
        auto self = weak.lock();
        if (!self || !self->table_ || generation != self->scrollGeneration_) return;
        int held = stable;
        if (std::abs(self->table_->contentOffset().y - wanted) < 0.5) {
            ++held;
        } else if (held > 0) {
            // It held, then moved: the user scrolls now.
            held = 3;
        } else {
            self->table_->setContentOffset({self->table_->contentOffset().x, wanted}, false);
        }
        if (held >= 3 || tries >= 200) {
            self->scrollPending_ = false;
            return;
        }
        self->keepScroll(generation, wanted, tries + 1, held);
    });
}

void RBSCListRows::setUserInteractionEnabled(bool on) {
    interaction_ = on;
    for (const auto& t : {table_, searchTable_})
        if (t) t->setUserInteractionEnabled(on);
}

void RBSCListRows::refreshControlsChanged() {
    // New search results replace the shown ones as a whole.
    if (searchTable_) {
        auto results = list_->searchResults();
        if (results != shownSearch_) {
            shownSearch_ = std::move(results);
            searchTable_->reloadData();
        }
    }
    // The "Jump to end" band comes and goes with the count after the list.
    if (!table_) return;
    const long last = list_->dataSourceCount() - 1;
    const bool shown = showsJumpToEnd(last);
    if (shown == jumpShown_) return;
    jumpShown_ = shown;
    if (last >= 0 && last < table_->numberOfSections()) table_->reloadSections({last}, pf::ui::TableViewRowAnimation::None);
}

}  // namespace lunvex::ui
