#include "app/ui/articles/aggregate/RBAggregateHeaderStrip.h"

#include <giomm/liststore.h>
#include <gtkmm.h>

#include <cmath>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex::ui {

// One carousel cell: a member's title and unread count, or the add cell.
class RBAggregateHeaderCellItem : public Glib::Object {
public:
    static Glib::RefPtr<RBAggregateHeaderCellItem> make(long index, const RBSourceItemPtr& feed) {
        auto item = Glib::make_refptr_for_instance(new RBAggregateHeaderCellItem());
        item->index = index;
        item->title = feed ? feed->title() : yw::localized("Adding");
        item->badge = feed ? feed->badgeValue() : 0;
        return item;
    }
    long index = 0;
    std::string title;
    std::int64_t badge = 0;

private:
    RBAggregateHeaderCellItem() : Glib::ObjectBase(typeid(RBAggregateHeaderCellItem)) {}
};

struct RBAggregateHeaderStrip::Store {
    Glib::RefPtr<Gio::ListStore<RBAggregateHeaderCellItem>> items = Gio::ListStore<RBAggregateHeaderCellItem>::create();
};

RBAggregateHeaderStrip::RBAggregateHeaderStrip(RBAggregateHeaderViewPtr header)
    : header_(std::move(header)), store_(std::make_unique<Store>()) {
    box_ = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
    box_->set_size_request(-1, static_cast<int>(RBAggregateHeaderView::DefaultHeight()));
    box_->set_vexpand(false);
    auto heading = Gtk::make_managed<Gtk::Label>(yw::localized("常读订阅源"));
    heading->set_xalign(0);
    heading->set_margin_start(16);
    heading->add_css_class("dim-label");
    box_->append(*heading);
    auto row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL);
    row->set_vexpand(false);
    row->set_size_request(-1, static_cast<int>(RBAggregateHeaderView::DefaultHeight()) - 30);
    left_ = Gtk::make_managed<Gtk::Button>();
    left_->set_icon_name("go-previous-symbolic");
    left_->add_css_class("flat");
    right_ = Gtk::make_managed<Gtk::Button>();
    right_->set_icon_name("go-next-symbolic");
    right_->add_css_class("flat");

    auto factory = Gtk::SignalListItemFactory::create();
    std::weak_ptr<int> alive = alive_;
    factory->signal_setup().connect([this, alive](const Glib::RefPtr<Gtk::ListItem>& li) {
        auto cell = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
        cell->set_size_request(static_cast<int>(RBAggregateHeaderView::CELLWith()), -1);
        cell->set_valign(Gtk::Align::CENTER);
        auto title = Gtk::make_managed<Gtk::Label>();
        title->set_ellipsize(Pango::EllipsizeMode::END);
        title->set_max_width_chars(12);
        auto badge = Gtk::make_managed<Gtk::Label>();
        badge->add_css_class("dim-label");
        cell->append(*title);
        cell->append(*badge);
        auto press = Gtk::GestureLongPress::create();
        std::weak_ptr<Gtk::ListItem> weakItem = li;
        press->signal_pressed().connect([this, alive, weakItem](double, double) {
            auto item = weakItem.lock();
            auto cellItem = item ? std::dynamic_pointer_cast<RBAggregateHeaderCellItem>(item->get_item()) : nullptr;
            if (!alive.expired() && cellItem) header_->cellLongPressed(cellItem->index);
        });
        cell->add_controller(press);
        li->set_child(*cell);
    });
    factory->signal_bind().connect([](const Glib::RefPtr<Gtk::ListItem>& li) {
        auto item = std::dynamic_pointer_cast<RBAggregateHeaderCellItem>(li->get_item());
        auto* cell = dynamic_cast<Gtk::Box*>(li->get_child());
        auto* title = cell ? dynamic_cast<Gtk::Label*>(cell->get_first_child()) : nullptr;
        auto* badge = title ? dynamic_cast<Gtk::Label*>(title->get_next_sibling()) : nullptr;
        if (!item || !badge) return;
        title->set_text(item->title);
        badge->set_text(item->badge > 0 ? std::to_string(item->badge) : std::string());
    });
    auto selection = Gtk::NoSelection::create(store_->items);
    auto list = Gtk::make_managed<Gtk::ListView>(selection, factory);
    list->set_orientation(Gtk::Orientation::HORIZONTAL);
    list->set_single_click_activate(true);
    list->signal_activate().connect([this, alive](guint position) {
        if (alive.expired()) return;
        if (auto item = store_->items->get_item(position)) header_->cellTapped(item->index);
    });
    scroller_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller_->set_policy(Gtk::PolicyType::EXTERNAL, Gtk::PolicyType::NEVER);
    scroller_->set_hexpand(true);
    scroller_->set_child(*list);
    scroller_->get_hadjustment()->signal_value_changed().connect([this, alive] {
        if (!alive.expired()) updatePosButton();
    });
    scroller_->get_hadjustment()->signal_changed().connect([this, alive] {
        if (!alive.expired()) updatePosButton();
    });
    left_->signal_clicked().connect([this, alive] {
        if (!alive.expired()) step(false);
    });
    right_->signal_clicked().connect([this, alive] {
        if (!alive.expired()) step(true);
    });
    row->append(*left_);
    row->append(*scroller_);
    row->append(*right_);
    box_->append(*row);

    header_->reloadCarousel = [this, alive] {
        if (!alive.expired()) reload();
    };
    box_->signal_map().connect([this, alive] {
        if (!alive.expired()) header_->setInWindow(true);
    });
    box_->signal_unmap().connect([this, alive] {
        if (!alive.expired()) header_->setInWindow(false);
    });
}

RBAggregateHeaderStrip::~RBAggregateHeaderStrip() { header_->reloadCarousel = nullptr; }

Gtk::Widget* RBAggregateHeaderStrip::widget() const { return box_; }

long RBAggregateHeaderStrip::shownCells() const { return static_cast<long>(store_->items->get_n_items()); }

void RBAggregateHeaderStrip::reload() {
    std::vector<Glib::RefPtr<RBAggregateHeaderCellItem>> cells;
    for (long i = 0; i < header_->cellCount(); ++i) cells.push_back(RBAggregateHeaderCellItem::make(i, header_->itemAt(i)));
    store_->items->splice(0, store_->items->get_n_items(), cells);
    updatePosButton();
}

long RBAggregateHeaderStrip::pages() const {
    auto adj = scroller_->get_hadjustment();
    const double page = adj->get_page_size();
    if (page <= 0) return 1;
    return static_cast<long>(std::ceil(adj->get_upper() / RBAggregateHeaderView::CELLWith() -
                                       page / RBAggregateHeaderView::CELLWith())) + 1;
}

long RBAggregateHeaderStrip::currentIndex() const {
    return static_cast<long>(std::lround(scroller_->get_hadjustment()->get_value() / RBAggregateHeaderView::CELLWith()));
}

void RBAggregateHeaderStrip::updatePosButton() {
    auto b = RBAggregateHeaderView::updatePosButton(pages(), currentIndex());
    left_->set_opacity(b.left ? 1 : 0);
    left_->set_can_target(b.left);
    right_->set_opacity(b.right ? 1 : 0);
    right_->set_can_target(b.right);
}

void RBAggregateHeaderStrip::step(bool forward) {
    const long current = currentIndex();
    const long total = pages();
    if (forward ? current + 1 == total : current == 0) return;
    scroller_->get_hadjustment()->set_value(static_cast<double>(current + (forward ? 1 : -1)) *
                                            RBAggregateHeaderView::CELLWith());
}

}  // namespace lunvex::ui
