#include "app/ui/sources/add/RBAddSourceViewController.h"

#include <adwaita.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/searchentry.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/add/RBAddListView.h"
#include "app/ui/sources/add/RBAddScreenPresenter.h"

namespace lunvex::ui {

// The screen's widget: it owns the field and the list, and takes the list
// out of the toast overlay before either goes.
struct RBAddSourceViewController::Widgets : Gtk::Box {
    Gtk::Box top{Gtk::Orientation::HORIZONTAL, 6};
    Gtk::SearchEntry search;
    Gtk::Button help;
    std::unique_ptr<RBAddListView> list = std::make_unique<RBAddListView>();
    GtkWidget* overlay = adw_toast_overlay_new();
    Widgets() : Gtk::Box(Gtk::Orientation::VERTICAL, 0) {
        search.set_hexpand(true);
        help.set_icon_name(RBAddListView::shownIcon("rbarbutton_help", "help-about-symbolic"));
        help.add_css_class("flat");
        top.set_margin(8);
        top.append(search);
        top.append(help);
        append(top);
        adw_toast_overlay_set_child(ADW_TOAST_OVERLAY(overlay), GTK_WIDGET(list->widget().gobj()));
        gtk_widget_set_vexpand(overlay, true);
        gtk_box_append(GTK_BOX(gobj()), overlay);
    }
    ~Widgets() override { adw_toast_overlay_set_child(ADW_TOAST_OVERLAY(overlay), nullptr); }
};

RBAddSourceViewController::RBAddSourceViewController(RBAddSourceController::Environment environment)
    : controller_(RBAddSourceController::create(std::move(environment))),
      presenter_(std::make_shared<RBAddScreenPresenter>()) {
    controller_->setPresenter(presenter_);
    controller_->resultsChanged = [this] { showRows(); };
    controller_->menuEntryChosen = [this](const std::shared_ptr<RBAddSelectOption>& o) {
        openMenuEntry(o->type, o->title);
    };
}

RBAddSourceViewController::~RBAddSourceViewController() {
    controller_->resultsChanged = nullptr;
    controller_->menuEntryChosen = nullptr;
    presenter_->detach();
    if (list_) list_->activated = nullptr, list_->addTapped = nullptr;
}

std::shared_ptr<RBAddSourceViewController> RBAddSourceViewController::NewAddSourceViewController() {
    return std::make_shared<RBAddSourceViewController>(
        RBAddSourceController::Environment{RBSourceManager::mg(), nullptr, {}});
}

std::string RBAddSourceViewController::title() const { return yw::localized("添加订阅源"); }

std::unique_ptr<Gtk::Widget> RBAddSourceViewController::makeWidget() {
    auto root = std::make_unique<Widgets>();
    widgets_ = root.get();
    list_ = root->list.get();
    root->set_vexpand(true);
    g_object_set(root->search.gobj(), "placeholder-text", yw::localized("名称或网址").c_str(), nullptr);
    root->help.signal_clicked().connect([] { shell::RBRouter::RouterToHelper(); });
    // Text handed over before the screen was shown stands in the field.
    if (auto key = controller_->key(); key && !key->empty()) root->search.set_text(*key);
    root->search.signal_search_changed().connect([this] { setSearchText(widgets_->search.get_text()); });
    presenter_->attach(root->overlay);
    list_->activated = [this](const RBAddListRow& row) {
        if (row.kind == RBAddListRow::Kind::Menu) controller_->didSelectMenuRow(row.row);
        else controller_->didSelectResult(row.row);
    };
    list_->addTapped = [this](const RBAddListRow& row) {
        if (row.kind == RBAddListRow::Kind::Keyword) return;
        // A subscribed row drops its add button.
        std::weak_ptr<char> alive = alive_;
        controller_->addAction(row.option, [this, alive](const RBAddOptionPtr&, bool done) {
            if (done && alive.lock() && list_) list_->refreshRows();
        });
    };
    showRows();
    return root;
}

void RBAddSourceViewController::setSearchText(const std::string& text) { controller_->updateSearchText(text); }

void RBAddSourceViewController::showRows() {
    if (!list_) return;
    std::vector<RBAddListRow> rows;
    const bool searching = controller_->key() && !controller_->key()->empty();
    if (!searching) {
        rows.push_back({RBAddListRow::Kind::Header, yw::localized("Select Option"), nullptr, false, 0, -1});
        const auto& menu = controller_->menuRows();
        for (std::size_t i = 0; i < menu.size(); ++i)
            rows.push_back({RBAddListRow::Kind::Menu, {}, menu[i], i + 1 == menu.size(), 0, long(i)});
    } else {
        auto results = controller_->results();
        for (std::size_t i = 0; i < results.size(); ++i) {
            auto kind = RBAddSourceController::cellKind(*results[i]) == RBAddCellKind::Keyword
                            ? RBAddListRow::Kind::Keyword
                            : RBAddListRow::Kind::Add;
            rows.push_back({kind, {}, results[i], i + 1 == results.size(), 0, long(i)});
        }
    }
    list_->setRows(std::move(rows));
}

void RBAddSourceViewController::openMenuEntry(std::int64_t type, const std::string& title) {
    using shell::RBRouter;
    if (auto ops = RBAddSourceController::sourceOptionOps(type)) {
        RBRouter::RouterToSourceOption(*ops, title);
        return;
    }
    switch (type) {
        case 3: RBRouter::Router(nullptr, RBRouter::OPMLImportCompletion{}); break;
        case 4: RBRouter::RouterMyFiles(true); break;
        case 5: RBRouter::RouterAccountsList(); break;
        case 6: RBRouter::RouterToCustomWebBrowserCompletion({}); break;
        case 7: RBRouter::RouterAddCustomFeed(); break;
        default: break;
    }
}

}  // namespace lunvex::ui
