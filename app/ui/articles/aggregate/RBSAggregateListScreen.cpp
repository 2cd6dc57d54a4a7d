#include "app/ui/articles/aggregate/RBSAggregateListScreen.h"

#include <adwaita.h>
#include <glibmm/main.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/RBSourceDialog.h"
#include "app/ui/sources/home/RBSourceSearchFrame.h"
#include "ui/Window.h"

namespace lunvex::ui {

namespace aggregate_screen_detail {

// The manager of the aggregate shown: the row actions store their marks through it.
std::shared_ptr<RBSourceManager> managerOf(const pf::Dictionary& parameters) {
    auto aggregate = parameters.get("source").asObjectOf<RBSourceAggregateItem>();
    return aggregate ? aggregate->sourceManager() : nullptr;
}

}  // namespace aggregate_screen_detail

RBSAggregateListScreen::RBSAggregateListScreen(pf::Dictionary parameters)
    : parameters_(std::move(parameters)),
      list_(RBSAggregateListController::make()),
      rows_(RBSAggregateListRows::make(list_)),
      actions_(RBSCListRowActions::make(rows_, aggregate_screen_detail::managerOf(parameters_))),
      layer_(rows_, actions_) {
    actions_->setMenuDeleteDelay(RBSAggregateListRows::kMenuDeleteDelay);
    std::weak_ptr<int> alive = alive_;
    rows_->confirm = [this, alive](const std::string& message, std::function<void(bool)> answer) {
        if (alive.expired()) return answer(false);
        confirmRemoval(message, std::move(answer));
    };
}

RBSAggregateListScreen::~RBSAggregateListScreen() {
    if (list_->table() == this) list_->didPopViewControllerAnimated();
    list_->setTable(nullptr);
    panel_.dismiss();
    // The list's widgets call back into this screen: they go while it is whole.
    layer_.release();
    rows_->confirm = nullptr;
    rows_->endSearch = nullptr;
    rows_->detach();
    host_ = rowsLayer_ = nullptr;
    search_.release();
    searchBar_ = nullptr;
    searchEntry_ = nullptr;
    scopes_[0] = scopes_[1] = nullptr;
}

void RBSAggregateListScreen::confirmRemoval(const std::string& message, std::function<void(bool)> answer) {
    GtkWidget* dialog = RBNewSourceDialog(host_, message.c_str());
    adw_message_dialog_add_responses(ADW_MESSAGE_DIALOG(dialog), "cancel", yw::localized("Cancel").c_str(), "delete",
                                     yw::localized("删除").c_str(), nullptr);
    adw_message_dialog_set_response_appearance(ADW_MESSAGE_DIALOG(dialog), "delete", ADW_RESPONSE_DESTRUCTIVE);
    RBPresentSourceDialog(dialog, [answer](const std::string& response) { answer(response == "delete"); });
}

void RBSAggregateListScreen::showTopPanel(const std::string& text, const std::string& icon,
                                          std::function<bool(int)> tap) {
    (void)icon;  // the toast carries no icon
    panel_.show(text, std::move(tap));
}

void RBSAggregateListScreen::setTopPanelText(const std::string& text) { panel_.setText(text); }

void RBSAggregateListScreen::dismissTopPanel() { panel_.dismiss(); }

void RBSAggregateListScreen::clickTopPanel(int code) { panel_.click(code); }

std::string RBSAggregateListScreen::title() const {
    const pf::Value& t = parameters_.get("title");
    if (t.isString()) return t.asString();
    auto s = list_->source();
    return s ? s->title() : std::string();
}

long RBSAggregateListScreen::storeItemCount() const { return rows_->rowCount(); }

long RBSAggregateListScreen::storeChangeCount() const { return table_ ? table_->storeChangeCount() : 0; }

bool RBSAggregateListScreen::isSettled() const {
    return table_ && table_->peer() && table_->frame().size.height > 0 && host_ && host_->get_mapped() &&
           !table_->indexPathsForVisibleRows().empty();
}

std::unique_ptr<Gtk::Widget> RBSAggregateListScreen::makeWidget() {
    auto box = std::make_unique<Gtk::Box>(Gtk::Orientation::VERTICAL);
    box->set_name("RBSAggregateListController");
    box->set_hexpand(true);
    box->set_vexpand(true);

    // The carousel of a folder's members: a tap opens the member's own list in the folder.
    auto folder = parameters_.get("source").asObjectOf<RBSourceAggregateItem>();
    if (folder && folder->className() == "RBSourceAggregateItem" && !folder->isOnlyFilter()) {
        auto header = RBAggregateHeaderView::make();
        std::weak_ptr<RBSourceAggregateItem> weakFolder = folder;
        std::weak_ptr<RBSAggregateListRows> weakRows = rows_;
        header->selectItem = [weakFolder, weakRows](RBAggregateHeaderView&, const RBSourceItemPtr& feed, bool add,
                                                    bool longPress) {
            auto aggregate = weakFolder.lock();
            if (!aggregate || add || !feed) return;
            if (!longPress) {
                shell::RBRouter::RouterToRSSContentList(feed, aggregate);
                return;
            }
            // A long press takes the member out, as its header row's delete does.
            if (auto rows = weakRows.lock()) rows->removeMember(feed, nullptr);
        };
        strip_ = std::make_unique<RBAggregateHeaderStrip>(header);
        box->append(*strip_->widget());
        header->setAdpter(folder);
    }

    table_ = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 480, 640), pf::ui::TableViewStyle::Grouped);
    hostWindow_ = pf::ui::Window::create(pf::makeRect(0, 0, 480, 640));
    table_->setHostWindow(hostWindow_.get());
    search_.makeTable(*hostWindow_);
    rows_->attach(table_, search_.table());
    std::weak_ptr<RBSAggregateListController> weakList = list_;
    RBArticleRowsLayer::followEdges(*table_, weakList);
    // The table under its hover buttons, row menu and row keys; the search results in its place.
    rowsLayer_ = layer_.make(table_);
    rowsLayer_->set_vexpand(true);
    host_ = layer_.host();
    auto* searchHost = search_.makeHost(actions_, [weakList] {
        auto list = weakList.lock();
        if (list && list->searchNextMoreCount() > 0) list->asyn_loadSearchPreOrNext(false, nullptr);
    });
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
    content->append(*rowsLayer_);
    content->append(*searchHost);
    // The newer-articles panel goes over the rows.
    auto* overlay = ADW_TOAST_OVERLAY(adw_toast_overlay_new());
    adw_toast_overlay_set_child(overlay, GTK_WIDGET(content->gobj()));
    gtk_widget_set_vexpand(GTK_WIDGET(overlay), TRUE);
    gtk_box_append(box->gobj(), GTK_WIDGET(overlay));
    panel_.setOverlay(overlay);
    footerLabel_ = Gtk::make_managed<Gtk::Label>();
    footerLabel_->add_css_class("dim-label");
    footerLabel_->set_visible(false);
    box->append(*footerLabel_);
    infoLabel_ = Gtk::make_managed<Gtk::Label>();
    infoLabel_->set_visible(false);
    box->append(*infoLabel_);

    host_->signal_map().connect([this] { list_->viewDidAppear(appearances_++); });
    list_->setTable(this);
    list_->viewDidLoad();
    // The search bar: the scope picks member feeds or articles.
    RBBuildScopedSearchBar(
        scope_, list_->searchTypeList(), list_->searchType(), [this](long index) { searchScopeChosen(index); },
        searchBar_, searchEntry_, scopes_);
    searchEntry_->set_name("searchEntry");
    searchEntry_->set_placeholder_text(yw::localized("搜索"));
    searchEntry_->signal_search_changed().connect([this] { searchTextChanged(searchEntry_->get_text()); });
    // Closing the bar ends the search.
    searchBar_->property_search_mode_enabled().signal_changed().connect([this] {
        if (searchBar_->get_search_mode() || !searchEntry_) return;
        if (!searchEntry_->get_text().empty()) searchEntry_->set_text("");
        searchTextChanged("");
    });
    box->prepend(*searchBar_);
    box->prepend(*RBMakeSearchListBar(title(), *searchBar_, {}, {}));
    RBAddSearchListKeys(*box, *searchBar_, *searchEntry_, {});
    rows_->endSearch = [this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.expired() && searchBar_) searchBar_->set_search_mode(false);
    };
    if (auto source = parameters_.get("source").asObjectOf<RBRssProtocol>()) {
        if (auto aggregate = parameters_.get("betoAggregate").asObjectOf<RBRssProtocol>())
            list_->setBetoAaggregate(aggregate);
        list_->setSource(source);
    }
    showScopes();
    return box;
}

// ---- the rows' part goes to the rows

void RBSAggregateListScreen::reloadRows() { rows_->reloadRows(); }

void RBSAggregateListScreen::applyChanges(const RBListChanges& changes) { rows_->applyChanges(changes); }

std::vector<RBIndexPath> RBSAggregateListScreen::visibleRows() const { return rows_->visibleRows(); }

void RBSAggregateListScreen::scrollRowToTop(RBIndexPath row) { rows_->scrollRowToTop(row); }

void RBSAggregateListScreen::setUserInteractionEnabled(bool on) { rows_->setUserInteractionEnabled(on); }

void RBSAggregateListScreen::refreshControlsChanged() {
    rows_->searchResultsChanged();
    showScopes();
    if (!footerLabel_) return;
    const auto& footer = list_->footer();
    std::string text = footer.refreshing() ? yw::localized("请稍后...") : footer.subText;
    footerLabel_->set_text(text);
    footerLabel_->set_visible(footer.installed && !footer.hidden && !text.empty());
}

void RBSAggregateListScreen::showInfo(const std::string& text) {
    messages_.push_back(text);
    if (!infoLabel_) return;
    infoLabel_->set_text(text);
    infoLabel_->set_visible(true);
    std::weak_ptr<int> alive = alive_;
    Gtk::Label* label = infoLabel_;
    Glib::signal_timeout().connect_once(
        [alive, label] {
            if (!alive.expired()) label->set_visible(false);
        },
        2000);
}

// ---- search

void RBSAggregateListScreen::searchTextChanged(const std::string& text) {
    list_->updateSearchText(text);
    if (search_.showFor(text, rowsLayer_)) showHoverButtons(std::nullopt);
    // Cleared: the results went with the text.
    rows_->searchResultsChanged();
}

void RBSAggregateListScreen::showScopes() {
    // A filter set without members searches its articles whichever the scope.
    if (auto* scopes = scopes_[0] ? scopes_[0]->get_parent() : nullptr) scopes->set_visible(!list_->globalFilterModel());
}

void RBSAggregateListScreen::searchScopeChosen(long index) {
    list_->searchTypeChange(index);
    if (searchEntry_ && !searchEntry_->get_text().empty()) searchEntry_->set_text("");
    searchTextChanged("");
}

bool RBSAggregateListScreen::isVisible() const { return host_ && host_->get_mapped(); }

}  // namespace lunvex::ui
