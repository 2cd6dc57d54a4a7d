#pragma once
// The widgets of a two-line row of the source lists (a feed or a found
// article): picture, title over subtitle, the hover buttons and the unread
// badge, built and filled alike by the lists that show such rows. Main
// thread only.
#include <functional>
#include <memory>
#include <vector>

#include "app/sources/manager/RBSourceProtocols.h"

namespace Gtk {
class Box;
class Button;
class Image;
class Label;
class Widget;
}  // namespace Gtk

namespace lunvex {
class QXEModel;
}  // namespace lunvex

namespace lunvex::ui {

class RBSSCell;
class RBSourceRowPicture;

struct RBSourceRowParts {
    Gtk::Box* box = nullptr;
    Gtk::Image* icon = nullptr;
    Gtk::Label* title = nullptr;
    Gtk::Label* subtitle = nullptr;
    Gtk::Label* badge = nullptr;
    Gtk::Box* actions = nullptr;
    // Fills icon with the row's feed picture (made by RBBuildSourceRow).
    std::shared_ptr<RBSourceRowPicture> picture;
};

// Fills the horizontal box: picture, texts, `between` (when given), the
// hidden box of buttons (made flat) and the badge.
void RBBuildSourceRow(RBSourceRowParts& parts, Gtk::Box& box, const std::vector<Gtk::Button*>& buttons,
                      Gtk::Widget* between = nullptr);
// Hover tells hovered (true on entering, false on leaving); a secondary
// press tells pressed where.
void RBWatchSourceRow(Gtk::Box& box, std::function<void(bool)> hovered, std::function<void(double, double)> pressed);
// The same for a row with source, article and actions: the buttons show
// while it is hovered and holds either; menu hears a secondary press.
template <class Row>
void RBWatchSourceRow(Gtk::Box& box, std::weak_ptr<Row> weak, std::function<void(Row&, double, double)> menu) {
    RBWatchSourceRow(
        box,
        [weak](bool inside) {
            if (auto row = weak.lock()) row->actions->set_visible(inside && (row->source || row->article));
        },
        [weak, menu](double x, double y) {
            if (auto row = weak.lock()) menu(*row, x, y);
        });
}
// A found article: its title, the read mark, no badge, its favour picture.
void RBShowArticleRow(const RBSourceRowParts& parts, const QXEModel& article);
// A feed: the cell's title, subtitle and unread badge.
void RBShowSourceRowTexts(const RBSourceRowParts& parts, RBSSCell& cell);
// A feed's or folder's picture: its header image, a theme icon meanwhile.
void RBShowSourceRowPicture(const RBSourceRowParts& parts, const RBRssPtr& source);
// The row was recycled: its picture load stops and the image is let go.
void RBReleaseSourceRow(const RBSourceRowParts& parts);

}  // namespace lunvex::ui
