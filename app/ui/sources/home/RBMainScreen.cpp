#include "app/ui/sources/home/RBMainScreen.h"

#include <adwaita.h>
#include <gtkmm.h>

#include <functional>
#include <map>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/sources/RBSourceDialog.h"
#include "app/feeds/model/QXEModel.h"
#include "app/ui/sources/cells/BRBaseListEmpty.h"
#include "app/ui/sources/cells/RBRssCellAdapter.h"
#include "app/ui/sources/cells/RBSSCell.h"
#include "app/ui/sources/cells/RBSourceRowEntry.h"
#include "app/ui/sources/cells/RBSourceRowParts.h"
#include "app/ui/sources/cells/RBSourceRowWidgets.h"
#include "app/ui/sources/home/RBMainViewController.h"
#include "app/ui/sources/home/RBSearchScopeView.h"
#include "app/ui/sources/home/RBSourceSearchFrame.h"

namespace lunvex::ui {

namespace main_screen_detail {

constexpr int kRowHeight = 64;

// A message dialog whose responses are numbered as the list's sheets are:
// 0 cancel, 1 the destructive entry, 2 onward the others.
void sheetDialog(Gtk::Widget* anchor, const std::string& heading, const std::string& destructive,
                 const std::vector<std::string>& others, std::function<void(long)> answer,
                 GtkWidget* extra = nullptr, std::function<void(long, GtkWidget*)> withExtra = {}) {
    GtkWidget* dialog = RBNewSourceDialog(anchor, heading.empty() ? nullptr : heading.c_str());
    auto* dlg = ADW_MESSAGE_DIALOG(dialog);
    adw_message_dialog_add_response(dlg, "0", yw::localized("Cancel").c_str());
    if (!destructive.empty()) {
        adw_message_dialog_add_response(dlg, "1", destructive.c_str());
        adw_message_dialog_set_response_appearance(dlg, "1", ADW_RESPONSE_DESTRUCTIVE);
    }
    for (std::size_t i = 0; i < others.size(); ++i)
        adw_message_dialog_add_response(dlg, std::to_string(i + 2).c_str(), others[i].c_str());
    adw_message_dialog_set_default_response(dlg, "0");
    adw_message_dialog_set_close_response(dlg, "0");
    if (extra) adw_message_dialog_set_extra_child(dlg, extra);
    RBPresentSourceDialog(dialog, [answer = std::move(answer), withExtra = std::move(withExtra),
                                   extra](const std::string& response) {
        const long index = std::strtol(response.c_str(), nullptr, 10);
        if (withExtra) withExtra(index, extra);
        if (answer) answer(index);
    });
}

}  // namespace main_screen_detail

namespace msd = main_screen_detail;

class RBMainScreen::Peer : public RBMainListPeer,
                           public RBSourceMenuHost,
                           public std::enable_shared_from_this<RBMainScreen::Peer> {
public:
    explicit Peer(std::shared_ptr<RBMainViewController> controller) : controller_(std::move(controller)) {}

    std::unique_ptr<Gtk::Widget> build();
    void detach();

    // ---- the controller's requests
    void reloadData() override;
    void moveRow(long from, long to) override;
    void deleteRow(long row) override {
        if (store_ && row >= 0 && static_cast<guint>(row) < store_->get_n_items()) store_->remove(row);
    }
    void reloadRow(long row) override;
    void updateSubTitles() override;
    void setInteractionEnabled(bool enabled) override {
        if (list_) list_->set_sensitive(enabled);
        if (results_) results_->set_sensitive(enabled);
    }
    void placeholderChanged() override;
    void beginRefreshing() override {
        if (spinner_) spinner_->set_visible(true), spinner_->start();
    }
    void endRefreshing() override {
        if (spinner_) spinner_->stop(), spinner_->set_visible(false);
    }
    void scrollToTop(bool results) override {
        auto* s = results ? resultsScroller_ : scroller_;
        if (s) s->get_vadjustment()->set_value(0);
    }
    void scrollToBottom() override {
        if (!scroller_) return;
        auto adj = scroller_->get_vadjustment();
        adj->set_value(adj->get_upper() - adj->get_page_size());
    }
    void showMessage(const std::string& text) override {
        if (!overlay_) return;
        adw_toast_overlay_add_toast(ADW_TOAST_OVERLAY(overlay_), adw_toast_new(text.c_str()));
    }
    void actionSheet(const std::string& title, const std::string& destructive, const std::vector<std::string>& others,
                     std::function<void(long)> answer) override {
        msd::sheetDialog(list_, title, destructive, others, std::move(answer));
    }
    void askText(const std::string& title,
                 std::function<void(const std::optional<std::string>&)> answer) override {
        GtkWidget* entry = gtk_entry_new();
        msd::sheetDialog(list_, title, {}, {yw::localized("Done")}, nullptr, entry,
                         [answer](long index, GtkWidget* e) {
                             if (index != 2) return answer(std::nullopt);
                             answer(std::string(gtk_editable_get_text(GTK_EDITABLE(e))));
                         });
    }
    void searchResultsChanged() override;
    void searchRowDeleted(long row) override {
        if (resultStore_ && row >= 0 && static_cast<guint>(row) < resultStore_->get_n_items())
            resultStore_->remove(row);
    }
    void searchTextCleared() override {
        if (entry_) {
            clearing_ = true;
            entry_->set_text("");
            clearing_ = false;
        }
    }
    bool searchActive() const override { return searchBar_ && searchBar_->get_search_mode(); }
    bool visible() const override { return list_ && list_->get_mapped(); }
    std::optional<pf::Data> imageWithCell(pf::ui::TableViewCell& cell) override;

    std::vector<std::string> titles() const;
    long resultCount() const { return resultStore_ ? static_cast<long>(resultStore_->get_n_items()) : 0; }
    bool placeholderShown() const { return stack_ && stack_->get_visible_child_name() == "empty"; }
    void showSearch(const std::string& text) {
        if (!searchBar_) return;
        searchBar_->set_search_mode(true);
        entry_->set_text(text);
    }
    void pullAtTop() { controller_->scrollEdge(0, false); }

private:
    struct RowWidgets;
    Glib::RefPtr<Gtk::SignalListItemFactory> makeFactory(bool results);
    void bindRow(RowWidgets& w, const Glib::RefPtr<RBSourceRowEntry>& entry, bool last, bool results);
    void showMenu(RowWidgets& row, double x, double y);
    RBRssPtr selectedSource() const;
    void showAddMenu(Gtk::Widget& anchor);

    std::shared_ptr<RBMainViewController> controller_;
    Glib::RefPtr<Gio::ListStore<RBSourceRowEntry>> store_, resultStore_;
    Glib::RefPtr<Gtk::SingleSelection> selection_;
    Gtk::ListView* list_ = nullptr;
    Gtk::ListView* results_ = nullptr;
    Gtk::ScrolledWindow* scroller_ = nullptr;
    Gtk::ScrolledWindow* resultsScroller_ = nullptr;
    Gtk::Stack* stack_ = nullptr;
    Gtk::SearchBar* searchBar_ = nullptr;
    Gtk::SearchEntry* entry_ = nullptr;
    Gtk::ToggleButton* scopes_[2] = {nullptr, nullptr};
    RBSearchScopeView scope_;
    Gtk::Spinner* spinner_ = nullptr;
    Gtk::PopoverMenu* addMenu_ = nullptr;
    GtkWidget* status_ = nullptr;
    GtkWidget* overlay_ = nullptr;
    bool clearing_ = false;
    std::map<Gtk::Box*, std::shared_ptr<RowWidgets>> rows_;
};

struct RBMainScreen::Peer::RowWidgets : RBSourceRowParts {
    std::shared_ptr<RBSSCell> cell = std::make_shared<RBSSCell>();
    RBRssPtr source;
    RBMainViewController::ArticlePtr article;
    bool results = false;
    Gtk::Label* date = nullptr;
    Gtk::Button* pin = nullptr;
    Gtk::Button* mark = nullptr;
    Gtk::Button* remove = nullptr;
    Gtk::PopoverMenu* menu = nullptr;

    void refresh() {
        if (article) {
            RBShowArticleRow(*this, *article);
            date->set_text({});
            return;
        }
        RBShowSourceRowTexts(*this, *cell);
        date->set_text(cell->dateLabel().text());
        RBShowSourceRowPicture(*this, source);
        if (source && source->isTop())
            box->add_css_class("ruvtopcell");
        else
            box->remove_css_class("ruvtopcell");
    }
};

void RBMainScreen::Peer::detach() {
    for (auto* l : {list_, results_})
        if (l) l->set_model({}), l->set_factory({});
    for (auto& [box, row] : rows_)
        if (row->menu) row->menu->unparent(), row->menu = nullptr;
    if (addMenu_) addMenu_->unparent(), addMenu_ = nullptr;
    rows_.clear();
    store_.reset();
    resultStore_.reset();
    selection_.reset();
    list_ = results_ = nullptr;
    scroller_ = resultsScroller_ = nullptr;
    stack_ = nullptr;
    searchBar_ = nullptr;
    entry_ = nullptr;
    spinner_ = nullptr;
    status_ = overlay_ = nullptr;
}

Glib::RefPtr<Gtk::SignalListItemFactory> RBMainScreen::Peer::makeFactory(bool results) {
    auto factory = Gtk::SignalListItemFactory::create();
    factory->signal_setup().connect([this, results](const Glib::RefPtr<Gtk::ListItem>& item) {
        auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
        box->set_size_request(-1, msd::kRowHeight);
        item->set_child(*box);
        auto w = std::make_shared<RowWidgets>();
        w->results = results;
        rows_[box] = w;
        // A row's widgets may go without a teardown that names them.
        std::weak_ptr<Peer> peer = weak_from_this();
        box->signal_destroy().connect([peer, box] {
            if (auto p = peer.lock()) p->rows_.erase(box);
        });
        w->date = Gtk::make_managed<Gtk::Label>();
        w->date->add_css_class("dim-label");
        w->date->add_css_class("caption");
        w->pin = Gtk::make_managed<Gtk::Button>();
        w->pin->set_icon_name("view-pin-symbolic");
        w->mark = Gtk::make_managed<Gtk::Button>();
        w->mark->set_icon_name("object-select-symbolic");
        w->remove = Gtk::make_managed<Gtk::Button>();
        w->remove->set_icon_name("user-trash-symbolic");
        RBBuildSourceRow(*w, *box, {w->pin, w->mark, w->remove}, w->date);

        std::weak_ptr<RowWidgets> weak = w;
        auto act = [this, weak](const char* what) {
            return [this, weak, what] {
                auto row = weak.lock();
                if (!row) return;
                if (row->article) {
                    long at = -1;
                    for (guint i = 0; resultStore_ && i < resultStore_->get_n_items(); ++i)
                        if (resultStore_->get_item(i)->article == row->article) at = static_cast<long>(i);
                    if (at < 0) return;
                    const std::string id = what;
                    if (id == "top") controller_->_marksFavorSearchRow(at, nullptr);
                    if (id == "markRead") controller_->_marksReadmarkSearchRow(at, nullptr);
                    if (id == "del") controller_->_removeSearchRow(at, nullptr);
                    return;
                }
                if (!row->source) return;
                std::string id = what;
                if (id == "top" && row->source->isTop()) id = "untop";
                if (id == "markRead" && !row->source->canSetReaded()) id = "markUnRead";
                controller_->performAction(id, row->source, row->results, nullptr);
            };
        };
        w->pin->signal_clicked().connect(act("top"));
        w->mark->signal_clicked().connect(act("markRead"));
        w->remove->signal_clicked().connect(act("del"));
        // Hover shows the row's actions; a secondary click its menu.
        RBWatchSourceRow<RowWidgets>(*box, weak, [this](RowWidgets& row, double x, double y) { showMenu(row, x, y); });
    });
    factory->signal_bind().connect([this, results](const Glib::RefPtr<Gtk::ListItem>& item) {
        auto* box = dynamic_cast<Gtk::Box*>(item->get_child());
        auto entry = std::dynamic_pointer_cast<RBSourceRowEntry>(item->get_item());
        auto it = box ? rows_.find(box) : rows_.end();
        if (!entry || it == rows_.end()) return;
        const auto& store = results ? resultStore_ : store_;
        bindRow(*it->second, entry, item->get_position() + 1 == store->get_n_items(), results);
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

void RBMainScreen::Peer::bindRow(RowWidgets& w, const Glib::RefPtr<RBSourceRowEntry>& entry, bool last, bool results) {
    w.source = entry->source;
    w.article = entry->article;
    w.results = results;
    w.pin->set_visible(true);
    w.mark->set_visible(true);
    if (w.article) {
        w.cell->contentChanged = nullptr;
        w.refresh();
        return;
    }
    auto weak = std::weak_ptr<RowWidgets>(rows_[w.box]);
    w.cell->contentChanged = [weak](RBSSCell&) {
        if (auto row = weak.lock()) row->refresh();
    };
    w.cell->setAdpter(entry->source);
    w.cell->updateEndCell(last);
    w.pin->set_visible(!results || controller_->rowOf(entry->source).has_value());
    w.mark->set_visible(entry->source->canSetReaded() || entry->source->canSetUnReaded());
    w.refresh();
}

void RBMainScreen::Peer::showMenu(RowWidgets& row, double x, double y) {
    if (!row.source) return;
    auto adapter = row.cell->itemAdapter();
    adapter->presenttingVc = std::static_pointer_cast<RBSourceMenuHost>(shared_from_this());
    // Only the home list's own rows offer the pin and folder entries.
    const bool home = !row.results;
    if (home) adapter->userInfo.set("enableTopAction", pf::Value(std::int64_t(1)));
    std::weak_ptr<RBMainViewController> weakController = controller_;
    adapter->customMenuItemsHandlerBlock =
        [weakController, source = row.source, home](RBCellMenuAdapter*, const RBCellMenuItem& item,
                                                   pf::ui::MenuAction&) {
            auto c = weakController.lock();
            if (!c) return false;
            if (!home && (item.identifier == "top" || item.identifier == "untop")) return false;
            return c->contextMenuItem(item.identifier, source);
        };
    RBPopupSourceRowMenu(adapter, *row.box, row.menu, x, y);
}

std::optional<pf::Data> RBMainScreen::Peer::imageWithCell(pf::ui::TableViewCell& cell) {
    for (auto& [box, row] : rows_) {
        if (row->cell.get() != &cell) continue;
        return RBSourceRowImage(*box);
    }
    return std::nullopt;
}

RBRssPtr RBMainScreen::Peer::selectedSource() const {
    if (!selection_) return nullptr;
    auto item = std::dynamic_pointer_cast<RBSourceRowEntry>(selection_->get_selected_item());
    return item ? item->source : nullptr;
}

void RBMainScreen::Peer::showAddMenu(Gtk::Widget& anchor) {
    auto menu = Gio::Menu::create();
    auto group = Gio::SimpleActionGroup::create();
    std::weak_ptr<RBMainViewController> weak = controller_;
    for (const auto& entry : controller_->addMenuEntries()) {
        menu->append(entry.title, "add." + entry.identifier);
        group->add_action(entry.identifier, [weak, id = entry.identifier] {
            if (auto c = weak.lock()) c->chooseAddMenu(id);
        });
    }
    anchor.insert_action_group("add", group);
    if (addMenu_) addMenu_->unparent();
    addMenu_ = Gtk::make_managed<Gtk::PopoverMenu>(menu);
    addMenu_->set_parent(anchor);
    addMenu_->popup();
}

std::unique_ptr<Gtk::Widget> RBMainScreen::Peer::build() {
    store_ = Gio::ListStore<RBSourceRowEntry>::create();
    resultStore_ = Gio::ListStore<RBSourceRowEntry>::create();
    selection_ = Gtk::SingleSelection::create(store_);
    selection_->set_autoselect(false);
    selection_->set_can_unselect(true);
    list_ = Gtk::make_managed<Gtk::ListView>(selection_, makeFactory(false));
    list_->set_single_click_activate(true);
    list_->signal_activate().connect([this](guint position) {
        if (auto entry = store_->get_item(position))
            if (auto row = controller_->rowOf(entry->source)) controller_->didSelectRow(*row);
    });
    results_ = Gtk::make_managed<Gtk::ListView>(Gtk::NoSelection::create(resultStore_), makeFactory(true));
    results_->set_single_click_activate(true);
    results_->signal_activate().connect([this](guint position) { controller_->didSelectSearchRow(position); });

    scroller_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller_->set_child(*list_);
    scroller_->set_vexpand(true);
    // A pull past the top refreshes.
    scroller_->signal_edge_overshot().connect([this](Gtk::PositionType pos) {
        if (pos == Gtk::PositionType::TOP) controller_->scrollEdge(0, false);
    });
    resultsScroller_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    resultsScroller_->set_child(*results_);
    resultsScroller_->set_vexpand(true);
    resultsScroller_->signal_edge_reached().connect([this](Gtk::PositionType pos) {
        if (pos == Gtk::PositionType::BOTTOM) controller_->scrollEdge(1, true);
    });

    // The search bar with its scope.
    scope_.segmentsChanged = [this](RBSearchScopeView& view) {
        const long at = view.selected() == 1 ? 1 : 0;
        if (scopes_[at] && !scopes_[at]->get_active()) scopes_[at]->set_active(true);
    };
    RBBuildScopedSearchBar(
        scope_, controller_->searchTypeList(), controller_->searchType(),
        [this](long index) {
            if (controller_->searchType() != index) controller_->searchTypeChange(index);
        },
        searchBar_, entry_, scopes_);
    entry_->signal_search_changed().connect([this] {
        if (!clearing_) controller_->updateSearchResults(entry_->get_text());
    });
    searchBar_->property_search_mode_enabled().signal_changed().connect([this] {
        if (!stack_) return;
        if (searchBar_->get_search_mode()) {
            stack_->set_visible_child("results");
        } else {
            controller_->searchEndClean();
            placeholderChanged();
        }
    });

    // The bar: the spinner of a running refresh, search and add.
    spinner_ = Gtk::make_managed<Gtk::Spinner>();
    spinner_->set_visible(false);
    auto* addButton = Gtk::make_managed<Gtk::Button>();
    addButton->set_icon_name("list-add-symbolic");
    addButton->add_css_class("flat");
    addButton->set_tooltip_text(yw::localized("添加订阅源"));
    addButton->signal_clicked().connect([this, addButton] { showAddMenu(*addButton); });
    auto* bar = RBMakeSearchListBar(controller_->tabBarTitle(), *searchBar_, {spinner_}, {addButton});

    stack_ = Gtk::make_managed<Gtk::Stack>();
    stack_->add(*scroller_, "list");
    stack_->add(*resultsScroller_, "results");
    status_ = adw_status_page_new();
    gtk_stack_add_named(stack_->gobj(), status_, "empty");
    stack_->set_visible_child("list");
    stack_->set_vexpand(true);

    auto outer = RBMakeSearchListFrame("RBMainViewController", *bar, *searchBar_, *stack_, overlay_);

    // Keys act on the selected row.
    auto onRow = [this](std::function<void(const RBRssPtr&)> fn) {
        return [this, fn] {
            auto source = selectedSource();
            if (!source) return false;
            fn(source);
            return true;
        };
    };
    RBAddSearchListKeys(
        *outer, *searchBar_, *entry_,
        {{"Delete", onRow([this](const RBRssPtr& s) { controller_->performAction("del", s, false, nullptr); })},
         {"<Primary>m", onRow([this](const RBRssPtr& s) {
              controller_->performAction(s->canSetReaded() ? "markRead" : "markUnRead", s, false, nullptr);
          })},
         {"<Primary>p", onRow([this](const RBRssPtr& s) {
              controller_->performAction(s->isTop() ? "untop" : "top", s, false, nullptr);
          })}});

    reloadData();
    placeholderChanged();
    return outer;
}

void RBMainScreen::Peer::reloadData() {
    if (!store_) return;
    const auto rows = controller_->dataSourceList();
    const guint shown = store_->get_n_items();
    // Only the stretch between the first and the last difference changes.
    guint head = 0;
    while (head < shown && head < rows.size() && store_->get_item(head)->source == rows[head]) ++head;
    guint tail = 0;
    while (tail < shown - head && tail < rows.size() - head &&
           store_->get_item(shown - 1 - tail)->source == rows[rows.size() - 1 - tail])
        ++tail;
    if (head == shown && head == rows.size()) return;
    std::vector<Glib::RefPtr<RBSourceRowEntry>> entries;
    for (std::size_t i = head; i < rows.size() - tail; ++i) entries.push_back(RBSourceRowEntry::create(rows[i], nullptr));
    store_->splice(head, shown - head - tail, entries);
    placeholderChanged();
}

void RBMainScreen::Peer::moveRow(long from, long to) {
    if (!store_ || from < 0 || to < 0 || static_cast<guint>(from) >= store_->get_n_items()) return;
    auto item = store_->get_item(from);
    store_->remove(from);
    store_->insert(std::min<guint>(to, store_->get_n_items()), item);
}

void RBMainScreen::Peer::reloadRow(long row) {
    if (!store_ || row < 0 || static_cast<guint>(row) >= store_->get_n_items()) return;
    auto source = store_->get_item(row)->source;
    for (auto& [box, w] : rows_)
        if (!w->results && w->source == source) {
            w->cell->updateCas();
            w->refresh();
        }
}

void RBMainScreen::Peer::updateSubTitles() {
    for (auto& [box, w] : rows_)
        if (w->source && !w->article) {
            w->cell->updateSubTile();
            w->refresh();
        }
}

void RBMainScreen::Peer::placeholderChanged() {
    if (!stack_ || !status_) return;
    if (searchActive()) {
        stack_->set_visible_child("results");
        return;
    }
    if (!controller_->shouldShowPlaceholder()) {
        stack_->set_visible_child("list");
        return;
    }
    auto placeholder = controller_->placeholder() ? controller_->placeholder() : std::make_shared<BRMainListEmpty>();
    adw_status_page_set_title(ADW_STATUS_PAGE(status_), placeholder->titleForEmptyTitle().value_or("").c_str());
    adw_status_page_set_icon_name(ADW_STATUS_PAGE(status_), "application-rss+xml-symbolic");
    auto* button = gtk_button_new_with_label(placeholder->buttonTitleForState(0).value_or("").c_str());
    gtk_widget_set_halign(button, GTK_ALIGN_CENTER);
    gtk_widget_add_css_class(button, "pill");
    g_signal_connect_swapped(button, "clicked", G_CALLBACK(+[](RBMainViewController* c) { c->emptyAction(); }),
                             controller_.get());
    adw_status_page_set_child(ADW_STATUS_PAGE(status_), button);
    stack_->set_visible_child("empty");
}

void RBMainScreen::Peer::searchResultsChanged() {
    if (!resultStore_) return;
    std::vector<Glib::RefPtr<RBSourceRowEntry>> entries;
    for (const auto& r : controller_->searchResults()) entries.push_back(RBSourceRowEntry::create(r.source, r.article));
    resultStore_->splice(0, resultStore_->get_n_items(), entries);
    scope_.setScopeTitles(controller_->searchTypeList(), controller_->searchType());
}

std::vector<std::string> RBMainScreen::Peer::titles() const {
    std::vector<std::string> out;
    for (guint i = 0; store_ && i < store_->get_n_items(); ++i) {
        auto s = store_->get_item(i)->source;
        out.push_back(s ? s->title() : std::string());
    }
    return out;
}

// ---------------------------------------------------------------- the screen

RBMainScreen::RBMainScreen(std::shared_ptr<RBMainViewController> controller) : controller_(std::move(controller)) {}

RBMainScreen::~RBMainScreen() {
    if (controller_) controller_->setPeer({});
    if (peer_) peer_->detach();
}

std::string RBMainScreen::title() const { return controller_->tabBarTitle(); }

std::unique_ptr<Gtk::Widget> RBMainScreen::makeWidget() {
    peer_ = std::make_shared<Peer>(controller_);
    controller_->setPeer(peer_);
    controller_->viewDidLoad();
    auto widget = peer_->build();
    controller_->viewWillAppear();
    // The first appearance runs the ready tasks once the rows are in.
    std::weak_ptr<RBMainViewController> weak = controller_;
    widget->signal_map().connect([weak] {
        if (auto c = weak.lock()) c->viewDidAppear();
    });
    return widget;
}

std::vector<std::string> RBMainScreen::shownTitles() const { return peer_ ? peer_->titles() : std::vector<std::string>{}; }
long RBMainScreen::shownResultCount() const { return peer_ ? peer_->resultCount() : 0; }
bool RBMainScreen::showsPlaceholder() const { return peer_ && peer_->placeholderShown(); }
void RBMainScreen::showSearch(const std::string& text) {
    if (peer_) peer_->showSearch(text);
}
void RBMainScreen::pullAtTop() {
    if (peer_) peer_->pullAtTop();
}

}  // namespace lunvex::ui
