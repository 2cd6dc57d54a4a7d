#include "app/ui/sources/home/RBSourceSearchFrame.h"

#include <adwaita.h>
#include <gtkmm.h>

#include "app/ui/sources/home/RBSearchScopeView.h"

namespace lunvex::ui {

void RBBuildScopedSearchBar(RBSearchScopeView& scope, const std::vector<std::string>& titles, long selected,
                            std::function<void(long)> scopeChosen, Gtk::SearchBar*& bar, Gtk::SearchEntry*& entry,
                            Gtk::ToggleButton* (&scopes)[2]) {
    entry = Gtk::make_managed<Gtk::SearchEntry>();
    entry->set_hexpand(true);
    auto* scopeBox = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 0);
    scopeBox->add_css_class("linked");
    for (int i = 0; i < 2; ++i) {
        scopes[i] = Gtk::make_managed<Gtk::ToggleButton>(i < static_cast<int>(titles.size()) ? titles[i] : "");
        scopeBox->append(*scopes[i]);
    }
    scopes[1]->set_group(*scopes[0]);
    scopes[0]->set_active(true);
    scope.setScopeChanged([scopeChosen](RBSearchScopeView&, const std::optional<std::string>&, long index) {
        if (scopeChosen) scopeChosen(index);
    });
    scope.setScopeTitles(titles, selected);
    for (int i = 0; i < 2; ++i) {
        auto* button = scopes[i];
        button->signal_toggled().connect([&scope, button, i] {
            if (button->get_active()) scope.segmentCtlChanged(i);
        });
    }
    auto* searchBox = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 6);
    searchBox->append(*entry);
    searchBox->append(*scopeBox);
    bar = Gtk::make_managed<Gtk::SearchBar>();
    bar->set_child(*searchBox);
    bar->connect_entry(*entry);
    bar->set_show_close_button(true);
}

Gtk::Box* RBMakeSearchListBar(const std::string& heading, Gtk::SearchBar& searchBar,
                              const std::vector<Gtk::Widget*>& before, const std::vector<Gtk::Widget*>& after) {
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    bar->set_margin_start(8);
    bar->set_margin_end(8);
    bar->set_margin_top(4);
    bar->set_margin_bottom(4);
    auto* label = Gtk::make_managed<Gtk::Label>(heading);
    label->add_css_class("title-3");
    label->set_hexpand(true);
    label->set_xalign(0);
    auto* searchButton = Gtk::make_managed<Gtk::ToggleButton>();
    searchButton->set_icon_name("system-search-symbolic");
    searchButton->add_css_class("flat");
    Glib::Binding::bind_property(searchButton->property_active(), searchBar.property_search_mode_enabled(),
                                 Glib::Binding::Flags::BIDIRECTIONAL);
    bar->append(*label);
    for (auto* w : before) bar->append(*w);
    bar->append(*searchButton);
    for (auto* w : after) bar->append(*w);
    return bar;
}

std::unique_ptr<Gtk::Box> RBMakeSearchListFrame(const std::string& name, Gtk::Box& bar, Gtk::SearchBar& searchBar,
                                                Gtk::Stack& stack, GtkWidget*& overlay) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
    column->append(bar);
    column->append(searchBar);
    column->append(stack);
    overlay = adw_toast_overlay_new();
    adw_toast_overlay_set_child(ADW_TOAST_OVERLAY(overlay), GTK_WIDGET(column->gobj()));

    auto outer = std::make_unique<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
    outer->set_name(name);
    gtk_box_append(outer->gobj(), overlay);
    gtk_widget_set_vexpand(overlay, TRUE);
    searchBar.set_key_capture_widget(*outer);
    return outer;
}

void RBAddSearchListKeys(Gtk::Widget& outer, Gtk::SearchBar& searchBar, Gtk::SearchEntry& entry,
                         const std::vector<std::pair<std::string, std::function<bool()>>>& keys) {
    auto controller = Gtk::ShortcutController::create();
    controller->set_scope(Gtk::ShortcutScope::MANAGED);
    auto add = [&](const std::string& trigger, std::function<bool()> action) {
        auto callback = Gtk::CallbackAction::create(
            [action](Gtk::Widget&, const Glib::VariantBase&) { return action(); });
        controller->add_shortcut(Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string(trigger), callback));
    };
    for (const auto& [trigger, action] : keys) add(trigger, action);
    add("<Primary>f", [bar = &searchBar, field = &entry] {
        bar->set_search_mode(true);
        field->grab_focus();
        return true;
    });
    outer.add_controller(controller);
}

}  // namespace lunvex::ui
