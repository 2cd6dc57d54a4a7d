#include "app/ui/sources/preview/RBSourceRowListView.h"

#include <adwaita.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex::ui {

namespace rb_row_list_detail {

// The answer of a message dialog, kept with the dialog until it responds.
struct DialogAnswer {
    std::function<void(const std::string& response, GtkWidget* dialog)> answer;
};

void onResponse(AdwMessageDialog* dialog, const char* response, gpointer data) {
    auto* held = static_cast<DialogAnswer*>(data);
    if (held->answer) held->answer(response ? response : "", GTK_WIDGET(dialog));
}

void freeAnswer(gpointer data, GClosure*) { delete static_cast<DialogAnswer*>(data); }

GtkWindow* windowOf(Gtk::Widget& widget) {
    auto* root = gtk_widget_get_root(widget.gobj());
    return root && GTK_IS_WINDOW(root) ? GTK_WINDOW(root) : nullptr;
}

GtkWidget* dialog(Gtk::Widget& over, const std::string& title, DialogAnswer* answer) {
    GtkWidget* d = adw_message_dialog_new(windowOf(over), title.c_str(), nullptr);
    g_signal_connect_data(d, "response", G_CALLBACK(onResponse), answer, freeAnswer, GConnectFlags(0));
    return d;
}

}  // namespace rb_row_list_detail

RBSourceRowListView::RBSourceRowListView(Selection selection) : Gtk::Box(Gtk::Orientation::VERTICAL) {
    set_hexpand(true);
    set_vexpand(true);
    header_.set_spacing(6);
    header_.set_margin(8);
    title_.set_hexpand(true);
    title_.set_xalign(0);
    title_.add_css_class("title-3");
    header_.append(title_);
    toolbar_.set_spacing(6);
    header_.append(toolbar_);

    store_ = Gio::ListStore<Glib::Object>::create();
    auto strings = Gtk::StringList::create({});
    if (selection == Selection::Multiple)
        selection_ = Gtk::MultiSelection::create(strings);
    else
        selection_ = Gtk::NoSelection::create(strings);
    auto factory = Gtk::SignalListItemFactory::create();
    factory->signal_setup().connect([](const Glib::RefPtr<Gtk::ListItem>& item) {
        auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
        box->set_margin_start(12);
        box->set_margin_end(12);
        box->set_margin_top(6);
        box->set_margin_bottom(6);
        box->set_hexpand(true);
        auto* title = Gtk::make_managed<Gtk::Label>();
        title->set_xalign(0);
        title->set_ellipsize(Pango::EllipsizeMode::END);
        auto* subtitle = Gtk::make_managed<Gtk::Label>();
        subtitle->set_xalign(0);
        subtitle->set_ellipsize(Pango::EllipsizeMode::END);
        subtitle->add_css_class("dim-label");
        subtitle->add_css_class("caption");
        box->append(*title);
        box->append(*subtitle);
        item->set_child(*box);
    });
    factory->signal_bind().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
        const auto position = item->get_position();
        auto* box = dynamic_cast<Gtk::Box*>(item->get_child());
        if (!box || position >= rows_.size()) return;
        const auto& row = rows_[position];
        auto* title = dynamic_cast<Gtk::Label*>(box->get_first_child());
        auto* subtitle = title ? dynamic_cast<Gtk::Label*>(title->get_next_sibling()) : nullptr;
        if (!title || !subtitle) return;
        title->set_text(row.checked ? "\u2713 " + row.title : row.title);
        subtitle->set_text(row.subtitle);
        subtitle->set_visible(!row.subtitle.empty());
        if (row.header)
            title->add_css_class("heading");
        else
            title->remove_css_class("heading");
        bound_[box] = position;
        if (row.header && markedSection_ && *markedSection_ == row.section)
            box->add_css_class("rbsectionselected"), box->add_css_class("accent");
        else
            box->remove_css_class("rbsectionselected"), box->remove_css_class("accent");
        item->set_activatable(!row.header);
        item->set_selectable(!row.header);
    });
    factory->signal_unbind().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
        if (auto* child = item->get_child()) bound_.erase(child);
    });
    factory->signal_teardown().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
        if (auto* child = item->get_child()) bound_.erase(child);
    });
    list_ = Gtk::make_managed<Gtk::ListView>(selection_, factory);
    list_->set_single_click_activate(true);
    list_->signal_activate().connect([this](guint position) {
        if (position < rows_.size() && !rows_[position].header && onActivate) onActivate(rows_[position]);
    });
    scroller_.set_child(*list_);
    scroller_.get_vadjustment()->signal_value_changed().connect([this] { checkTopRow(); });
    scroller_.set_vexpand(true);
    stack_.add(scroller_, "list");

    status_ = adw_status_page_new();
    adw_status_page_set_icon_name(ADW_STATUS_PAGE(status_), "feed-subscribe-symbolic");
    statusButton_ = gtk_button_new();
    gtk_widget_set_halign(statusButton_, GTK_ALIGN_CENTER);
    gtk_widget_add_css_class(statusButton_, "pill");
    adw_status_page_set_child(ADW_STATUS_PAGE(status_), statusButton_);
    g_signal_connect(statusButton_, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
                         auto* view = static_cast<RBSourceRowListView*>(self);
                         if (view->placeholderAction_) view->placeholderAction_();
                     }),
                     this);
    stack_.add(*Glib::wrap(status_), "empty");
    stack_.set_visible_child("list");
    stack_.set_vexpand(true);

    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
    content->append(header_);
    content->append(stack_);
    overlay_ = ADW_TOAST_OVERLAY(adw_toast_overlay_new());
    adw_toast_overlay_set_child(overlay_, GTK_WIDGET(content->gobj()));
    gtk_widget_set_vexpand(GTK_WIDGET(overlay_), TRUE);
    gtk_box_append(gobj(), GTK_WIDGET(overlay_));
}

RBSourceRowListView::~RBSourceRowListView() { *alive_ = false; }

void RBSourceRowListView::setTitle(const std::string& title) { title_.set_text(title); }

void RBSourceRowListView::setRows(const std::vector<RBSourceListRow>& rows) {
    rows_ = rows;
    Glib::RefPtr<Gtk::StringList> strings;
    if (auto multi = std::dynamic_pointer_cast<Gtk::MultiSelection>(selection_))
        strings = std::dynamic_pointer_cast<Gtk::StringList>(multi->get_model());
    else if (auto none = std::dynamic_pointer_cast<Gtk::NoSelection>(selection_))
        strings = std::dynamic_pointer_cast<Gtk::StringList>(none->get_model());
    if (!strings) return;
    std::vector<Glib::ustring> names;
    names.reserve(rows.size());
    for (const auto& row : rows) names.emplace_back(row.title);
    // One splice: the whole list in one change.
    strings->splice(0, strings->get_n_items(), names);
    std::vector<std::size_t> checked;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].checked) checked.push_back(i);
    setChecked(checked);
}

void RBSourceRowListView::setChecked(const std::vector<std::size_t>& positions) {
    auto multi = std::dynamic_pointer_cast<Gtk::MultiSelection>(selection_);
    if (!multi) return;
    multi->unselect_all();
    for (auto position : positions) multi->select_item(guint(position), false);
}

std::size_t RBSourceRowListView::rowCount() const { return rows_.size(); }

void RBSourceRowListView::setPlaceholder(const std::string& title, const std::string& buttonTitle,
                                         std::function<void()> action) {
    placeholderAction_ = std::move(action);
    if (title.empty()) {
        stack_.set_visible_child("list");
        return;
    }
    adw_status_page_set_title(ADW_STATUS_PAGE(status_), title.c_str());
    gtk_button_set_label(GTK_BUTTON(statusButton_), buttonTitle.c_str());
    gtk_widget_set_visible(statusButton_, !buttonTitle.empty());
    stack_.set_visible_child("empty");
}

void RBSourceRowListView::showToast(const std::string& text) {
    if (text.empty()) return;
    adw_toast_overlay_add_toast(overlay_, adw_toast_new(text.c_str()));
}

RBScreenFeedback RBSourceRowListView::feedback() {
    using namespace rb_row_list_detail;
    RBScreenFeedback f;
    std::weak_ptr<bool> alive = alive_;
    f.toast = [this, alive](RBToastKind, const std::string& text) {
        if (alive.lock() && *alive.lock()) showToast(text);
    };
    f.message = [this, alive](const std::string& title, const std::string& ok, std::function<void(bool)> answer) {
        if (!alive.lock()) return;
        auto* held = new DialogAnswer{[answer](const std::string& response, GtkWidget*) { answer(response == "ok"); }};
        GtkWidget* d = dialog(*this, title, held);
        adw_message_dialog_add_responses(ADW_MESSAGE_DIALOG(d), "cancel", yw::localized("Cancel").c_str(), "ok",
                                         ok.c_str(), nullptr);
        gtk_window_present(GTK_WINDOW(d));
    };
    f.sheet = [this, alive](const std::vector<std::string>& titles, std::function<void(int)> answer) {
        if (!alive.lock()) return;
        auto* held = new DialogAnswer{[answer](const std::string& response, GtkWidget*) {
            answer(response.rfind("r", 0) == 0 ? std::atoi(response.c_str() + 1) : 0);
        }};
        GtkWidget* d = dialog(*this, "", held);
        adw_message_dialog_add_response(ADW_MESSAGE_DIALOG(d), "cancel", yw::localized("Cancel").c_str());
        for (std::size_t i = 0; i < titles.size(); ++i) {
            const std::string id = "r" + std::to_string(i + 2);
            adw_message_dialog_add_response(ADW_MESSAGE_DIALOG(d), id.c_str(), titles[i].c_str());
        }
        gtk_window_present(GTK_WINDOW(d));
    };
    f.prompt = [this, alive](const std::string& title, std::function<void(const std::string&, bool)> answer) {
        if (!alive.lock()) return;
        GtkWidget* entry = gtk_entry_new();
        auto* held = new DialogAnswer{[answer, entry](const std::string& response, GtkWidget*) {
            const char* text = gtk_editable_get_text(GTK_EDITABLE(entry));
            answer(text ? text : "", response != "ok");
        }};
        GtkWidget* d = dialog(*this, title, held);
        adw_message_dialog_set_extra_child(ADW_MESSAGE_DIALOG(d), entry);
        adw_message_dialog_add_responses(ADW_MESSAGE_DIALOG(d), "cancel", yw::localized("Cancel").c_str(), "ok",
                                         yw::localized("OK").c_str(), nullptr);
        gtk_window_present(GTK_WINDOW(d));
    };
    f.copy = [this, alive](const std::string& text) {
        if (alive.lock()) get_clipboard()->set_text(text);
    };
    return f;
}

void RBSourceRowListView::checkTopRow() {
    if (!onTopRow || !list_) return;
    // The row widget under the list's top edge.
    std::optional<RBSourceListRow> top;
    // The pick may land on a row's own margin, that is on the list's item widget around it.
    for (auto* w = list_->pick(list_->get_width() / 2.0, 1.0); w && w != list_; w = w->get_parent()) {
        auto it = bound_.find(w);
        if (it == bound_.end() && w->get_first_child()) it = bound_.find(w->get_first_child());
        if (it == bound_.end()) continue;
        if (it->second < rows_.size()) top = rows_[it->second];
        break;
    }
    onTopRow(top);
}

void RBSourceRowListView::setMarkedSection(std::optional<std::size_t> section) {
    if (section == markedSection_) return;
    markedSection_ = section;
    for (auto& [widget, position] : bound_) {
        const bool marked = position < rows_.size() && rows_[position].header && section &&
                            rows_[position].section == *section;
        if (marked)
            widget->add_css_class("rbsectionselected"), widget->add_css_class("accent");
        else
            widget->remove_css_class("rbsectionselected"), widget->remove_css_class("accent");
    }
}

}  // namespace lunvex::ui
