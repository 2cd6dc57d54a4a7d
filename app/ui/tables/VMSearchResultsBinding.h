#pragma once
// What the view-model list screens share for their search: the screen's
// search table model serves a new search's results table (rebound when the
// screen already has one), the results table's scroll states reach the
// screen, and memory warnings name the results table while the search shows.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "YWKit/UI/Category/UIScrollView+EX.h"
#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "app/ui/tables/VMTableVCModel.h"

namespace lunvex::ui {

// Screen: a QXBaseContentViewController made with make_shared, with
// registerSearchTable, tableViewScrollFromState and searchTableViewModelClass.
template <class Screen>
void vmBindSearchResults(Screen& screen, VMTableVCModelPtr& searchTable, RBSearchResultsController& results) {
    auto table = results.tableView();
    std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(screen.shared_from_this());
    auto registerView = [weak](const std::shared_ptr<pf::ui::TableView>& t) {
        if (auto s = weak.lock()) s->registerSearchTable(t);
    };
    auto vc = std::static_pointer_cast<pf::ui::ViewController>(screen.shared_from_this());
    if (!searchTable) searchTable = screen.searchTableViewModelClass();
    searchTable->updateVc(vc, table, registerView);
    yw::setStateChangedBlock(*table, [weak](pf::ui::ScrollView& scrollView, std::int8_t from, std::int8_t to,
                                            bool changed, long edge) {
        auto s = weak.lock();
        auto* t = dynamic_cast<pf::ui::TableView*>(&scrollView);
        if (s && t) s->tableViewScrollFromState(*t, from, to, changed, edge);
    });
    searchTable->setBetoVc(std::static_pointer_cast<pf::ui::ViewController>(results.shared_from_this()));
}

// The results table while the search shows it.
inline std::vector<std::shared_ptr<pf::ui::TableView>> vmActiveSearchTables(const QXBaseContentViewController& screen) {
    auto& search = screen.searchVcl();
    if (!search || !search->isActive()) return {};
    if (auto table = screen.searchResultTableView()) return {table};
    return {};
}

// A theme change recolours the bar now and marks it for the next appearance.
inline void vmSearchThemeChanged(const QXBaseContentViewController& screen, pf::ui::ViewController& host) {
    if (auto& search = screen.searchVcl()) {
        search->lastUpdatBg = true;
        search->updateBackground(host);
    }
}

// At an appearance: the colours marked by a theme change are applied again.
inline void vmSearchWillAppear(const QXBaseContentViewController& screen, pf::ui::ViewController& host) {
    if (auto& search = screen.searchVcl(); search && search->lastUpdatBg) {
        search->lastUpdatBg = false;
        search->updateBackground(host);
    }
}

}  // namespace lunvex::ui
