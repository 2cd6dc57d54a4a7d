#include "app/shell/popmenu/QXBottomPopMenu.h"

#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::shell {

namespace QXBottomPopMenu_detail {

std::vector<std::shared_ptr<QXBottomPopMenu>>& openPopupList() {
    static std::vector<std::shared_ptr<QXBottomPopMenu>> open;
    return open;
}

// Drops a closed popup from the list after the signal that closed it.
void forgetPopup(QXBottomPopMenu* popup) {
    auto& open = openPopupList();
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->get() != popup) continue;
        auto keep = *it;
        open.erase(it);
        Glib::signal_idle().connect_once([keep] {});
        return;
    }
}

}  // namespace QXBottomPopMenu_detail
using namespace QXBottomPopMenu_detail;

QXBottomPopMenu::~QXBottomPopMenu() {
    if (popover_.get_parent()) popover_.unparent();
}

std::vector<Gtk::Button*> QXBottomPopMenu::buttons() {
    auto all = cellButtons_;
    all.push_back(&middle_);
    return all;
}

std::vector<std::shared_ptr<QXBottomPopMenu>> QXBottomPopMenu::openPopups() { return openPopupList(); }

std::shared_ptr<QXBottomPopMenu> QXBottomPopMenu::registerPopup(Gtk::Widget& parent, Gtk::Widget& content) {
    std::shared_ptr<QXBottomPopMenu> popup(new QXBottomPopMenu());
    popup->pageMenu_ = false;
    popup->popover_.set_child(content);
    popup->popover_.set_parent(parent);
    std::weak_ptr<QXBottomPopMenu> weak = popup;
    popup->popover_.signal_closed().connect([weak] {
        if (auto p = weak.lock()) p->closed();
    });
    popup->open_ = true;
    openPopupList().push_back(popup);
    popup->popover_.popup();
    return popup;
}

void QXBottomPopMenu::build(QXPopMenuHost& host, Gtk::Widget& parent, pf::Array items) {
    host_ = &host;
    hostAlive_ = host.aliveToken();
    grid_.set_selection_mode(Gtk::SelectionMode::NONE);
    grid_.set_homogeneous(true);
    grid_.set_min_children_per_line(4);
    grid_.set_max_children_per_line(8);
    for (const auto& item : items) {
        cells_.push_back(PopMenuCell::fromItem(item));
        auto* button = Gtk::make_managed<Gtk::Button>();
        button->add_css_class("flat");
        const std::size_t index = cellButtons_.size();
        button->signal_clicked().connect([this, index] { tap(index); });
        cellButtons_.push_back(button);
        redraws_.push_back(0);
        grid_.insert(*button, -1);
        fillCell(index);
    }
    middle_.set_label(host.private_stringOfMiddleBarItem());
    middle_.signal_clicked().connect([this] {
        const std::string title = middle_.get_label();
        auto self = shared_from_this();
        dismiss(true);
        if (!title.empty() && hostAlive_.lock()) host_->shouldClosePopMenuDidClick(title);
    });
    box_.set_margin(8);
    box_.append(grid_);
    box_.append(middle_);
    popover_.set_child(box_);
    popover_.set_has_arrow(false);
    popover_.set_autohide(true);
    popover_.set_position(Gtk::PositionType::TOP);
    const int width = parent.get_width(), height = parent.get_height();
    popover_.set_size_request(width > 0 ? width : -1, -1);
    popover_.set_parent(parent);
    popover_.set_pointing_to(Gdk::Rectangle(width / 2, height, 1, 1));
    std::weak_ptr<QXBottomPopMenu> weak = weak_from_this();
    popover_.signal_closed().connect([weak] {
        if (auto p = weak.lock()) p->closed();
    });
}

void QXBottomPopMenu::fillCell(std::size_t index) {
    const PopMenuCell& cell = cells_[index];
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 4);
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(cell.imageName());
    image->set_pixel_size(32);
    auto* label = Gtk::make_managed<Gtk::Label>(cell.title());
    content->append(*image);
    content->append(*label);
    // 1 red, 2 grey (a grey cell still takes taps).
    if (cell.tint() == 1) content->add_css_class("error");
    if (cell.tint() == 2) content->add_css_class("dim-label");
    cellButtons_[index]->set_child(*content);
    cellButtons_[index]->set_tooltip_text(cell.title());
    ++redraws_[index];
}

void QXBottomPopMenu::tap(std::size_t index) {
    if (!open_ || !hostAlive_.lock()) return;
    auto self = shared_from_this();
    PopMenuReply reply = host_->shouldClosePopMenuDidClick(cells_[index].action());
    const PopMenuTapResult result = applyPopMenuReply(reply, cells_[index]);
    if (result.changed) fillCell(index);
    switch (result.close) {
    case PopMenuClose::Stay:
        break;
    case PopMenuClose::Immediate:
        dismiss(false);
        break;
    case PopMenuClose::Animated:
        if (result.delaySeconds <= 0) {
            dismiss(true);
            break;
        }
        std::weak_ptr<QXBottomPopMenu> weak = self;
        Glib::signal_timeout().connect_once(
            [weak] {
                if (auto p = weak.lock()) p->dismiss(true);
            },
            unsigned(result.delaySeconds * 1000));
        break;
    }
}

void QXBottomPopMenu::dismiss(bool animated) {
    if (!open_) return;
    (void)animated;  // GTK animates a popover's popdown itself
    popover_.popdown();
    closed();
}

void QXBottomPopMenu::closed() {
    if (!open_) return;
    open_ = false;
    if (pageMenu_ && host_ && hostAlive_.lock()) host_->_pv_setShowingBottomPopMenu(false);
    forgetPopup(this);
}

std::shared_ptr<QXBottomPopMenu> pushBottomPopMenu(QXPopMenuHost& host, Gtk::Widget& parent) {
    if (!host.shouldShowPopMenu() || host.isShowedBottomPopMenu()) return nullptr;
    auto items = host.basePopMenuItems();
    if (!items || items->empty()) return nullptr;
    std::shared_ptr<QXBottomPopMenu> menu(new QXBottomPopMenu());
    host._pv_setShowingBottomPopMenu(true);
    menu->build(host, parent, std::move(*items));
    menu->open_ = true;
    openPopupList().push_back(menu);
    menu->popover_.popup();
    if (!menu->cellButtons_.empty()) menu->cellButtons_.front()->grab_focus();
    return menu;
}

std::shared_ptr<QXBottomPopMenu> cachePopup(const QXPopMenuHost& host) {
    for (const auto& popup : openPopupList())
        if (popup->isPageMenu() && popup->belongsTo(host) && popup->isOpen()) return popup;
    return nullptr;
}

void dismissBottomPopMenu(QXPopMenuHost& host) {
    if (!pf::DispatchQueue::isMainThread()) {
        std::weak_ptr<bool> alive = host.aliveToken();
        QXPopMenuHost* target = &host;
        pf::DispatchQueue::main()->async([alive, target] {
            if (alive.lock()) dismissBottomPopMenu(*target);
        });
        return;
    }
    for (const auto& popup : QXBottomPopMenu::openPopups()) {
        if (popup->isPageMenu() || host.shouldDismissPopMenu(false)) popup->dismiss(false);
    }
}

bool hasPopMenu(const QXPopMenuHost& host) { return host.isShowedBottomPopMenu() || !openPopupList().empty(); }

}  // namespace lunvex::shell
