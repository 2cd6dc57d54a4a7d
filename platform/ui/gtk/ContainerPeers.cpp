// Peers of the containers: navigation (a header bar with a back button over a
// GtkStack), tabs (AdwViewStack with a switcher) and split (GtkPaned).
#include <adwaita.h>
#include <gtk/gtk.h>

#include <map>
#include <string>

#include "ui/NavigationController.h"
#include "ui/SplitViewController.h"
#include "ui/TabBarController.h"
#include "ui/gtk/FramePeer.h"
#include "ui/gtk/ToolbarPeer.h"

namespace pf::ui {

namespace gtk {

namespace container_peers_detail {
GtkWidget* own(GtkWidget* w) {
    g_object_ref_sink(w);
    return w;
}
GtkWidget* widgetOf(View& v) { return v.peer() ? static_cast<GtkWidget*>(v.peer()->widget()) : nullptr; }
}  // namespace container_peers_detail

class NavigationPeer : public ViewPeer {
public:
    explicit NavigationPeer(NavigationView& view) : view_(view) {
        namespace d = container_peers_detail;
        box_ = d::own(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
        header_ = gtk_header_bar_new();
        gtk_header_bar_set_show_title_buttons(GTK_HEADER_BAR(header_), FALSE);
        title_ = gtk_label_new(nullptr);
        gtk_widget_add_css_class(title_, "title");
        gtk_header_bar_set_title_widget(GTK_HEADER_BAR(header_), title_);
        back_ = gtk_button_new_from_icon_name("go-previous-symbolic");
        gtk_widget_set_name(back_, "pf-back-button");
        gtk_widget_set_tooltip_text(back_, "Back");
        g_signal_connect(back_, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
                             auto* peer = static_cast<NavigationPeer*>(self);
                             if (auto* nav = peer->view_.navigationController()) nav->pop(true);
                         }),
                         this);
        gtk_header_bar_pack_start(GTK_HEADER_BAR(header_), back_);
        stack_ = gtk_stack_new();
        gtk_stack_set_transition_type(GTK_STACK(stack_), GTK_STACK_TRANSITION_TYPE_SLIDE_LEFT_RIGHT);
        gtk_stack_set_transition_duration(GTK_STACK(stack_), guint(NavigationController::kTransitionDuration * 1000));
        gtk_widget_set_vexpand(stack_, TRUE);
        gtk_widget_set_hexpand(stack_, TRUE);
        toolbar_ = gtk_action_bar_new();
        gtk_box_append(GTK_BOX(box_), header_);
        gtk_box_append(GTK_BOX(box_), stack_);
        gtk_box_append(GTK_BOX(box_), toolbar_);
        applyCommon(view_, box_);
        sync();
    }
    ~NavigationPeer() override {
        for (auto& [v, w] : pages_) gtk_stack_remove(GTK_STACK(stack_), w);
        if (gtk_widget_get_parent(box_)) gtk_widget_unparent(box_);
        g_object_unref(box_);
    }
    void* widget() override { return box_; }
    void update(ViewChange change) override {
        if (change == ViewChange::Content) {
            sync();
        } else if (change != ViewChange::Frame && change != ViewChange::Display) {
            applyCommon(view_, box_);
        }
    }
    void addChild(View& child, std::size_t) override {
        GtkWidget* w = container_peers_detail::widgetOf(child);
        if (!w || pages_.count(&child)) return;
        pages_[&child] = w;
        gtk_stack_add_child(GTK_STACK(stack_), w);
        gtk_stack_set_visible_child(GTK_STACK(stack_), w);
        sync();
    }
    void removeChild(View& child) override {
        auto it = pages_.find(&child);
        if (it == pages_.end()) return;
        gtk_stack_remove(GTK_STACK(stack_), it->second);
        pages_.erase(it);
    }

private:
    void sync() {
        auto* nav = view_.navigationController();
        if (!nav) return;
        auto top = nav->topViewController();
        std::string title = top ? (top->navigationItem().title.empty() ? top->title() : top->navigationItem().title) : "";
        gtk_label_set_text(GTK_LABEL(title_), title.c_str());
        bool canGoBack = nav->viewControllers().size() > 1 && !(top && top->navigationItem().hidesBackButton);
        gtk_widget_set_visible(back_, canGoBack);
        gtk_widget_set_visible(header_, !nav->isNavigationBarHidden());
        const double barHeight = nav->navigationBarHeight();
        gtk_widget_set_size_request(header_, -1,
                                    barHeight > NavigationController::kDefaultBarHeight ? int(barHeight) : -1);
        setWidgetStyle(header_, barAppearanceStyle(nav->barAppearance(), ".title"));
        // The top controller's bar items and toolbar items.
        for (GtkWidget* w : itemWidgets_) {
            GtkWidget* parent = gtk_widget_get_parent(w);
            if (parent && GTK_IS_ACTION_BAR(gtk_widget_get_ancestor(w, GTK_TYPE_ACTION_BAR))) {
                gtk_action_bar_remove(GTK_ACTION_BAR(toolbar_), w);
            } else if (parent) {
                gtk_header_bar_remove(GTK_HEADER_BAR(header_), w);
            }
        }
        itemWidgets_.clear();
        if (top) {
            for (const auto& item : top->navigationItem().leftBarButtonItems) {
                GtkWidget* w = makeBarButton(item);
                gtk_header_bar_pack_start(GTK_HEADER_BAR(header_), w);
                itemWidgets_.push_back(w);
            }
            for (const auto& item : top->navigationItem().rightBarButtonItems) {
                GtkWidget* w = makeBarButton(item);
                gtk_header_bar_pack_end(GTK_HEADER_BAR(header_), w);
                itemWidgets_.push_back(w);
            }
            for (const auto& item : top->toolbarItems()) {
                GtkWidget* w = makeBarButton(item);
                gtk_action_bar_pack_start(GTK_ACTION_BAR(toolbar_), w);
                itemWidgets_.push_back(w);
            }
        }
        gtk_widget_set_visible(toolbar_, !nav->isToolbarHidden());
        if (top && top->isViewLoaded()) {
            auto it = pages_.find(top->view().get());
            if (it != pages_.end()) gtk_stack_set_visible_child(GTK_STACK(stack_), it->second);
        }
    }

    NavigationView& view_;
    GtkWidget* box_;
    GtkWidget* header_;
    GtkWidget* title_;
    GtkWidget* back_;
    GtkWidget* stack_;
    GtkWidget* toolbar_;
    std::vector<GtkWidget*> itemWidgets_;
    std::map<View*, GtkWidget*> pages_;
};

class TabBarPeer : public ViewPeer {
public:
    explicit TabBarPeer(TabBarView& view) : view_(view) {
        box_ = container_peers_detail::own(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
        stack_ = adw_view_stack_new();
        switcher_ = adw_view_switcher_new();
        adw_view_switcher_set_stack(ADW_VIEW_SWITCHER(switcher_), ADW_VIEW_STACK(stack_));
        adw_view_switcher_set_policy(ADW_VIEW_SWITCHER(switcher_), ADW_VIEW_SWITCHER_POLICY_WIDE);
        gtk_widget_set_vexpand(stack_, TRUE);
        gtk_box_append(GTK_BOX(box_), switcher_);
        gtk_box_append(GTK_BOX(box_), stack_);
        rebuild();
        g_signal_connect(stack_, "notify::visible-child-name", G_CALLBACK(+[](GObject*, GParamSpec*, gpointer self) {
                             auto* peer = static_cast<TabBarPeer*>(self);
                             if (peer->syncing_) return;
                             const char* name = adw_view_stack_get_visible_child_name(ADW_VIEW_STACK(peer->stack_));
                             if (!name) return;
                             if (auto* tabs = peer->view_.tabBarController()) tabs->userSelected(std::stol(name + 4));
                         }),
                         this);
        applyCommon(view_, box_);
    }
    ~TabBarPeer() override {
        if (child_) gtk_box_remove(GTK_BOX(holderFor(childIndex_)), child_);
        if (gtk_widget_get_parent(box_)) gtk_widget_unparent(box_);
        g_object_unref(box_);
    }
    void* widget() override { return box_; }
    void update(ViewChange change) override {
        if (change == ViewChange::Content) {
            rebuild();
        } else if (change != ViewChange::Frame && change != ViewChange::Display) {
            applyCommon(view_, box_);
        }
    }
    void addChild(View& child, std::size_t) override {
        auto* tabs = view_.tabBarController();
        GtkWidget* w = container_peers_detail::widgetOf(child);
        if (!tabs || !w) return;
        if (child_) removeChild(*childView_);
        rebuild();
        childIndex_ = tabs->selectedIndex();
        GtkWidget* holder = holderFor(childIndex_);
        if (!holder) return;
        gtk_widget_set_hexpand(w, TRUE);
        gtk_widget_set_vexpand(w, TRUE);
        gtk_box_append(GTK_BOX(holder), w);
        child_ = w;
        childView_ = &child;
        syncing_ = true;
        adw_view_stack_set_visible_child(ADW_VIEW_STACK(stack_), holder);
        syncing_ = false;
    }
    void removeChild(View& child) override {
        if (&child != childView_ || !child_) return;
        if (GtkWidget* holder = holderFor(childIndex_)) gtk_box_remove(GTK_BOX(holder), child_);
        child_ = nullptr;
        childView_ = nullptr;
    }

private:
    GtkWidget* holderFor(long index) {
        return index >= 0 && std::size_t(index) < holders_.size() ? holders_[std::size_t(index)] : nullptr;
    }
    void rebuild() {
        auto* tabs = view_.tabBarController();
        if (!tabs) return;
        syncing_ = true;
        // One placeholder page per tab; the selected child's widget sits in its page.
        while (holders_.size() < tabs->viewControllers().size()) {
            std::size_t i = holders_.size();
            GtkWidget* holder = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
            std::string name = "tab-" + std::to_string(i);
            adw_view_stack_add_named(ADW_VIEW_STACK(stack_), holder, name.c_str());
            holders_.push_back(holder);
        }
        for (std::size_t i = 0; i < holders_.size(); ++i) {
            AdwViewStackPage* page = adw_view_stack_get_page(ADW_VIEW_STACK(stack_), holders_[i]);
            auto& item = tabs->tabBarItem(i);
            std::string title = item.title.empty() ? tabs->viewControllers()[i]->title() : item.title;
            adw_view_stack_page_set_title(page, title.c_str());
            if (!item.imageName.empty()) adw_view_stack_page_set_icon_name(page, item.imageName.c_str());
            adw_view_stack_page_set_badge_number(page, guint(std::atoi(item.badgeValue.c_str())));
            adw_view_stack_page_set_needs_attention(page, !item.badgeValue.empty());
        }
        if (GtkWidget* holder = holderFor(tabs->selectedIndex())) {
            adw_view_stack_set_visible_child(ADW_VIEW_STACK(stack_), holder);
        }
        syncing_ = false;
    }

    TabBarView& view_;
    GtkWidget* box_;
    GtkWidget* stack_;
    GtkWidget* switcher_;
    std::vector<GtkWidget*> holders_;
    GtkWidget* child_ = nullptr;
    View* childView_ = nullptr;
    long childIndex_ = -1;
    bool syncing_ = false;
};

class SplitPeer : public ViewPeer {
public:
    explicit SplitPeer(SplitView& view) : view_(view) {
        paned_ = container_peers_detail::own(gtk_paned_new(GTK_ORIENTATION_HORIZONTAL));
        gtk_paned_set_resize_start_child(GTK_PANED(paned_), FALSE);
        gtk_paned_set_shrink_start_child(GTK_PANED(paned_), FALSE);
        gtk_paned_set_shrink_end_child(GTK_PANED(paned_), FALSE);
        g_signal_connect(paned_, "notify::position", G_CALLBACK(+[](GObject*, GParamSpec*, gpointer self) {
                             auto* peer = static_cast<SplitPeer*>(self);
                             if (auto* split = peer->view_.splitViewController(); split && !peer->syncing_) {
                                 split->primaryWidthChanged(gtk_paned_get_position(GTK_PANED(peer->paned_)));
                             }
                         }),
                         this);
        applyCommon(view_, paned_);
        sync();
    }
    ~SplitPeer() override {
        gtk_paned_set_start_child(GTK_PANED(paned_), nullptr);
        gtk_paned_set_end_child(GTK_PANED(paned_), nullptr);
        if (gtk_widget_get_parent(paned_)) gtk_widget_unparent(paned_);
        g_object_unref(paned_);
    }
    void* widget() override { return paned_; }
    void update(ViewChange change) override {
        if (change == ViewChange::Content) {
            sync();
        } else if (change != ViewChange::Frame && change != ViewChange::Display) {
            applyCommon(view_, paned_);
        }
    }
    void addChild(View& child, std::size_t) override {
        auto* split = view_.splitViewController();
        GtkWidget* w = container_peers_detail::widgetOf(child);
        if (!split || !w) return;
        bool primary = split->primary() && split->primary()->isViewLoaded() && split->primary()->view().get() == &child;
        if (primary) {
            gtk_paned_set_start_child(GTK_PANED(paned_), w);
        } else {
            gtk_paned_set_end_child(GTK_PANED(paned_), w);
        }
        sync();
    }
    void removeChild(View& child) override {
        GtkWidget* w = container_peers_detail::widgetOf(child);
        if (w && gtk_paned_get_start_child(GTK_PANED(paned_)) == w) gtk_paned_set_start_child(GTK_PANED(paned_), nullptr);
        if (w && gtk_paned_get_end_child(GTK_PANED(paned_)) == w) gtk_paned_set_end_child(GTK_PANED(paned_), nullptr);
    }

private:
    void sync() {
        auto* split = view_.splitViewController();
        if (!split) return;
        syncing_ = true;
        gtk_paned_set_position(GTK_PANED(paned_), int(split->preferredPrimaryColumnWidth()));
        if (GtkWidget* start = gtk_paned_get_start_child(GTK_PANED(paned_))) {
            gtk_widget_set_visible(start, !split->isPrimaryHidden());
        }
        syncing_ = false;
    }

    SplitView& view_;
    GtkWidget* paned_;
    bool syncing_ = false;
};

}  // namespace gtk

std::unique_ptr<ViewPeer> makeNavigationPeer(NavigationView& view) { return std::make_unique<gtk::NavigationPeer>(view); }
std::unique_ptr<ViewPeer> makeTabBarPeer(TabBarView& view) { return std::make_unique<gtk::TabBarPeer>(view); }
std::unique_ptr<ViewPeer> makeSplitPeer(SplitView& view) { return std::make_unique<gtk::SplitPeer>(view); }

}  // namespace pf::ui
