#include "app/ui/sources/add/RBSelecteSourceViewController.h"

#include <adwaita.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/togglebutton.h>

#include <set>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/shell/router/RBNavigation.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "foundation/defaults/UserDefaults.h"
#include "app/ui/sources/add/RBAddListView.h"
#include "app/ui/sources/add/RBAddScreenPresenter.h"

namespace lunvex::ui {

struct RBSelecteSourceViewController::Widgets : Gtk::Box {
    Gtk::Box bar{Gtk::Orientation::HORIZONTAL, 6};
    Gtk::ToggleButton edit;
    Gtk::Button options;
    std::unique_ptr<RBAddListView> list = std::make_unique<RBAddListView>();
    GtkWidget* overlay = adw_toast_overlay_new();
    Widgets() : Gtk::Box(Gtk::Orientation::VERTICAL, 0) {
        bar.set_halign(Gtk::Align::END);
        bar.set_margin(6);
        edit.set_icon_name(RBAddListView::shownIcon("nav_icon_edit", "document-edit-symbolic"));
        options.set_icon_name(RBAddListView::shownIcon("nav_more_clcy", "view-more-symbolic"));
        options.set_visible(false);
        bar.append(options);
        bar.append(edit);
        append(bar);
        adw_toast_overlay_set_child(ADW_TOAST_OVERLAY(overlay), GTK_WIDGET(list->widget().gobj()));
        gtk_widget_set_vexpand(overlay, true);
        gtk_box_append(GTK_BOX(gobj()), overlay);
    }
    ~Widgets() override { adw_toast_overlay_set_child(ADW_TOAST_OVERLAY(overlay), nullptr); }
};

RBSelecteSourceViewController::RBSelecteSourceViewController(RBSelecteSourceController::Environment environment,
                                                             std::string title)
    : controller_(RBSelecteSourceController::create(environment)),
      title_(std::move(title)),
      environment_(std::move(environment)),
      presenter_(std::make_shared<RBAddScreenPresenter>()) {
    controller_->setPresenter(presenter_);
    controller_->rowsChanged = [this] { showRows(); };
    controller_->selectionChanged = [this] { showSelection(); };
    controller_->foldChosen = [this](const std::shared_ptr<RBAddOptionFold>& fold) { gotoFoldAddOptions(fold); };
}

void RBSelecteSourceViewController::gotoFoldAddOptions(const std::shared_ptr<RBAddOptionFold>& fold) {
    auto* nav = shell::RBRouter::CanPushNavVc();
    if (!nav || !fold) return;
    auto screen = std::make_shared<RBSelecteSourceViewController>(environment_, fold->title);
    screen->controller().setDataSource(fold->list);
    nav->pushViewController(screen, true);
}

RBSelecteSourceController::Environment RBSelecteSourceViewController::defaultEnvironment(
    std::shared_ptr<RBSourceManager> manager) {
    RBSelecteSourceController::Environment env{std::move(manager), nullptr, {}, {}};
    env.batchSubscribeRemind = [] { return Settings::set()->batchSubscribeRemind(); };
    return env;
}

RBSelecteSourceViewController::~RBSelecteSourceViewController() {
    controller_->rowsChanged = nullptr;
    controller_->selectionChanged = nullptr;
    controller_->foldChosen = nullptr;
    presenter_->detach();
    if (list_) list_->activated = nullptr, list_->addTapped = nullptr;
}

std::unique_ptr<Gtk::Widget> RBSelecteSourceViewController::makeWidget() {
    auto root = std::make_unique<Widgets>();
    widgets_ = root.get();
    list_ = root->list.get();
    root->set_vexpand(true);
    presenter_->attach(root->overlay);
    root->edit.signal_clicked().connect([this] {
        controller_->rightNavButtonAction();
        if (widgets_->edit.get_active() != controller_->isEditing()) widgets_->edit.set_active(controller_->isEditing());
    });
    root->options.signal_clicked().connect([this] { rightNavButtonOptionAction(); });
    list_->activated = [this](const RBAddListRow& row) {
        pf::ui::IndexPath path{row.section, row.row};
        if (!controller_->isEditing()) controller_->didTapRow(path);
        else if (controller_->isSelected(path)) controller_->didDeselectRow(path);
        else controller_->didSelectRow(path);
    };
    list_->addTapped = [this](const RBAddListRow& row) {
        if (row.kind == RBAddListRow::Kind::Add) controller_->addAction(row.option);
    };
    // The first appearance may switch batch mode on.
    root->signal_map().connect([this] {
        if (appeared_) return;
        appeared_ = true;
        controller_->viewDidAppear(*pf::UserDefaults::standard());
    });
    willShow();
    showRows();
    return root;
}

void RBSelecteSourceViewController::showRows() {
    if (!list_) return;
    std::vector<RBAddListRow> rows;
    for (long s = 0; s < controller_->numberOfSections(); ++s) {
        if (controller_->twoLevel())
            rows.push_back({RBAddListRow::Kind::Header, controller_->sectionTitle(s), nullptr, false, s, -1});
        const long n = controller_->numberOfRows(s);
        for (long r = 0; r < n; ++r) {
            auto option = controller_->getDatasourceFromIndex({s, r});
            // Group rows show the keyword cell: an arrow, no add button.
            auto kind = option && isFoldOption(*option) && !controller_->twoLevel() ? RBAddListRow::Kind::Keyword
                                                                                   : RBAddListRow::Kind::Add;
            rows.push_back({kind, {}, option, r + 1 == n, s, r});
        }
    }
    list_->setRows(std::move(rows));
    showSelection();
}

void RBSelecteSourceViewController::showSelection() {
    if (!list_ || !widgets_) return;
    const bool editing = controller_->isEditing();
    widgets_->options.set_visible(editing);
    widgets_->options.set_icon_name(RBAddListView::shownIcon("nav_more_clcy", "view-more-symbolic"));
    // The options button is marked while rows are selected.
    if (controller_->selectedList().empty()) widgets_->options.remove_css_class("suggested-action");
    else widgets_->options.add_css_class("suggested-action");
    std::set<long> positions;
    const auto& rows = list_->rows();
    for (long i = 0; i < long(rows.size()); ++i)
        if (rows[std::size_t(i)].kind != RBAddListRow::Kind::Header &&
            controller_->isSelected({rows[std::size_t(i)].section, rows[std::size_t(i)].row}))
            positions.insert(i);
    list_->setEditing(editing);
    list_->setSelected(std::move(positions));
}

void RBSelecteSourceViewController::rightNavButtonOptionAction() {
    auto entries = controller_->optionSheetEntries();
    std::vector<std::string> titles;
    for (const auto& e : entries) titles.push_back(e.second);
    std::weak_ptr<RBSelecteSourceController> weak = controller_;
    presenter_->actionSheet(titles, [weak, entries](long index) {
        auto c = weak.lock();
        if (!c || index < 2 || index - 2 >= long(entries.size())) return;
        c->chooseOption(entries[std::size_t(index - 2)].first);
    });
}

RBSourceOptionViewController::RBSourceOptionViewController(RBSelecteSourceController::Environment environment,
                                                           std::string title, std::int64_t ops)
    : RBSelecteSourceViewController(std::move(environment), std::move(title)), ops_(ops) {
    parameters_.set("ops", pf::Value(ops));
    parameters_.set("title", pf::Value(this->title()));
}

void RBSourceOptionViewController::willShow() {
    controller_->loadFixedList(ops_);
}

}  // namespace lunvex::ui
