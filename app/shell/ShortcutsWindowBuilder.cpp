#include "app/shell/ShortcutsWindowBuilder.h"

#include <gtkmm.h>

#include "app/shell/ListMenu.h"

namespace lunvex::shell {

std::string shortcutsWindowDescription() {
    std::string xml =
        "<interface><object class=\"GtkShortcutsWindow\" id=\"shortcuts\"><property name=\"modal\">1</property>"
        "<child><object class=\"GtkShortcutsSection\"><property name=\"section-name\">main</property>";
    std::string group;
    for (const auto& command : menuCommandTable()) {
        if (command.menu != group) {
            if (!group.empty()) xml += "</object></child>";
            group = command.menu;
            xml += "<child><object class=\"GtkShortcutsGroup\"><property name=\"title\">" +
                   Glib::Markup::escape_text(group).raw() + "</property>";
        }
        xml += "<child><object class=\"GtkShortcutsShortcut\"><property name=\"title\">" +
               Glib::Markup::escape_text(command.title).raw() + "</property><property name=\"accelerator\">" +
               Glib::Markup::escape_text(command.accelerator).raw() + "</property></object></child>";
    }
    if (!group.empty()) xml += "</object></child>";
    xml += "<child><object class=\"GtkShortcutsGroup\"><property name=\"title\">Article</property>";
    for (const auto& key : articleRowKeyTable())
        xml += "<child><object class=\"GtkShortcutsShortcut\"><property name=\"title\">" +
               Glib::Markup::escape_text(key.title).raw() + "</property><property name=\"accelerator\">" +
               Glib::Markup::escape_text(key.accelerator).raw() + "</property></object></child>";
    xml += "</object></child>";
    xml += "</object></child></object></interface>";
    return xml;
}

Gtk::Window* newShortcutsWindow() {
    GtkBuilder* builder = gtk_builder_new();
    GError* error = nullptr;
    const std::string xml = shortcutsWindowDescription();
    Gtk::Window* window = nullptr;
    if (gtk_builder_add_from_string(builder, xml.c_str(), -1, &error)) {
        auto* object = GTK_WIDGET(gtk_builder_get_object(builder, "shortcuts"));
        window = Glib::wrap(GTK_WINDOW(object), true);
        gtk_window_set_hide_on_close(GTK_WINDOW(object), TRUE);
    } else {
        g_warning("shortcuts window: %s", error ? error->message : "?");
        g_clear_error(&error);
    }
    g_object_unref(builder);
    return window;
}

}  // namespace lunvex::shell
