// The search behaviour of the content screens: install the bar at the
// screen's position on every appearance, activate it when asked, keep it
// as wide as its container, deactivate it when the screen goes away.
#include <cmath>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"
#include "ui/MainThread.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

namespace lunvex::ui {

namespace content_search_detail {

constexpr long kSearchBarBackgroundTag = 2448;

// The container of a table-header search bar.
class RBSearchBarBackgroundView : public pf::ui::View {
public:
    using pf::ui::View::View;
    std::string className() const override { return "RBSearchBarBackgroundView"; }
};

}  // namespace content_search_detail

std::shared_ptr<RBSearchController> QXBaseContentViewController::installSearchController(long position) {
    auto results = setInstallSearchResultController(position);
    if (!results) results = std::make_shared<RBSearchResultsController>(position);
    auto controller = std::make_shared<RBSearchController>(results, position);
    auto self = pf::ui::sharedFrom(this);
    controller->rb_Delegate = std::static_pointer_cast<RBSearchControllerDelegate>(self);
    controller->inContentViewController = self;
    results->searchController = controller;
    controller->hidesNavigationBarDuringPresentation = true;
    controller->searchBar()->setPlaceholder(searchBarPlaceHolderString());
    controller->StopUse();
    initConfig_SearchResult(*results);
    initConfig_SearchController(*controller);
    if (auto* context = searchVCCurrentPresentationContext(); context && !context->weak_from_this().expired())
        controller->presentationContext = pf::ui::sharedFrom(context);
    std::weak_ptr<QXBaseContentViewController> weak = self;
    controller->canActiveBlock = [weak](RBSearchController&) {
        auto screen = weak.lock();
        return screen && screen->canActiveSearchController();
    };
    search_.controller = controller;
    return controller;
}

std::shared_ptr<RBSearchResultsController> QXBaseContentViewController::searchResultsVcl() const {
    return search_.controller ? search_.controller->searchResultsVcl() : nullptr;
}

std::shared_ptr<pf::ui::TableView> QXBaseContentViewController::searchResultTableView() const {
    auto results = searchResultsVcl();
    return results ? results->tableView() : nullptr;
}

bool QXBaseContentViewController::isSearchResultTableView(const pf::ui::TableView* table) const {
    if (!table) return false;
    auto results = searchResultsVcl();
    return results && results->tableView().get() == table;
}

bool QXBaseContentViewController::hasSearchController() const {
    long position = defaultSearchBarPostion();
    if (position == 1 || position == 2) return search_.controller != nullptr;
    if (position == 0) return search_.navigationItem != nullptr;
    return false;
}

void QXBaseContentViewController::autoSetSearchController(long position, bool show) {
    if (position != 0) {
        search_.navigationItem = nullptr;
        if (!show) return;
        if (position == 1) {
            if (!search_.controller) installSearchController(position);
            auto table = searchInTableView();
            if (search_.installCount == 0 && table &&
                !std::dynamic_pointer_cast<content_search_detail::RBSearchBarBackgroundView>(table->tableHeaderView())) {
                auto bar = search_.controller->searchBar();
                auto box = std::make_shared<content_search_detail::RBSearchBarBackgroundView>(
                    pf::Rect{{0, 0}, {table->bounds().size.width, bar->frame().size.height}});
                box->addSubview(bar);
                box->setTag(content_search_detail::kSearchBarBackgroundTag);
                box->setBackgroundColor(pf::graphics::Color::clear());
                table->setTableHeaderView(box);
                setConfig_SearchController(*search_.controller);
                ++search_.installCount;
            }
        } else if (position == 2) {
            auto container = searchBarSuperView();
            if (!container) return;
            if (!search_.controller) installSearchController(position);
            auto bar = search_.controller->searchBar();
            if (search_.installCount == 0 && bar->superview() != container) {
                container->addSubview(bar);
                setConfig_SearchController(*search_.controller);
                ++search_.installCount;
            }
        } else if (position == 3) {
            if (!search_.controller) installSearchController(position);
            setConfig_SearchController(*search_.controller);
            ++search_.installCount;
        }
        return;
    }
    if (!show) {
        search_.navigationItem = nullptr;
        return;
    }
    if (!search_.controller) installSearchController(position);
    if (search_.navigationItem == search_.controller) return;
    if (search_.navigationItem && search_.navigationItem->isActive()) search_.navigationItem->setActive(false);
    search_.navigationItem = search_.controller;
    setConfig_SearchController(*search_.controller);
    ++search_.installCount;
    // The first install since the view loaded shows the bar also while scrolling.
    if (search_.installCount == 1) search_.hidesWhenScrolling = false;
}

void QXBaseContentViewController::pv_search_viewDidLoad() {
    traceStep("pv_search_viewDidLoad");
    search_.installCount = 0;
}

void QXBaseContentViewController::pv_search_viewWillAppear(bool) {
    traceStep("pv_search_viewWillAppear");
    autoSetSearchController(defaultSearchBarPostion(), autoSupportSearchController());
    if (autoSupportSearchController() && search_.controller) search_.controller->svWillAppear();
}

std::string QXBaseContentViewController::searchBarPlaceHolderString() const { return yw::localized("搜索"); }

void QXBaseContentViewController::pv_search_viewWillLayoutSubviews() {
    if (search_.controller) layerConfig_SearchController(*search_.controller);
}

std::vector<std::string> QXBaseContentViewController::TEST_SearchTextResult(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    const auto trimmed = text.substr(first, last - first + 1);
    std::vector<std::string> results;
    results.reserve(100);
    for (int i = 0; i < 100; ++i) results.push_back(trimmed + "_" + std::to_string(i));
    return results;
}

void QXBaseContentViewController::pv_search_viewDidAppear(bool) {
    traceStep("pv_search_viewDidAppear");
    if (!autoSupportSearchController() || !search_.controller) return;
    if (defaultSearchBarPostion() == 0 && search_.hidesWhenScrolling == alwaysShowSearchBarWhenScrolling())
        search_.hidesWhenScrolling = !alwaysShowSearchBarWhenScrolling();
    if (autoActiveSearchController()) {
        if (alwaysActiveSearchController() || search_.controller->activeCount() == 0) {
            activeSearchController(activeSearchControllerDelay());
            search_.controller->svDidAppear();
            fixedSearchBarWidthMiss();
            return;
        }
        pf::log::write("不需要激活search bar");
    }
    search_.controller->svDidAppear();
    fixedSearchBarWidthMiss();
    std::weak_ptr<QXBaseContentViewController> weak = pf::ui::sharedFrom(this);
    corvik::QXDispatch::ASYN_After(1.5, [weak] {
        if (auto self = weak.lock(); self && self->search_.controller) self->search_.controller->startUse();
    });
}

void QXBaseContentViewController::pv_search_scrollViewDidScroll(const pf::ui::ScrollView& scrollView) {
    if (defaultSearchBarPostion() != 0 || !search_.navigationItem) return;
    const auto bar = search_.navigationItem->searchBar();
    // An active search keeps its bar whatever the list does.
    const bool atTop = scrollView.contentOffset().y <= -scrollView.adjustedContentInset().top + 0.5;
    const bool revealed = !search_.hidesWhenScrolling || atTop || search_.navigationItem->isActive();
    if (bar->isHidden() == revealed) bar->setHidden(!revealed);
}

void QXBaseContentViewController::activeSearchController(float delay) {
    std::weak_ptr<QXBaseContentViewController> weak = pf::ui::sharedFrom(this);
    corvik::QXDispatch::ASYN_After(delay > 0 ? delay : 1.0, [weak] {
        auto self = weak.lock();
        if (!self || !self->search_.controller) return;
        self->search_.controller->startUse();
        self->private_activeSearchController();
    });
}

void QXBaseContentViewController::private_activeSearchController() {
    if (!autoSupportSearchController() || !autoActiveSearchController()) return;
    if (search_.navigationItem && search_.navigationItem == search_.controller) {
        if (!search_.controller->isActive()) search_.controller->setActive(true);
        return;
    }
    if (defaultSearchBarPostion() == 1 && search_.controller && !search_.controller->isActive())
        search_.controller->setActive(true);
}

bool QXBaseContentViewController::canActiveSearchController() {
    if (!isViewLoaded() || !view()->window()) return false;
    if (!children().empty()) return false;
    if (presentedViewController()) return false;
    auto* nav = navigationController();
    if (!nav) return false;
    auto visible = nav->visibleViewController();
    if (visible.get() == this) return true;
    auto* tabs = tabBarController();
    if (tabs && visible.get() == tabs && tabs->selectedViewController().get() == this) return true;
    return false;
}

void QXBaseContentViewController::pv_search_viewDidDisappear(bool) {
    traceStep("pv_search_viewDidDisappear");
    if (!search_.controller) return;
    if (search_.controller->isActive()) {
        bool keep = false;
        if (auto* nav = navigationController()) {
            for (const auto& c : nav->viewControllers()) {
                if (c.get() == this) keep = true;
                if (auto* tabs = tabBarController(); tabs && c.get() == tabs) keep = true;
            }
        } else {
            keep = parent() != nullptr;
        }
        if (!keep) search_.controller->setActive(false);
    }
    search_.controller->StopUse();
}

void QXBaseContentViewController::autoUnactiveSearchController_() {
    if (!autoUnactiveSearchController() || !search_.controller || !search_.controller->isActive()) return;
    if (isViewLoaded() && view()->window()) return;
    search_.controller->setActive(false);
}

void QXBaseContentViewController::pv_search_didPop(bool) {
    traceStep("pv_search_didPopViewControllerAnimated");
    autoUnactiveSearchController_();
}

void QXBaseContentViewController::pv_search_didDismiss(bool, bool dismissFlag) {
    traceStep("pv_search_didDismissViewControllerAnimated");
    if (dismissFlag) autoUnactiveSearchController_();
}

void QXBaseContentViewController::pv_search_didReceiveMemoryWarning() {
    traceStep("pv_search_didReceiveMemoryWarning");
    if (memoryWarningClearSearchController()) clearSearchController();
}

void QXBaseContentViewController::clearSearchController() {
    long position = defaultSearchBarPostion();
    auto& c = search_.controller;
    if (position == 0) {
        if (search_.navigationItem != c) return;
        if (c && c->isActive()) c->setActive(false);
        search_.navigationItem = nullptr;
        c = nullptr;
    } else if (position == 1) {
        if (c && c->isActive()) c->setActive(false);
        if (auto table = searchInTableView()) {
            auto header = table->tableHeaderView();
            if (header && (header == c->searchBar() || header->tag() == content_search_detail::kSearchBarBackgroundTag))
                table->setTableHeaderView(nullptr);
        }
        c = nullptr;
    } else if (position == 2) {
        if (c && c->isActive()) c->setActive(false);
        if (c && searchBarSuperView()) c->searchBar()->removeFromSuperview();
        c = nullptr;
    } else {
        return;
    }
    // The next appearance installs a new one.
    search_.installCount = 0;
}

void QXBaseContentViewController::fixedSearchBarWidthMiss() {
    long position = defaultSearchBarPostion();
    if (position == 0 || !search_.controller) return;
    pf::ui::ViewPtr container;
    if (position == 1) {
        if (auto table = searchInTableView()) container = table->tableHeaderView();
    } else {
        container = searchBarSuperView();
    }
    if (!container) return;
    auto bar = search_.controller->searchBar();
    auto f = bar->frame();
    if (std::trunc(f.size.width * 10) != std::trunc(container->frame().size.width * 10)) {
        f.size.width = container->frame().size.width;
        bar->setFrame(f);
    }
}

}  // namespace lunvex::ui
