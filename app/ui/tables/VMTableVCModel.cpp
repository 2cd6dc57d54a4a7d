#include "app/ui/tables/VMTableVCModel.h"

#include "app/ui/tables/VTableViewBaseCell.h"
#include "app/ui/tables/VTableViewHeaderFooterView.h"
#include "app/ui/tables/ViewClassRegistry.h"
#include "YWKit/UI/Category/UIScrollView+EX.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"

namespace lunvex::ui {

std::shared_ptr<VMTableVCModel> VMTableVCModel::initWithVc(const std::shared_ptr<pf::ui::ViewController>& vc,
                                                           const std::shared_ptr<pf::ui::TableView>& table,
                                                           RegisterView registerView) {
    auto model = std::make_shared<VMTableVCModel>();
    model->betoVc_ = vc;
    model->updateVc(vc, table, std::move(registerView));
    return model;
}

void VMTableVCModel::installConfigBlock(VMTableData& data) {
    std::weak_ptr<VMTableVCModel> weak = self();
    data.setVcConfigTable([weak](VMTableData& table) {
        if (auto model = weak.lock()) model->in_registerTableView(table);
    });
}

VMTableDataPtr VMTableVCModel::data() {
    VMTableDataPtr created;
    {
        std::lock_guard lock(dataMutex_);
        if (data_) return data_;
        data_ = created = dataSourceClass();
    }
    // Outside the lock: the hook may read data() itself.
    installConfigBlock(*created);
    created->setParent(self());
    initConfigDataSource(*created);
    return created;
}

void VMTableVCModel::setData(VMTableDataPtr data) {
    {
        std::lock_guard lock(dataMutex_);
        if (data == data_) return;
        data_ = data;
    }
    if (!data) return;
    if (!data->vcConfigTable()) installConfigBlock(*data);
    data->setParent(self());
}

void VMTableVCModel::in_registerTableView(VMTableData& data) {
    if (auto block = registerTableDataBlock_.get()) block(data);
    registerTableView(data);
}

void VMTableVCModel::updateVc(const std::shared_ptr<pf::ui::ViewController>& vc,
                              const std::shared_ptr<pf::ui::TableView>& table, RegisterView registerView) {
    vc_ = vc;
    auto tableData = data();
    tableData->setConfigTable([registerView](VMTableData& data) {
        if (registerView) registerView(data.table());
    });
    if (tableData->parent() != self()) tableData->setParent(self());
    if (table) {
        table->setDelegate(std::weak_ptr<pf::ui::TableViewDelegate>(self()));
        table->setDataSource(std::weak_ptr<pf::ui::TableViewDataSource>(self()));
        table->pf::ui::ScrollView::setDelegate(std::weak_ptr<pf::ui::ScrollViewDelegate>(self()));
    }
    tableData->setTable(table);
}

void VMTableVCModel::releaseBetoVc() {
    betoVc_.reset();
    auto tableData = data();
    tableData->setTable(nullptr);
    tableData->removelAllSections();
}

void VMTableVCModel::indicator(bool start) {
    if (auto screen = std::dynamic_pointer_cast<VMActivityIndicating>(vc())) screen->startQxActivityIndicatorView(start);
}

void VMTableVCModel::viewWillAppear(bool) {
    bool hasRow = data()->hasRow();
    indicator(!hasRow);
    if (hasRow) return;
    std::weak_ptr<VMTableVCModel> weak = self();
    loadingDefaultDataSource([] { return std::nullopt; },
                             [weak](std::optional<VMTableSections> sections, bool loaded, bool busy) {
                                 auto model = weak.lock();
                                 if (!model) return;
                                 if (!busy) model->indicator(false);
                                 if (loaded) model->data()->safeUpdateSourceAndReload(std::move(sections));
                             });
}

void VMTableVCModel::viewDidAppear(bool) { indicator(isLoadingDefault()); }

void VMTableVCModel::loadingDefaultDataSource(SectionsBlock custom, DefaultCompletion completion) {
    bool expected = false;
    if (!loadingDefault_.compare_exchange_strong(expected, true)) {
        if (completion) completion(std::nullopt, false, true);
        return;
    }
    std::weak_ptr<VMTableVCModel> weak = self();
    corvik::QXDispatch::ASYN(corvik::QXDispatch::INITIATED(), [weak, custom = std::move(custom),
                                                               completion = std::move(completion)] {
        auto model = weak.lock();
        if (!model) return;
        std::optional<VMTableSections> sections;
        if (custom) sections = custom();
        if (!sections) {
            if (auto block = model->defalutSectionsBlock_.get()) sections = block();
        }
        if (!sections) sections = model->defalutSections();
        model->loadingDefault_ = false;
        if (completion) {
            completion(std::move(sections), true, false);
        } else if (sections && !sections->empty()) {
            auto data = model->data();
            data->addSections(*sections);
            data->reloadData();
        }
    });
}

long VMTableVCModel::numberOfSections(pf::ui::TableView&) { return data()->sectionCount(); }

long VMTableVCModel::numberOfRows(pf::ui::TableView&, long section) {
    auto sectionData = data()->sectionAtIndex(section);
    return sectionData ? sectionData->count() : 0;
}

pf::ui::TableViewCellPtr VMTableVCModel::fallbackCell(pf::ui::TableView& table, pf::ui::IndexPath indexPath,
                                                      const std::string& why) {
    // One line per cause, not one per bind: a long list would flood the log.
    if (loggedFallbacks_.insert(why).second) {
        pf::log::write("VMTableVCModel: row " + std::to_string(indexPath.section) + "." + std::to_string(indexPath.row) +
                       " shows a plain cell: " + why);
    }
    auto cell = table.dequeueReusableCell("UITableViewCell", indexPath);
    return cell ? cell : std::make_shared<pf::ui::TableViewCell>(pf::ui::TableViewCellStyle::Default, "UITableViewCell");
}

pf::ui::TableViewCellPtr VMTableVCModel::cellForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) {
    auto tableData = data();
    auto row = tableData->rowAtIndexPath(indexPath);
    if (!row) return fallbackCell(table, indexPath, "no row");
    auto identifier = row->bindCellIdentify();
    if (identifier.empty()) identifier = row->bindCellClass();
    if (identifier.empty()) return fallbackCell(table, indexPath, "the row names no cell");
    if (!tableData->isCellRegistered(identifier)) return fallbackCell(table, indexPath, identifier + " is not registered");
    auto cell = row->cellForRow(table, indexPath);
    if (!cell) return fallbackCell(table, indexPath, identifier + " gave no cell");
    ++cellsBound_;
    return cell;
}

double VMTableVCModel::heightForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) {
    auto row = data()->rowAtIndexPath(indexPath);
    return row ? row->heightForRow(table) : kTableAutomaticDimension;
}

double VMTableVCModel::heightForHeader(pf::ui::TableView& table, long section) {
    auto sectionData = data()->sectionAtIndex(section);
    auto header = sectionData ? sectionData->header() : nullptr;
    return header ? header->height(table) : 0;
}

double VMTableVCModel::heightForFooter(pf::ui::TableView& table, long section) {
    auto sectionData = data()->sectionAtIndex(section);
    auto footer = sectionData ? sectionData->footer() : nullptr;
    return footer ? footer->height(table) : 0;
}

pf::ui::ViewPtr VMTableVCModel::viewForHeader(pf::ui::TableView& table, long section) {
    auto sectionData = data()->sectionAtIndex(section);
    auto header = sectionData ? sectionData->header() : nullptr;
    auto view = header ? header->view(table, section) : nullptr;
    if (auto bound = std::dynamic_pointer_cast<VTableViewHeaderFooterView>(view)) bound->willDisplayInSection(section);
    return view;
}

pf::ui::ViewPtr VMTableVCModel::viewForFooter(pf::ui::TableView& table, long section) {
    auto sectionData = data()->sectionAtIndex(section);
    auto footer = sectionData ? sectionData->footer() : nullptr;
    auto view = footer ? footer->view(table, section) : nullptr;
    if (auto bound = std::dynamic_pointer_cast<VTableViewHeaderFooterView>(view)) bound->willDisplayInSection(section);
    return view;
}

void VMTableVCModel::willDisplayCell(pf::ui::TableView&, pf::ui::TableViewCell& cell, pf::ui::IndexPath indexPath) {
    if (auto bound = dynamic_cast<VTableViewBaseCell*>(&cell)) bound->willDisplayRowAtIndexPath(indexPath);
}

void VMTableVCModel::didEndDisplayingCell(pf::ui::TableView&, pf::ui::TableViewCell& cell, pf::ui::IndexPath indexPath) {
    if (auto bound = dynamic_cast<VTableViewBaseCell*>(&cell)) bound->didEndDisplayingRowAtIndexPath(indexPath);
}

void VMTableVCModel::didSelectRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) {
    auto bound = std::dynamic_pointer_cast<VTableViewBaseCell>(table.cellForRow(indexPath));
    if (bound && bound->didSelectRowAtIndexPath(indexPath)) return;
    table.deselectRow(indexPath, true);
}

void VMTableVCModel::didDeselectRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) {
    if (auto bound = std::dynamic_pointer_cast<VTableViewBaseCell>(table.cellForRow(indexPath))) {
        bound->didDeselectRowAtIndexPath(indexPath);
    }
}

void VMTableVCModel::scrollViewDidScroll(pf::ui::ScrollView& scrollView) { yw::track_scrollViewDidScroll(scrollView); }
void VMTableVCModel::scrollViewWillBeginDragging(pf::ui::ScrollView& scrollView) {
    yw::track_scrollViewWillBeginDragging(scrollView);
}
void VMTableVCModel::scrollViewDidEndDragging(pf::ui::ScrollView& scrollView, bool decelerate) {
    yw::track_scrollViewDidEndDraggingWillDecelerate(scrollView, decelerate);
}
void VMTableVCModel::scrollViewDidEndDecelerating(pf::ui::ScrollView& scrollView) {
    yw::track_scrollViewDidEndDecelerating(scrollView);
}

}  // namespace lunvex::ui
