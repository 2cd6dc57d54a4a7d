#include "app/ui/tables/RBTableViewController.h"

#include "YWKit/UI/Category/UIScrollView+EX.h"
#include "app/ui/framework/controllers/QXViewControllerUtils.h"
#include "foundation/log/Log.h"

namespace lunvex::ui {

void RBTableViewController::loadView() {
    // The table is the root view, as a table controller's is.
    auto table = tableView();
    table->setFrame(pf::makeRect(0, 0, 320, 480));
    table->addStyleClass(customCasClass().empty() ? defaultCasClass() : customCasClass());
    setView(table);
}

void RBTableViewController::viewDidLoad() {
    RBTableCommonViewController::viewDidLoad();
    viewDidLoadConfigContentView();
}

void RBTableViewController::viewDidLoadConfigContentView() {
    auto table = tableView();
    if (!table) return;
    table->registerClass<pf::ui::TableViewCell>("UITableViewCell");
    std::weak_ptr<pf::Object> weak = shared_from_this();
    yw::setStateChangedBlock(*table, [weak](pf::ui::ScrollView& scrollView, std::int8_t from, std::int8_t to,
                                            bool changed, long edge) {
        auto controller = std::static_pointer_cast<RBTableViewController>(weak.lock());
        auto* table = dynamic_cast<pf::ui::TableView*>(&scrollView);
        if (controller && table) controller->tableViewScrollFromState(*table, from, to, changed, edge);
    });
}

void QXWTableViewController::viewDidLoad() {
    RBTableCommonViewController::viewDidLoad();
    if (auto table = tableView()) table->contentInsetAdjustmentBehavior = pf::ui::ContentInsetAdjustmentBehavior::Never;
}

void QXWTableViewController::qxViewDidLoadConfig() {
    RBTableCommonViewController::qxViewDidLoadConfig();
    didLoadConfigTableRowHeight();
}

void QXWTableViewController::addGestureRecognizerForHideKeyBoard() {
    std::weak_ptr<pf::Object> weak = shared_from_this();
    utils_addGestureRecognizerFor(tableView().get(), [weak](pf::ui::GestureRecognizer&) {
        if (auto controller = std::static_pointer_cast<QXWTableViewController>(weak.lock())) utils_viewEndEditing(*controller);
    });
}

pf::ui::ViewControllerPtr QXWTableViewController::newViewControllerLike(const QXWTableViewController& probe) {
    auto storyboard = probe.StoryboardWithName();
    if (!storyboard) {
        pf::log::write(probe.className() + " names no storyboard");
        return nullptr;
    }
    return QXStoryboard::ViewControllerForStoryboardWithName(*storyboard, probe.className());
}

long QXWTableViewController::numberOfRows(pf::ui::TableView&, long) { return dataSourceCount(); }

pf::ui::TableViewCellPtr QXWTableViewController::cellForRow(pf::ui::TableView&, pf::ui::IndexPath) {
    return std::make_shared<pf::ui::TableViewCell>(pf::ui::TableViewCellStyle::Default, "UITableViewCell");
}

}  // namespace lunvex::ui
