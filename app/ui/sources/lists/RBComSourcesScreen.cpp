#include "app/ui/sources/lists/RBComSourcesScreen.h"

#include <adwaita.h>
#include <gtkmm.h>

#include <functional>
#include <map>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/model/QXEModel.h"
#include "app/shell/router/RBNavigation.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/sources/RBSourceDialog.h"
#include "app/ui/sources/cells/RBRssCellAdapter.h"
#include "app/ui/sources/cells/RBSSCell.h"
#include "app/ui/sources/cells/RBSourceRowEntry.h"
#include "app/ui/sources/cells/RBSourceRowParts.h"
#include "app/ui/sources/cells/RBSourceRowWidgets.h"
#include "app/ui/sources/home/RBSearchScopeView.h"
#include "app/ui/sources/home/RBSourceSearchFrame.h"
#include "app/ui/sources/lists/RBComSourcesController.h"

namespace lunvex::ui {

namespace com_sources_screen_detail {

constexpr int kRowHeight = 64;

// A message dialog numbered as the controller's sheets: 0 cancel, 2 onward the titles.
void sheetDialog(Gtk::Widget* anchor, const std::vector<std::string>& titles, std::function<void(long)> answer) {
    GtkWidget* dialog = RBNewSourceDialog(anchor, nullptr);
    auto* dlg = ADW_MESSAGE_DIALOG(dialog);
    adw_message_dialog_add_response(dlg, "0", yw::localized("Cancel").c_str());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const auto id = std::to_string(i + 2);
        adw_message_dialog_add_response(dlg, id.c_str(), titles[i].c_str());
        if (i + 1 == titles.size()) adw_message_dialog_set_response_appearance(dlg, id.c_str(), ADW_RESPONSE_DESTRUCTIVE);
    }
    adw_message_dialog_set_close_response(dlg, "0");
    RBPresentSourceDialog(dialog, [answer = std::move(answer)](const std::string& response) {
        if (answer) answer(std::strtol(response.c_str(), nullptr, 10));
    });
}

}  // namespace com_sources_screen_detail

namespace csd = com_sources_screen_detail;

class RBComSourcesScreen::Peer : public RBComSourcesPeer,
                                 public RBSourceMenuHost,
                                 public std::enable_shared_from_this<RBComSourcesScreen::Peer> {
public:
    Peer(std::shared_ptr<RBComSourcesController> controller, std::function<void()> close)
        : controller_(std::move(controller)), close_(std::move(close)) {}

    std::unique_ptr<Gtk::Widget> build();
    void detach();

    // ---- the controller's requests
    void reloadData() override;
    void deleteRow(long row) override {
        if (store_ && row >= 0 && static_cast<guint>(row) < store_->get_n_items()) store_->remove(row);
    }
    void searchResultsChanged() override;
    void searchRowDeleted(long row) override {
        if (resultStore_ && row >= 0 && static_cast<guint>(row) < resultStore_->get_n_items())
            resultStore_->remove(row);
    }
    void searchTextCleared() override {
        if (!entry_) return;
        clearing_ = true;
        entry_->set_text("");
        clearing_ = false;
    }
    void hideAndClean() override {
        if (searchBar_) searchBar_->set_search_mode(false);
    }
    void hideKeyboard() override {
        if (list_) list_->grab_focus();
    }
    void setInteractionEnabled(bool enabled) override {
        if (list_) list_->set_sensitive(enabled);
        if (results_) results_->set_sensitive(enabled);
    }
    void hudInfo(const std::string& text) override { toast(text); }
    void hudFail(const std::string& text) override { toast(text); }
    void actionSheet(const std::vector<std::string>& titles, std::function<void(long)> answer) override {
        csd::sheetDialog(list_, titles, std::move(answer));
    }
    void closeScreen() override {
        if (close_) close_();
    }
    std::optional<pf::Data> imageWithCell(pf::ui::TableViewCell& cell) override;

    std::vector<std::string> titles(bool results) const;
    void showSearch(const std::string& text) {
        if (!searchBar_) return;
        searchBar_->set_search_mode(true);
        entry_->set_text(text);
    }

private:
    struct RowWidgets;
    void toast(const std::string& text) {
        if (overlay_ && !text.empty())
            adw_toast_overlay_add_toast(ADW_TOAST_OVERLAY(overlay_), adw_toast_new(text.c_str()));
    }
    Glib::RefPtr<Gtk::SignalListItemFactory> makeFactory(bool results);
    void bindRow(RowWidgets& w, const Glib::RefPtr<RBSourceRowEntry>& entry, long position, bool last, bool results);
    void showMenu(RowWidgets& row, double x, double y);
    long positionOf(const RowWidgets& row) const;
    std::optional<long> selectedRow() const;
    void updateFooter();

    std::shared_ptr<RBComSourcesController> controller_;
    std::function<void()> close_;
    Glib::RefPtr<Gio::ListStore<RBSourceRowEntry>> store_, resultStore_;
    Glib::RefPtr<Gtk::SingleSelection> selection_;
    Gtk::ListView* list_ = nullptr;
    Gtk::ListView* results_ = nullptr;
    Gtk::Stack* stack_ = nullptr;
    Gtk::SearchBar* searchBar_ = nullptr;
    Gtk::SearchEntry* entry_ = nullptr;
    Gtk::ToggleButton* scopes_[2] = {nullptr, nullptr};
    RBSearchScopeView scope_;
    Gtk::Button* more_ = nullptr;
    GtkWidget* overlay_ = nullptr;
    bool clearing_ = false;
    std::map<Gtk::Box*, std::shared_ptr<RowWidgets>> rows_;
};

struct RBComSourcesScreen::Peer::RowWidgets : RBSourceRowParts {
    std::shared_ptr<RBSSCell> cell = std::make_shared<RBSSCell>();
    RBRssPtr source;
    RBComSourcesController::ArticlePtr article;
    bool results = false;
    Gtk::Button* first = nullptr;   // favour for articles, mark read for feeds
    Gtk::Button* remove = nullptr;
    Gtk::PopoverMenu* menu = nullptr;

    void refresh() {
        if (article) {
            RBShowArticleRow(*this, *article);
            return;
        }
        RBShowSourceRowTexts(*this, *cell);
        RBShowSourceRowPicture(*this, source);
    }
};

void RBComSourcesScreen::Peer::detach() {
    for (auto* l : {list_, results_})
        if (l) l->set_model({}), l->set_factory({});
    for (auto& [box, row] : rows_)
        if (row->menu) row->menu->unparent(), row->menu = nullptr;
    rows_.clear();
    store_.reset();
    resultStore_.reset();
    selection_.reset();
    list_ = results_ = nullptr;
    stack_ = nullptr;
    searchBar_ = nullptr;
    entry_ = nullptr;
    more_ = nullptr;
    overlay_ = nullptr;
}

long RBComSourcesScreen::Peer::positionOf(const RowWidgets& row) const {
    const auto& store = row.results ? resultStore_ : store_;
    for (guint i = 0; store && i < store->get_n_items(); ++i) {
        auto e = store->get_item(i);
        if ((row.article && e->article == row.article) || (!row.article && e->source == row.source))
            return static_cast<long>(i);
    }
    return -1;
}

Glib::RefPtr<Gtk::SignalListItemFactory> RBComSourcesScreen::Peer::makeFactory(bool results) {
    auto factory = Gtk::SignalListItemFactory::create();
    factory->signal_setup().connect([this, results](const Glib::RefPtr<Gtk::ListItem>& item) {
        auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
        box->set_size_request(-1, csd::kRowHeight);
        item->set_child(*box);
        auto w = std::make_shared<RowWidgets>();
        w->results = results;
        w->cell->setIgnorlTopFlag(true);
        rows_[box] = w;
        std::weak_ptr<Peer> peer = weak_from_this();
        box->signal_destroy().connect([peer, box] {
            if (auto p = peer.lock()) p->rows_.erase(box);
        });
        w->first = Gtk::make_managed<Gtk::Button>();
        w->remove = Gtk::make_managed<Gtk::Button>();
        w->remove->set_icon_name("user-trash-symbolic");
        RBBuildSourceRow(*w, *box, {w->first, w->remove});

        std::weak_ptr<RowWidgets> weak = w;
        // The hover buttons run the row's swipe actions: the leading one (or
        // the second trailing one) first, the deletion second.
        auto act = [this, weak](bool deletion) {
            return [this, weak, deletion] {
                auto row = weak.lock();
                if (!row) return;
                const long at = positionOf(*row);
                if (at < 0) return;
                std::vector<std::string> ids;
                if (row->article && !deletion) ids = controller_->leadingActions(at, row->results);
                if (ids.empty()) {
                    auto trailing = controller_->trailingActions(at, row->results);
                    if (deletion && !trailing.empty()) ids = {trailing.front()};
                    if (!deletion && trailing.size() > 1) ids = {trailing[1]};
                }
                if (!ids.empty()) controller_->performAction(ids.front(), at, row->results, nullptr);
            };
        };
        w->first->signal_clicked().connect(act(false));
        w->remove->signal_clicked().connect(act(true));
        RBWatchSourceRow<RowWidgets>(*box, weak, [this](RowWidgets& row, double x, double y) { showMenu(row, x, y); });
    });
    factory->signal_bind().connect([this, results](const Glib::RefPtr<Gtk::ListItem>& item) {
        auto* box = dynamic_cast<Gtk::Box*>(item->get_child());
        auto entry = std::dynamic_pointer_cast<RBSourceRowEntry>(item->get_item());
        auto it = box ? rows_.find(box) : rows_.end();
        if (!entry || it == rows_.end()) return;
        const auto& store = results ? resultStore_ : store_;
        const auto position = item->get_position();
        bindRow(*it->second, entry, static_cast<long>(position), position + 1 == store->get_n_items(), results);
    });
    factory->signal_unbind().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
        auto* box = dynamic_cast<Gtk::Box*>(item->get_child());
        if (auto it = box ? rows_.find(box) : rows_.end(); it != rows_.end()) RBReleaseSourceRow(*it->second);
    });
    factory->signal_teardown().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
        if (auto* box = dynamic_cast<Gtk::Box*>(item->get_child())) {
            if (auto it = rows_.find(box); it != rows_.end()) {
                if (it->second->menu) it->second->menu->unparent();
                rows_.erase(it);
            }
        }
    });
    return factory;
}

void RBComSourcesScreen::Peer::bindRow(RowWidgets& w, const Glib::RefPtr<RBSourceRowEntry>& entry, long position, bool last,
                                       bool results) {
    w.source = entry->source;
    w.article = entry->article;
    w.results = results;
    if (w.article) {
        w.cell->contentChanged = nullptr;
        w.first->set_icon_name(w.article->favored() ? "starred-symbolic" : "non-starred-symbolic");
        w.first->set_visible(true);
        w.refresh();
        return;
    }
    auto weak = std::weak_ptr<RowWidgets>(rows_[w.box]);
    w.cell->contentChanged = [weak](RBSSCell&) {
        if (auto row = weak.lock()) row->refresh();
    };
    w.cell->setAdpter(entry->source);
    w.cell->setIndexPath(pf::ui::IndexPath::make(position, 0));
    w.cell->updateEndCell(last);
    w.first->set_icon_name("object-select-symbolic");
    w.first->set_visible(entry->source->canSetReaded() || entry->source->canSetUnReaded());
    w.refresh();
}

void RBComSourcesScreen::Peer::showMenu(RowWidgets& row, double x, double y) {
    if (!row.source) return;
    auto adapter = row.cell->itemAdapter();
    adapter->presenttingVc = std::static_pointer_cast<RBSourceMenuHost>(shared_from_this());
    std::weak_ptr<RBComSourcesController> weakController = controller_;
    adapter->customMenuItemsHandlerBlock = [weakController, source = row.source, results = row.results](
                                               RBCellMenuAdapter*, const RBCellMenuItem& item, pf::ui::MenuAction&) {
        auto c = weakController.lock();
        return c && c->contextMenuItem(item.identifier, source, results);
    };
    RBPopupSourceRowMenu(adapter, *row.box, row.menu, x, y);
}

std::optional<pf::Data> RBComSourcesScreen::Peer::imageWithCell(pf::ui::TableViewCell& cell) {
    for (auto& [box, row] : rows_)
        if (row->cell.get() == &cell) return RBSourceRowImage(*box);
    return std::nullopt;
}

std::optional<long> RBComSourcesScreen::Peer::selectedRow() const {
    if (!selection_ || selection_->get_selected() == GTK_INVALID_LIST_POSITION) return std::nullopt;
    return static_cast<long>(selection_->get_selected());
}

void RBComSourcesScreen::Peer::updateFooter() {
    if (!more_) return;
    const int state = controller_->footerState();
    more_->set_visible(state != 0);
    more_->set_sensitive(state == 1);
    more_->set_label(state == 1 ? yw::localized("Load More") : yw::localized("No more data"));
}

std::unique_ptr<Gtk::Widget> RBComSourcesScreen::Peer::build() {
    store_ = Gio::ListStore<RBSourceRowEntry>::create();
    resultStore_ = Gio::ListStore<RBSourceRowEntry>::create();
    selection_ = Gtk::SingleSelection::create(store_);
    selection_->set_autoselect(false);
    selection_->set_can_unselect(true);
    list_ = Gtk::make_managed<Gtk::ListView>(selection_, makeFactory(false));
    list_->set_single_click_activate(true);
    list_->signal_activate().connect([this](guint position) {
        controller_->didSelectRow(static_cast<long>(position), false);
        // Shown again, the row is no longer selected.
        if (selection_) selection_->unselect_all();
    });
    results_ = Gtk::make_managed<Gtk::ListView>(Gtk::NoSelection::create(resultStore_), makeFactory(true));
    results_->set_single_click_activate(true);
    results_->signal_activate().connect([this](guint position) { controller_->didSelectRow(position, true); });

    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_child(*list_);
    scroller->set_vexpand(true);
    auto* resultsColumn = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
    auto* resultsScroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    resultsScroller->set_child(*results_);
    resultsScroller->set_vexpand(true);
    more_ = Gtk::make_managed<Gtk::Button>();
    more_->add_css_class("flat");
    more_->signal_clicked().connect([this] {
        more_->set_sensitive(false);
        std::weak_ptr<Peer> weak = weak_from_this();
        controller_->asyn_loadSearchPreOrNext(false, [weak](bool, long, bool, const auto&) {
            if (auto p = weak.lock()) p->updateFooter();
        });
    });
    resultsColumn->append(*resultsScroller);
    resultsColumn->append(*more_);
    // Reaching the end of the found articles loads the next page.
    resultsScroller->signal_edge_reached().connect([this](Gtk::PositionType pos) {
        if (pos == Gtk::PositionType::BOTTOM && controller_->footerState() == 1) more_->activate();
    });

    RBBuildScopedSearchBar(
        scope_, controller_->searchTypeList(), controller_->searchType(),
        [this](long index) {
            if (controller_->searchType() != index) controller_->searchTypeChange(index);
        },
        searchBar_, entry_, scopes_);
    entry_->signal_search_changed().connect([this] {
        if (!clearing_) controller_->RB_updateSearchResultsForSearchController(entry_->get_text());
    });
    searchBar_->property_search_mode_enabled().signal_changed().connect([this] {
        if (!stack_) return;
        if (searchBar_->get_search_mode()) {
            controller_->RB_didPresentSearchController();
            stack_->set_visible_child("results");
        } else {
            controller_->RB_didDismissSearchController();
            stack_->set_visible_child("list");
        }
    });

    auto* settings = Gtk::make_managed<Gtk::Button>();
    settings->set_icon_name("view-more-symbolic");
    settings->add_css_class("flat");
    settings->set_visible(!controller_->rightNavButtonImage().empty());
    settings->signal_clicked().connect([this] { controller_->rightNavButtonAction(); });
    auto* bar = RBMakeSearchListBar(controller_->navigationTitle(), *searchBar_, {}, {settings});

    stack_ = Gtk::make_managed<Gtk::Stack>();
    stack_->add(*scroller, "list");
    stack_->add(*resultsColumn, "results");
    stack_->set_visible_child("list");
    stack_->set_vexpand(true);

    auto outer = RBMakeSearchListFrame("RBComSourcesController", *bar, *searchBar_, *stack_, overlay_);

    auto onRow = [this](std::function<void(long)> fn) {
        return [this, fn] {
            auto row = selectedRow();
            if (!row) return false;
            fn(*row);
            return true;
        };
    };
    RBAddSearchListKeys(*outer, *searchBar_, *entry_,
                        {{"Delete", onRow([this](long row) { controller_->performAction("del", row, false, nullptr); })},
                         {"<Primary>m", onRow([this](long row) {
                              auto actions = controller_->trailingActions(row, false);
                              if (actions.size() > 1) controller_->performAction(actions[1], row, false, nullptr);
                          })}});

    reloadData();
    updateFooter();
    return outer;
}

void RBComSourcesScreen::Peer::reloadData() {
    if (!store_) return;
    std::vector<Glib::RefPtr<RBSourceRowEntry>> entries;
    for (const auto& s : controller_->dataSource()) entries.push_back(RBSourceRowEntry::create(s, nullptr));
    store_->splice(0, store_->get_n_items(), entries);
}

void RBComSourcesScreen::Peer::searchResultsChanged() {
    if (!resultStore_) return;
    std::vector<Glib::RefPtr<RBSourceRowEntry>> entries;
    for (const auto& r : controller_->searchResults()) entries.push_back(RBSourceRowEntry::create(r.source, r.article));
    resultStore_->splice(0, resultStore_->get_n_items(), entries);
    scope_.setScopeTitles(controller_->searchTypeList(), controller_->searchType());
    updateFooter();
}

std::vector<std::string> RBComSourcesScreen::Peer::titles(bool results) const {
    std::vector<std::string> out;
    const auto& store = results ? resultStore_ : store_;
    for (guint i = 0; store && i < store->get_n_items(); ++i) {
        auto e = store->get_item(i);
        if (e->article)
            out.push_back(e->article->showTitle().value_or(""));
        else
            out.push_back(e->source ? e->source->title() : std::string());
    }
    return out;
}

// ---------------------------------------------------------------- the screen

RBComSourcesScreen::RBComSourcesScreen(std::shared_ptr<RBComSourcesController> controller, pf::Dictionary parameters)
    : controller_(std::move(controller)), parameters_(std::move(parameters)) {}

RBComSourcesScreen::~RBComSourcesScreen() {
    if (controller_) controller_->setPeer({});
    if (peer_) peer_->detach();
}

std::string RBComSourcesScreen::title() const { return controller_->navigationTitle(); }

void RBComSourcesScreen::close() {
    if (closed_) return;
    // Off the navigation that holds it when it is on top; under other
    // screens it leaves when it is next shown (its widget maps again).
    for (auto* nav : {shell::RBRouter::RootNav(), shell::RBRouter::RootDetailNav()}) {
        if (!nav) continue;
        bool held = false;
        for (const auto& s : nav->viewControllers()) held = held || s.get() == this;
        if (!held) continue;
        if (nav->topViewController() != this) return;
        closed_ = true;
        // Popping may end this screen: nothing of it is touched afterwards.
        nav->popViewController(true);
        return;
    }
    closed_ = true;
}

std::unique_ptr<Gtk::Widget> RBComSourcesScreen::makeWidget() {
    // Closing pops the screen, which ends it: it runs from the main loop,
    // never inside a call of the screen's own parts.
    std::weak_ptr<int> alive = alive_;
    auto deferredClose = [this, alive] {
        Glib::signal_idle().connect_once([this, alive] {
            if (!alive.expired()) close();
        });
    };
    peer_ = std::make_shared<Peer>(controller_, deferredClose);
    controller_->setPeer(peer_);
    controller_->viewDidLoad();
    auto widget = peer_->build();
    // A close asked while hidden happens when the screen is next shown.
    widget->signal_map().connect([this, deferredClose] {
        if (controller_->closeRequested()) deferredClose();
    });
    return widget;
}

std::vector<std::string> RBComSourcesScreen::shownTitles() const {
    return peer_ ? peer_->titles(false) : std::vector<std::string>{};
}

std::vector<std::string> RBComSourcesScreen::shownResultTitles() const {
    return peer_ ? peer_->titles(true) : std::vector<std::string>{};
}

void RBComSourcesScreen::showSearch(const std::string& text) {
    if (peer_) peer_->showSearch(text);
}

}  // namespace lunvex::ui
