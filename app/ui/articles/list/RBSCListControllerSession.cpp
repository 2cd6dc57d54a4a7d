// The feed list's session: appearing and leaving, the menu bar's commands,
// the navigation title views and the reactions to the feed's events.
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/newsdb/RBMgStyles.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/articles/list/RBSCListController.h"
#include "app/ui/common/foundation/NetworkCheck.h"
#include "app/update/QXEItem.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

namespace sc_list_session_detail {

std::string filledCount(const char* key, std::int64_t n) {
    std::string text = yw::localized(key);
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, std::to_string(n));
    return text;
}

// The feed's download record, when it has one.
std::shared_ptr<QXEItem> downloadRecord(const std::shared_ptr<RBSourceItem>& feed) {
    return feed ? std::dynamic_pointer_cast<QXEItem>(feed->item()) : nullptr;
}

// A quiet source (do-not-disturb and no reminder) shows no messages; a
// feed keeps both flags in its record.
bool speaks(const RBRssProtocol& source) {
    if (auto* feed = dynamic_cast<const RBSourceItem*>(&source))
        if (auto record = feed->item()) return record->isRemind() || !record->doNotDisturb();
    return source.isRemind() || !source.doNotDisturb();
}

}  // namespace sc_list_session_detail

// ---- appearing, leaving and the menu bar's commands

void RBSCListController::viewDidAppear(long earlierAppearances) {
    if (earlierAppearances == 0) {
        // The in-app news list has no feed of its own: nothing to start.
        if (auto feed = getRssSource()) {
            feed->doSession();
            if (feed->bsession())
                if (auto mg = feed->sourceManager())
                    if (auto styles = mg->styles()) styles->setLastSessionId(feed->dbIdString());
        }
    } else if (shouldCheckBurnAfterReadingIndexPath()) {
        _updateAndcheckBurnAfterReadingIndexPath(std::nullopt);
    }
    _safeCheckSourceState(false);
}

void RBSCListController::didPopViewControllerAnimated() {
    saveSourcesetListLastSessionModelNid();
    if (auto s = source()) s->sessionListEnd();
}

void RBSCListController::menuRefreshNotification() {
    auto* t = table();
    if (t && t->isVisible()) _autoDownloadData(true);
}

void RBSCListController::menuGotoNotification(const pf::Dictionary& userInfo) {
    auto* t = table();
    if (!t || !t->isVisible()) return;
    const bool searching = keyword().has_value();
    if (userInfo.contains("top")) {
        t->scrollToEdge(false, searching, true);
    } else if (userInfo.contains("bottom")) {
        t->scrollToEdge(true, searching, true);
    } else if (userInfo.contains("begin")) {
        _loadSkipToPreEndAction();
    } else if (userInfo.contains("end")) {
        _loadSkipToEndAction();
    }
}

// ---- the navigation title

void RBSCListController::_safeCheckSourceState(bool reloadWhenEmpty) {
    auto weak = weakSelf<RBSCListController>();
    corvik::QXDispatch::ASYN_Main([weak, reloadWhenEmpty] {
        auto self = weak.lock();
        if (!self) return;
        auto s = self->source();
        if (s && s->downloading()) {
            if (self->navTitleView_ != TitleView::Loading) {
                self->navTitleView_ = TitleView::Loading;
                if (auto* t = self->table()) t->titleViewChanged();
            }
            return;
        }
        if (self->navTitleView_ != TitleView::Loading) return;
        self->navTitleView_ = TitleView::None;
        if (s && self->nextMoreCount() < s->badgeValue()) self->_enableNextMoreRefresh(true);
        if (reloadWhenEmpty && self->dataSourceCount() == 0) self->asynReLoadDataSource(false);
        if (!self->_updateNavTitleResultView())
            if (auto* t = self->table()) t->titleViewChanged();
    });
}

bool RBSCListController::_updateNavTitleResultView() {
    auto s = source();
    const std::int64_t n = s ? s->lastUpdateNumber() : 0;
    const std::int64_t m = modelListDBReverseOrder() ? preMoreCount() : nextMoreCount();
    auto* t = table();
    if (n >= 1 && m >= 1) {
        navTitleResultText_ = sc_list_session_detail::filledCount(" 更新%@条 ", std::min(n, m));
        navTitleView_ = TitleView::Result;
        if (t) t->titleViewChanged();
        return true;
    }
    if (navTitleView_ == TitleView::Result) {
        navTitleView_ = TitleView::None;
        navTitleResultText_.clear();
        if (t) t->titleViewChanged();
        return true;
    }
    return false;
}

void RBSCListController::tapNavResultViewAction() {
    auto* t = table();
    if (modelListDBReverseOrder()) {
        if (!t || t->contentOffsetY() < 1) _beginRefreshingPreMore();
        else t->scrollToEdge(false, false, true);
        return;
    }
    if (!t || t->isScrolledToBottom()) _beginNextMoreRefresh();
    else t->scrollToEdge(true, false, true);
}

// ---- source events

void RBSCListController::_sourceDownloadAddResultChanged() {
    auto record = sc_list_session_detail::downloadRecord(getRssSource());
    const std::int64_t added = record ? record->downloadAddResult().value_or(0) : 0;
    if (added < 1) return;
    auto weak = weakSelf<RBSCListController>();
    corvik::QXDispatch::ASYN_Main([weak, added] {
        auto self = weak.lock();
        if (!self) return;
        auto s = self->source();
        auto* t = self->table();
        if (s && t && sc_list_session_detail::speaks(*s))
            t->showSourceMessage(sc_list_session_detail::filledCount("%@ articles added", added), s->title());
        self->enableNextMoreRefresh(false);
        if (t && t->visibleRows().empty()) self->asynReLoadDataSource();
    });
}

void RBSCListController::sourceLastError() {
    auto feed = getRssSource();
    auto record = sc_list_session_detail::downloadRecord(feed);
    auto error = record ? record->lastError() : std::nullopt;
    if (!error || error->code != -1001) return;
    std::string message = yw::localized("下载失败");
    if (!qx_haveNet(*feed)) message += "," + yw::localized("请检查您的网络");
    if (auto* t = table(); t && sc_list_session_detail::speaks(*feed)) t->showFailure(message);
}

void RBSCListController::_shouldResetUI(const RBRssPtr& object) {
    (void)object;
    setNextMoreCount(0);
    setPreMoreCount(0);
    _synDataSource([](RBSections& ds) { ds.clear(); });
    if (auto* t = table()) t->reloadRows();
    enablePreMoreRefresh();
    enableNextMoreRefresh(false);
    _updateNavTitleResultView();
    auto feed = getRssSource();
    auto record = sc_list_session_detail::downloadRecord(feed);
    if (feed && feed->bsubscribe() && record && record->totalModels > 0) asynReLoadDataSource(false);
}

void RBSCListController::saveSourcesetListLastSessionModelNid() {
    auto feed = getRssSource();
    auto* t = table();
    if (!feed || !t) return;
    auto visible = t->visibleRows();
    if (visible.empty()) return;
    auto article = _rowDataAtIndexPath(visible.front());
    auto nid = article ? articleNid(*article) : std::nullopt;
    // The next reload of this feed starts there (when the setting asks for it).
    if (nid)
        if (auto record = feed->item()) record->llsid = *nid;
}

}  // namespace lunvex::ui
