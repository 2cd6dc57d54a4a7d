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
#include "ui/ViewPeer.h"

namespace lunvex::ui {

namespace sc_list_screen_detail {

// Holds the table's peer and gives it the widget's whole size; the key
// presses of the list reach the row actions.
class TableHostWidget : public Gtk::Widget {
public:
    explicit TableHostWidget(std::shared_ptr<pf::ui::TableView> table) : table_(std::move(table)) {
        set_hexpand(true);
        set_vexpand(true);
        set_focusable(true);
        table_->attachPeers();
        if (auto* peer = table_->peer()) {
            child_ = static_cast<GtkWidget*>(peer->widget());
            gtk_widget_set_parent(child_, gobj());
        }
        // The child goes before GTK finalizes this widget.
        signal_destroy().connect([this] { release(); });
    }
    ~TableHostWidget() override { release(); }

    void release() {
        if (child_) gtk_widget_unparent(child_);
        child_ = nullptr;
        table_->detachPeers();
    }

protected:
    void measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override {
        minimum = 0;
        natural = 400;
        minimumBaseline = naturalBaseline = -1;
    }
    void size_allocate_vfunc(int width, int height, int baseline) override {
        table_->setFrame(pf::makeRect(0, 0, width, height));
        table_->layoutIfNeeded();
        if (child_) gtk_widget_allocate(child_, width, height, baseline, nullptr);
    }
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override {
        if (child_) gtk_widget_snapshot_child(gobj(), child_, snapshot->gobj());
    }

private:
    std::shared_ptr<pf::ui::TableView> table_;
    GtkWidget* child_ = nullptr;
};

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
      actions_(RBSCListRowActions::make(rows_, sc_list_screen_detail::managerOf(parameters_))) {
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
    if (rowMenu_) rowMenu_->unparent();
    rowMenu_ = nullptr;
    panel_.setOverlay(nullptr);
    if (overlay_) adw_toast_overlay_set_child(overlay_, nullptr);
    hoverLayer_ = nullptr;
    host_ = searchHost_ = nullptr;
    searchEntry_ = nullptr;
    hoverBox_ = nullptr;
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
    searchTable_ = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 480, 640), pf::ui::TableViewStyle::Grouped);
    searchTable_->setHostWindow(hostWindow_.get());
    rows_->attach(table_, searchTable_);
    rows_->setScreen(this);
    std::weak_ptr<RBSCListController> weakList = list_;
    table_->setEdgeHandler([weakList](pf::ui::ScrollView&, pf::ui::ScrollEdge edge, bool) {
        auto list = weakList.lock();
        if (!list) return;
        if (edge == pf::ui::ScrollEdge::Top) list->scrolledToTopEdge();
        else if (edge == pf::ui::ScrollEdge::Bottom) list->scrolledToBottomEdge();
    });
    searchTable_->setEdgeHandler([weakList](pf::ui::ScrollView&, pf::ui::ScrollEdge edge, bool) {
        auto list = weakList.lock();
        if (!list || edge != pf::ui::ScrollEdge::Bottom || list->searchNextMoreCount() <= 0) return;
        list->asyn_loadSearchPreOrNext(false, nullptr);
    });
    host_ = Gtk::make_managed<TableHostWidget>(table_);
    searchHost_ = Gtk::make_managed<TableHostWidget>(searchTable_);
    searchHost_->set_visible(false);
    std::weak_ptr<RBSCListRowActions> weakActions = actions_;
    for (bool search : {false, true}) {
        auto keys = Gtk::EventControllerKey::create();
        keys->signal_key_pressed().connect(
            [weakActions, search](guint keyval, guint, Gdk::ModifierType state) -> bool {
                auto actions = weakActions.lock();
                if (!actions) return false;
                if ((state & (Gdk::ModifierType::CONTROL_MASK | Gdk::ModifierType::ALT_MASK)) != Gdk::ModifierType{})
                    return false;
                const char* name = gdk_keyval_name(keyval);
                return name && actions->keyPressed(name, search);
            },
            false);
        // Before the list view, which would take Return for itself.
        keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
        (search ? searchHost_ : host_)->add_controller(keys);
    }
    host_->signal_map().connect([this] {
        list_->viewDidAppear(appearances_++);
        list_->autoBeginActivityIndicator();
    });

    // The hover buttons: the row actions of the row under the pointer.
    auto* hoverLayer = Gtk::make_managed<Gtk::Overlay>();
    hoverLayer->set_child(*host_);
    hoverBox_ = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 2);
    hoverBox_->add_css_class("toolbar");
    hoverBox_->add_css_class("osd");
    hoverBox_->set_halign(Gtk::Align::END);
    hoverBox_->set_valign(Gtk::Align::START);
    hoverBox_->set_margin_end(12);
    hoverBox_->set_visible(false);
    for (const auto& [identifier, icon] : {std::pair<const char*, const char*>{"favor", "starred-symbolic"},
                                           {"mark", "mail-read-symbolic"},
                                           {"del", "user-trash-symbolic"}}) {
        auto* b = Gtk::make_managed<Gtk::Button>();
        b->set_icon_name(icon);
        b->set_name(identifier);
        b->add_css_class("flat");
        const std::string id = identifier;
        b->signal_clicked().connect([this, id] {
            if (hoverRow_) actions_->performRowAction(id, false, *hoverRow_);
            showHoverButtons(std::nullopt);
        });
        hoverBox_->append(*b);
    }
    hoverLayer->add_overlay(*hoverBox_);
    auto motion = Gtk::EventControllerMotion::create();
    motion->signal_motion().connect([this](double, double y) {
        auto under = rowAt(y);
        if (under != hoverRow_) showHoverButtons(under);
    });
    motion->signal_leave().connect([this] { showHoverButtons(std::nullopt); });
    hoverLayer->add_controller(motion);
    // A right click opens the row's context menu.
    auto click = Gtk::GestureClick::create();
    click->set_button(GDK_BUTTON_SECONDARY);
    click->signal_pressed().connect([this](int, double x, double y) {
        if (auto row = rowAt(y)) showRowMenu(*row, x, y);
    });
    hoverLayer->add_controller(click);
    hoverLayer_ = hoverLayer;

    overlay_ = ADW_TOAST_OVERLAY(adw_toast_overlay_new());
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
    hoverLayer->set_vexpand(true);
    content->append(*hoverLayer);
    content->append(*searchHost_);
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
    const bool on = text.find_first_not_of(" \t\r\n") != std::string::npos;
    if (hoverLayer_) hoverLayer_->set_visible(on ? false : !emptySource());
    if (searchHost_) searchHost_->set_visible(on);
    if (on) showHoverButtons(std::nullopt);
    // Cleared: the results went with the text.
    if (!on) rows_->refreshControlsChanged();
}

bool RBSCListScreen::searchShown() const { return searchHost_ && searchHost_->get_visible(); }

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

std::optional<RBIndexPath> RBSCListScreen::rowAt(double y) const {
    if (!table_) return std::nullopt;
    const double top = table_->contentOffset().y;
    for (const auto& p : rows_->visibleRows()) {
        const pf::Rect r = table_->rectForRow(p);
        if (y + top >= r.origin.y && y + top < r.origin.y + r.size.height) return p;
    }
    return std::nullopt;
}

bool RBSCListScreen::showRowMenu(RBIndexPath row, double x, double y) {
    if (!table_ || !hoverLayer_) return false;
    auto adapter = rows_->menuAdapterForRow(*table_, row);
    auto items = adapter ? adapter->providerMenuChildren() : std::nullopt;
    if (!items) return false;
    if (!rowMenu_) {
        rowMenu_ = Gtk::make_managed<Gtk::Popover>();
        rowMenu_->set_parent(*hoverLayer_);
        rowMenu_->set_has_arrow(false);
    }
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
    for (const auto& item : *items) {
        if (item.identifier.empty() || (item.attributes && (*item.attributes & 4))) continue;
        auto* b = Gtk::make_managed<Gtk::Button>(item.title);
        b->set_name("menu-" + item.identifier);
        b->add_css_class("flat");
        b->set_sensitive(!(item.attributes && (*item.attributes & 1)));
        const std::string id = item.identifier;
        b->signal_clicked().connect([this, adapter, id, row] {
            if (rowMenu_) rowMenu_->popdown();
            // The list's items run on its rows; the article's own ones in the adapter.
            if (id == "mark" || id == "favor" || id == "del" || id == "open") {
                actions_->contextMenu(id, row, false);
            } else {
                adapter->_menuHandleIdentifier(id);
            }
        });
        box->append(*b);
    }
    rowMenu_->set_child(*box);
    Gdk::Rectangle at(static_cast<int>(x), static_cast<int>(y), 1, 1);
    rowMenu_->set_pointing_to(at);
    rowMenu_->popup();
    return true;
}

void RBSCListScreen::showHoverButtons(std::optional<RBIndexPath> row) {
    hoverRow_ = row;
    if (!hoverBox_ || !table_) return;
    if (!row) {
        hoverBox_->set_visible(false);
        return;
    }
    const pf::Rect r = table_->rectForRow(*row);
    const double y = r.origin.y - table_->contentOffset().y;
    hoverBox_->set_margin_top(static_cast<int>(std::max(0.0, y + 6)));
    hoverBox_->set_visible(true);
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
