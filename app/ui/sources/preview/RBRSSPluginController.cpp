#include "app/ui/sources/preview/RBRSSPluginController.h"

#include <filesystem>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/ui/sources/preview/RBOfflineFileSave.h"
#include "foundation/url/URL.h"

namespace lunvex::ui {

std::string RBRSSPluginPageHost::offlineFolder() const { return Settings::OfflineWebpageFolderPath(); }

std::shared_ptr<RBRSSPluginController> RBRSSPluginController::NewImportFileController(
    std::optional<std::string> fileUrl, std::string originUrl, std::optional<pf::HTTPURLResponse> originResponse,
    Environment environment) {
    return std::shared_ptr<RBRSSPluginController>(new RBRSSPluginController(
        std::move(fileUrl), std::move(originUrl), std::move(originResponse), std::move(environment)));
}

void RBRSSPluginController::readyDataEnd() {
    webTitleNew_ = rssTitle();
    if (!webTitleNew_ || webTitleNew_->empty()) {
        webTitleNew_.reset();
        return;
    }
    auto page = webViewController();
    if (!page) return;
    // Taken once: a second load must not keep the feed's title as the page's own.
    if (!webTitleBk_) webTitleBk_ = page->navTitle();
    page->updateNavTitle(*webTitleNew_);
}

void RBRSSPluginController::viewWillDisappear() {
    if (!webTitleBk_) return;
    if (auto page = webViewController()) page->updateNavTitle(*webTitleBk_);
}

void RBRSSPluginController::emptyAction() {
    if (exitPlugin) exitPlugin(*this);
}

pf::Value RBRSSPluginController::pluginShareInfo() {
    if (title().empty() || originUrl.empty()) return pf::Value();
    pf::Dictionary info;
    info.set("title", pf::Value(title()));
    info.set("url", pf::Value(originUrl));
    if (snapshotImage)
        if (auto image = snapshotImage()) info.set("image", pf::Value(*image));
    return pf::Value(std::move(info));
}

std::optional<pf::Array> RBRSSPluginController::basePopMenuItems() {
    return pf::Array{dictOfDayModel(), dictOfBookMark(), dictOfCopy(),     dictOfSubscribe(), dictOfSSBookMark(),
                     dictOfSavePage(), dictOfShare(),    dictOfExitPulgin(), dictOfSettings()};
}

shell::PopMenuReply RBRSSPluginController::shouldClosePopMenuDidClick(const pf::Value& action) {
    if (!action.isString()) return std::nullopt;
    const std::string& name = action.asString();
    if (name == "MENU_ADD_SUBSCRIBE") {
        subscribeRss();
        return shell::makePopMenuReply(1, 0, 0);
    }
    if (name == "MENU_SAVE_PAGE") {
        // The menu closes at once; the sheet answers later.
        if (feedback.sheet) {
            std::weak_ptr<RBImportRSSURLController> weak = weak_from_this();
            feedback.sheet({yw::localized("保存文件")}, [weak](int index) {
                auto self = std::static_pointer_cast<RBRSSPluginController>(weak.lock());
                if (self && index == 2) self->saveFeedFile();
            });
        }
        return shell::makePopMenuReply(1, 0, 0);
    }
    return std::nullopt;
}

void RBRSSPluginController::saveFeedFile() {
    auto page = webViewController();
    const std::string folder = page ? page->offlineFolder() : Settings::OfflineWebpageFolderPath();
    if (!fileUrl) {
        feedback.show(RBToastKind::Failure, yw::localized("Save failed"));
        return;
    }
    std::weak_ptr<RBImportRSSURLController> weak = weak_from_this();
    rbSaveOfflineWebpageFile(*fileUrl, currentRSSTitle(), folder, [weak](const std::string& path, bool ok) {
        auto self = std::static_pointer_cast<RBRSSPluginController>(weak.lock());
        if (!self) return;
        if (!ok) {
            self->feedback.show(RBToastKind::Failure, yw::localized("Save failed"));
            return;
        }
        const std::string name = std::filesystem::path(path).filename().string();
        if (auto host = self->webViewController())
            host->asynAlertGotoOfflineViewController_1(yw::localized("是否去查看") + "\"" + name + "\"");
    });
}

std::string RBRSSPluginController::markText() { return "[" + yw::localized("订阅源插件") + "]"; }

std::optional<std::string> RBRSSPluginController::markHost() {
    auto url = pf::URL::parse(originUrl);
    return url ? url->host() : std::nullopt;
}

}  // namespace lunvex::ui
