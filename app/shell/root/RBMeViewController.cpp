#include "app/shell/root/RBMeViewController.h"

#include <gtkmm.h>

#include <map>

#include "app/shell/router/RBRouter.h"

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
RBMeViewController::~RBMeViewController() = default;

Gtk::Widget& RBMeViewController::widget() {
    if (!scroller_) {
        auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
        scroller->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
        scroller->set_vexpand(true);
        content_ = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 12);
        content_->set_margin(12);
        scroller->set_child(*content_);
        scroller->set_name("RBMeViewController");
        scroller_ = scroller;
        _loadDataSource();
    }
    return *scroller_;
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
    case 2: return RBRouter::RouterToFlagVC(flagType);
    case 3: return RBRouter::RouterToSourceOption(0, title);
    case 9: RBRouter::RouterDetailToRoot(); return RBRouter::RouterDownloadVc(true);
    case 10: RBRouter::RouterDetailToRoot(); return RBRouter::RouterMyFiles(true);
    case 20: RBRouter::RouterDetailToRoot(); RBRouter::RouterToCustomWebBrowserCompletion([] {}); return true;
    case 99: RBRouter::RouterDetailToRoot(); return RBRouter::RouterRBSetVc(true);
    default: return false;
    }
}

}  // namespace lunvex::shell
