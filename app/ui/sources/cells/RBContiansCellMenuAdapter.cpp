#include "app/ui/sources/cells/RBContiansCellMenuAdapter.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/sources/cells/RBACComCell.h"
#include "ui/Pasteboard.h"

namespace lunvex::ui {

std::optional<std::vector<RBCellMenuItem>> RBContiansCellMenuAdapter::providerMenuChildren() {
    if (!(getCellData ? getCellData() : nullptr)) return std::nullopt;
    std::vector<RBCellMenuItem> items;
    auto add = [&](const char* identifier, const char* title, const char* image) {
        items.push_back(menuItem(identifier, title, image));
    };
    add("copy", "Copy", "menu-copy");
    add("share", "Share", "menu-share");
    return items;
}

bool RBContiansCellMenuAdapter::_menuHandleIdentifier(const std::string& identifier) {
    auto node = getCellData ? getCellData() : nullptr;
    if (!node) return true;
    if (identifier == "copy") {
        const std::string text = node->copyText();
        if (text.empty()) {
            host()->showTextFail();
            return true;
        }
        pf::ui::Pasteboard::general().setString(text);
        host()->showSuccess(yw::localized("复制成功"));
    } else if (identifier == "share") {
        auto cell = getCell ? getCell() : nullptr;
        auto image = cell ? host()->imageWithCell(*cell) : std::nullopt;
        if (!image) {
            host()->showTextFail();
            return true;
        }
        host()->shareSheet(node->shareTitle(), std::nullopt, node->shareText(), {*image});
    }
    return true;
}

}  // namespace lunvex::ui
