#include "app/ui/sources/add/RBAddListView.h"

#include <giomm/liststore.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/listitem.h>
#include <gtkmm/listview.h>
#include <gtkmm/multiselection.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/signallistitemfactory.h>
#include <gtk/gtk.h>

#include <cmath>
#include <map>

#include "app/settings/Settings.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "app/ui/sources/add/RBAddOptionFactories.h"
#include "app/ui/sources/add/RBNSAddCell.h"
#include "app/ui/sources/cells/RBCellStyle.h"
#include "app/ui/sources/cells/RBSourceRowPicture.h"

namespace lunvex::ui {

namespace add_list_view_detail {

using Kind = RBAddListRow::Kind;

// A store item: the position of its row (the store is always replaced whole).
class RowItem : public Glib::Object {
public:
    static Glib::RefPtr<RowItem> create(long index) { return Glib::make_refptr_for_instance<RowItem>(new RowItem(index)); }
    long index;

protected:
    explicit RowItem(long i) : index(i) {}
};

double heightOf(Kind kind) {
    switch (kind) {
        case Kind::Header: return 36;
        case Kind::Menu: return std::ceil(RBNSAddMenuCell::DefaultHeight());
        case Kind::Keyword: return std::ceil(RBNSAddKeywordCell::DefaultHeight());
        case Kind::Add: break;
    }
    return std::ceil(RBNSAddCell::DefaultHeight());
}

// The stock icon a row shows when the theme has no asset of that name.
const char* stockIconOf(const std::string& asset) {
    static const std::map<std::string, const char*> stock = {
        {"cellheader_top_source", "starred-symbolic"},
        {"cellheader_Recommend", "emblem-favorite-symbolic"},
        {"cellheader_add_opml_file", "document-open-symbolic"},
        {"ic_myfiles", "folder-symbolic"},
        {"cellheader_account", "avatar-default-symbolic"},
        {"cellheader_sub_gc", "web-browser-symbolic"},
        {"cellheader_custom_feed", "document-edit-symbolic"},
        {RBAddOptionInnerAppNews::headerImageDefault, "x-office-document-symbolic"},
    };
    auto it = stock.find(asset);
    return it == stock.end() ? "application-rss+xml-symbolic" : it->second;
}

std::shared_ptr<RBNSAddCell> cellOf(Kind kind) {
    switch (kind) {
        case Kind::Menu: return std::make_shared<RBNSAddMenuCell>();
        case Kind::Keyword: return std::make_shared<RBNSAddKeywordCell>();
        default: break;
    }
    return std::make_shared<RBNSAddCell>();
}

// Gives the widget the row style class the cell's view carries now.
void takeStyle(Gtk::Widget& widget, std::string& shown, const std::string& now) {
    if (shown == now) return;
    if (!shown.empty()) widget.remove_css_class(shown);
    if (!now.empty()) widget.add_css_class(now);
    shown = now;
}

// The widget of a candidate or menu row: the GTK face of its cell (icon,
// title over subtitle, an add button or an arrow), showing what the cell
// shows after each binding.
class RowWidget : public Gtk::Box {
public:
    RowWidget(Kind k, std::function<void(long)> addTapped)
        : Gtk::Box(Gtk::Orientation::HORIZONTAL, 12), kind(k), cell(cellOf(k)) {
        set_margin_start(16);
        set_margin_end(16);
        set_size_request(-1, int(heightOf(kind)));
        check.set_visible(false);
        check.set_can_target(false);
        append(check);
        icon.set_pixel_size(36);
        picture.setImage(&icon);
        append(icon);
        texts.set_orientation(Gtk::Orientation::VERTICAL);
        texts.set_valign(Gtk::Align::CENTER);
        texts.set_hexpand(true);
        title.set_xalign(0);
        title.set_ellipsize(Pango::EllipsizeMode::END);
        subtitle.set_xalign(0);
        subtitle.set_ellipsize(Pango::EllipsizeMode::END);
        subtitle.add_css_class("dim-label");
        texts.append(title);
        texts.append(subtitle);
        append(texts);
        add.add_css_class("flat");
        add.set_valign(Gtk::Align::CENTER);
        add.signal_clicked().connect([this] { cell->addAction(); });
        append(add);
        arrow.set_from_icon_name(RBAddListView::shownIcon(
            RBNSAddCell::indicatorImageName(Settings::IsRTLLayout()),
            Settings::IsRTLLayout() ? "go-previous-symbolic" : "go-next-symbolic"));
        append(arrow);
        // Keyword rows have no add action.
        if (kind != Kind::Keyword)
            cell->addActionBlock = [this, addTapped](RBNSAddCell&) {
                if (addTapped) addTapped(index);
            };
    }
    void fill(const RBAddListRow& row, long position, bool editing, bool selected) {
        index = position;
        cell->setAdpter(row.option);
        cell->updateEndCell(row.end);
        cell->setEditing(editing);
        cell->willDisplay();
        takeStyle(*this, styles[0], rowStyleClass(*cell));
        takeStyle(title, styles[1], rowStyleClass(cell->titleLabel()));
        takeStyle(subtitle, styles[2], rowStyleClass(cell->subTitleLabel()));
        takeStyle(icon, styles[3], rowStyleClass(cell->headerImageBackView()));
        takeStyle(add, styles[4], cell->addButton().hasStyleClass("imgbtnTint") ? "imgbtnTint" : "");
        const std::string asset = cell->headerImageAsset();
        picture.show(cell->row(), RBAddListView::shownIcon(asset, stockIconOf(asset)));
        title.set_text(cell->titleLabel().text());
        const std::string sub = cell->subTitleLabel().text();
        subtitle.set_text(sub);
        subtitle.set_visible(!sub.empty() && !cell->subTitleLabel().isHidden());
        add.set_icon_name(RBAddListView::shownIcon("rbarbutton_add_yuan", "list-add-symbolic"));
        add.set_visible(!cell->addButton().isHidden());
        arrow.set_visible(!cell->indicatorImageView().isHidden());
        check.set_visible(editing);
        check.set_active(selected);
    }
    Kind kind;
    long index = -1;
    std::shared_ptr<RBNSAddCell> cell;
    RBSourceRowPicture picture;
    std::string styles[5];  // the classes taken from the cell, by view
    Gtk::CheckButton check;
    Gtk::Image icon;
    Gtk::Box texts;
    Gtk::Label title, subtitle;
    Gtk::Button add;
    Gtk::Image arrow;
};

class HeaderWidget : public Gtk::Label {
public:
    HeaderWidget() {
        set_xalign(0);
        set_margin_start(16);
        set_size_request(-1, int(heightOf(Kind::Header)));
        add_css_class("heading");
        add_css_class("dim-label");
    }
};

}  // namespace add_list_view_detail

using namespace add_list_view_detail;

struct RBAddListView::Impl {
    RBAddListView* owner;
    Gtk::ScrolledWindow scroller;
    Glib::RefPtr<Gio::ListStore<RowItem>> store = Gio::ListStore<RowItem>::create();
    Glib::RefPtr<Gtk::MultiSelection> selection = Gtk::MultiSelection::create(store);
    Glib::RefPtr<Gtk::SignalListItemFactory> factory = Gtk::SignalListItemFactory::create();
    Gtk::ListView list{selection, factory};
    std::vector<RBAddListRow> rows;
    bool editing = false;
    std::set<long> selected;
    // One factory per row kind; each makes its row's widget when first shown.
    std::map<Kind, std::function<Gtk::Widget*()>> factories;
    std::map<Kind, long> made;

    explicit Impl(RBAddListView* o) : owner(o) {
        auto tapped = [this](long index) {
            if (index >= 0 && index < long(rows.size()) && owner->addTapped) owner->addTapped(rows[std::size_t(index)]);
        };
        for (Kind k : {Kind::Menu, Kind::Keyword, Kind::Add})
            factories[k] = [k, tapped] { return Gtk::make_managed<RowWidget>(k, tapped); };
        factories[Kind::Header] = [] { return Gtk::make_managed<HeaderWidget>(); };
        factory->signal_bind().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) { bind(item); });
        list.set_single_click_activate(true);
        list.add_css_class("bgTView");
        list.signal_activate().connect([this](guint position) {
            if (position < rows.size() && rows[position].kind != Kind::Header && owner->activated)
                owner->activated(rows[position]);
        });
        scroller.set_child(list);
        scroller.set_vexpand(true);
        scroller.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    }

    void bind(const Glib::RefPtr<Gtk::ListItem>& item) {
        auto row = std::dynamic_pointer_cast<RowItem>(item->get_item());
        if (!row || row->index < 0 || row->index >= long(rows.size())) return;
        const auto& data = rows[std::size_t(row->index)];
        item->set_activatable(data.kind != Kind::Header);
        item->set_selectable(false);
        Gtk::Widget* child = item->get_child();
        const bool fits = data.kind == Kind::Header ? dynamic_cast<HeaderWidget*>(child) != nullptr
                                                    : dynamic_cast<RowWidget*>(child) &&
                                                          static_cast<RowWidget*>(child)->kind == data.kind;
        if (!fits) {
            child = factories[data.kind]();
            ++made[data.kind];
            item->set_child(*child);
        }
        if (auto* header = dynamic_cast<HeaderWidget*>(child)) header->set_text(data.header);
        else if (auto* widget = dynamic_cast<RowWidget*>(child))
            widget->fill(data, row->index, editing, selected.count(row->index) > 0);
    }

    void replace() {
        std::vector<Glib::RefPtr<RowItem>> items;
        items.reserve(rows.size());
        for (long i = 0; i < long(rows.size()); ++i) items.push_back(RowItem::create(i));
        store->splice(0, store->get_n_items(), items);
    }
};

std::string RBAddListView::shownIcon(const std::string& asset, const char* fallback) {
    auto name = ThemeIcons::iconName(asset);
    GdkDisplay* display = gdk_display_get_default();
    if (display && gtk_icon_theme_has_icon(gtk_icon_theme_get_for_display(display), name.c_str())) return name;
    return fallback;
}

RBAddListView::RBAddListView() : impl_(std::make_unique<Impl>(this)) {}
RBAddListView::~RBAddListView() = default;

Gtk::Widget& RBAddListView::widget() { return impl_->scroller; }

void RBAddListView::setRows(std::vector<RBAddListRow> rows) {
    impl_->rows = std::move(rows);
    impl_->selected.clear();
    impl_->replace();
}

const std::vector<RBAddListRow>& RBAddListView::rows() const { return impl_->rows; }

void RBAddListView::refreshRows() { impl_->replace(); }

void RBAddListView::setEditing(bool editing) {
    if (impl_->editing == editing) return;
    impl_->editing = editing;
    impl_->replace();
}

void RBAddListView::setSelected(std::set<long> positions) {
    impl_->selected = std::move(positions);
    impl_->replace();
}

long RBAddListView::widgetsMade(RBAddListRow::Kind kind) const {
    auto it = impl_->made.find(kind);
    return it == impl_->made.end() ? 0 : it->second;
}

}  // namespace lunvex::ui
