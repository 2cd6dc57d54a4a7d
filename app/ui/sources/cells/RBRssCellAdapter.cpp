#include "app/ui/sources/cells/RBRssCellAdapter.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceCommonItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "corvik/QXDispatch.h"
#include "foundation/files/Folders.h"
#include "ui/Pasteboard.h"

namespace lunvex::ui {

namespace rss_cell_adapter_detail {

// The pictures the menus keep, in the user's documents.
std::string albumFolder() { return (std::filesystem::path(pf::folders::documentsDir()) / "Screenshots").string(); }

void reportDownload(const RBRssPtr&, bool ok, std::int64_t, std::int64_t, const OptText& message) {
    corvik::QXDispatch::ASYN_Main([ok, message] {
        if (message && !message->empty())
            ok ? hudSuccess(*message) : hudInfo(*message);
        else
            ok ? hudTextSuccess() : hudTextFail();
    });
}

}  // namespace rss_cell_adapter_detail

namespace rca = rss_cell_adapter_detail;

void RBSourceMenuHost::showSuccess(const std::string& text) { hudSuccess(text); }
void RBSourceMenuHost::showTextSuccess() { hudTextSuccess(); }
void RBSourceMenuHost::showTextFail() { hudTextFail(); }
std::optional<pf::Data> RBSourceMenuHost::imageWithCell(pf::ui::TableViewCell&) { return std::nullopt; }

void RBSourceMenuHost::saveImageToAlbum(const pf::Data& png, std::function<void(bool)> completion) {
    std::error_code ec;
    const std::string folder = rca::albumFolder();
    std::filesystem::create_directories(folder, ec);
    char name[64];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(name, sizeof name, "Screenshot %Y-%m-%d %H.%M.%S", &tm);
    // A second picture within the same second gets a number of its own.
    std::filesystem::path path = std::filesystem::path(folder) / (std::string(name) + ".png");
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = std::filesystem::path(folder) / (std::string(name) + " " + std::to_string(n) + ".png");
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const bool ok = static_cast<bool>(out);
    if (completion) completion(ok);
}

void RBSourceMenuHost::shareSheet(const std::string&, const std::optional<std::string>&, const std::string&,
                                  const std::vector<pf::Data>&) {}

void RBSourceMenuHost::openSourceSettings(const RBRssPtr& source) { shell::RBRouter::RouterToRSSSourceSets(source); }

void RBSourceMenuHost::refreshSource(const RBRssPtr& source) {
    if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) {
        if (!feed->autoDownloadData(true, true, nullptr, rca::reportDownload)) hudTextFail();
    } else if (auto folder = std::dynamic_pointer_cast<RBSourceAggregateItem>(source)) {
        if (!folder->autoDownloadData(true, true, nullptr, rca::reportDownload)) hudTextFail();
    } else if (auto account = std::dynamic_pointer_cast<RBSourceCommonItem>(source)) {
        if (!account->autoDownloadData(true, true, nullptr, rca::reportDownload)) hudTextFail();
    }
}

void RBSourceMenuHost::activateAccountFeed(const RBRssPtr& source) {
    if (auto manager = RBSourceManager::mg()) manager->activeSubscribedCommonSourceItem(true, false, source);
}

std::optional<std::vector<RBCellMenuItem>> RBRssCellAdapter::providerMenuChildren() {
    auto data = getCellData ? getCellData() : nullptr;
    auto source = std::dynamic_pointer_cast<RBRssProtocol>(data);
    if (!source) return std::nullopt;
    const RBSourceLeaf kind = sourceLeafKind(source);
    auto* aggregate = dynamic_cast<RBRssAggregateProtocol*>(source.get());
    auto* account = dynamic_cast<RBRssCommonProtocol*>(source.get());
    const bool isAccount = kind == RBSourceLeaf::Account;
    const pf::Value* top = userInfo.find("enableTopAction");
    const bool topAction = top && top->isNumber() && top->integerValue() == 1;

    std::vector<RBCellMenuItem> items;
    auto add = [&](const char* identifier, const char* title, const char* image) {
        items.push_back(menuItem(identifier, title, image));
    };
    add("copy", "Copy", "menu-copy");
    add("screenshot", "Screen Shot", "menu-screen-shot");
    if (!isAccount) add("share", "Share", "menu-share");
    add("configuration", "Configuration", "menu-setting");
    if (isAccount && !account->isActive())
        add("active", "Active", "menu_active");
    else if (kind == RBSourceLeaf::Source || (kind == RBSourceLeaf::Aggregate && !aggregate->isOnlyFilter()) ||
             (isAccount && account->isActive()))
        add("update", "Refresh", "menu-refresh");
    if (topAction) {
        if (source->isTop())
            add("untop", "Remove Sticky", "menu-untop");
        else
            add("top", "Sticky on Top", "menu-top");
        if (kind == RBSourceLeaf::Source) add("addToAgg", "加入", "menu-add");
    }
    if (source->canSetReaded())
        add("markRead", "标记已读", "menu-readed");
    else if (source->canSetUnReaded())
        add("markUnRead", "标记未读", "menu-unreaded");
    if (kind != RBSourceLeaf::None) add("del", "删除", "menu-deleted");
    return items;
}

bool RBRssCellAdapter::_menuHandleIdentifier(const std::string& identifier) {
    auto source = std::dynamic_pointer_cast<RBRssProtocol>(getCellData ? getCellData() : nullptr);
    if (!source) return true;
    if (identifier == "copy") {
        pf::ui::Pasteboard::general().setString(source->rssUrl());
        host()->showSuccess(yw::localized("成功"));
    } else if (identifier == "screenshot" || identifier == "share") {
        auto cell = getCell ? getCell() : nullptr;
        auto image = cell ? host()->imageWithCell(*cell) : std::nullopt;
        if (!image) {
            host()->showTextFail();
            return true;
        }
        if (identifier == "screenshot") {
            std::weak_ptr<RBCellMenuAdapter> weak = weak_from_this();
            corvik::QXDispatch::ASYN_MainForce([weak, png = *image] {
                auto self = std::static_pointer_cast<RBRssCellAdapter>(weak.lock());
                if (!self) return;
                std::weak_ptr<RBCellMenuAdapter> again = self;
                self->host()->saveImageToAlbum(png, [again](bool ok) {
                    auto me = std::static_pointer_cast<RBRssCellAdapter>(again.lock());
                    if (ok && me) me->host()->showTextSuccess();
                });
            });
        } else {
            const std::string url = source->rssUrl();
            host()->shareSheet(source->title(), url.empty() ? std::nullopt : std::optional<std::string>(url),
                              source->summary(), {*image});
        }
    } else if (identifier == "update") {
        host()->refreshSource(source);
    } else if (identifier == "configuration") {
        host()->openSourceSettings(source);
    } else if (identifier == "active") {
        if (sourceLeafKind(source) == RBSourceLeaf::Account) host()->activateAccountFeed(source);
    } else if (identifier == "top" || identifier == "untop" || identifier == "addToAgg" || identifier == "markRead" ||
               identifier == "markUnRead" || identifier == "del") {
        return false;
    }
    return true;
}

}  // namespace lunvex::ui
