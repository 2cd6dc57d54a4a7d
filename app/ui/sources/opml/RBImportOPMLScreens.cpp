#include "app/ui/sources/opml/RBImportOPMLScreens.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/router/RBRouter.h"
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
                                               pf::Dictionary parameters)
    : parameters_(std::move(parameters)), controller_(std::move(controller)) {}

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
    view->onActivate = [this](const RBSourceListRow& row) {
        const auto rows = controller_->dataSource();
        if (row.row >= rows.size()) return;
        const auto& option = rows[row.row];
        if (option->fold()) {
            // A fold's screen on the same navigation.
            auto fold = std::make_shared<RBImportOPMLFileScreen>(
                RBImportOPMLFileController::NewFoldController(option, manager_), pf::Dictionary{});
            if (auto* nav = shell::RBRouter::CanPushNavVc()) nav->pushViewController(fold, true);
        } else if (!option->isSubscribed()) {
            controller_->subscribeOptions({option});
        }
    };
    refresh();
    return view;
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
