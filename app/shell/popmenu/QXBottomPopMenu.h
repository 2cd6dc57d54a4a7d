#pragma once
// QXBottomPopMenu: the page menu on screen, a popover rising from the bottom
// edge of the window with a grid of icon-and-title cells and a middle button.
// Each tap goes to the host's shouldClosePopMenuDidClick and the reply moves
// the cell and closes the menu. Every open popup is listed here, so that
// dismissBottomPopMenu and hasPopMenu see all windows. Main thread only.
#include <gtkmm.h>

#include <memory>
#include <vector>

#include "app/shell/popmenu/PopMenuCell.h"
#include "app/shell/popmenu/QXPopMenuHost.h"

namespace lunvex::shell {

class QXBottomPopMenu : public std::enable_shared_from_this<QXBottomPopMenu> {
public:
    ~QXBottomPopMenu();

    Gtk::Popover& popover() { return popover_; }
    const std::vector<PopMenuCell>& cells() const { return cells_; }
    // The cell buttons in order, then the middle button.
    std::vector<Gtk::Button*> buttons();
    Gtk::Button& middleButton() { return middle_; }
    bool isPageMenu() const { return pageMenu_; }
    bool isOpen() const { return open_; }
    bool belongsTo(const QXPopMenuHost& host) const { return host_ == &host; }
    // Closes the popover; animated closes let it fade, else it goes at once.
    void dismiss(bool animated);
    long redrawCount(std::size_t cell) const { return cell < redraws_.size() ? redraws_[cell] : 0; }

    // Open popups of every window, page menus or not.
    static std::vector<std::shared_ptr<QXBottomPopMenu>> openPopups();
    // A plain popup (not a page menu) over parent, listed like the menus.
    static std::shared_ptr<QXBottomPopMenu> registerPopup(Gtk::Widget& parent, Gtk::Widget& content);

private:
    friend std::shared_ptr<QXBottomPopMenu> pushBottomPopMenu(QXPopMenuHost&, Gtk::Widget&);
    QXBottomPopMenu() = default;
    void build(QXPopMenuHost& host, Gtk::Widget& parent, pf::Array items);
    void fillCell(std::size_t index);
    void tap(std::size_t index);
    void closed();

    Gtk::Popover popover_;
    Gtk::Box box_{Gtk::Orientation::VERTICAL, 6};
    Gtk::FlowBox grid_;
    Gtk::Button middle_;
    std::vector<PopMenuCell> cells_;
    std::vector<Gtk::Button*> cellButtons_;
    std::vector<long> redraws_;
    QXPopMenuHost* host_ = nullptr;
    std::weak_ptr<bool> hostAlive_;
    bool pageMenu_ = true;
    bool open_ = false;
};

// Shows the host's menu over parent (its width); nil when the host shows no
// menu, has no items or already shows one.
std::shared_ptr<QXBottomPopMenu> pushBottomPopMenu(QXPopMenuHost& host, Gtk::Widget& parent);
// The host's open menu, if any.
std::shared_ptr<QXBottomPopMenu> cachePopup(const QXPopMenuHost& host);
// Closes every page menu of every window at once (and the popups the host's
// shouldDismissPopMenu claims); from another thread it hops to the main one.
void dismissBottomPopMenu(QXPopMenuHost& host);
// YES while the host's menu or any popup is open.
bool hasPopMenu(const QXPopMenuHost& host);

}  // namespace lunvex::shell
