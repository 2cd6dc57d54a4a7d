#include "app/ui/sources/opml/RBImportOPMLScreens.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/router/RBNavigation.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/add/RBSelecteSourceViewController.h"
#include "app/ui/sources/preview/RBSourceRowListView.h"

namespace lunvex::ui {

namespace rb_import_opml_screens_detail {
std::vector<std::string> urlsOf(const pf::Dictionary& p) {
    std::vector<std::string> urls;
    if (const auto* v = p.find("urls"); v && v->isArray())
        for (const auto& entry : v->asArray())
            if (entry.isString()) urls.push_back(entry.asString());
    return urls;
}
std::string urlOf(const pf::Dictionary& p) {
    const auto* v = p.find("url");
    return v && v->isString() ? v->asString() : std::string();
}
}  // namespace rb_import_opml_screens_detail

RBImportOPMLFileScreen::RBImportOPMLFileScreen(pf::Dictionary parameters, std::shared_ptr<RBSourceManager> manager)
    : parameters_(std::move(parameters)), manager_(std::move(manager)) {
    controller_ = RBImportOPMLFileController::NewImportOPMLFileController(
        rb_import_opml_screens_detail::urlOf(parameters_), manager_);
}

RBImportOPMLFileScreen::RBImportOPMLFileScreen(std::shared_ptr<RBImportOPMLFileController> controller,
                                               pf::Dictionary parameters, std::shared_ptr<RBSourceManager> manager)
    : parameters_(std::move(parameters)), manager_(std::move(manager)), controller_(std::move(controller)) {}

std::unique_ptr<Gtk::Widget> RBImportOPMLFileScreen::makeWidget() {
    auto view = std::make_unique<RBSourceRowListView>();
    view_ = view.get();
    controller_->feedback = view->feedback();
    controller_->feedback.leave = [] {
        if (auto* nav = shell::RBRouter::CanPushNavVc()) nav->popViewController(true);
    };
    controller_->onChange = [this] { refresh(); };
    auto* all = Gtk::make_managed<Gtk::Button>(yw::localized("订阅选中"));
    all->signal_clicked().connect([this] { controller_->subscribeAll(); });
    view->toolbar().append(*all);
    // Batch mode: select candidates, then subscribe them or put them in a folder.
    auto* batch = Gtk::make_managed<Gtk::Button>();
    batch->set_icon_name("selection-mode-symbolic");
    batch->signal_clicked().connect([this] {
        auto screen = batchScreen();
        auto* nav = shell::RBRouter::CanPushNavVc();
        if (screen && nav) nav->pushViewController(screen, true);
    });
    view->toolbar().append(*batch);
    view->onActivate = [this](const RBSourceListRow& row) {
        const auto rows = controller_->dataSource();
        if (row.row >= rows.size()) return;
        const auto& option = rows[row.row];
        if (option->fold()) {
            // A fold's screen on the same navigation.
            auto fold = std::make_shared<RBImportOPMLFileScreen>(
                RBImportOPMLFileController::NewFoldController(option, manager_), pf::Dictionary{}, manager_);
            if (auto* nav = shell::RBRouter::CanPushNavVc()) nav->pushViewController(fold, true);
        } else if (!option->isSubscribed()) {
            controller_->subscribeOptions({option});
        }
    };
    refresh();
    return view;
}

std::shared_ptr<RBSelecteSourceViewController> RBImportOPMLFileScreen::batchScreen() const {
    const auto candidates = controller_->dataSource();
    if (candidates.empty()) return nullptr;
    auto screen = std::make_shared<RBSelecteSourceViewController>(
        RBSelecteSourceViewController::defaultEnvironment(manager_ ? manager_ : RBSourceManager::mg()),
        controller_->title());
    screen->controller().setDataSource({candidates.begin(), candidates.end()});
    screen->controller().rightNavButtonAction();
    return screen;
}

void RBImportOPMLFileScreen::refresh() {
    if (!view_) return;
    const std::string info = controller_->titleViewText();
    view_->setTitle(info.empty() ? controller_->title() : controller_->title() + " \u2014 " + info);
    std::vector<RBSourceListRow> rows;
    const auto options = controller_->dataSource();
    for (std::size_t i = 0; i < options.size(); ++i)
        rows.push_back({false, options[i]->title, options[i]->rowSubTitle(), options[i]->isSubscribed(), 0, i});
    view_->setRows(rows);
    if (controller_->emptyShown() && options.empty())
        view_->setPlaceholder(controller_->placeholderText(), yw::localized("退出"),
                              [this] { controller_->emptyAction(); });
    else
        view_->setPlaceholder({}, {}, {});
}

RBImportOPMLFilesScreen::RBImportOPMLFilesScreen(pf::Dictionary parameters)
    : parameters_(std::move(parameters)), controller_(rb_import_opml_screens_detail::urlsOf(parameters_)) {
    controller_.openFile = [](const std::string& url) { shell::RBRouter::RouterToOPMLFileUrl(url); };
}

std::unique_ptr<Gtk::Widget> RBImportOPMLFilesScreen::makeWidget() {
    auto view = std::make_unique<RBSourceRowListView>();
    view->setTitle(controller_.refreshTitle());
    std::vector<RBSourceListRow> rows;
    for (std::size_t i = 0; i < controller_.rows().size(); ++i)
        rows.push_back({false, controller_.rows()[i].title, controller_.rows()[i].url, false, 0, i});
    view->setRows(rows);
    view->onActivate = [this](const RBSourceListRow& row) { controller_.select(row.row); };
    return view;
}

}  // namespace lunvex::ui
