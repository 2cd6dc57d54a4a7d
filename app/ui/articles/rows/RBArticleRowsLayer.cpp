#include "app/ui/articles/rows/RBArticleRowsLayer.h"

#include <gtkmm.h>

#include <algorithm>
#include <utility>

#include "app/ui/articles/cells/RBModelCellAdapter.h"
#include "app/ui/articles/list/RBBaseRefreshTVController.h"
#include "app/ui/articles/rows/RBTableHostWidget.h"

namespace lunvex::ui {

RBArticleRowsLayer::RBArticleRowsLayer(std::shared_ptr<RBArticleRows> rows, RBSCListRowActionsPtr actions)
    : rows_(std::move(rows)), actions_(std::move(actions)) {}

RBArticleRowsLayer::~RBArticleRowsLayer() { release(); }

void RBArticleRowsLayer::release() {
    if (rowMenu_) rowMenu_->unparent();
    rowMenu_ = nullptr;
    hoverBox_ = nullptr;
    layer_ = nullptr;
    host_ = nullptr;
}

Gtk::Widget* RBArticleRowsLayer::widget() const { return layer_; }

void RBArticleRowsLayer::addRowKeys(Gtk::Widget& host, const RBSCListRowActionsPtr& actions, bool searchTable) {
    std::weak_ptr<RBSCListRowActions> weak = actions;
    auto keys = Gtk::EventControllerKey::create();
    keys->signal_key_pressed().connect(
        [weak, searchTable](guint keyval, guint, Gdk::ModifierType state) -> bool {
            auto a = weak.lock();
            if (!a) return false;
            if ((state & (Gdk::ModifierType::CONTROL_MASK | Gdk::ModifierType::ALT_MASK)) != Gdk::ModifierType{})
                return false;
            const char* name = gdk_keyval_name(keyval);
            return name && a->keyPressed(name, searchTable);
        },
        false);
    // Before the list view, which would take Return for itself.
    keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    host.add_controller(keys);
}

void RBArticleRowsLayer::followEdges(pf::ui::TableView& table, std::weak_ptr<RBBaseRefreshTVController> weak) {
    table.setEdgeHandler([weak](pf::ui::ScrollView&, pf::ui::ScrollEdge edge, bool) {
        auto list = weak.lock();
        if (!list) return;
        if (edge == pf::ui::ScrollEdge::Top) list->scrolledToTopEdge();
        else if (edge == pf::ui::ScrollEdge::Bottom) list->scrolledToBottomEdge();
    });
}

Gtk::Widget* RBArticleRowsLayer::make(std::shared_ptr<pf::ui::TableView> table) {
    table_ = std::move(table);
    host_ = Gtk::make_managed<RBTableHostWidget>(table_);
    host_->set_name("articleRows");
    addRowKeys(*host_, actions_, false);

    layer_ = Gtk::make_managed<Gtk::Overlay>();
    layer_->set_child(*host_);
    layer_->set_vexpand(true);
    hoverBox_ = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 2);
    hoverBox_->add_css_class("toolbar");
    hoverBox_->add_css_class("osd");
    hoverBox_->set_halign(Gtk::Align::END);
    hoverBox_->set_valign(Gtk::Align::START);
    hoverBox_->set_margin_end(12);
    hoverBox_->set_visible(false);
    for (const auto& [identifier, icon] : {std::pair<const char*, const char*>{"favor", "starred-symbolic"},
                                           {"mark", "mail-read-symbolic"},
                                           {"del", "user-trash-symbolic"}}) {
        auto* b = Gtk::make_managed<Gtk::Button>();
        b->set_icon_name(icon);
        b->set_name(identifier);
        b->add_css_class("flat");
        const std::string id = identifier;
        b->signal_clicked().connect([this, id] {
            if (hoverRow_) actions_->performRowAction(id, false, *hoverRow_);
            showHoverButtons(std::nullopt);
        });
        hoverBox_->append(*b);
    }
    layer_->add_overlay(*hoverBox_);
    auto motion = Gtk::EventControllerMotion::create();
    motion->signal_motion().connect([this](double, double y) {
        auto under = rowAt(y);
        if (under != hoverRow_) showHoverButtons(under);
    });
    motion->signal_leave().connect([this] { showHoverButtons(std::nullopt); });
    layer_->add_controller(motion);
    // A right click opens the row's context menu.
    auto click = Gtk::GestureClick::create();
    click->set_button(GDK_BUTTON_SECONDARY);
    click->signal_pressed().connect([this](int, double x, double y) {
        if (auto row = rowAt(y)) showRowMenu(*row, x, y);
    });
    layer_->add_controller(click);
    return layer_;
}

std::optional<RBIndexPath> RBArticleRowsLayer::rowAt(double y) const {
    if (!table_) return std::nullopt;
    const double top = table_->contentOffset().y;
    for (const auto& p : rows_->visibleRows()) {
        const pf::Rect r = table_->rectForRow(p);
        if (y + top >= r.origin.y && y + top < r.origin.y + r.size.height) return p;
    }
    return std::nullopt;
}

bool RBArticleRowsLayer::showRowMenu(RBIndexPath row, double x, double y) {
    if (!table_ || !layer_) return false;
    auto adapter = rows_->menuAdapterForRow(*table_, row);
    auto items = adapter ? adapter->providerMenuChildren() : std::nullopt;
    if (!items) return false;
    if (!rowMenu_) {
        rowMenu_ = Gtk::make_managed<Gtk::Popover>();
        rowMenu_->set_parent(*layer_);
        rowMenu_->set_has_arrow(false);
    }
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
    for (const auto& item : *items) {
        if (item.identifier.empty() || (item.attributes && (*item.attributes & 4))) continue;
        auto* b = Gtk::make_managed<Gtk::Button>(item.title);
        b->set_name("menu-" + item.identifier);
        b->add_css_class("flat");
        b->set_sensitive(!(item.attributes && (*item.attributes & 1)));
        const std::string id = item.identifier;
        b->signal_clicked().connect([this, adapter, id, row] {
            if (rowMenu_) rowMenu_->popdown();
            // The list's items run on its rows; the article's own ones in the adapter.
            if (id == "mark" || id == "favor" || id == "del" || id == "open") {
                actions_->contextMenu(id, row, false);
            } else {
                adapter->_menuHandleIdentifier(id);
            }
        });
        box->append(*b);
    }
    rowMenu_->set_child(*box);
    Gdk::Rectangle at(static_cast<int>(x), static_cast<int>(y), 1, 1);
    rowMenu_->set_pointing_to(at);
    rowMenu_->popup();
    return true;
}

void RBArticleRowsLayer::showHoverButtons(std::optional<RBIndexPath> row) {
    hoverRow_ = row;
    if (!hoverBox_ || !table_) return;
    if (!row) {
        hoverBox_->set_visible(false);
        return;
    }
    const pf::Rect r = table_->rectForRow(*row);
    const double y = r.origin.y - table_->contentOffset().y;
    hoverBox_->set_margin_top(static_cast<int>(std::max(0.0, y + 6)));
    hoverBox_->set_visible(true);
}

}  // namespace lunvex::ui
