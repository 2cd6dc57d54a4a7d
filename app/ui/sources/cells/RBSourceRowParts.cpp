#include "app/ui/sources/cells/RBSourceRowParts.h"

#include <gtkmm.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/model/QXEModel.h"
#include "app/ui/sources/cells/RBSSCell.h"
#include "app/ui/sources/cells/RBSourceRowPicture.h"
#include "app/ui/views/RBbadgeView.h"

namespace lunvex::ui {

void RBBuildSourceRow(RBSourceRowParts& parts, Gtk::Box& box, const std::vector<Gtk::Button*>& buttons,
                      Gtk::Widget* between) {
    parts.box = &box;
    parts.icon = Gtk::make_managed<Gtk::Image>();
    parts.icon->set_pixel_size(32);
    parts.icon->set_margin_start(12);
    parts.picture = std::make_shared<RBSourceRowPicture>();
    parts.picture->setImage(parts.icon);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 2);
    texts->set_hexpand(true);
    texts->set_valign(Gtk::Align::CENTER);
    parts.title = Gtk::make_managed<Gtk::Label>();
    parts.title->set_xalign(0);
    parts.title->set_ellipsize(Pango::EllipsizeMode::END);
    parts.title->add_css_class("rultitle");
    parts.subtitle = Gtk::make_managed<Gtk::Label>();
    parts.subtitle->set_xalign(0);
    parts.subtitle->set_ellipsize(Pango::EllipsizeMode::END);
    parts.subtitle->add_css_class("dim-label");
    parts.subtitle->add_css_class("caption");
    texts->append(*parts.title);
    texts->append(*parts.subtitle);
    parts.badge = Gtk::make_managed<Gtk::Label>();
    parts.badge->add_css_class("rulbadge");
    parts.badge->set_margin_end(12);
    parts.actions = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 2);
    for (auto* b : buttons) b->add_css_class("flat"), parts.actions->append(*b);
    parts.actions->set_visible(false);
    box.append(*parts.icon);
    box.append(*texts);
    if (between) box.append(*between);
    box.append(*parts.actions);
    box.append(*parts.badge);
}

void RBWatchSourceRow(Gtk::Box& box, std::function<void(bool)> hovered, std::function<void(double, double)> pressed) {
    auto motion = Gtk::EventControllerMotion::create();
    motion->signal_enter().connect([hovered](double, double) { hovered(true); });
    motion->signal_leave().connect([hovered] { hovered(false); });
    box.add_controller(motion);
    auto secondary = Gtk::GestureClick::create();
    secondary->set_button(GDK_BUTTON_SECONDARY);
    secondary->signal_pressed().connect([pressed](int, double x, double y) { pressed(x, y); });
    box.add_controller(secondary);
}

void RBShowArticleRow(const RBSourceRowParts& parts, const QXEModel& article) {
    parts.title->set_text(article.showTitle().value_or(""));
    parts.subtitle->set_text(article.readed() ? yw::localized("标记未读") : std::string());
    parts.subtitle->set_visible(article.readed());
    parts.badge->set_visible(false);
    if (parts.picture) parts.picture->release();
    parts.icon->set_from_icon_name(article.favored() ? "starred-symbolic" : "text-x-generic-symbolic");
}

void RBShowSourceRowTexts(const RBSourceRowParts& parts, RBSSCell& cell) {
    parts.title->set_text(cell.titleLabel().text());
    const auto sub = cell.subTitleLabel().text();
    parts.subtitle->set_text(sub);
    parts.subtitle->set_visible(!sub.empty() && !cell.subTitleLabel().isHidden());
    const auto value = cell.badgeView().badgeValue();
    const bool shown = value >= 1 && value <= RBbadgeView::kMaxShown;
    parts.badge->set_visible(shown);
    if (shown) parts.badge->set_text(std::to_string(value));
}

void RBShowSourceRowPicture(const RBSourceRowParts& parts, const RBRssPtr& source) {
    if (!parts.picture) return;
    const bool folder = std::dynamic_pointer_cast<RBRssAggregateProtocol>(source) != nullptr;
    parts.picture->show(source, folder ? "folder-symbolic" : "application-rss+xml-symbolic");
}

void RBReleaseSourceRow(const RBSourceRowParts& parts) {
    if (parts.picture) parts.picture->release();
}

}  // namespace lunvex::ui
