#include "app/ui/sources/home/TVAggregateHeaderView.h"

#include <gtkmm.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/sources/cells/RBRssSourceAdapter.h"
#include "app/ui/sources/home/CVCAHCell.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

namespace aggregate_header_detail {

// One tile's place in the strip's store.
class TileEntry : public Glib::Object {
public:
    static Glib::RefPtr<TileEntry> create(long index) {
        auto e = Glib::make_refptr_for_instance<TileEntry>(new TileEntry());
        e->index = index;
        return e;
    }
    long index = 0;

protected:
    TileEntry() : Glib::ObjectBase(typeid(TileEntry)) {}
};

}  // namespace aggregate_header_detail

namespace ahd = aggregate_header_detail;

struct TVAggregateHeaderView::Display {
    std::unique_ptr<Gtk::Box> box;
    Glib::RefPtr<Gio::ListStore<ahd::TileEntry>> store;
    Gtk::ListView* list = nullptr;
};

std::shared_ptr<TVAggregateHeaderView> TVAggregateHeaderView::make() {
    return std::shared_ptr<TVAggregateHeaderView>(new TVAggregateHeaderView());
}

TVAggregateHeaderView::~TVAggregateHeaderView() {
    if (display_ && display_->list) {
        display_->list->set_model({});
        display_->list->set_factory({});
    }
}

std::string TVAggregateHeaderView::headText() const { return yw::localized("常读订阅源"); }

std::shared_ptr<RBSourceAggregateItem> TVAggregateHeaderView::getAdpter() const {
    return rsAdpter_ ? rsAdpter_->currentSourceAggregateItem() : nullptr;
}

void TVAggregateHeaderView::reloadItems() {
    auto folder = getAdpter();
    items_ = folder ? folder->frequentReadingfeeds() : std::vector<std::shared_ptr<RBSourceItem>>{};
}

void TVAggregateHeaderView::setAdpter(const RBRssPtr& aggregate) {
    if (aggregate && rsAdpter_ && rsAdpter_->source() == aggregate) return;
    if (aggregate) {
        rsAdpter_ = RBRssSourceAdapter::make();
        rsAdpter_->setSource(aggregate);
        std::weak_ptr<TVAggregateHeaderView> weak = weak_from_this();
        rsAdpter_->setAggregateSourceListChanged(
            [weak](RBRssSourceAdapter& adapter, const std::shared_ptr<RBSourceAggregateItem>&) {
                auto self = weak.lock();
                if (!self || self->rsAdpter_.get() != &adapter) return;
                corvik::QXDispatch::ASYN_Main([weak] {
                    if (auto me = weak.lock()) {
                        me->reloadItems();
                        me->reloadData();
                    }
                });
            });
        reloadItems();
    } else {
        const bool had = !items_.empty();
        rsAdpter_.reset();
        items_.clear();
        if (!had) return;
    }
    if (inWindow && inWindow()) {
        std::weak_ptr<TVAggregateHeaderView> weak = weak_from_this();
        corvik::QXDispatch::ASYN_Main([weak] {
            if (auto self = weak.lock()) self->reloadData();
        });
    }
}

std::shared_ptr<CVCAHCell> TVAggregateHeaderView::cellForItem(long index) {
    if (index < 0 || index >= numberOfItems()) return nullptr;
    while (static_cast<long>(tiles_.size()) <= index) tiles_.push_back(CVCAHCell::make());
    auto tile = tiles_[static_cast<std::size_t>(index)];
    tile->setAdpter(items_[static_cast<std::size_t>(index)]);
    return tile;
}

void TVAggregateHeaderView::didSelectItem(long index) {
    if (index < 0 || index >= static_cast<long>(tiles_.size()) || index >= numberOfItems()) return;
    if (selectItem_) selectItem_(*this, tiles_[static_cast<std::size_t>(index)]->getAdpter());
}

void TVAggregateHeaderView::reloadData() {
    ++reloads_;
    if (!display_ || !display_->store) return;
    std::vector<Glib::RefPtr<ahd::TileEntry>> entries;
    for (long i = 0; i < numberOfItems(); ++i) entries.push_back(ahd::TileEntry::create(i));
    display_->store->splice(0, display_->store->get_n_items(), entries);
}

Gtk::Widget& TVAggregateHeaderView::widget() {
    if (display_) return *display_->box;
    display_ = std::make_unique<Display>();
    auto& d = *display_;
    d.box = std::make_unique<Gtk::Box>(Gtk::Orientation::VERTICAL, 4);
    d.box->set_name("TVAggregateHeaderView");
    d.box->set_size_request(-1, static_cast<int>(DefaultHeight()));
    auto* heading = Gtk::make_managed<Gtk::Label>(headText());
    heading->set_xalign(0);
    heading->set_margin_start(12);
    heading->add_css_class("rulDistitle");
    d.store = Gio::ListStore<ahd::TileEntry>::create();
    auto factory = Gtk::SignalListItemFactory::create();
    factory->signal_setup().connect([](const Glib::RefPtr<Gtk::ListItem>& item) {
        auto* tile = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 4);
        tile->set_size_request(static_cast<int>(CVCAHCell::CELLWith()), -1);
        auto* icon = Gtk::make_managed<Gtk::Image>();
        icon->set_pixel_size(40);
        icon->add_css_class("rulavatarimg");
        auto* title = Gtk::make_managed<Gtk::Label>();
        title->set_ellipsize(Pango::EllipsizeMode::END);
        title->add_css_class("rulmistitle");
        auto* badge = Gtk::make_managed<Gtk::Label>();
        badge->add_css_class("rulbadge");
        tile->append(*icon);
        tile->append(*title);
        tile->append(*badge);
        item->set_child(*tile);
    });
    std::weak_ptr<TVAggregateHeaderView> weak = weak_from_this();
    factory->signal_bind().connect([weak](const Glib::RefPtr<Gtk::ListItem>& item) {
        auto self = weak.lock();
        auto entry = std::dynamic_pointer_cast<ahd::TileEntry>(item->get_item());
        auto* tile = dynamic_cast<Gtk::Box*>(item->get_child());
        if (!self || !entry || !tile) return;
        auto cell = self->cellForItem(entry->index);
        if (!cell) return;
        auto* icon = dynamic_cast<Gtk::Image*>(tile->get_first_child());
        auto* title = icon ? dynamic_cast<Gtk::Label*>(icon->get_next_sibling()) : nullptr;
        auto* badge = title ? dynamic_cast<Gtk::Label*>(title->get_next_sibling()) : nullptr;
        if (!icon || !title || !badge) return;
        icon->set_from_icon_name("application-rss+xml-symbolic");
        // The tile's labels follow its feed until it is bound again.
        cell->contentChanged = [title, badge](CVCAHCell& c) {
            title->set_text(c.title());
            badge->set_visible(c.badge().has_value());
            badge->set_text(c.badge() ? std::to_string(*c.badge()) : std::string());
        };
        cell->updatUI();
    });
    factory->signal_unbind().connect([weak](const Glib::RefPtr<Gtk::ListItem>& item) {
        auto self = weak.lock();
        auto entry = std::dynamic_pointer_cast<ahd::TileEntry>(item->get_item());
        if (self && entry && entry->index < static_cast<long>(self->tiles_.size()))
            self->tiles_[static_cast<std::size_t>(entry->index)]->contentChanged = nullptr;
    });
    d.list = Gtk::make_managed<Gtk::ListView>(Gtk::NoSelection::create(d.store), factory);
    d.list->set_orientation(Gtk::Orientation::HORIZONTAL);
    d.list->set_single_click_activate(true);
    d.list->signal_activate().connect([weak](guint position) {
        if (auto self = weak.lock()) self->didSelectItem(static_cast<long>(position));
    });
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::PolicyType::AUTOMATIC, Gtk::PolicyType::NEVER);
    scroller->set_child(*d.list);
    scroller->set_vexpand(true);
    d.box->append(*heading);
    d.box->append(*scroller);
    Gtk::Box* box = d.box.get();
    inWindow = [box] { return box->get_root() != nullptr; };
    reloadData();
    return *d.box;
}

}  // namespace lunvex::ui
