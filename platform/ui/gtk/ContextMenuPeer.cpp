// Context menus as GtkPopoverMenu over a GMenu. Items without an application
// action get one in a "menu" action group on the popover.
#include <gtk/gtk.h>

#include <string>

#include "ui/Application.h"
#include "ui/ContextMenuInteraction.h"
#include "ui/ViewPeer.h"

namespace pf::ui {

namespace context_menu_detail {

struct Handlers {
    std::vector<std::shared_ptr<MenuAction>> actions;
};

void build(GMenu* out, const Menu& menu, GSimpleActionGroup* group, Handlers& handlers) {
    for (const auto& element : menu.children) {
        if (auto a = std::get_if<std::shared_ptr<MenuAction>>(&element)) {
            if ((*a)->attributes & kMenuHidden) continue;
            std::string detailed;
            if (!(*a)->identifier.empty() && Application::shared().hasAction((*a)->identifier)) {
                detailed = "app." + (*a)->identifier;
            } else {
                std::string name = "item" + std::to_string(handlers.actions.size());
                GSimpleAction* action = g_simple_action_new(name.c_str(), nullptr);
                g_simple_action_set_enabled(action, !((*a)->attributes & kMenuDisabled));
                auto* holder = new std::shared_ptr<MenuAction>(*a);
                g_signal_connect_data(action, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer data) {
                                          (*static_cast<std::shared_ptr<MenuAction>*>(data))->perform();
                                      }),
                                      holder, +[](gpointer data, GClosure*) {
                                          delete static_cast<std::shared_ptr<MenuAction>*>(data);
                                      },
                                      GConnectFlags(0));
                g_action_map_add_action(G_ACTION_MAP(group), G_ACTION(action));
                g_object_unref(action);
                handlers.actions.push_back(*a);
                detailed = "menu." + name;
            }
            g_menu_append(out, (*a)->title.c_str(), detailed.c_str());
        } else if (auto m = std::get_if<std::shared_ptr<Menu>>(&element)) {
            GMenu* sub = g_menu_new();
            build(sub, **m, group, handlers);
            if ((*m)->displayInline) {
                g_menu_append_section(out, nullptr, G_MENU_MODEL(sub));
            } else {
                g_menu_append_submenu(out, (*m)->title.c_str(), G_MENU_MODEL(sub));
            }
            g_object_unref(sub);
        }
    }
}

}  // namespace context_menu_detail

ContextMenuInteraction::~ContextMenuInteraction() { dismiss(); }

bool ContextMenuInteraction::present(Point location) {
    dismiss();
    auto view = view_.lock();
    if (!view || !provider_) return false;
    menu_ = provider_(location);
    if (!menu_) return false;
    if (!Application::shared().isGtk() || !view->peer()) return true;
    auto* anchor = static_cast<GtkWidget*>(view->peer()->widget());
    GMenu* model = g_menu_new();
    GSimpleActionGroup* group = g_simple_action_group_new();
    context_menu_detail::Handlers handlers;
    context_menu_detail::build(model, *menu_, group, handlers);
    GtkWidget* popover = gtk_popover_menu_new_from_model(G_MENU_MODEL(model));
    g_object_unref(model);
    gtk_widget_insert_action_group(popover, "menu", G_ACTION_GROUP(group));
    g_object_unref(group);
    gtk_widget_set_parent(popover, anchor);
    GdkRectangle at{int(location.x), int(location.y), 1, 1};
    gtk_popover_set_pointing_to(GTK_POPOVER(popover), &at);
    gtk_popover_set_has_arrow(GTK_POPOVER(popover), FALSE);
    gtk_popover_popup(GTK_POPOVER(popover));
    popover_ = popover;
    return true;
}

void ContextMenuInteraction::dismiss() {
    if (!popover_) return;
    auto* popover = static_cast<GtkWidget*>(popover_);
    popover_ = nullptr;
    gtk_popover_popdown(GTK_POPOVER(popover));
    // A popover given a parent must be unparented by its owner.
    gtk_widget_unparent(popover);
}

}  // namespace pf::ui
