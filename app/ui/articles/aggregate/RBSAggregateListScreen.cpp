#include "app/ui/articles/aggregate/RBSAggregateListScreen.h"

#include <adwaita.h>
#include <giomm/liststore.h>
#include <glibmm/main.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/articles/list/RBTitleSummaryCell.h"

namespace lunvex::ui {

// One row of the store: a block's header, an article or a block's more row.
class RBAggregateRowItem : public Glib::Object {
public:
    enum class Kind { Header, Article, More };
    static Glib::RefPtr<RBAggregateRowItem> make(const pf::Value& row) {
        auto item = Glib::make_refptr_for_instance(new RBAggregateRowItem());
        if (auto block = row.asObjectOf<RBListModel>()) {
            item->kind = Kind::Header;
            item->title = block->source() ? block->source()->title() : std::string();
            item->block = block;
        } else if (auto more = row.asObjectOf<RBNumberModel>()) {
            item->kind = Kind::More;
            item->title = more->numberDesc();
            item->more = more;
        } else if (auto m = row.asObjectOf<QXEModel>()) {
            item->title = m->showTitle().value_or("");
            item->summary = m->showDesc().value_or("");
            item->read = m->browsed();
            item->article = m;
        }
        return item;
    }
    Kind kind = Kind::Article;
    bool read = false;
    std::weak_ptr<QXEModel> article;
    std::string title, summary;
    std::weak_ptr<RBListModel> block;
    std::weak_ptr<RBNumberModel> more;

private:
    RBAggregateRowItem() : Glib::ObjectBase(typeid(RBAggregateRowItem)) {}
};

struct RBSAggregateListScreen::Store {
    Glib::RefPtr<Gio::ListStore<RBAggregateRowItem>> items = Gio::ListStore<RBAggregateRowItem>::create();
};


RBSAggregateListScreen::RBSAggregateListScreen(pf::Dictionary parameters)
    : parameters_(std::move(parameters)), list_(RBSAggregateListController::make()), store_(std::make_unique<Store>()) {}

RBSAggregateListScreen::~RBSAggregateListScreen() {
    if (list_->table() == this) list_->didPopViewControllerAnimated();
    list_->setTable(nullptr);
    panel_.dismiss();
}

void RBSAggregateListScreen::showTopPanel(const std::string& text, const std::string& icon,
                                          std::function<bool(int)> tap) {
    (void)icon;  // the toast carries no icon
    panel_.show(text, std::move(tap));
}

void RBSAggregateListScreen::setTopPanelText(const std::string& text) { panel_.setText(text); }

void RBSAggregateListScreen::dismissTopPanel() { panel_.dismiss(); }

void RBSAggregateListScreen::clickTopPanel(int code) { panel_.click(code); }

std::string RBSAggregateListScreen::title() const {
    const pf::Value& t = parameters_.get("title");
    if (t.isString()) return t.asString();
    auto s = list_->source();
    return s ? s->title() : std::string();
}

long RBSAggregateListScreen::storeItemCount() const { return static_cast<long>(store_->items->get_n_items()); }

long RBSAggregateListScreen::offsetOfSection(long section) const {
    long at = 0;
    for (long s = 0; s < section && s < static_cast<long>(counts_.size()); ++s) at += counts_[static_cast<std::size_t>(s)];
    return at;
}

std::unique_ptr<Gtk::Widget> RBSAggregateListScreen::makeWidget() {
    auto box = std::make_unique<Gtk::Box>(Gtk::Orientation::VERTICAL);
    box->set_name("RBSAggregateListController");
    box->set_hexpand(true);
    box->set_vexpand(true);

    static Glib::RefPtr<Gtk::CssProvider> css;
    if (!css) {
        css = Gtk::CssProvider::create();
        css->load_from_data(
            "listview.rb-aggregate-list > row { padding: 0; min-height: 0; }"
            ".rb-aggregate-header { font-weight: bold; }"
            ".rb-aggregate-more { opacity: 0.6; }"
            ".rb-aggregate-read { opacity: 0.55; }");
        Gtk::StyleContext::add_provider_for_display(box->get_display(), css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }

    // The carousel of a folder's members: a tap opens the member's own list in the folder.
    auto folder = parameters_.get("source").asObjectOf<RBSourceAggregateItem>();
    if (folder && folder->className() == "RBSourceAggregateItem" && !folder->isOnlyFilter()) {
        auto header = RBAggregateHeaderView::make();
        std::weak_ptr<RBSourceAggregateItem> weakFolder = folder;
        header->selectItem = [weakFolder](RBAggregateHeaderView&, const RBSourceItemPtr& feed, bool add, bool longPress) {
            auto aggregate = weakFolder.lock();
            if (!aggregate || add || longPress || !feed) return;
            shell::RBRouter::RouterToRSSContentList(feed, aggregate);
        };
        strip_ = std::make_unique<RBAggregateHeaderStrip>(header);
        box->append(*strip_->widget());
        header->setAdpter(folder);
    }

    auto factory = Gtk::SignalListItemFactory::create();
    factory->signal_setup().connect([](const Glib::RefPtr<Gtk::ListItem>& li) {
        li->set_child(*RBMakeTitleSummaryCell(kItemHeight));
    });
    std::weak_ptr<int> alive = alive_;
    factory->signal_bind().connect([this, alive](const Glib::RefPtr<Gtk::ListItem>& li) {
        auto item = std::dynamic_pointer_cast<RBAggregateRowItem>(li->get_item());
        auto* cell = dynamic_cast<Gtk::Box*>(li->get_child());
        Gtk::Label *title = nullptr, *summary = nullptr;
        RBTitleSummaryLabels(cell, title, summary);
        if (!item || !summary) return;
        title->set_text(RBOneLine(item->title));
        summary->set_text(RBOneLine(item->summary));
        summary->set_visible(!item->summary.empty());
        for (const char* c : {"rb-aggregate-header", "rb-aggregate-more", "rb-aggregate-read"}) cell->remove_css_class(c);
        if (item->kind == RBAggregateRowItem::Kind::Header) cell->add_css_class("rb-aggregate-header");
        if (item->kind == RBAggregateRowItem::Kind::More) cell->add_css_class("rb-aggregate-more");
        if (item->read) cell->add_css_class("rb-aggregate-read");
        li->set_selectable(item->kind == RBAggregateRowItem::Kind::Article);
        if (item->kind == RBAggregateRowItem::Kind::Header) {
            // Not from inside the bind: the first page changes the store.
            auto block = item->block;
            Glib::signal_idle().connect_once([this, alive, block] {
                if (!alive.expired()) headerShown(block);
            });
        }
    });

    auto selection = Gtk::SingleSelection::create(store_->items);
    selection->set_autoselect(false);
    selection->set_can_unselect(true);
    listView_ = Gtk::make_managed<Gtk::ListView>(selection, factory);
    listView_->add_css_class("rb-aggregate-list");
    listView_->set_single_click_activate(false);
    listView_->signal_activate().connect([this](guint position) {
        auto item = store_->items->get_item(position);
        if (!item) return;
        if (item->kind == RBAggregateRowItem::Kind::Article) {
            // An article opens in the reader, which steps through the list from it.
            auto article = item->article.lock();
            if (!article) return;
            RBSourceItemPtr feed;
            const long sections = list_->sectionCount();
            for (long s = 0; s < sections && !feed; ++s) {
                auto block = list_->_sectionDataAtIndexPath(s);
                if (!block) continue;
                list_->locker().lock([&] {
                    const auto& rows = block->sections();
                    if (std::find(rows.begin(), rows.end(), article) != rows.end()) feed = block->source();
                });
            }
            list_->openInReader(article, feed, false);
            return;
        }
        if (item->kind != RBAggregateRowItem::Kind::More) return;
        if (auto more = item->more.lock()) more->startMoreLoding();
    });
    scroller_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller_->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroller_->set_vexpand(true);
    scroller_->set_child(*listView_);
    scroller_->signal_edge_reached().connect([this](Gtk::PositionType edge) {
        if (edge == Gtk::PositionType::TOP) list_->scrolledToTopEdge();
        else if (edge == Gtk::PositionType::BOTTOM) list_->scrolledToBottomEdge();
    });
    // The newer-articles panel goes over the rows.
    auto* overlay = ADW_TOAST_OVERLAY(adw_toast_overlay_new());
    adw_toast_overlay_set_child(overlay, GTK_WIDGET(scroller_->gobj()));
    gtk_widget_set_vexpand(GTK_WIDGET(overlay), TRUE);
    gtk_box_append(box->gobj(), GTK_WIDGET(overlay));
    panel_.setOverlay(overlay);
    footerLabel_ = Gtk::make_managed<Gtk::Label>();
    footerLabel_->add_css_class("dim-label");
    footerLabel_->set_visible(false);
    box->append(*footerLabel_);
    infoLabel_ = Gtk::make_managed<Gtk::Label>();
    infoLabel_->set_visible(false);
    box->append(*infoLabel_);

    box->signal_map().connect([this] { list_->viewDidAppear(appearances_++); });
    list_->setTable(this);
    list_->viewDidLoad();
    if (auto source = parameters_.get("source").asObjectOf<RBRssProtocol>()) {
        if (auto aggregate = parameters_.get("betoAggregate").asObjectOf<RBRssProtocol>())
            list_->setBetoAaggregate(aggregate);
        list_->setSource(source);
    }
    return box;
}

void RBSAggregateListScreen::headerShown(const std::weak_ptr<RBListModel>& weakBlock) {
    auto block = weakBlock.lock();
    if (!block || block->dataCount() > 0) return;
    const long n = list_->sectionCount();
    for (long s = 0; s < n; ++s)
        if (list_->_sectionDataAtIndexPath(s) == block) {
            list_->loadSectionFirstPage(s);
            return;
        }
}

void RBSAggregateListScreen::reloadRows() {
    counts_ = list_->sectionRowCounts();
    std::vector<Glib::RefPtr<RBAggregateRowItem>> items;
    for (long s = 0; s < static_cast<long>(counts_.size()); ++s)
        for (long r = 0; r < counts_[static_cast<std::size_t>(s)]; ++r)
            items.push_back(RBAggregateRowItem::make(list_->_rowDataAtIndexPath(RBIndexPath::make(r, s))));
    store_->items->splice(0, store_->items->get_n_items(), items);
    ++storeChanges_;
}

void RBSAggregateListScreen::applyChanges(const RBListChanges& c) {
    if (!c.deletedSections.empty() || !c.insertedSections.empty()) {
        reloadRows();
        return;
    }
    auto& items = store_->items;
    std::vector<RBIndexPath> deleted = c.deletedRows;
    std::sort(deleted.rbegin(), deleted.rend());
    for (auto p : deleted) {
        if (p.section >= static_cast<long>(counts_.size())) continue;
        items->remove(static_cast<guint>(offsetOfSection(p.section) + p.row));
        --counts_[static_cast<std::size_t>(p.section)];
        ++storeChanges_;
    }
    std::vector<RBIndexPath> inserted = c.insertedRows;
    std::sort(inserted.begin(), inserted.end());
    for (std::size_t i = 0; i < inserted.size();) {
        const long section = inserted[i].section, first = inserted[i].row;
        std::vector<Glib::RefPtr<RBAggregateRowItem>> run;
        std::size_t j = i;
        while (j < inserted.size() && inserted[j].section == section && inserted[j].row == first + static_cast<long>(j - i))
            run.push_back(RBAggregateRowItem::make(list_->_rowDataAtIndexPath(inserted[j++])));
        if (section < static_cast<long>(counts_.size())) {
            items->splice(static_cast<guint>(offsetOfSection(section) + first), 0, run);
            counts_[static_cast<std::size_t>(section)] += static_cast<long>(run.size());
            ++storeChanges_;
        }
        i = j;
    }
}

std::vector<RBIndexPath> RBSAggregateListScreen::visibleRows() const {
    std::vector<RBIndexPath> out;
    double top = 0, height = 8 * kItemHeight;
    if (scroller_) {
        auto adj = scroller_->get_vadjustment();
        top = adj->get_value();
        if (adj->get_page_size() > 0) height = adj->get_page_size();
    }
    const long first = static_cast<long>(std::floor(top / kItemHeight));
    const long last = static_cast<long>(std::ceil((top + height) / kItemHeight));
    long at = 0;
    for (long s = 0; s < static_cast<long>(counts_.size()) && at < last; ++s)
        for (long r = 0; r < counts_[static_cast<std::size_t>(s)] && at < last; ++r, ++at)
            if (at >= first) out.push_back(RBIndexPath::make(r, s));
    return out;
}

void RBSAggregateListScreen::scrollRowToTop(RBIndexPath row) {
    if (!scroller_ || row.section >= static_cast<long>(counts_.size())) return;
    const double value = static_cast<double>(offsetOfSection(row.section) + row.row) * kItemHeight;
    std::weak_ptr<int> alive = alive_;
    // After the list laid the new rows out, else the adjustment clamps the value.
    Glib::signal_idle().connect_once([this, alive, value] {
        if (!alive.expired() && scroller_) scroller_->get_vadjustment()->set_value(value);
    });
}

void RBSAggregateListScreen::setUserInteractionEnabled(bool on) {
    if (listView_) listView_->set_can_target(on);
}

void RBSAggregateListScreen::refreshControlsChanged() {
    if (!footerLabel_) return;
    const auto& footer = list_->footer();
    std::string text = footer.refreshing() ? yw::localized("请稍后...") : footer.subText;
    footerLabel_->set_text(text);
    footerLabel_->set_visible(footer.installed && !footer.hidden && !text.empty());
}

void RBSAggregateListScreen::showInfo(const std::string& text) {
    if (!infoLabel_) return;
    infoLabel_->set_text(text);
    infoLabel_->set_visible(true);
    std::weak_ptr<int> alive = alive_;
    Gtk::Label* label = infoLabel_;
    Glib::signal_timeout().connect_once(
        [alive, label] {
            if (!alive.expired()) label->set_visible(false);
        },
        2000);
}

bool RBSAggregateListScreen::isVisible() const { return scroller_ && scroller_->get_mapped(); }

}  // namespace lunvex::ui
