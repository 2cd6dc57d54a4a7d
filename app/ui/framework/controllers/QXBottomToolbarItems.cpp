#include "app/ui/framework/controllers/QXBottomToolbarItems.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/framework/controllers/QXBarButtonItems.h"
#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "corvik/QXRUtils.h"
#include "ui/MainThread.h"

namespace lunvex::ui {

namespace toolbar_items_detail {

// The arrows swap in a right-to-left language, as the tinted icons do.
const char* prevAsset() { return corvik::IsRTLLanguage() ? "web-next" : "web-prev"; }
const char* nextAsset() { return corvik::IsRTLLanguage() ? "web-prev" : "web-next"; }

// The item sends its taps to the screen's toolBarActions (held weakly: the
// toolbar outlives no screen, but an item may).
pf::ui::BarButtonItem::Action actionFor(pf::ui::ViewController& screen) {
    std::weak_ptr<pf::ui::ViewController> weak = pf::ui::sharedFrom(&screen);
    return [weak](pf::ui::BarButtonItem& item) {
        if (auto s = weak.lock()) toolBarActions(*s, item.tag);
    };
}

pf::ui::BarButtonItemPtr imageItem(pf::ui::ViewController& screen, const std::string& asset, long tag) {
    auto item = std::make_shared<pf::ui::BarButtonItem>("", actionFor(screen));
    item->setImageName(ThemeIcons::iconName(asset));
    item->tag = tag;
    return item;
}

pf::ui::BarButtonItemPtr textItem(pf::ui::ViewController& screen, const std::string& key, long tag, bool enabled) {
    auto item = std::make_shared<pf::ui::BarButtonItem>(yw::localized(key), actionFor(screen));
    item->tag = tag;
    item->setEnabled(enabled);
    return item;
}

}  // namespace toolbar_items_detail

long badgeCount(const pf::ui::ViewController& screen) {
    auto* tn = dynamic_cast<const QXTNSubViewController*>(&screen);
    return tn ? tn->qxBadgeCount : 0;
}

void setBadgeCount(pf::ui::ViewController& screen, long count) {
    if (auto* tn = dynamic_cast<QXTNSubViewController*>(&screen)) tn->qxBadgeCount = count;
}

pf::ui::BarButtonItemPtr pv_bottomBarItemForTag(const pf::ui::ViewController& screen, long tag) {
    auto* tn = dynamic_cast<const QXTNSubViewController*>(&screen);
    return tn ? tn->bottomBarItemForTag(tag) : nullptr;
}

pf::ui::BarButtonItemPtr prevBBBtnItem(const pf::ui::ViewController& s) { return pv_bottomBarItemForTag(s, kQXTagPrev); }
pf::ui::BarButtonItemPtr nextBBBtnItem(const pf::ui::ViewController& s) { return pv_bottomBarItemForTag(s, kQXTagNext); }
pf::ui::BarButtonItemPtr menuBBBtnItem(const pf::ui::ViewController& s) { return pv_bottomBarItemForTag(s, kQXTagMenu); }
pf::ui::BarButtonItemPtr homeBBBtnItem(const pf::ui::ViewController& s) { return pv_bottomBarItemForTag(s, kQXTagHome); }
pf::ui::BarButtonItemPtr windowBBBtnItem(const pf::ui::ViewController& s) {
    return pv_bottomBarItemForTag(s, kQXTagWindows);
}
pf::ui::BarButtonItemPtr moveToBBBtnItem(const pf::ui::ViewController& s) {
    return pv_bottomBarItemForTag(s, kQXTagMoveTo);
}
pf::ui::BarButtonItemPtr allSelectBBBtnItem(const pf::ui::ViewController& s) {
    return pv_bottomBarItemForTag(s, kQXTagSelectAll);
}
pf::ui::BarButtonItemPtr deleteBBBtnItem(const pf::ui::ViewController& s) {
    return pv_bottomBarItemForTag(s, kQXTagDelete);
}

pf::ui::BarButtonItemPtr createBtnItem(pf::ui::ViewController& screen, const std::optional<std::string>& title,
                                       const std::optional<std::string>& imageAsset, long tag) {
    if (title) return toolbar_items_detail::textItem(screen, *title, tag, true);
    if (imageAsset) {
        // A name that names no image gives an item without one.
        auto item = std::make_shared<pf::ui::BarButtonItem>("", toolbar_items_detail::actionFor(screen));
        if (!ThemeIcons::image(*imageAsset).isNull()) item->setImageName(ThemeIcons::iconName(*imageAsset));
        item->tag = tag;
        return item;
    }
    return nullptr;
}

pf::ui::BarButtonItemPtr createPrevBBBtnItem(pf::ui::ViewController& screen) {
    return toolbar_items_detail::imageItem(screen, toolbar_items_detail::prevAsset(), kQXTagPrev);
}

pf::ui::BarButtonItemPtr createNextBBBtnItem(pf::ui::ViewController& screen) {
    return toolbar_items_detail::imageItem(screen, toolbar_items_detail::nextAsset(), kQXTagNext);
}

pf::ui::BarButtonItemPtr createReloadBBBtnItem(pf::ui::ViewController& screen) {
    return toolbar_items_detail::imageItem(screen, "web-reload", kQXTagReload);
}

pf::ui::BarButtonItemPtr createMenuBBBtnItem(pf::ui::ViewController& screen) {
    auto item = toolbar_items_detail::imageItem(screen, "web-menu", kQXTagMenu);
    item->width = 40;
    return item;
}

pf::ui::BarButtonItemPtr createHomeBBBtnItem(pf::ui::ViewController& screen) {
    auto item = toolbar_items_detail::imageItem(screen, "web-home", kQXTagHome);
    item->width = 40;
    return item;
}

pf::ui::BarButtonItemPtr createWindowBBBtnItem(pf::ui::ViewController& screen) {
    auto item = toolbar_items_detail::imageItem(screen, "web-wnd1", kQXTagWindows);
    long count = 1;
    if (auto* tn = dynamic_cast<QXTNSubViewController*>(&screen)) {
        if (auto main = tn->mainController()) count = main->numberOfWindows();
    }
    // The count is read once, when the item is made.
    item->setTitle(std::to_string(count));
    item->width = 30;
    return item;
}

pf::ui::BarButtonItemPtr createFixedSpace(double width) { return VTFixed(width); }

pf::ui::BarButtonItemPtr createFlexibleSpace() { return VTFlexible(); }

std::vector<pf::ui::BarButtonItemPtr> simpleBottomToolBarItems(pf::ui::ViewController& s) {
    return {createFixedSpace(), createPrevBBBtnItem(s), createFlexibleSpace(), createNextBBBtnItem(s),
            createFixedSpace()};
}

std::vector<pf::ui::BarButtonItemPtr> defaultBottomToolBarItems(pf::ui::ViewController& s) {
    return {createFixedSpace(),    createPrevBBBtnItem(s), createFlexibleSpace(), createMenuBBBtnItem(s),
            createFlexibleSpace(), createNextBBBtnItem(s), createFixedSpace()};
}

std::vector<pf::ui::BarButtonItemPtr> homeBottomToolBarItems(pf::ui::ViewController& s) {
    return {createFixedSpace(),    createPrevBBBtnItem(s), createFlexibleSpace(),   createNextBBBtnItem(s),
            createFlexibleSpace(), createMenuBBBtnItem(s), createFlexibleSpace(),   createHomeBBBtnItem(s),
            createFlexibleSpace(), createWindowBBBtnItem(s), createFixedSpace()};
}

std::vector<pf::ui::BarButtonItemPtr> simpleAgreetmentBottomToolBarItems(pf::ui::ViewController& s) {
    auto disagree = toolbar_items_detail::textItem(s, "不同意", kQXTagDisagree, true);
    return {createFixedSpace(), disagree, createFlexibleSpace(), createBtnItem(s, std::string("同意"), std::nullopt, kQXTagAgree),
            createFixedSpace()};
}

std::vector<pf::ui::BarButtonItemPtr> historyBottomToolBarItems(pf::ui::ViewController& s, bool editing) {
    if (!editing) {
        return {createFixedSpace(), createBtnItem(s, std::nullopt, std::string("wr_more_btn_normal"), kQXTagHistoryMore),
                createFlexibleSpace()};
    }
    return {createFixedSpace(20),
            toolbar_items_detail::textItem(s, "移至", kQXTagMoveTo, false),
            createFlexibleSpace(),
            toolbar_items_detail::textItem(s, "全选", kQXTagSelectAll, true),
            createFlexibleSpace(),
            toolbar_items_detail::textItem(s, "删除", kQXTagDelete, false),
            createFixedSpace(20)};
}

void refreshBBBtnItemImage(pf::ui::ViewController& screen, long tag) {
    const char* asset = tag == kQXTagMenu ? "web-menu" : tag == kQXTagHome ? "web-home" : nullptr;
    if (!asset) return;
    if (auto item = pv_bottomBarItemForTag(screen, tag)) item->setImageName(ThemeIcons::iconName(asset));
}

void changeNextBtnToReload(pf::ui::ViewController& screen, bool reload) {
    if (!reload) return;
    auto next = nextBBBtnItem(screen);
    if (!next) return;
    next->setEnabled(true);
    next->setImageName(ThemeIcons::iconName("web-reload"));
}

bool toolBarActions(pf::ui::ViewController& screen, long senderTag) {
    if (auto* tn = dynamic_cast<QXTNSubViewController*>(&screen)) return tn->toolBarActions(senderTag);
    auto* target = dynamic_cast<QXToolBarActionsTarget*>(&screen);
    return target ? target->toolBarActions(senderTag) : false;
}

}  // namespace lunvex::ui
