#include "app/ui/articles/list/RBSCListScreen.h"

#include <giomm/liststore.h>
#include <glibmm/main.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/articles/list/RBTitleSummaryCell.h"

namespace lunvex::ui {

// One item of the store: a section header or an article row, with the
// article's list fields (never its body).
class RBArticleRowItem : public Glib::Object {
public:
    static Glib::RefPtr<RBArticleRowItem> header(const std::string& text) {
        auto item = Glib::make_refptr_for_instance(new RBArticleRowItem());
        item->isHeader = true;
        item->title = text;
        return item;
    }
    static Glib::RefPtr<RBArticleRowItem> row(const QXEModelPtr& model) {
        auto item = Glib::make_refptr_for_instance(new RBArticleRowItem());
        if (model) {
            item->title = model->showTitle().value_or("");
            item->summary = model->showDesc().value_or("");
            item->read = model->browsed();
            item->model = model;
        }
        return item;
    }
    bool isHeader = false;
    bool read = false;
    std::string title, summary;
    std::weak_ptr<QXEModel> model;

private:
    RBArticleRowItem() : Glib::ObjectBase(typeid(RBArticleRowItem)) {}
};

struct RBSCListScreen::Store {
    Glib::RefPtr<Gio::ListStore<RBArticleRowItem>> items = Gio::ListStore<RBArticleRowItem>::create();
};


RBSCListScreen::RBSCListScreen(pf::Dictionary parameters, RBSCListControllerPtr list, std::string className)
    : parameters_(std::move(parameters)),
      className_(std::move(className)),
      list_(list ? std::move(list) : RBSCListController::make()),
      store_(std::make_unique<Store>()) {}

RBSCListScreen::~RBSCListScreen() { list_->setTable(nullptr); }

std::string RBSCListScreen::title() const {
    const pf::Value& t = parameters_.get("title");
    return t.isString() ? t.asString() : std::string();
}

long RBSCListScreen::storeItemCount() const { return static_cast<long>(store_->items->get_n_items()); }

double RBSCListScreen::itemHeight() const { return kItemHeight; }

long RBSCListScreen::offsetOfSection(long section) const {
    long at = 0;
    for (long s = 0; s < section && s < static_cast<long>(counts_.size()); ++s)
        at += 1 + counts_[static_cast<std::size_t>(s)];
    return at;
}

std::unique_ptr<Gtk::Widget> RBSCListScreen::makeWidget() {
    auto box = std::make_unique<Gtk::Box>(Gtk::Orientation::VERTICAL);
    box->set_name(className_);
    box->set_hexpand(true);
    box->set_vexpand(true);

    // One provider for every list screen of the display.
    static Glib::RefPtr<Gtk::CssProvider> css;
    if (!css) {
        css = Gtk::CssProvider::create();
        css->load_from_data(
        "listview.rb-article-list > row { padding: 0; min-height: 0; }"
        ".rb-article-header { font-weight: bold; opacity: 0.7; }"
        ".rb-article-title { font-weight: bold; }"
        ".rb-article-read { opacity: 0.55; }");
        Gtk::StyleContext::add_provider_for_display(box->get_display(), css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }

    headerLabel_ = Gtk::make_managed<Gtk::Label>();
    headerLabel_->add_css_class("dim-label");
    headerLabel_->set_visible(false);
    box->append(*headerLabel_);

    auto factory = Gtk::SignalListItemFactory::create();
    factory->signal_setup().connect([](const Glib::RefPtr<Gtk::ListItem>& li) {
        li->set_child(*RBMakeTitleSummaryCell(kItemHeight));
    });
    factory->signal_bind().connect([](const Glib::RefPtr<Gtk::ListItem>& li) {
        auto item = std::dynamic_pointer_cast<RBArticleRowItem>(li->get_item());
        auto* cell = dynamic_cast<Gtk::Box*>(li->get_child());
        if (!item || !cell) return;
        Gtk::Label *title = nullptr, *summary = nullptr;
        RBTitleSummaryLabels(cell, title, summary);
        if (!title || !summary) return;
        title->set_text(RBOneLine(item->title));
        summary->set_text(RBOneLine(item->summary));
        summary->set_visible(!item->isHeader && !item->summary.empty());
        for (const char* c : {"rb-article-header", "rb-article-title", "rb-article-read"}) cell->remove_css_class(c);
        if (item->isHeader) cell->add_css_class("rb-article-header");
        else title->add_css_class("rb-article-title");
        if (item->read) cell->add_css_class("rb-article-read");
        li->set_selectable(!item->isHeader);
        li->set_activatable(!item->isHeader);
    });

    auto selection = Gtk::SingleSelection::create(store_->items);
    selection->set_autoselect(false);
    selection->set_can_unselect(true);
    listView_ = Gtk::make_managed<Gtk::ListView>(selection, factory);
    listView_->add_css_class("rb-article-list");
    scroller_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller_->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroller_->set_vexpand(true);
    scroller_->set_child(*listView_);
    scroller_->signal_edge_reached().connect([this](Gtk::PositionType edge) {
        if (edge == Gtk::PositionType::TOP) list_->scrolledToTopEdge();
        else if (edge == Gtk::PositionType::BOTTOM) list_->scrolledToBottomEdge();
    });
    box->append(*scroller_);

    footerLabel_ = Gtk::make_managed<Gtk::Label>();
    footerLabel_->add_css_class("dim-label");
    footerLabel_->set_margin_bottom(8);
    box->append(*footerLabel_);
    infoLabel_ = Gtk::make_managed<Gtk::Label>();
    infoLabel_->set_visible(false);
    box->append(*infoLabel_);

    list_->setTable(this);
    list_->viewDidLoad();
    if (auto source = parameters_.get("source").asObjectOf<RBRssProtocol>()) {
        if (auto aggregate = parameters_.get("betoAggregate").asObjectOf<RBRssProtocol>())
            list_->setBetoAaggregate(aggregate);
        list_->setSource(source);
    }
    return box;
}

void RBSCListScreen::reloadRows() {
    std::vector<Glib::RefPtr<RBArticleRowItem>> items;
    std::vector<long> counts;
    list_->_synDataSource([&](RBSections& ds) {
        for (const auto& s : ds) {
            items.push_back(RBArticleRowItem::header(s->desc));
            for (const auto& m : s->modes) items.push_back(RBArticleRowItem::row(m));
            counts.push_back(static_cast<long>(s->modes.size()));
        }
    });
    counts_ = std::move(counts);
    store_->items->splice(0, store_->items->get_n_items(), items);
    ++storeChanges_;
    if (scroller_) scroller_->get_vadjustment()->set_value(0);
}

void RBSCListScreen::applyChanges(const RBListChanges& c) {
    const double value = currentValue();
    long topItem = static_cast<long>(std::floor(value / itemHeight()));
    const double within = value - static_cast<double>(topItem) * itemHeight();
    const long topBefore = topItem;
    auto& items = store_->items;
    // Every splice above the top item moves it: the viewport follows it.
    auto splice = [&](long position, long removed, const std::vector<Glib::RefPtr<RBArticleRowItem>>& added) {
        items->splice(static_cast<guint>(position), static_cast<guint>(removed), added);
        ++storeChanges_;
        if (position + removed <= topItem) topItem += static_cast<long>(added.size()) - removed;
        else if (position <= topItem) topItem = position;
    };
    // Deletions in the old layout: runs of positions from the end, one splice each.
    std::vector<std::pair<long, long>> removals;  // (position, count)
    for (long s : c.deletedSections)
        removals.emplace_back(offsetOfSection(s), 1 + counts_[static_cast<std::size_t>(s)]);
    for (auto p : c.deletedRows)
        if (!c.deletedSections.count(p.section)) removals.emplace_back(offsetOfSection(p.section) + 1 + p.row, 1);
    std::sort(removals.begin(), removals.end());
    std::vector<std::pair<long, long>> runs;
    for (auto r : removals) {
        if (!runs.empty() && runs.back().first + runs.back().second == r.first) runs.back().second += r.second;
        else runs.push_back(r);
    }
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) splice(it->first, it->second, {});
    for (auto p : c.deletedRows)
        if (!c.deletedSections.count(p.section)) --counts_[static_cast<std::size_t>(p.section)];
    for (auto it = c.deletedSections.rbegin(); it != c.deletedSections.rend(); ++it) counts_.erase(counts_.begin() + *it);

    // Insertions in the new layout: whole sections first, then rows in runs.
    std::vector<RBLMSectionPtr> sections;
    list_->_synDataSource([&](RBSections& ds) { sections = ds; });
    auto rowItem = [&](RBIndexPath p) {
        QXEModelPtr m;
        list_->_synDataSource([&](RBSections&) {
            const auto& modes = sections[static_cast<std::size_t>(p.section)]->modes;
            if (p.row < static_cast<long>(modes.size())) m = modes[static_cast<std::size_t>(p.row)];
        });
        return RBArticleRowItem::row(m);
    };
    for (long s : c.insertedSections) {
        if (s >= static_cast<long>(sections.size())) continue;
        std::vector<Glib::RefPtr<RBArticleRowItem>> sectionItems;
        const auto& section = sections[static_cast<std::size_t>(s)];
        sectionItems.push_back(RBArticleRowItem::header(section->desc));
        long rows = 0;
        list_->_synDataSource([&](RBSections&) { rows = static_cast<long>(section->modes.size()); });
        for (long r = 0; r < rows; ++r) sectionItems.push_back(rowItem(RBIndexPath::make(r, s)));
        const long at = offsetOfSection(s);
        counts_.insert(counts_.begin() + s, rows);
        splice(at, 0, sectionItems);
    }
    std::vector<RBIndexPath> rows = c.insertedRows;
    std::sort(rows.begin(), rows.end());
    for (std::size_t i = 0; i < rows.size();) {
        const long section = rows[i].section;
        const long firstRow = rows[i].row;
        std::vector<Glib::RefPtr<RBArticleRowItem>> run;
        std::size_t j = i;
        while (j < rows.size() && rows[j].section == section && rows[j].row == firstRow + static_cast<long>(j - i)) {
            run.push_back(rowItem(rows[j]));
            ++j;
        }
        counts_[static_cast<std::size_t>(section)] += static_cast<long>(run.size());
        splice(offsetOfSection(section) + 1 + firstRow, 0, run);
        i = j;
    }
    if (topItem != topBefore) {
        mergeKeptTop_ = true;
        correctTo(static_cast<double>(topItem) * itemHeight() + within);
    }
}

double RBSCListScreen::currentValue() const {
    if (correctionScheduled_) return desiredValue_;
    return scroller_ ? scroller_->get_vadjustment()->get_value() : 0;
}

void RBSCListScreen::correctTo(double value) {
    desiredValue_ = value;
    if (!scroller_ || correctionScheduled_) return;
    correctionScheduled_ = true;
    // Once the list has laid the new rows out (a frame later): before, the
    // adjustment still ends at the old rows and would clamp the value there.
    // The list may have kept its anchor row itself; then this changes nothing.
    std::weak_ptr<int> alive = alive_;
    auto tries = std::make_shared<int>(0);
    Glib::signal_timeout().connect(
        [this, alive, tries]() -> bool {
            if (alive.expired() || !scroller_) return false;
            auto adj = scroller_->get_vadjustment();
            const double room = adj->get_upper() - adj->get_page_size();
            if ((adj->get_page_size() <= 0 || room < desiredValue_) && ++*tries < 200) return true;
            correctionScheduled_ = false;
            // A list that never grew that far keeps its place rather than jump to its end.
            if (room >= desiredValue_) adj->set_value(desiredValue_);
            return false;
        },
        16);
}

std::vector<RBIndexPath> RBSCListScreen::visibleRows() const {
    std::vector<RBIndexPath> out;
    double top = 0, height = 8 * itemHeight();
    if (scroller_) {
        auto adj = scroller_->get_vadjustment();
        top = currentValue();
        if (adj->get_page_size() > 0) height = adj->get_page_size();
    }
    const long first = static_cast<long>(std::floor(top / itemHeight()));
    const long last = static_cast<long>(std::ceil((top + height) / itemHeight()));
    long at = 0;
    for (long s = 0; s < static_cast<long>(counts_.size()) && at < last; ++s) {
        ++at;  // the header
        for (long r = 0; r < counts_[static_cast<std::size_t>(s)] && at < last; ++r, ++at)
            if (at >= first) out.push_back(RBIndexPath::make(r, s));
    }
    return out;
}

void RBSCListScreen::scrollRowToTop(RBIndexPath row) {
    // Right after a merge that moved the viewport with the rows it pushed
    // down, the row asked for is already where it was.
    if (std::exchange(mergeKeptTop_, false)) return;
    if (!scroller_ || row.section >= static_cast<long>(counts_.size())) return;
    correctTo(static_cast<double>(offsetOfSection(row.section) + 1 + row.row) * itemHeight());
}

void RBSCListScreen::setUserInteractionEnabled(bool on) {
    if (listView_) listView_->set_can_target(on);
}

void RBSCListScreen::setShowsVerticalScrollIndicator(bool on) {
    if (scroller_) scroller_->set_policy(Gtk::PolicyType::NEVER, on ? Gtk::PolicyType::AUTOMATIC : Gtk::PolicyType::EXTERNAL);
}

bool RBSCListScreen::showsVerticalScrollIndicator() const {
    if (!scroller_) return true;
    Gtk::PolicyType h{}, v{};
    scroller_->get_policy(h, v);
    return v != Gtk::PolicyType::EXTERNAL;
}

void RBSCListScreen::refreshControlsChanged() {
    if (!headerLabel_ || !footerLabel_) return;
    const auto& header = list_->header();
    std::string top = header.refreshing() ? yw::localized("请稍后...") : header.subText;
    headerLabel_->set_text(top);
    headerLabel_->set_visible(header.installed && !header.hideText && !top.empty());
    const auto& footer = list_->footer();
    std::string bottom;
    if (footer.refreshing()) bottom = yw::localized("请稍后...");
    else if (footer.state == RBRefreshControl::State::NoMoreData) bottom = yw::localized("没有更多数据");
    else bottom = footer.subText;
    footerLabel_->set_text(bottom);
    footerLabel_->set_visible(footer.installed && !footer.hidden && !bottom.empty());
}

void RBSCListScreen::showInfo(const std::string& text) {
    if (!infoLabel_) return;
    infoLabel_->set_text(text);
    infoLabel_->set_visible(true);
    std::weak_ptr<RBSCListController> weak = list_;
    Gtk::Label* label = infoLabel_;
    Glib::signal_timeout().connect_once(
        [weak, label] {
            // The label belongs to the screen's widget, which lives as long as the list's table.
            if (auto list = weak.lock(); list && list->table()) label->set_visible(false);
        },
        2000);
}

bool RBSCListScreen::isSettled() const {
    return scroller_ && scroller_->get_vadjustment()->get_page_size() > 0 && !correctionScheduled_;
}

bool RBSCListScreen::isVisible() const { return scroller_ && scroller_->get_mapped(); }

}  // namespace lunvex::ui
