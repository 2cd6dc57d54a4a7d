#include "app/ui/articles/list/RBSCListScreen.h"

#include <adwaita.h>
#include <gtkmm.h>

#include <algorithm>
#include <utility>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/router/RBNavigation.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/articles/cells/RBModelCellAdapter.h"
#include "app/ui/articles/list/RBEmptySource.h"
#include "app/ui/articles/list/RBSCListReaderNavigation.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace lunvex::ui {

namespace sc_list_screen_detail {

// The manager of the source shown: the row actions store their marks through it.
std::shared_ptr<RBSourceManager> managerOf(const pf::Dictionary& parameters) {
    const pf::Value& v = parameters.get("source");
    if (auto feed = v.asObjectOf<RBSourceItem>()) return feed->sourceManager();
    if (auto aggregate = v.asObjectOf<RBSourceAggregateItem>()) return aggregate->sourceManager();
    return nullptr;
}

// The theme's button images as icons of the desktop.
const char* iconFor(const std::string& image) {
    if (image == "rbarbutton_tw_t") return "view-list-symbolic";
    if (image == "rbarbutton_tw_w") return "view-grid-symbolic";
    return "view-more-symbolic";
}

}  // namespace sc_list_screen_detail

RBSCListScreen::RBSCListScreen(pf::Dictionary parameters, RBSCListControllerPtr list, std::string className)
    : parameters_(std::move(parameters)),
      className_(std::move(className)),
      list_(list ? std::move(list) : RBSCListController::make()),
      rows_(RBSCListRows::make(list_)),
      actions_(RBSCListRowActions::make(rows_, sc_list_screen_detail::managerOf(parameters_))),
      layer_(rows_, actions_) {
    rows_->menuChosen = actions_->menuHandler();
    std::weak_ptr<RBSCListController> weakList = list_;
    std::weak_ptr<RBSCListRowActions> weakActions = actions_;
    rows_->openArticle = [weakList, weakActions](const QXEModelPtr& article, bool fromSearch) {
        auto list = weakList.lock();
        if (!list) return;
        RBSCListReaderNavigation::openInReader(
            list, article, fromSearch,
            [weakActions](bool searchTable, RBIndexPath row, RBSCListReaderNavigation::RemoveCompletion done) {
                auto actions = weakActions.lock();
                if (!actions) {
                    if (done) done(nullptr, row, false, false);
                    return;
                }
                actions->_removeTableView(searchTable, row, false, nullptr, std::move(done));
            });
    };
}

RBSCListScreen::~RBSCListScreen() {
    // Leaving keeps the reading position.
    if (hasWidget()) list_->didPopViewControllerAnimated();
    dismissTopPanel();
    // The list's widgets call back into this screen: they go while it is whole.
    layer_.release();
    panel_.setOverlay(nullptr);
    if (overlay_) adw_toast_overlay_set_child(overlay_, nullptr);
    hoverLayer_ = nullptr;
    host_ = nullptr;
    search_.release();
    searchEntry_ = nullptr;
    titleSpinner_ = spinner_ = nullptr;
    resultButton_ = nullptr;
    buttons_ = nullptr;
    rows_->setScreen(nullptr);
    rows_->detach();
}

std::string RBSCListScreen::title() const {
    if (!shownTitle_.empty()) return shownTitle_;
    const pf::Value& t = parameters_.get("title");
    return t.isString() ? t.asString() : std::string();
}

std::unique_ptr<Gtk::Widget> RBSCListScreen::makeWidget() {
    using namespace sc_list_screen_detail;
    auto box = std::make_unique<Gtk::Box>(Gtk::Orientation::VERTICAL);
    box->set_name(className_);
    box->set_hexpand(true);
    box->set_vexpand(true);

    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 4);
    bar->set_margin(4);
    spinner_ = Gtk::make_managed<Gtk::Spinner>();
    spinner_->set_visible(false);
    bar->append(*spinner_);
    // Searching the feed: the results take the list's place while there is text.
    searchEntry_ = Gtk::make_managed<Gtk::SearchEntry>();
    searchEntry_->set_name("searchEntry");
    searchEntry_->set_placeholder_text(yw::localized("搜索"));
    searchEntry_->signal_search_changed().connect([this] { searchTextChanged(searchEntry_->get_text()); });
    bar->append(*searchEntry_);
    auto* spacer = Gtk::make_managed<Gtk::Box>();
    spacer->set_hexpand(true);
    bar->append(*spacer);
    // The title views: a running download, or the new articles waiting.
    titleSpinner_ = Gtk::make_managed<Gtk::Spinner>();
    titleSpinner_->set_visible(false);
    bar->append(*titleSpinner_);
    resultButton_ = Gtk::make_managed<Gtk::Button>();
    resultButton_->add_css_class("pill");
    resultButton_->set_visible(false);
    {
        std::weak_ptr<RBSCListController> weak = list_;
        resultButton_->signal_clicked().connect([weak] {
            if (auto list = weak.lock()) list->tapNavResultViewAction();
        });
    }
    bar->append(*resultButton_);
    auto* spacer2 = Gtk::make_managed<Gtk::Box>();
    spacer2->set_hexpand(true);
    bar->append(*spacer2);
    buttons_ = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 2);
    bar->append(*buttons_);
    box->append(*bar);

    table_ = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 480, 640), pf::ui::TableViewStyle::Grouped);
    hostWindow_ = pf::ui::Window::create(pf::makeRect(0, 0, 480, 640));
    table_->setHostWindow(hostWindow_.get());
    search_.makeTable(*hostWindow_);
    rows_->attach(table_, search_.table());
    rows_->setScreen(this);
    std::weak_ptr<RBSCListController> weakList = list_;
    RBArticleRowsLayer::followEdges(*table_, weakList);
    // The list table under its hover buttons, row menu and row keys.
    auto* hoverLayer = layer_.make(table_);
    host_ = layer_.host();
    auto* searchHost = search_.makeHost(actions_, [weakList] {
        auto list = weakList.lock();
        if (list && list->searchNextMoreCount() > 0) list->asyn_loadSearchPreOrNext(false, nullptr);
    });
    host_->signal_map().connect([this] {
        list_->viewDidAppear(appearances_++);
        list_->autoBeginActivityIndicator();
    });
    hoverLayer_ = hoverLayer;

    overlay_ = ADW_TOAST_OVERLAY(adw_toast_overlay_new());
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
    hoverLayer->set_vexpand(true);
    content->append(*hoverLayer);
    content->append(*searchHost);
    adw_toast_overlay_set_child(overlay_, GTK_WIDGET(content->gobj()));
    gtk_widget_set_vexpand(GTK_WIDGET(overlay_), TRUE);
    gtk_box_append(box->gobj(), GTK_WIDGET(overlay_));

    list_->viewDidLoad();
    list_->navItemsLoadWillAppear();
    if (auto source = parameters_.get("source").asObjectOf<RBRssProtocol>()) {
        if (auto aggregate = parameters_.get("betoAggregate").asObjectOf<RBRssProtocol>())
            list_->setBetoAaggregate(aggregate);
        list_->setSource(source);
    } else {
        // No source to show: the placeholder, whose button goes back.
        empty_ = std::make_shared<RBEmptySource>();
        empty_->shouldDisplayFor(*table_);
        empty_->setShouldDisplay(true);
        empty_->actionBlock = [this](pf::ui::Button&) { closeScreen(); };
        auto* page = ADW_STATUS_PAGE(adw_status_page_new());
        adw_status_page_set_title(page, empty_->titleForEmptyTitle().value_or("").c_str());
        adw_status_page_set_icon_name(page, empty_->imageName().c_str());
        auto* back = Gtk::make_managed<Gtk::Button>(empty_->buttonTitleForState(0).value_or(""));
        back->set_name("emptyBack");
        back->set_halign(Gtk::Align::CENTER);
        back->add_css_class("pill");
        back->signal_clicked().connect([this] { closeScreen(); });
        adw_status_page_set_child(page, GTK_WIDGET(back->gobj()));
        gtk_widget_set_vexpand(GTK_WIDGET(page), TRUE);
        hoverLayer->set_visible(false);
        searchEntry_->set_visible(false);
        gtk_box_append(content->gobj(), GTK_WIDGET(page));
    }
    // A panel asked for before the widget existed shows now.
    panel_.setOverlay(overlay_);
    return box;
}

// ---- search

void RBSCListScreen::searchTextChanged(const std::string& text) {
    list_->updateSearchText(text);
    const bool on = search_.showFor(text, hoverLayer_, !emptySource());
    if (on) showHoverButtons(std::nullopt);
    // Cleared: the results went with the text.
    if (!on) rows_->refreshControlsChanged();
}

bool RBSCListScreen::searchShown() const { return search_.shown(); }

// ---- table

std::vector<RBIndexPath> RBSCListScreen::visibleRows() const { return rows_->visibleRows(); }

void RBSCListScreen::scrollRowToTop(RBIndexPath row) { rows_->scrollRowToTop(row); }

bool RBSCListScreen::isSettled() const {
    return table_ && table_->peer() && table_->frame().size.height > 0 && host_ && host_->get_mapped() &&
           !rows_->isScrollPending() && !table_->indexPathsForVisibleRows().empty();
}

long RBSCListScreen::storeItemCount() const { return table_ ? table_->numberOfItems() : 0; }

long RBSCListScreen::storeChangeCount() const { return table_ ? table_->storeChangeCount() : 0; }

bool RBSCListScreen::isVisible() const { return host_ && host_->get_mapped(); }

// ---- the screen side

void RBSCListScreen::titleChanged(const std::string& title) { shownTitle_ = title; }

void RBSCListScreen::showTopPanel(const std::string& text, const std::string& icon, std::function<bool(int)> tap) {
    (void)icon;  // the toast carries no icon
    panel_.show(text, std::move(tap));
}

void RBSCListScreen::setTopPanelText(const std::string& text) { panel_.setText(text); }

void RBSCListScreen::dismissTopPanel() { panel_.dismiss(); }

void RBSCListScreen::clickTopPanel(int code) { panel_.click(code); }

void RBSCListScreen::showInfo(const std::string& text) {
    messages_.push_back(text);
    panel_.showMessage(text);
}

void RBSCListScreen::setActivityIndicatorRunning(bool on) {
    if (!spinner_) return;
    spinner_->set_visible(on);
    spinner_->set_spinning(on);
}

void RBSCListScreen::barButtonsChanged() {
    if (!buttons_) return;
    while (auto* child = buttons_->get_first_child()) buttons_->remove(*child);
    std::weak_ptr<RBSCListController> weakList = list_;
    for (const auto& item : list_->rightBarButtonItems()) {
        auto* button = Gtk::make_managed<Gtk::Button>();
        button->set_icon_name(sc_list_screen_detail::iconFor(item.image));
        button->add_css_class("flat");
        button->set_name(item.identifier);
        const std::string id = item.identifier;
        button->signal_clicked().connect([weakList, id] {
            auto list = weakList.lock();
            if (!list) return;
            if (id == "settings") list->rightNavButtonAction();
            else list->rightNavButtonMenuAction();
        });
        buttons_->append(*button);
    }
}

void RBSCListScreen::titleViewChanged() {
    if (!titleSpinner_ || !resultButton_) return;
    const auto kind = list_->navTitleView();
    titleSpinner_->set_visible(kind == RBSCListController::TitleView::Loading);
    titleSpinner_->set_spinning(kind == RBSCListController::TitleView::Loading);
    resultButton_->set_visible(kind == RBSCListController::TitleView::Result);
    if (kind == RBSCListController::TitleView::Result) resultButton_->set_label(list_->navTitleResultText());
}

std::string RBSCListScreen::shownResultText() const {
    if (!resultButton_ || !resultButton_->get_visible()) return {};
    return resultButton_->get_label();
}

void RBSCListScreen::showSourceMessage(const std::string& text, const std::string& subtitle) {
    showInfo(subtitle.empty() ? text : text + " · " + subtitle);
}

void RBSCListScreen::closeScreen() {
    for (auto* nav : {shell::RBRouter::RootNav(), shell::RBRouter::RootDetailNav()}) {
        if (nav && nav->popToViewController(this, false)) {
            nav->popViewController(true);
            return;
        }
    }
}

}  // namespace lunvex::ui
