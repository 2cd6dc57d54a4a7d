#include "app/ui/sources/lists/RBSourceListScreen.h"

#include <adwaita.h>
#include <gtkmm.h>

#include <functional>
#include <map>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/sources/RBSourceDialog.h"
#include "app/ui/sources/cells/BRBaseListEmpty.h"
#include "app/ui/sources/cells/RBRssCellAdapter.h"
#include "app/ui/sources/cells/RBSourceCell.h"
#include "app/ui/sources/cells/RBSourceRowPicture.h"
#include "app/ui/sources/cells/RBSourceRowWidgets.h"
#include "app/ui/sources/lists/RBRSViewController.h"
#include "app/ui/sources/lists/RBSourceListViewController.h"
#include "app/ui/views/RBbadgeView.h"

namespace lunvex::ui {

namespace source_list_screen_detail {

constexpr int kHeaderHeight = 28;
constexpr int kRowHeight = 56;

// One entry of the store: a section's header or one of its rows. Items carry
// no position: the list's positions say where they are.
class ListEntry : public Glib::Object {
public:
    enum class Kind { Header, Row };
    static Glib::RefPtr<ListEntry> create(Kind kind, std::string key, RBFirstLetter::Row row, bool hidden) {
        auto e = Glib::make_refptr_for_instance<ListEntry>(new ListEntry());
        e->kind = kind, e->key = std::move(key), e->row = std::move(row), e->hidden = hidden;
        return e;
    }
    Kind kind = Kind::Row;
    std::string key;
    RBFirstLetter::Row row;
    bool hidden = false;  // the header of the header rows' section

protected:
    ListEntry() : Glib::ObjectBase(typeid(ListEntry)) {}
};

std::string indexTitle(const std::string& key) { return key == kUITableViewIndexSearch ? "⌕" : key; }

// Runs a message dialog over the widget's window; answer hears whether the
// confirming response was chosen (closing it counts as cancel).
void askDialog(Gtk::Widget* anchor, const std::string& heading, const std::string& confirm, bool destructive,
               std::function<void(bool)> answer) {
    GtkWidget* dialog = RBNewSourceDialog(anchor, heading.c_str());
    auto* dlg = ADW_MESSAGE_DIALOG(dialog);
    adw_message_dialog_add_response(dlg, "cancel", yw::localized("Cancel").c_str());
    adw_message_dialog_add_response(dlg, "confirm", confirm.c_str());
    adw_message_dialog_set_response_appearance(
        dlg, "confirm", destructive ? ADW_RESPONSE_DESTRUCTIVE : ADW_RESPONSE_SUGGESTED);
    adw_message_dialog_set_default_response(dlg, "cancel");
    adw_message_dialog_set_close_response(dlg, "cancel");
    RBPresentSourceDialog(dialog, [answer = std::move(answer)](const std::string& response) {
        if (answer) answer(response == "confirm");
    });
}

}  // namespace source_list_screen_detail

namespace sls = source_list_screen_detail;

// The display of one list: the store, the rows' widgets and the questions.
class RBSourceListScreen::Peer : public RBSourceListPeer,
                                 public RBSourceMenuHost,
                                 public std::enable_shared_from_this<RBSourceListScreen::Peer> {
public:
    explicit Peer(std::shared_ptr<RBSourceListViewController> controller) : controller_(std::move(controller)) {}

    std::unique_ptr<Gtk::Widget> build(bool tab);

    void reloadData() override;
    void deleteRow(pf::ui::IndexPath indexPath) override;
    void deleteSection(long section) override;
    void footerChanged() override {
        if (footer_) footer_->set_text(controller_->footerText());
    }
    void placeholderChanged() override;
    void setInteractionEnabled(bool enabled) override {
        if (list_) list_->set_sensitive(enabled);
    }
    void showWait(const std::string& text) override {
        if (footer_) footer_->set_text(text);
    }
    void hideWait() override { footerChanged(); }
    void confirmSheet(const std::string& title, const std::string& destructive,
                      std::function<void(bool)> answer) override {
        sls::askDialog(list_, title, destructive, true, std::move(answer));
    }
    void confirmMessage(const std::string& message, const std::string& confirm,
                        std::function<void(bool)> answer) override {
        sls::askDialog(list_, message, confirm, false, std::move(answer));
    }
    std::optional<pf::Data> imageWithCell(pf::ui::TableViewCell& cell) override;

    // Lets go of the rows while the peer still lives: the widgets outlive it.
    void detach();
    long itemCount() const { return store_ ? static_cast<long>(store_->get_n_items()) : 0; }
    long letterCount() const;
    std::string footerText() const { return footer_ ? std::string(footer_->get_text()) : std::string(); }

private:
    struct RowWidgets;
    void rebuildIndex();
    long headerPosition(long section) const;
    void scrollToSection(long section);
    void bindRow(Gtk::Box& box, const Glib::RefPtr<sls::ListEntry>& entry, bool last);
    void showMenu(RowWidgets& row, double x, double y);
    std::optional<pf::ui::IndexPath> indexPathOf(const RBFirstLetter::Row& row) const {
        return row ? controller_->indexPathOf(row) : std::nullopt;
    }

    std::shared_ptr<RBSourceListViewController> controller_;
    Glib::RefPtr<Gio::ListStore<sls::ListEntry>> store_;
    Gtk::ListView* list_ = nullptr;
    Gtk::ScrolledWindow* scroller_ = nullptr;
    Gtk::Box* index_ = nullptr;
    Gtk::Label* footer_ = nullptr;
    Gtk::Stack* stack_ = nullptr;
    GtkWidget* status_ = nullptr;
    // The widgets of each bound row, by their box.
    std::map<Gtk::Box*, std::shared_ptr<RowWidgets>> rows_;
    // The store shows the search results (one section, no row actions).
    bool searching_ = false;
};

struct RBSourceListScreen::Peer::RowWidgets {
    std::shared_ptr<RBSourceCell> cell = std::make_shared<RBSourceCell>();
    RBFirstLetter::Row row;
    Gtk::Box* box = nullptr;
    Gtk::Image* icon = nullptr;
    Gtk::Label* title = nullptr;
    Gtk::Button* badge = nullptr;
    Gtk::Image* arrow = nullptr;
    Gtk::Box* actions = nullptr;
    Gtk::Button* session = nullptr;
    Gtk::Button* view = nullptr;
    Gtk::Button* remove = nullptr;
    Gtk::PopoverMenu* menu = nullptr;
    Gtk::Label* header = nullptr;
    RBSourceRowPicture picture;

    void refresh() {
        title->set_text(cell->titleLabel().text());
        const auto value = cell->badgeView().badgeValue();
        const bool shown = value >= 1 && value <= RBbadgeView::kMaxShown;
        badge->set_visible(shown);
        if (shown) badge->set_label(std::to_string(value));
        arrow->set_visible(!cell->indicatorImageView().isHidden());
        const auto url = cell->headerImageUrl();
        picture.show(row, url && url->rfind("assets://", 0) == 0 ? "list-add-symbolic" : "application-rss+xml-symbolic");
    }
};

void RBSourceListScreen::Peer::detach() {
    if (list_) {
        list_->set_model({});
        list_->set_factory({});
    }
    for (auto& [box, row] : rows_)
        if (row->menu) row->menu->unparent(), row->menu = nullptr;
    rows_.clear();
    store_.reset();
    list_ = nullptr;
    scroller_ = nullptr;
    index_ = nullptr;
    footer_ = nullptr;
    stack_ = nullptr;
    status_ = nullptr;
}

std::unique_ptr<Gtk::Widget> RBSourceListScreen::Peer::build(bool tab) {
    (void)tab;
    store_ = Gio::ListStore<sls::ListEntry>::create();
    auto factory = Gtk::SignalListItemFactory::create();
    factory->signal_setup().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
        auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
        box->set_hexpand(true);
        item->set_child(*box);
        auto w = std::make_shared<RowWidgets>();
        w->box = box;
        rows_[box] = w;
        // The header builder's widget and the row builder's widgets share the slot.
        w->header = Gtk::make_managed<Gtk::Label>();
        w->header->set_xalign(0);
        w->header->add_css_class("heading");
        w->header->set_margin_start(16);
        w->icon = Gtk::make_managed<Gtk::Image>();
        w->icon->set_pixel_size(32);
        w->icon->set_margin_start(16);
        w->picture.setImage(w->icon);
        w->title = Gtk::make_managed<Gtk::Label>();
        w->title->set_xalign(0);
        w->title->set_hexpand(true);
        w->title->set_ellipsize(Pango::EllipsizeMode::END);
        w->badge = Gtk::make_managed<Gtk::Button>();
        w->badge->add_css_class("pill");
        w->arrow = Gtk::make_managed<Gtk::Image>();
        w->arrow->set_from_icon_name("go-next-symbolic");
        w->actions = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 4);
        w->session = Gtk::make_managed<Gtk::Button>(yw::localized("会话"));
        w->view = Gtk::make_managed<Gtk::Button>(yw::localized("查看"));
        w->remove = Gtk::make_managed<Gtk::Button>(yw::localized("删除"));
        w->remove->add_css_class("destructive-action");
        for (auto* b : {w->session, w->view, w->remove}) w->actions->append(*b);
        w->actions->set_visible(false);
        w->actions->set_margin_end(8);
        for (Gtk::Widget* c : std::initializer_list<Gtk::Widget*>{w->header, w->icon, w->title, w->actions, w->badge,
                                                                  w->arrow})
            box->append(*c);
        std::weak_ptr<RowWidgets> weak = w;
        auto withRow = [this, weak](auto fn) {
            return [this, weak, fn] {
                auto row = weak.lock();
                if (!row || !row->row) return;
                if (auto p = indexPathOf(row->row)) fn(*p, *row);
            };
        };
        w->badge->signal_clicked().connect(withRow([this](pf::ui::IndexPath p, RowWidgets&) { controller_->tapBadge(p); }));
        w->session->signal_clicked().connect(withRow([this](pf::ui::IndexPath p, RowWidgets&) {
            controller_->_makeSessionTableViewIndexPath(p, nullptr);
        }));
        w->view->signal_clicked().connect(withRow([this](pf::ui::IndexPath p, RowWidgets&) {
            controller_->_gotoSessionTableViewIndexPath(p, nullptr);
        }));
        w->remove->signal_clicked().connect(withRow([this](pf::ui::IndexPath p, RowWidgets&) {
            controller_->swipeDelete(p, nullptr);
        }));
        // Hover shows the row's actions; a secondary click its menu.
        auto motion = Gtk::EventControllerMotion::create();
        motion->signal_enter().connect([this, weak](double, double) {
            auto row = weak.lock();
            if (!row || !row->row || row->header->get_visible() || searching_) return;
            auto p = indexPathOf(row->row);
            if (!p) return;
            row->session->set_visible(controller_->canAddToSession(*p));
            const bool edit = controller_->canViewAndDelete(*p);
            row->view->set_visible(edit);
            row->remove->set_visible(edit);
            row->actions->set_visible(edit || row->session->get_visible());
        });
        motion->signal_leave().connect([weak] {
            if (auto row = weak.lock()) row->actions->set_visible(false);
        });
        box->add_controller(motion);
        auto secondary = Gtk::GestureClick::create();
        secondary->set_button(GDK_BUTTON_SECONDARY);
        secondary->signal_pressed().connect([this, weak](int, double x, double y) {
            if (auto row = weak.lock()) showMenu(*row, x, y);
        });
        box->add_controller(secondary);
    });
    factory->signal_bind().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
        auto* box = dynamic_cast<Gtk::Box*>(item->get_child());
        auto entry = std::dynamic_pointer_cast<sls::ListEntry>(item->get_item());
        if (!box || !entry) return;
        // The last row of its section: the next entry is a header or nothing.
        const guint next = item->get_position() + 1;
        auto after = next < store_->get_n_items() ? store_->get_item(next) : nullptr;
        bindRow(*box, entry, !after || after->kind == sls::ListEntry::Kind::Header);
    });
    factory->signal_unbind().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
        auto* box = dynamic_cast<Gtk::Box*>(item->get_child());
        if (auto it = box ? rows_.find(box) : rows_.end(); it != rows_.end()) it->second->picture.release();
    });
    factory->signal_teardown().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
        if (auto* box = dynamic_cast<Gtk::Box*>(item->get_child())) {
            if (auto it = rows_.find(box); it != rows_.end()) {
                if (it->second->menu) it->second->menu->unparent();
                rows_.erase(it);
            }
        }
    });

    auto selection = Gtk::NoSelection::create(store_);
    list_ = Gtk::make_managed<Gtk::ListView>(selection, factory);
    list_->set_single_click_activate(true);
    list_->signal_activate().connect([this](guint position) {
        auto entry = store_->get_item(position);
        if (!entry || entry->kind != sls::ListEntry::Kind::Row) return;
        if (auto p = indexPathOf(entry->row)) controller_->didSelectRow(*p);
    });
    scroller_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller_->set_child(*list_);
    scroller_->set_vexpand(true);
    scroller_->set_hexpand(true);

    index_ = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
    index_->set_valign(Gtk::Align::CENTER);
    index_->set_margin_end(4);
    footer_ = Gtk::make_managed<Gtk::Label>();
    footer_->add_css_class("dim-label");
    footer_->set_margin_top(6);
    footer_->set_margin_bottom(6);

    auto* listColumn = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
    listColumn->append(*scroller_);
    listColumn->append(*footer_);
    auto* listPage = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 0);
    listPage->append(*listColumn);
    listPage->append(*index_);

    stack_ = Gtk::make_managed<Gtk::Stack>();
    stack_->add(*listPage, "list");
    status_ = adw_status_page_new();
    gtk_stack_add_named(stack_->gobj(), status_, "empty");
    stack_->set_visible_child("list");

    // Delete asks to delete the row under the keyboard focus.
    auto keys = Gtk::ShortcutController::create();
    keys->set_scope(Gtk::ShortcutScope::LOCAL);
    keys->add_shortcut(Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string("Delete"),
                                             Gtk::CallbackAction::create([this](Gtk::Widget&, const Glib::VariantBase&) {
                                                 GtkWidget* focus = gtk_widget_get_focus_child(GTK_WIDGET(list_->gobj()));
                                                 for (auto& [box, row] : rows_)
                                                     if (focus && GTK_WIDGET(box->get_parent()->gobj()) == focus && row->row)
                                                         if (auto p = indexPathOf(row->row)) {
                                                             controller_->swipeDelete(*p, nullptr);
                                                             return true;
                                                         }
                                                 return false;
                                             })));
    list_->add_controller(keys);

    auto outer = std::make_unique<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
    outer->set_name(tab ? "RBRSViewController" : "RBSourceListViewController");
    if (tab) {
        // The tab searches its feeds; the results replace the sections while a query stands.
        auto* entry = Gtk::make_managed<Gtk::SearchEntry>();
        auto* bar = Gtk::make_managed<Gtk::SearchBar>();
        bar->set_child(*entry);
        bar->connect_entry(*entry);
        bar->set_search_mode(true);
        bar->set_show_close_button(false);
        entry->signal_search_changed().connect([this, entry] { controller_->updateSearchText(entry->get_text()); });
        std::weak_ptr<Peer> weak = shared_from_this();
        controller_->searchResultsChanged = [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->searching_ = !self->controller_->key().empty();
            self->reloadData();
        };
        entry->signal_changed().connect([this, entry] {
            if (std::string(entry->get_text()).find_first_not_of(" \t\r\n") == std::string::npos && searching_) {
                searching_ = false;
                reloadData();
            }
        });
        outer->append(*bar);
    }
    stack_->set_vexpand(true);
    outer->append(*stack_);
    reloadData();
    footerChanged();
    placeholderChanged();
    return outer;
}

void RBSourceListScreen::Peer::bindRow(Gtk::Box& box, const Glib::RefPtr<sls::ListEntry>& entry, bool last) {
    auto it = rows_.find(&box);
    if (it == rows_.end()) return;
    auto& w = *it->second;
    const bool header = entry->kind == sls::ListEntry::Kind::Header;
    w.header->set_visible(header && !entry->hidden);
    for (Gtk::Widget* c : std::initializer_list<Gtk::Widget*>{w.icon, w.title, w.badge, w.arrow})
        c->set_visible(!header);
    w.actions->set_visible(false);
    box.set_size_request(-1, header ? (entry->hidden ? 0 : sls::kHeaderHeight) : sls::kRowHeight);
    if (header) {
        w.picture.release();
        w.header->set_text(entry->key);
        w.row = nullptr;
        w.cell->contentChanged = nullptr;
        return;
    }
    w.row = entry->row;
    w.cell->setShowBadge(true);
    std::weak_ptr<RowWidgets> weak = it->second;
    w.cell->contentChanged = [weak](RBSourceCell&) {
        if (auto row = weak.lock()) row->refresh();
    };
    w.cell->setAdpter(entry->row);
    w.cell->updateEndCell(last);
    w.cell->willDisplayCell();
    w.refresh();
}

void RBSourceListScreen::Peer::showMenu(RowWidgets& row, double x, double y) {
    if (!row.row || !std::dynamic_pointer_cast<RBRssProtocol>(row.row)) return;  // header rows have none
    auto p = indexPathOf(row.row);
    auto adapter = row.cell->itemAdapter();
    adapter->presenttingVc = std::static_pointer_cast<RBSourceMenuHost>(shared_from_this());
    if (auto tab = std::dynamic_pointer_cast<RBRSViewController>(controller_); tab && p)
        tab->installMenuHandler(*adapter, *p);
    RBPopupSourceRowMenu(adapter, *row.box, row.menu, x, y);
}

std::optional<pf::Data> RBSourceListScreen::Peer::imageWithCell(pf::ui::TableViewCell& cell) {
    for (auto& [box, row] : rows_) {
        if (row->cell.get() != &cell) continue;
        return RBSourceRowImage(*box);
    }
    return std::nullopt;
}

void RBSourceListScreen::Peer::reloadData() {
    if (!store_) return;
    std::vector<Glib::RefPtr<sls::ListEntry>> entries;
    if (searching_) {
        entries.push_back(sls::ListEntry::create(sls::ListEntry::Kind::Header, {}, nullptr, true));
        for (const auto& row : controller_->searchResultDataSource())
            entries.push_back(sls::ListEntry::create(sls::ListEntry::Kind::Row, {}, row, false));
        store_->splice(0, store_->get_n_items(), entries);
        return;
    }
    const auto sections = controller_->dataSource();
    const bool hideFirst = controller_->fistSectionNotShow();
    for (std::size_t s = 0; s < sections.size(); ++s) {
        entries.push_back(sls::ListEntry::create(sls::ListEntry::Kind::Header, sections[s].first, nullptr,
                                                 s == 0 && hideFirst));
        for (const auto& row : sections[s].second)
            entries.push_back(sls::ListEntry::create(sls::ListEntry::Kind::Row, sections[s].first, row, false));
    }
    // One splice: the whole list changes in one step.
    store_->splice(0, store_->get_n_items(), entries);
    rebuildIndex();
    placeholderChanged();
}

long RBSourceListScreen::Peer::headerPosition(long section) const {
    if (!store_) return -1;
    long seen = -1;
    for (guint i = 0; i < store_->get_n_items(); ++i)
        if (store_->get_item(i)->kind == sls::ListEntry::Kind::Header && ++seen == section) return i;
    return -1;
}

void RBSourceListScreen::Peer::deleteRow(pf::ui::IndexPath indexPath) {
    if (searching_) return;
    const long h = headerPosition(indexPath.section);
    if (h < 0) return;
    const guint at = static_cast<guint>(h + 1 + indexPath.row);
    if (at < store_->get_n_items()) store_->remove(at);
}

void RBSourceListScreen::Peer::deleteSection(long section) {
    if (searching_) {
        rebuildIndex();
        return;
    }
    const long h = headerPosition(section);
    if (h < 0) return;
    guint end = static_cast<guint>(h + 1);
    while (end < store_->get_n_items() && store_->get_item(end)->kind == sls::ListEntry::Kind::Row) ++end;
    store_->splice(static_cast<guint>(h), end - static_cast<guint>(h), {});
    rebuildIndex();
}

void RBSourceListScreen::Peer::rebuildIndex() {
    if (!index_) return;
    while (auto* child = index_->get_first_child()) index_->remove(*child);
    const auto& letters = controller_->rightLetters();
    for (std::size_t i = 0; i < letters.size(); ++i) {
        auto* b = Gtk::make_managed<Gtk::Button>(sls::indexTitle(letters[i]));
        b->add_css_class("flat");
        b->add_css_class("caption");
        b->signal_clicked().connect([this, i] { scrollToSection(static_cast<long>(i)); });
        index_->append(*b);
    }
}

long RBSourceListScreen::Peer::letterCount() const {
    long n = 0;
    for (auto* c = index_ ? index_->get_first_child() : nullptr; c; c = c->get_next_sibling()) ++n;
    return n;
}

void RBSourceListScreen::Peer::scrollToSection(long section) {
    const long h = headerPosition(section);
    if (h < 0 || !scroller_) return;
    // Rows have fixed heights, so a section's offset is the sum before it.
    double y = 0;
    for (long i = 0; i < h; ++i) {
        auto e = store_->get_item(static_cast<guint>(i));
        y += e->kind == sls::ListEntry::Kind::Row ? sls::kRowHeight : (e->hidden ? 0 : sls::kHeaderHeight);
    }
    scroller_->get_vadjustment()->set_value(y);
}

void RBSourceListScreen::Peer::placeholderChanged() {
    if (!stack_ || !status_) return;
    if (!controller_->shouldShowPlaceholder()) {
        stack_->set_visible_child("list");
        return;
    }
    auto placeholder = controller_->placeholder() ? controller_->placeholder() : controller_->loadEmptyObject();
    adw_status_page_set_title(ADW_STATUS_PAGE(status_), placeholder->titleForEmptyTitle().value_or("").c_str());
    adw_status_page_set_icon_name(ADW_STATUS_PAGE(status_), "folder-symbolic");
    auto* button = gtk_button_new_with_label(placeholder->buttonTitleForState(0).value_or("").c_str());
    gtk_widget_set_halign(button, GTK_ALIGN_CENTER);
    gtk_widget_add_css_class(button, "pill");
    g_signal_connect_swapped(button, "clicked", G_CALLBACK(+[](RBSourceListViewController* c) { c->emptyAction(); }),
                             controller_.get());
    adw_status_page_set_child(ADW_STATUS_PAGE(status_), button);
    stack_->set_visible_child("empty");
}

RBSourceListScreen::RBSourceListScreen(std::shared_ptr<RBSourceListViewController> controller, bool tab)
    : controller_(std::move(controller)), tab_(tab) {}

RBSourceListScreen::~RBSourceListScreen() {
    if (controller_) controller_->setPeer({});
    if (peer_) peer_->detach();
}

std::string RBSourceListScreen::className() const { return tab_ ? "RBRSViewController" : "RBSourceListViewController"; }

std::string RBSourceListScreen::title() const { return controller_->firstLetterTitle(); }

std::unique_ptr<Gtk::Widget> RBSourceListScreen::makeWidget() {
    peer_ = std::make_shared<Peer>(controller_);
    controller_->setPeer(peer_);
    auto widget = peer_->build(tab_);
    controller_->viewWillAppear();
    return widget;
}

long RBSourceListScreen::shownItemCount() const { return peer_ ? peer_->itemCount() : 0; }
long RBSourceListScreen::shownLetterCount() const { return peer_ ? peer_->letterCount() : 0; }
std::string RBSourceListScreen::shownFooter() const { return peer_ ? peer_->footerText() : std::string(); }

}  // namespace lunvex::ui
