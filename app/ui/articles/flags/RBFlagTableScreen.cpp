#include "app/ui/articles/flags/RBFlagTableScreen.h"

#include <giomm/liststore.h>
#include <glibmm/main.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/ui/articles/list/RBTitleSummaryCell.h"

namespace lunvex::ui {

namespace {

// One article row with its list fields (never its body).
class RBFlagRowItem : public Glib::Object {
public:
    static Glib::RefPtr<RBFlagRowItem> row(const QXEModelPtr& model) {
        auto item = Glib::make_refptr_for_instance(new RBFlagRowItem());
        if (model) {
            item->title = model->showTitle().value_or("");
            item->summary = model->showDesc().value_or("");
            item->favored = model->favored();
        }
        return item;
    }
    std::string title, summary;
    bool favored = false;

private:
    RBFlagRowItem() : Glib::ObjectBase(typeid(RBFlagRowItem)) {}
};


const char* layoutIcon() {
    // The text-only layout shows the picture icon to switch back, and the other way round.
    return Settings::set()->listNoImage() ? "view-list-symbolic" : "view-list-bullet-symbolic";
}

}  // namespace

struct RBFlagTableScreen::Store {
    Glib::RefPtr<Gio::ListStore<RBFlagRowItem>> items = Gio::ListStore<RBFlagRowItem>::create();
    Glib::RefPtr<Gtk::SingleSelection> selection;
};

RBFlagTableScreen::RBFlagTableScreen(pf::Dictionary parameters, RBFlagTableViewControllerPtr list)
    : parameters_(std::move(parameters)), store_(std::make_unique<Store>()) {
    if (list) {
        list_ = std::move(list);
    } else {
        const pf::Value* f = parameters_.find("flagType");
        list_ = RBFlagTableViewController::make(f && f->isNumber() ? f->integerValue() : 0);
    }
}

RBFlagTableScreen::~RBFlagTableScreen() {
    list_->setTable(nullptr);
    list_->onRowChanged = nullptr;
    list_->onFailMessage = nullptr;
    list_->onScrollToRow = nullptr;
}

long RBFlagTableScreen::storeItemCount() const { return static_cast<long>(store_->items->get_n_items()); }

std::unique_ptr<Gtk::Widget> RBFlagTableScreen::makeWidget() {
    auto box = std::make_unique<Gtk::Box>(Gtk::Orientation::VERTICAL);
    box->set_name("RBFlagTableViewController");
    box->set_hexpand(true);
    box->set_vexpand(true);

    auto bar = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    bar->set_margin(8);
    auto titleLabel = Gtk::make_managed<Gtk::Label>(list_->title());
    titleLabel->add_css_class("title-4");
    titleLabel->set_hexpand(true);
    titleLabel->set_xalign(0);
    bar->append(*titleLabel);
    layoutButton_ = Gtk::make_managed<Gtk::Button>();
    layoutButton_->set_icon_name(layoutIcon());
    layoutButton_->add_css_class("flat");
    layoutButton_->signal_clicked().connect([this] {
        Settings::set()->setListNoImage(!Settings::set()->listNoImage());
        layoutButton_->set_icon_name(layoutIcon());
        Glib::signal_idle().connect_once([this] { reloadRows(); });
    });
    bar->append(*layoutButton_);
    if (!list_->clearButtonTitle().empty()) {
        clearButton_ = Gtk::make_managed<Gtk::Button>();
        clearButton_->set_icon_name("view-more-symbolic");
        clearButton_->add_css_class("flat");
        clearButton_->set_tooltip_text(list_->clearButtonTitle());
        clearButton_->signal_clicked().connect([this] { showClearSheet(); });
        bar->append(*clearButton_);
    }
    box->append(*bar);

    auto factory = Gtk::SignalListItemFactory::create();
    factory->signal_setup().connect([](const Glib::RefPtr<Gtk::ListItem>& li) {
        li->set_child(*RBMakeTitleSummaryCell(kItemHeight, true));
    });
    factory->signal_bind().connect([](const Glib::RefPtr<Gtk::ListItem>& li) {
        auto item = std::dynamic_pointer_cast<RBFlagRowItem>(li->get_item());
        auto* cell = dynamic_cast<Gtk::Box*>(li->get_child());
        if (!item || !cell) return;
        Gtk::Label *title = nullptr, *summary = nullptr;
        RBTitleSummaryLabels(cell, title, summary);
        if (!title || !summary) return;
        title->set_text(RBOneLine(item->title));
        summary->set_text(RBOneLine(item->summary));
        summary->set_visible(!item->summary.empty() && !Settings::set()->listNoDesc());
    });

    store_->selection = Gtk::SingleSelection::create(store_->items);
    store_->selection->set_autoselect(false);
    store_->selection->set_can_unselect(true);
    listView_ = Gtk::make_managed<Gtk::ListView>(store_->selection, factory);
    listView_->add_css_class("rb-article-list");
    listView_->set_single_click_activate(false);
    listView_->signal_activate().connect([this](guint position) { activateRow(static_cast<long>(position)); });
    // The swipe actions become the row's context menu.
    auto click = Gtk::GestureClick::create();
    click->set_button(GDK_BUTTON_SECONDARY);
    click->signal_pressed().connect([this](int, double x, double y) {
        auto adj = scroller_->get_vadjustment();
        const long row = static_cast<long>(std::floor((y + adj->get_value()) / kItemHeight));
        if (row >= 0 && row < storeItemCount()) showRowMenu(row, x, y);
    });
    listView_->add_controller(click);

    scroller_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller_->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroller_->set_vexpand(true);
    scroller_->set_child(*listView_);
    scroller_->signal_edge_reached().connect([this](Gtk::PositionType edge) {
        if (edge == Gtk::PositionType::TOP) list_->scrolledToTopEdge();
        else if (edge == Gtk::PositionType::BOTTOM) list_->scrolledToBottomEdge();
    });
    scroller_->get_vadjustment()->signal_changed().connect([this] { applyPendingScroll(); });
    box->append(*scroller_);

    footerLabel_ = Gtk::make_managed<Gtk::Label>();
    footerLabel_->add_css_class("dim-label");
    footerLabel_->set_margin_bottom(8);
    box->append(*footerLabel_);
    infoLabel_ = Gtk::make_managed<Gtk::Label>();
    infoLabel_->set_visible(false);
    box->append(*infoLabel_);

    list_->onRowChanged = [this](long row) { refreshRow(row); };
    list_->onFailMessage = [this](const std::string& text) { showInfo(text); };
    list_->setTable(this);
    list_->viewDidLoad();
    return box;
}

void RBFlagTableScreen::reloadRows() {
    std::vector<Glib::RefPtr<RBFlagRowItem>> items;
    for (const auto& m : list_->rows()) items.push_back(RBFlagRowItem::row(m));
    store_->items->splice(0, store_->items->get_n_items(), items);
    if (scroller_) scroller_->get_vadjustment()->set_value(0);
}

void RBFlagTableScreen::applyChanges(const RBListChanges& c) {
    auto& items = store_->items;
    std::vector<RBIndexPath> deleted = c.deletedRows;
    std::sort(deleted.rbegin(), deleted.rend());
    for (const auto& p : deleted)
        if (p.row >= 0 && p.row < storeItemCount()) items->remove(static_cast<guint>(p.row));
    // Insertions come as runs of rows; each run is one splice.
    std::vector<RBIndexPath> inserted = c.insertedRows;
    std::sort(inserted.begin(), inserted.end());
    const auto rows = list_->rows();
    for (std::size_t i = 0; i < inserted.size();) {
        std::size_t j = i + 1;
        while (j < inserted.size() && inserted[j].row == inserted[j - 1].row + 1) ++j;
        std::vector<Glib::RefPtr<RBFlagRowItem>> run;
        for (std::size_t k = i; k < j; ++k) {
            const auto r = static_cast<std::size_t>(inserted[k].row);
            run.push_back(RBFlagRowItem::row(r < rows.size() ? rows[r] : nullptr));
        }
        items->splice(static_cast<guint>(std::min<long>(inserted[i].row, storeItemCount())), 0, run);
        i = j;
    }
}

std::vector<RBIndexPath> RBFlagTableScreen::visibleRows() const {
    std::vector<RBIndexPath> out;
    double top = 0, height = 8 * kItemHeight;
    if (scroller_) {
        auto adj = scroller_->get_vadjustment();
        top = adj->get_value();
        if (adj->get_page_size() > 0) height = adj->get_page_size();
    }
    const long first = static_cast<long>(std::floor(top / kItemHeight));
    const long last = std::min(storeItemCount(), static_cast<long>(std::ceil((top + height) / kItemHeight)));
    for (long r = first; r < last; ++r) out.push_back(RBIndexPath::make(r, 0));
    return out;
}

void RBFlagTableScreen::scrollRowToTop(RBIndexPath row) {
    pendingScroll_ = static_cast<double>(row.row) * kItemHeight;
    applyPendingScroll();
}

void RBFlagTableScreen::applyPendingScroll() {
    if (!scroller_ || pendingScroll_ < 0) return;
    auto adj = scroller_->get_vadjustment();
    // The list grows to its new height after the splice: wait for the room.
    if (adj->get_upper() - adj->get_page_size() + 0.5 < pendingScroll_ &&
        adj->get_upper() + 0.5 < static_cast<double>(storeItemCount()) * kItemHeight)
        return;
    adj->set_value(pendingScroll_);
    pendingScroll_ = -1;
}

void RBFlagTableScreen::setUserInteractionEnabled(bool on) {
    if (listView_) listView_->set_sensitive(on);
}

void RBFlagTableScreen::refreshControlsChanged() {
    if (!footerLabel_) return;
    const auto& f = list_->footer();
    footerLabel_->set_visible(f.installed && !f.hidden);
    footerLabel_->set_text(list_->nextMoreDesc());
}

void RBFlagTableScreen::showInfo(const std::string& text) {
    if (!infoLabel_) return;
    infoLabel_->set_text(text);
    infoLabel_->set_visible(true);
    Glib::signal_timeout().connect_once(
        [label = infoLabel_, alive = std::weak_ptr<RBFlagTableViewController>(list_)] {
            if (alive.lock()) label->set_visible(false);
        },
        1500);
}

bool RBFlagTableScreen::isVisible() const { return scroller_ && scroller_->get_mapped(); }

void RBFlagTableScreen::refreshRow(long row) {
    auto m = list_->rowAt(row);
    if (!m || row >= storeItemCount()) return;
    store_->items->splice(static_cast<guint>(row), 1, {RBFlagRowItem::row(m)});
}

void RBFlagTableScreen::activateRow(long row) {
    if (auto m = list_->rowAt(row)) list_->_gotoShowMode(m);
    if (store_->selection) store_->selection->unselect_all();
}

void RBFlagTableScreen::showClearSheet() {
    if (list_->rowCount() == 0 || !clearButton_) return;
    list_->rightNavButtonAction([this](std::function<void(bool)> answer) {
        if (sheet_) sheet_->unparent();
        sheet_ = Gtk::make_managed<Gtk::Popover>();
        auto column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 6);
        column->set_margin(6);
        auto clear = Gtk::make_managed<Gtk::Button>(list_->clearButtonTitle());
        clear->add_css_class("destructive-action");
        auto cancel = Gtk::make_managed<Gtk::Button>(yw::localized("Cancel"));
        column->append(*clear);
        column->append(*cancel);
        sheet_->set_child(*column);
        sheet_->set_parent(*clearButton_);
        auto shared = std::make_shared<std::function<void(bool)>>(std::move(answer));
        clear->signal_clicked().connect([this, shared] {
            sheet_->popdown();
            if (*shared) std::exchange(*shared, nullptr)(true);
        });
        cancel->signal_clicked().connect([this, shared] {
            sheet_->popdown();
            if (*shared) std::exchange(*shared, nullptr)(false);
        });
        sheet_->popup();
    }, [this](bool ok) { showInfo(yw::localized(ok ? "Done" : "Failure")); });
}

void RBFlagTableScreen::showRowMenu(long row, double x, double y) {
    auto article = list_->rowAt(row);
    if (!article) return;
    if (rowMenu_) rowMenu_->unparent();
    rowMenu_ = Gtk::make_managed<Gtk::Popover>();
    auto column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 2);
    column->set_margin(4);
    auto add = [&](const std::string& title, std::function<void()> action) {
        auto b = Gtk::make_managed<Gtk::Button>(title);
        b->add_css_class("flat");
        b->signal_clicked().connect([this, action = std::move(action)] {
            rowMenu_->popdown();
            action();
        });
        column->append(*b);
    };
    std::weak_ptr<RBFlagTableViewController> weak = list_;
    // Each action finds the article's row again when it runs.
    auto rowOf = [weak, article]() -> long {
        auto l = weak.lock();
        auto r = l ? l->rowOfModel(article) : std::nullopt;
        return r ? *r : -1;
    };
    if (auto lead = list_->leadingSwipeTitle(article); !lead.empty())
        add(lead, [weak, rowOf] {
            if (auto l = weak.lock(); l && rowOf() >= 0) l->_cellSwipFavorTableViewIndexPath(rowOf(), nullptr);
        });
    const auto trailing = list_->trailingSwipeTitles(article);
    if (trailing.size() == 2) {
        add(trailing[0], [this, weak, rowOf] {
            auto l = weak.lock();
            if (!l || rowOf() < 0) return;
            if (!l->isDelteTypeMode()) {
                l->_cellSwipDeleteTableViewIndexPath(rowOf(), nullptr);
                return;
            }
            // Deleting for good asks first.
            auto dialog = Gtk::make_managed<Gtk::Popover>();
            auto col = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 6);
            col->set_margin(6);
            col->append(*Gtk::make_managed<Gtk::Label>(yw::localized("确认完全删除吗？")));
            auto ok = Gtk::make_managed<Gtk::Button>(yw::localized("确认"));
            ok->add_css_class("destructive-action");
            auto cancel = Gtk::make_managed<Gtk::Button>(yw::localized("Cancel"));
            col->append(*ok);
            col->append(*cancel);
            dialog->set_child(*col);
            dialog->set_parent(*listView_);
            ok->signal_clicked().connect([dialog, weak, rowOf] {
                dialog->popdown();
                if (auto l2 = weak.lock(); l2 && rowOf() >= 0) l2->_cellSwipDeleteTableViewIndexPath(rowOf(), nullptr);
            });
            cancel->signal_clicked().connect([dialog] { dialog->popdown(); });
            dialog->signal_closed().connect([dialog] {
                Glib::signal_idle().connect_once([dialog] { dialog->unparent(); });
            });
            dialog->popup();
        });
        add(trailing[1], [weak, rowOf] {
            auto l = weak.lock();
            if (!l || rowOf() < 0) return;
            if (l->isDelteTypeMode()) l->_cellSwipCancelDeleteTableViewIndexPath(rowOf(), nullptr);
            else l->_cellSwipMarkTableViewIndexPath(rowOf(), nullptr);
        });
    }
    rowMenu_->set_child(*column);
    rowMenu_->set_parent(*listView_);
    Gdk::Rectangle at(static_cast<int>(x), static_cast<int>(y), 1, 1);
    rowMenu_->set_pointing_to(at);
    rowMenu_->popup();
}

}  // namespace lunvex::ui
