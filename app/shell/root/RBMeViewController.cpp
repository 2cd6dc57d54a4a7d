#include "app/shell/root/RBMeViewController.h"

#include <gtkmm.h>

#include <map>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"
#include "ui/StyleSheet.h"

namespace lunvex::shell {

namespace rb_me_detail {
const char* iconFor(const std::string& resource) {
    static const std::map<std::string, const char*> icons = {
        {"ic_setting", "emblem-system-symbolic"},          {"menu-favor-full", "starred-symbolic"},
        {"menu-history", "document-open-recent-symbolic"}, {"menu-deleted", "user-trash-symbolic"},
        {"ic_myfiles", "folder-symbolic"},                 {"ic_mydownload", "folder-download-symbolic"},
        {"Group-Nav", "web-browser-symbolic"},
    };
    auto it = icons.find(resource);
    return it != icons.end() ? it->second : "view-more-symbolic";
}
}  // namespace rb_me_detail

RBMeViewController::RBMeViewController() = default;
RBMeViewController::~RBMeViewController() {
    if (themeToken_) pf::NotificationCenter::defaultCenter().removeObserver(themeToken_);
}

Gtk::Widget& RBMeViewController::widget() {
    if (!scroller_) {
        auto* page = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
        page->set_name("RBMeViewController");
        auto* bar = Gtk::make_managed<Gtk::CenterBox>();
        bar->add_css_class("toolbar");
        auto* title = Gtk::make_managed<Gtk::Label>(yw::localized("Me"));
        title->add_css_class("title");
        bar->set_center_widget(*title);
        rightButton_ = Gtk::make_managed<Gtk::Button>();
        rightButton_->set_name("RBMeThemeButton");
        rightButton_->add_css_class("flat");
        rightButton_->signal_clicked().connect([this] { rightNavButtonAction(); });
        bar->set_end_widget(*rightButton_);
        page->append(*bar);
        auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
        scroller->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
        scroller->set_vexpand(true);
        content_ = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 12);
        content_->set_margin(12);
        scroller->set_child(*content_);
        page->append(*scroller);
        scroller_ = page;
        resetRightNavButton();
        std::weak_ptr<bool> alive = alive_;
        themeToken_ = pf::NotificationCenter::defaultCenter().addObserver(
            kQXSettingThemeDidChangeNotification, nullptr, pf::DispatchQueue::main(),
            [this, alive](const pf::Notification&) {
                if (alive.lock()) setThemeIDChanged();
            });
        _loadDataSource();
    }
    return *scroller_;
}

std::string RBMeViewController::rightNavButtonImage() {
    return Settings::set()->night() ? "menu-day" : "menu-night";
}

void RBMeViewController::resetRightNavButton() {
    if (!rightButton_) return;
    const std::string icon = ui::ThemeIcons::iconName(rightNavButtonImage());
    // The shell's windows are plain GTK ones: the theme icons' folders join
    // the display's icon theme here, once.
    static bool iconFolders = false;
    if (!iconFolders) {
        iconFolders = true;
        GtkIconTheme* theme = gtk_icon_theme_get_for_display(gdk_display_get_default());
        for (const auto& path : pf::ui::StyleSheet::shared().iconResourcePaths())
            gtk_icon_theme_add_resource_path(theme, path.c_str());
    }
    rightButton_->set_icon_name(icon);
    rightButton_->set_tooltip_text(yw::localized(Settings::set()->night() ? "Day" : "Night"));
}

void RBMeViewController::setThemeIDChanged() { resetRightNavButton(); }

void RBMeViewController::rightNavButtonAction() {
    std::weak_ptr<bool> alive = alive_;
    Settings::set()->autoReThemeBlock(
        [alive](std::uint64_t, const std::string&) {
            if (alive.lock()) ui::hudWait(yw::localized("请稍后..."));
        },
        [alive] {
            if (alive.lock()) ui::hudSuccess(yw::localized("Done"));
        });
}

void RBMeViewController::_loadDataSource() {
    sections_ = RSMySectionData::TabMeVCDataSource();
    if (content_) rebuild();
}

void RBMeViewController::rebuild() {
    while (auto* child = content_->get_first_child()) content_->remove(*child);
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& section = sections_[s];
        // The first section shows no header.
        if (s > 0 && !section.title.empty()) {
            auto* header = Gtk::make_managed<Gtk::Label>(section.title);
            header->set_xalign(0);
            header->add_css_class("heading");
            content_->append(*header);
        }
        auto* list = Gtk::make_managed<Gtk::ListBox>();
        list->add_css_class("boxed-list");
        list->set_selection_mode(Gtk::SelectionMode::NONE);
        for (const auto& row : section.rows) {
            auto* line = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 12);
            line->set_margin(10);
            auto* icon = Gtk::make_managed<Gtk::Image>();
            icon->set_from_icon_name(rb_me_detail::iconFor(row.icon));
            icon->set_pixel_size(28);
            auto* label = Gtk::make_managed<Gtk::Label>(row.title);
            label->set_xalign(0);
            line->append(*icon);
            line->append(*label);
            auto* item = Gtk::make_managed<Gtk::ListBoxRow>();
            item->set_child(*line);
            item->set_activatable(true);
            list->append(*item);
        }
        const std::size_t index = s;
        list->signal_row_activated().connect([this, index](Gtk::ListBoxRow* row) {
            if (!row || index >= sections_.size()) return;
            const auto at = std::size_t(row->get_index());
            if (at >= sections_[index].rows.size()) return;
            const auto data = sections_[index].rows[at];
            selectFlagType(data.flagType, data.title);
        });
        content_->append(*list);
    }
}

bool RBMeViewController::selectFlagType(std::int64_t flagType, const std::string& title) {
    switch (flagType) {
    case 0:
    case 1:
    case 2: {
        // On the Me tab's own navigation, over what it shows.
        auto* nav = RBRouter::RootNav();
        if (!nav) return false;
        pf::Dictionary p;
        p.set("flagType", pf::Value(flagType));
        nav->pushViewController(RBRouter::NewViewController("RBFlagTableViewController", p), true);
        return true;
    }
    case 3: return RBRouter::RouterToSourceOption(0, title);
    case 9: RBRouter::RouterDetailToRoot(); return RBRouter::RouterDownloadVc(true);
    case 10: RBRouter::RouterDetailToRoot(); return RBRouter::RouterMyFiles(true);
    case 20: RBRouter::RouterDetailToRoot(); RBRouter::RouterToCustomWebBrowserCompletion([] {}); return true;
    case 99: RBRouter::RouterDetailToRoot(); return RBRouter::RouterRBSetVc(true);
    default: return false;
    }
}

}  // namespace lunvex::shell
