#include "app/ui/sources/lists/RBRSViewController.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/sources/cells/RBRssCellAdapter.h"

namespace lunvex::ui {

std::shared_ptr<RBRSViewController> RBRSViewController::make(Environment environment) {
    return std::shared_ptr<RBRSViewController>(new RBRSViewController(std::move(environment)));
}

std::string RBRSViewController::tabBarTitle() const { return yw::localized("Feeds"); }

bool RBRSViewController::canAddToSession(pf::ui::IndexPath indexPath) const {
    if (indexPath.section == 0) return false;
    auto row = _objectFromDataSource(indexPath);
    return row && !row->bsession();
}

bool RBRSViewController::canViewAndDelete(pf::ui::IndexPath indexPath) const {
    if (indexPath.section == 0) return false;
    auto row = _objectFromDataSource(indexPath);
    return row && row->canEdit() && std::dynamic_pointer_cast<RBRssProtocol>(row);
}

void RBRSViewController::gotoAccountListController() {
    shell::RBRouter::RouterToSourceAccountsList(shell::RBRouter::RootNav());
}

void RBRSViewController::installMenuHandler(RBRssCellAdapter& adapter, pf::ui::IndexPath indexPath) {
    // The row's source is taken now, as for the delete action.
    Row source = _objectFromDataSource(indexPath);
    std::weak_ptr<RBSourceListViewController> weak = weak_from_this();
    adapter.customMenuItemsHandlerBlock = [weak, source](RBCellMenuAdapter*, const RBCellMenuItem& item,
                                                         pf::ui::MenuAction&) {
        if (item.identifier != "del") return false;
        auto self = weak.lock();
        auto p = self ? self->peer() : nullptr;
        if (!p || !source) return true;
        p->confirmSheet(yw::localized("Are you sure you want to delete it?"), yw::localized("删除"),
                        [weak, source](bool yes) {
                            if (!yes) return;
                            if (auto me = weak.lock())
                                me->later(std::chrono::milliseconds(200), [source](RBSourceListViewController& c) {
                                    c._deleteTableViewIndexPath(source, true, nullptr);
                                });
                        });
        return true;
    };
}

}  // namespace lunvex::ui
