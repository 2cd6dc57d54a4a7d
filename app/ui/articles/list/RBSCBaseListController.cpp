#include "app/ui/articles/list/RBSCBaseListController.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/sources/cells/RBCellStyle.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex::ui {

namespace sc_base_list_detail {

bool isMemberListKey(const std::string& key) {
    // The sources' own names ("removeAllSources", "removeSource:") as well.
    for (const char* k : {"removeAllSources:", "removeAllSources", "addSourcesInArray:", "removeSourcesInArray:",
                          "addSource:", "removeObject:", "removeSource:", "insertSource:atIndex:"})
        if (key == k) return true;
    return false;
}

}  // namespace sc_base_list_detail

RBSCBaseListController::~RBSCBaseListController() { _unbindKVO(); }

RBRssPtr RBSCBaseListController::source() const {
    std::lock_guard lock(sourceMutex_);
    return source_;
}

void RBSCBaseListController::setSource(RBRssPtr source) {
    bool first = false;
    {
        std::lock_guard lock(sourceMutex_);
        if (source == source_) return;
    }
    souceChangeBefore();
    _unbindKVO();
    {
        std::lock_guard lock(sourceMutex_);
        first = !source_;
        source_ = source;
    }
    _bindKVO();
    if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source)) {
        // A member whose articles were deleted is reported from any thread; the list resets it on the main one.
        auto weak = weakSelf<RBSCBaseListController>();
        aggregate->setItemNotesValueChangedBlock([weak](const RBRssPtr& member, const std::string&) {
            pf::DispatchQueue::main()->async([weak, member] {
                if (auto self = weak.lock()) self->_shouldResetUI(member);
            });
        });
    }
    if (first) {
        locker().lock([&] { loadingOption_ = 0; });
    }
    souceChanged();
    if (source && (forceInitLoad() || table())) asynReLoadDataSource();
}

RBRssPtr RBSCBaseListController::getRssSourceAggregate() const {
    auto s = source();
    return s && s->className() == "RBSourceAggregateItem" ? s : nullptr;
}

// ---- loading option

bool RBSCBaseListController::tryBeginLoading(std::int64_t option, std::int64_t* holder) {
    bool claimed = false;
    locker().lock([&] {
        if (holder) *holder = loadingOption_;
        if (loadingOption_ > 0) return;
        loadingOption_ = option;
        claimed = true;
    });
    return claimed;
}

void RBSCBaseListController::updateLoadingOption(std::int64_t option) {
    std::int64_t old = 0;
    locker().lock([&] {
        old = loadingOption_;
        if (old != option) loadingOption_ = option;
    });
    if (old == option) pf::log::write("reset option state:" + std::to_string(option));
    if (old == 1 && option != 1) autoBeginActivityIndicator();
}

bool RBSCBaseListController::isloadingOption() { return currentLoadingOption() > 0; }

std::int64_t RBSCBaseListController::currentLoadingOption() {
    std::int64_t v = 0;
    locker().lock([&] { v = loadingOption_; });
    return v;
}

void RBSCBaseListController::autoBeginActivityIndicator() {
    const bool run = currentLoadingOption() == 1 && dataSourceIsEmpty();
    auto owner = weak_from_this().lock();
    if (!owner) return;
    std::weak_ptr<RBSCBaseListController> weak = std::static_pointer_cast<RBSCBaseListController>(owner);
    corvik::QXDispatch::ASYN_Main([weak, run] {
        auto self = weak.lock();
        if (self && self->table()) self->table()->setActivityIndicatorRunning(run);
    });
}

// ---- source change reports

void RBSCBaseListController::_bindKVO() {
    auto s = source();
    if (!s) return;
    auto weak = weakSelf<RBSCBaseListController>();
    const pf::Object* watched = s.get();
    auto token = s->addObserver("changedSelectorStr", [weak, watched](pf::Object& object, const pf::KeyChange& change) {
        auto self = weak.lock();
        if (!self || &object != watched) return;
        const std::string key = changedKey(object, change);
        if (!key.empty()) self->sourceValueChaned(key);
    });
    std::lock_guard lock(sourceMutex_);
    observed_ = s;
    observeToken_ = token;
}

void RBSCBaseListController::_unbindKVO() {
    RBRssPtr s;
    pf::Object::Token token = 0;
    {
        std::lock_guard lock(sourceMutex_);
        s = std::move(observed_);
        observed_ = nullptr;
        token = std::exchange(observeToken_, 0);
    }
    if (s && token) s->removeObserver(token);
}

void RBSCBaseListController::sourceValueChaned(const std::string& key) {
    using Action = void (*)(RBSCBaseListController&);
    Action action = nullptr;
    if (key == "remarks") {
        action = [](RBSCBaseListController& l) { l._updateTopViewTitle(); };
    } else if (key == "downloadState") {
        action = [](RBSCBaseListController& l) { l._sourceDownloadStateChanged(); };
    } else if (key == "downloadAddResult") {
        action = [](RBSCBaseListController& l) { l._sourceDownloadAddResultChanged(); };
    } else if (sc_base_list_detail::isMemberListKey(key)) {
        action = [](RBSCBaseListController& l) {
            l._updateTopViewTitle();
            l._aggregateSourceListChanged();
        };
    } else if (key == "deleteArticle:fromDB:") {
        action = [](RBSCBaseListController& l) { l._shouldResetUI(l.source()); };
    } else if (key == "lastError") {
        action = [](RBSCBaseListController& l) { l.sourceLastError(); };
    } else if (key == "saveFilterStyles") {
        action = [](RBSCBaseListController& l) { l.sourceFilterChanged(); };
    } else if (key == "sourceItemDidRemove") {
        action = [](RBSCBaseListController& l) {
            if (l.table()) l.table()->closeScreen();
        };
    }
    if (!action) return;
    auto weak = weakSelf<RBSCBaseListController>();
    pf::DispatchQueue::main()->async([weak, action] {
        if (auto self = weak.lock()) action(*self);
    });
}

void RBSCBaseListController::_updateTopViewTitle() {
    auto s = source();
    if (table()) table()->titleChanged(s ? s->title() : std::string());
}

// ---- the newer-articles panel

void RBSCBaseListController::updatePreMoreText() {
    RBBaseRefreshTVController::updatePreMoreText();
    auto owner = weak_from_this().lock();
    if (!owner) return;
    std::weak_ptr<RBSCBaseListController> weak = std::static_pointer_cast<RBSCBaseListController>(owner);
    corvik::QXDispatch::ASYN_Main([weak] {
        auto self = weak.lock();
        if (!self) return;
        auto* t = self->table();
        const std::int64_t waiting = self->preMoreCount();
        if (waiting <= 0 || !self->enableTopFVPopView() || self->disableTipFlag_ || !self->modelListDBReverseOrder()) {
            if (t && self->panelShown_) t->dismissTopPanel();
            self->panelShown_ = false;
            return;
        }
        if (!t) return;
        if (static_cast<std::uint64_t>(waiting) > 4 * static_cast<std::uint64_t>(self->loadPrePageSize())) {
            self->panelShown_ = true;
            t->showTopPanel(self->defaultTopFVPopViewMessage(), self->defaultTopFVPopViewImage(), [weak](int code) {
                auto me = weak.lock();
                return me ? me->topPanelTapped(code) : true;
            });
            return;
        }
        t->setTopPanelText(self->defaultTopFVPopViewMessage());
    });
}

bool RBSCBaseListController::topPanelTapped(int code) {
    if (code != 0) {
        disableTipFlag_ = true;
        panelShown_ = false;
        return true;
    }
    auto* t = table();
    if (!t || t->contentOffsetY() < 1) {
        if (static_cast<std::uint64_t>(preMoreCount()) > static_cast<std::uint64_t>(loadPrePageSize())) {
            _loadSkipToPreEndAction();
        } else {
            _beginRefreshingPreMore();
        }
    } else {
        t->scrollToTop(true);
    }
    const bool hides = preMoreCount() <= 0;
    if (hides) panelShown_ = false;
    return hides;
}

// ---- opening an article

RBArticleReadRequest RBSCBaseListController::readRequestFor(const QXEModelPtr& article,
                                                            const RBRssPtr& rowSource) const {
    RBArticleReadRequest r;
    r.article = article;
    const RBRssPtr own = source();
    if (std::dynamic_pointer_cast<RBRssAggregateProtocol>(rowSource)) {
        r.aggregate = rowSource;
    } else if (std::dynamic_pointer_cast<RBRssSourceProtocol>(rowSource)) {
        r.source = rowSource;
        auto listAggregate = std::dynamic_pointer_cast<RBRssAggregateProtocol>(own);
        if (rowSource->bsubscribe() && rowSource != own && listAggregate) {
            bool member = listAggregate->sourceCount() == 0;
            if (!member) {
                // Only a folder knows its members; any other aggregate takes the row's feed as its own.
                auto folder = std::dynamic_pointer_cast<RBSourceAggregateItem>(own);
                auto feed = std::dynamic_pointer_cast<RBSourceItem>(rowSource);
                member = folder && feed ? folder->containsSource(feed) : !folder;
            }
            if (member) r.aggregate = own;
        }
    }
    if (rowSource != own) {
        r.laterAggregates.push_back(own);
        r.laterAggregates.push_back(betoAaggregate_);
    }
    return r;
}

bool RBSCBaseListController::_gotoShowModel(const QXEModelPtr& article, const RBRssPtr& rowSource,
                                            shell::RBRouter::MoreModelsBlock provider) {
    return private_gotoShowModel(article, rowSource, std::move(provider));
}

bool RBSCBaseListController::private_gotoShowModel(const QXEModelPtr& article, const RBRssPtr& rowSource,
                                                    shell::RBRouter::MoreModelsBlock provider) {
    shell::RBReadModelPtr read;
    if (article && article->haveDetailContent()) read = articleReadModel(readRequestFor(article, rowSource));
    if (!read) {
        if (table()) table()->showFailure(yw::localized("没有详细内容"));
        if (provider) provider(nullptr, -1, nullptr);
        return false;
    }
    return shell::RBRouter::RouterToShow(read, std::move(provider));
}

// ---- navigation-bar buttons

std::string RBSCBaseListController::rightNavButtonImage() const {
    auto s = source();
    return s && s->bsubscribe() ? "theme_nav_bar_more_icon_tint" : std::string();
}

void RBSCBaseListController::rightNavButtonAction() {
    if (auto s = source()) shell::RBRouter::RouterToRSSSourceSets(s);
}

std::string RBSCBaseListController::menuRightBarBtnImage() const {
    return Settings::set()->listNoImage() ? "rbarbutton_tw_t" : "rbarbutton_tw_w";
}

void RBSCBaseListController::navItemsLoadWillAppear() {
    menuRightBarBtn_ = true;
    std::vector<RBListBarButton> items;
    const std::string settingsImage = rightNavButtonImage();
    if (!settingsImage.empty()) items.push_back({"settings", settingsImage});
    items.push_back({"listMode", menuRightBarBtnImage()});
    rightBarButtonItems_ = std::move(items);
    if (table()) table()->barButtonsChanged();
}

void RBSCBaseListController::rightNavButtonMenuAction() {
    auto settings = Settings::set();
    settings->setListNoImage(!settings->listNoImage());
    for (auto& b : rightBarButtonItems_)
        if (b.identifier == "listMode") b.image = menuRightBarBtnImage();
    if (table()) table()->barButtonsChanged();
    auto weak = weakSelf<RBSCBaseListController>();
    corvik::QXDispatch::ASYN_MainForce([weak] {
        auto self = weak.lock();
        if (self && self->table()) self->table()->reloadRows();
    });
}

}  // namespace lunvex::ui
