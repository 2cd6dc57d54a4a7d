#include "app/shell/RBMainSplitViewController.h"

#include <adwaita.h>
#include <gtkmm.h>

#include "app/shell/root/RBMeViewController.h"
#include "app/shell/router/RBNavigation.h"
#include "app/shell/router/RBPresentation.h"
#include "app/shell/router/RBRouter.h"
#include "app/shell/router/RBScreen.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex::shell {

namespace {
constexpr const char* kTabNames[] = {"home", "feeds", "me"};
constexpr const char* kTabTitles[] = {"Home", "Feeds", "Me"};
constexpr const char* kTabIcons[] = {"go-home-symbolic", "application-rss+xml-symbolic", "avatar-default-symbolic"};
// The Feeds tab's screen, made by class name.
constexpr const char* kFeedsTabClass = "RBRSViewController";
// Below this width the automatic mode hides the primary column.
constexpr int kWideWidth = 700;

// A screen that a later change brings: its title on an empty page.
GtkWidget* titledPlaceholder(const char* title, const char* icon) {
    GtkWidget* page = adw_status_page_new();
    adw_status_page_set_title(ADW_STATUS_PAGE(page), title);
    adw_status_page_set_icon_name(ADW_STATUS_PAGE(page), icon);
    return page;
}
}  // namespace

struct RBMainSplitViewController::Impl {
    Gtk::Paned paned{Gtk::Orientation::HORIZONTAL};
    Gtk::Box primary{Gtk::Orientation::VERTICAL};
    GtkWidget* stack = nullptr;     // AdwViewStack: the tab bar controller
    GtkWidget* switcher = nullptr;  // its AdwViewSwitcherBar
    GtkWidget* detail = nullptr;    // the detail controller's empty screen
    RBMeViewController me;
    // The Home tab's screen, from the class the screen libraries register.
    RBScreenPtr home;
    // The Feeds tab's holder; its screen is made when the tab is first shown.
    Gtk::Box feeds{Gtk::Orientation::VERTICAL};
    RBScreenPtr feedsScreen;
    std::unique_ptr<RBNavigation> master, detailNav;
    std::unique_ptr<RBPresentation> presentation;
    // The screen owns its widget: out of the holder before it goes.
    ~Impl() {
        if (feedsScreen && feedsScreen->hasWidget()) feeds.remove(feedsScreen->widget());
    }
};

RBMainSplitViewController::RBMainSplitViewController() : impl_(std::make_unique<Impl>()) {
    auto& d = *impl_;
    d.stack = adw_view_stack_new();
    gtk_widget_set_vexpand(d.stack, TRUE);
    d.home = RBRouter::NewViewController("RBMainViewController");
    adw_view_stack_add_titled_with_icon(ADW_VIEW_STACK(d.stack), GTK_WIDGET(d.home->widget().gobj()), kTabNames[0],
                                        kTabTitles[0], kTabIcons[0]);
    adw_view_stack_add_titled_with_icon(ADW_VIEW_STACK(d.stack), GTK_WIDGET(d.feeds.gobj()), kTabNames[1],
                                        kTabTitles[1], kTabIcons[1]);
    adw_view_stack_add_titled_with_icon(ADW_VIEW_STACK(d.stack), GTK_WIDGET(d.me.widget().gobj()), kTabNames[2],
                                        kTabTitles[2], kTabIcons[2]);
    // The Me rows are rebuilt each time the tab is chosen; the Feeds screen
    // is made the first time.
    g_signal_connect(d.stack, "notify::visible-child-name", G_CALLBACK(+[](GObject* stack, GParamSpec*, gpointer impl) {
                         const char* name = adw_view_stack_get_visible_child_name(ADW_VIEW_STACK(stack));
                         auto& d = *static_cast<Impl*>(impl);
                         if (name && std::string(name) == kTabNames[2]) d.me._loadDataSource();
                         if (name && std::string(name) == kTabNames[1] && !d.feedsScreen) {
                             d.feedsScreen = RBRouter::NewViewController(kFeedsTabClass);
                             auto& w = d.feedsScreen->widget();
                             w.set_vexpand(true);
                             d.feeds.append(w);
                         }
                     }),
                     &d);
    d.switcher = adw_view_switcher_bar_new();
    adw_view_switcher_bar_set_stack(ADW_VIEW_SWITCHER_BAR(d.switcher), ADW_VIEW_STACK(d.stack));
    adw_view_switcher_bar_set_reveal(ADW_VIEW_SWITCHER_BAR(d.switcher), TRUE);
    gtk_box_append(d.primary.gobj(), d.stack);
    gtk_box_append(d.primary.gobj(), d.switcher);
    d.primary.set_size_request(320, -1);

    // The detail column's empty screen until an article or site is opened.
    d.detail = titledPlaceholder("Lunvex", "view-reveal-symbolic");
    gtk_widget_set_name(d.detail, "BRSplitDetailHomeEmpty");
    gtk_widget_set_hexpand(d.detail, TRUE);

    d.master = std::make_unique<RBNavigation>(d.primary, "RBMainTabBarController");
    d.detailNav = std::make_unique<RBNavigation>(*Glib::wrap(d.detail), "BRSplitDetailHomeEmpty");
    d.presentation = std::make_unique<RBPresentation>([this]() -> Gtk::Window* {
        return dynamic_cast<Gtk::Window*>(impl_->paned.get_root());
    });
    d.paned.set_start_child(d.master->widget());
    d.paned.set_end_child(d.detailNav->widget());
    d.paned.set_resize_start_child(false);
    d.paned.set_shrink_start_child(false);
    d.paned.set_position(360);

    const auto stored = pf::UserDefaults::standard()->integerForKey(kSplitPreferredDisplayModeKey);
    mode_ = stored >= 0 && stored <= 3 ? stored : 0;
    apply();
}

RBMainSplitViewController::~RBMainSplitViewController() = default;

Gtk::Widget& RBMainSplitViewController::widget() { return impl_->paned; }
RBNavigation& RBMainSplitViewController::masterNavVC() { return *impl_->master; }
RBNavigation& RBMainSplitViewController::detailNavVC() { return *impl_->detailNav; }
RBMeViewController& RBMainSplitViewController::meViewController() { return impl_->me; }
RBPresentation& RBMainSplitViewController::presentation() { return *impl_->presentation; }
RBScreen* RBMainSplitViewController::homeViewController() const { return impl_->home.get(); }
RBScreen* RBMainSplitViewController::feedsViewController() const { return impl_->feedsScreen.get(); }

const char* RBMainSplitViewController::tabName(int index) {
    return index >= 0 && index < 3 ? kTabNames[index] : "";
}

std::string RBMainSplitViewController::visibleTab() const {
    const char* name = adw_view_stack_get_visible_child_name(ADW_VIEW_STACK(impl_->stack));
    return name ? name : "";
}

void RBMainSplitViewController::selectTab(const std::string& name) {
    adw_view_stack_set_visible_child_name(ADW_VIEW_STACK(impl_->stack), name.c_str());
}

std::int64_t RBMainSplitViewController::displayModeForWidth(std::int64_t mode, int width) {
    if (mode != 0) return mode;
    return width == 0 || width >= kWideWidth ? 2 : 1;
}

void RBMainSplitViewController::setPreferredDisplayMode(std::int64_t mode) {
    if (mode < 0 || mode > 3) return;
    mode_ = mode;
    pf::UserDefaults::standard()->setObject(pf::Value(mode), kSplitPreferredDisplayModeKey);
    apply();
}

void RBMainSplitViewController::cycleDisplayMode() {
    switch (mode_) {
    case 2: setPreferredDisplayMode(3); break;
    case 3: setPreferredDisplayMode(0); break;
    default: setPreferredDisplayMode(2); break;
    }
}

void RBMainSplitViewController::apply() {
    const auto shown = displayModeForWidth(mode_, impl_->paned.get_width());
    impl_->master->widget().set_visible(shown != 1);
}

}  // namespace lunvex::shell
