#include "app/ui/articles/cells/RBModelCellAdapter.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/model/QXEModelProtocol.h"
#include "app/shell/share/QXSShareCenter.h"
#include "app/ui/articles/cells/RBListSectionMiddle.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "ui/Application.h"
#include "ui/Pasteboard.h"

namespace lunvex::ui {

namespace model_cell_adapter_detail {

RBCellMenuItem menuItem(const std::weak_ptr<RBModelCellAdapter>& weak, const std::string& title,
                        const std::string& image, const std::string& identifier) {
    RBCellMenuItem item;
    item.title = yw::localized(title);
    item.image = image;
    item.identifier = identifier;
    item.handler = [weak, identifier](RBCellMenuAdapter*, const RBCellMenuItem&, pf::ui::MenuAction&) {
        auto self = weak.lock();
        return self && self->_menuHandleIdentifier(identifier);
    };
    return item;
}

}  // namespace model_cell_adapter_detail

using namespace model_cell_adapter_detail;

std::function<pf::graphics::Image(pf::ui::View&)>& RBModelCellAdapter::cellRenderer() {
    static std::function<pf::graphics::Image(pf::ui::View&)> render = [](pf::ui::View& view) {
        return view.snapshotImage();
    };
    return render;
}

RBModelCellAdapter::ShareOpener& RBModelCellAdapter::shareOpener() {
    static ShareOpener open = [](const std::optional<std::string>& title, const std::optional<std::string>& url,
                                 const std::optional<std::string>& content,
                                 const std::vector<pf::graphics::Image>& images) {
        if (!pf::ui::Application::shared().isGtk()) return;
        std::vector<pf::Data> encoded;
        for (const auto& image : images)
            if (auto png = image.encode(pf::graphics::ImageFormat::Png); png.size() > 0) encoded.push_back(std::move(png));
        shell::QXSShareCenter::shareMenuByTitle(title, url, content, encoded, std::nullopt, true, nullptr,
                                                [](bool, std::optional<std::string>, bool) {});
    };
    return open;
}

std::function<void(const std::shared_ptr<QXEModelProtocol>&)>& RBModelCellAdapter::descriptionOpener() {
    static std::function<void(const std::shared_ptr<QXEModelProtocol>&)> open;
    return open;
}

std::optional<std::vector<RBCellMenuItem>> RBModelCellAdapter::providerMenuChildren() {
    auto article = getCellData ? getCellData(*this) : nullptr;
    if (!article) return std::nullopt;
    std::weak_ptr<RBModelCellAdapter> weak = std::static_pointer_cast<RBModelCellAdapter>(shared_from_this());
    std::vector<RBCellMenuItem> items{
        menuItem(weak, "Copy", "menu-copy", "copy"),
        menuItem(weak, "Screen Shot", "menu-screen-shot", "screenshot"),
        menuItem(weak, "Share", "menu-share", "share"),
        menuItem(weak, "Open", "wr_forward_btn_normal_min", "open"),
    };
    if (article->allDescLength() > 5) {
        if (!hitViewInformation) hitViewInformation = resetHitToPhoto();
        const bool onDesc = hitViewInformation && (*hitViewInformation)["type"].integerValue() == 1;
        if (!onDesc) items.push_back(menuItem(weak, "View Description", "menu-look", "alldesc"));
    }
    if (!disableCM) {
        const bool readed = article->readed(), favored = article->favored();
        items.push_back(menuItem(weak, readed ? "标记未读" : "标记已读", readed ? "menu-readed" : "menu-unreaded", "mark"));
        items.push_back(menuItem(weak, favored ? "取消收藏" : "Favorites", favored ? "menu_favored" : "menu-addfavor", "favor"));
        items.push_back(menuItem(weak, "删除", "menu-deleted", "del"));
    }
    return items;
}

bool RBModelCellAdapter::_menuHandleIdentifier(const std::string& identifier) {
    auto article = getCellData ? getCellData(*this) : nullptr;
    if (!article) return true;
    if (identifier == "copy") {
        if (auto url = article->webURL()) pf::ui::Pasteboard::general().setString(url->absoluteString());
        hudSuccess(yw::localized("复制成功"));
        return true;
    }
    if (identifier == "screenshot" || identifier == "share") {
        auto cell = getCell ? getCell(*this) : nullptr;
        auto& render = cellRenderer();
        const auto image = cell && render ? render(*cell) : pf::graphics::Image();
        if (image.isNull()) {
            hudTextFail();
            return true;
        }
        // FIXME: the pasteboard holds text only and there is no photo library,
        // so a screenshot is not kept beyond the share sheet.
        if (identifier == "screenshot") {
            hudTextSuccess();
            return true;
        }
        std::optional<std::string> url;
        if (auto web = article->webURL()) url = web->absoluteString();
        if (auto& share = shareOpener()) share(article->showTitle(), url, article->showDesc(), {image});
        return true;
    }
    if (identifier == "alldesc") {
        pf::DispatchQueue::main()->after(0.5, [article] {
            if (auto& open = descriptionOpener()) open(article);
        });
        return true;
    }
    return false;
}

std::optional<pf::Dictionary> RBModelCellAdapter::resetHitToPhoto() {
    if (!pointValue || !getCell) return std::nullopt;
    auto cell = std::dynamic_pointer_cast<RBListSectionMiddle>(getCell(*this));
    if (!cell) return std::nullopt;
    pf::Point point = *pointValue;
    // The press was recorded in the table's coordinates.
    if (auto table = tableView.lock(); table && indexPath) {
        const auto row = table->rectForRow(*indexPath);
        point = {point.x - row.origin.x, point.y - row.origin.y};
    }
    return cell->pointContentInformation(point);
}

}  // namespace lunvex::ui
