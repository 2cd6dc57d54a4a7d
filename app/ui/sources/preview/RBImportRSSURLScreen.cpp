#include "app/ui/sources/preview/RBImportRSSURLScreen.h"

#include <glib.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/router/RBPresentation.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/sources/picker/RBSourceItemPickerController.h"
#include "app/ui/sources/preview/RBSourceRowListView.h"

namespace lunvex::ui {

namespace rb_import_rss_screen_detail {
std::string text(const pf::Dictionary& p, const char* key) {
    const auto* v = p.find(key);
    return v && v->isString() ? v->asString() : std::string();
}
}  // namespace rb_import_rss_screen_detail

RBImportRSSURLScreen::RBImportRSSURLScreen(pf::Dictionary parameters, RBImportRSSURLController::Environment env)
    : parameters_(std::move(parameters)) {
    using rb_import_rss_screen_detail::text;
    std::optional<std::string> file;
    std::string origin = text(parameters_, "originURL");
    if (auto url = text(parameters_, "url"); !url.empty()) {
        // The router hands file URIs; the document reads a path.
        if (url.rfind("file:", 0) == 0) {
            if (char* path = g_filename_from_uri(url.c_str(), nullptr, nullptr)) {
                file = std::string(path);
                g_free(path);
            }
            // A local file without an address of its own previews under its file URL.
            if (origin.empty()) origin = url;
        } else {
            file = url;
        }
    }
    controller_ = RBImportRSSURLController::NewImportFileController(file, origin, std::nullopt, std::move(env));
    controller_->updateNavTopTitle();
}

std::unique_ptr<Gtk::Widget> RBImportRSSURLScreen::makeWidget() {
    auto view = std::make_unique<RBSourceRowListView>();
    view_ = view.get();
    controller_->feedback = view->feedback();
    controller_->feedback.leave = [] {
        if (auto* nav = shell::RBRouter::CanPushNavVc()) nav->popViewController(true);
    };
    controller_->onChange = [this] { refresh(); };
    // "加入兴趣夹": the interest-folder picker, closed once it answered.
    controller_->chooseFolder = [](std::function<void(const RBSourceAggregateItemPtr&)> done) {
        auto picker = RBSourceItemPickerController::SelectInterestClipController(
            [done](std::uint64_t, const std::optional<RBPickerResult>& result, bool cancelled,
                   RBSIPickerData::Finish finish) {
                if (!cancelled && result)
                    if (auto folder = std::dynamic_pointer_cast<RBSourceAggregateItem>(result->folder)) done(folder);
                if (finish) finish(true);
            });
        shell::RBRouter::PresentViewController(shell::RBPresented::withScreen(picker), true, {});
    };
    auto* subscribe = Gtk::make_managed<Gtk::Button>(yw::localized("Subscribe"));
    subscribe->signal_clicked().connect([this] { controller_->subscribeRss(); });
    view->toolbar().append(*subscribe);
    view->onActivate = [this](const RBSourceListRow& row) {
        if (row.section == 0)
            controller_->selectChannelRow(row.row);
        else
            controller_->selectArticle(row.row);
    };
    refresh();
    controller_->startLoading();
    return view;
}

void RBImportRSSURLScreen::refresh() {
    if (!view_) return;
    view_->setTitle(controller_->documentLoading() ? controller_->title() + " " + yw::localized("Loading")
                                                   : controller_->title());
    std::vector<RBSourceListRow> rows;
    if (controller_->hasData()) {
        rows.push_back({true, yw::localized("频道信息"), {}, false, 0, 0});
        const auto channel = controller_->channelRows();
        for (std::size_t i = 0; i < channel.size(); ++i) rows.push_back({false, channel[i].name, channel[i].value, false, 0, i});
        rows.push_back({true, yw::localized("Articles"), {}, false, 1, 0});
        const auto articles = controller_->articles();
        for (std::size_t i = 0; i < articles.size(); ++i) {
            const auto& a = articles[i];
            rows.push_back({false, a->showTitle().value_or(""), a->showDesc().value_or(""), false, 1, i});
        }
    }
    view_->setRows(rows);
    if (controller_->emptyShown())
        view_->setPlaceholder(yw::localized("内容为空"), yw::localized("退出"), [this] { controller_->emptyAction(); });
    else
        view_->setPlaceholder({}, {}, {});
}

}  // namespace lunvex::ui
