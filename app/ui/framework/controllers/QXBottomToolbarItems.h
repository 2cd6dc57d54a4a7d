#pragma once
// The shared bottom-toolbar item factory of the screens: the standard items
// with their fixed tags and theme icons, the standard sets, lookups of the
// current items by tag and the re-tint after a theme change. Every item sends
// its taps to the toolBarActions of the screen that made it. Icons are
// symbolic names, which the toolbar draws in "$toolbar-tint-color", so a theme
// switch recolours them without new items. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "graphics/Image.h"
#include "ui/NavigationItem.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

enum QXToolbarItemTag : long {
    kQXTagReload = 1101,
    kQXTagHistoryMore = 2010,
    kQXTagMoveTo = 2011,
    kQXTagSelectAll = 2012,
    kQXTagDelete = 2013,
    kQXTagDisagree = 8000,
    kQXTagAgree = 8001,
};

// A screen outside the content bases that answers its toolbar's taps itself.
class QXToolBarActionsTarget {
public:
    virtual ~QXToolBarActionsTarget() = default;
    virtual bool toolBarActions(long tag) = 0;
};

long badgeCount(const pf::ui::ViewController& screen);
void setBadgeCount(pf::ui::ViewController& screen, long count);

pf::ui::BarButtonItemPtr pv_bottomBarItemForTag(const pf::ui::ViewController& screen, long tag);
pf::ui::BarButtonItemPtr prevBBBtnItem(const pf::ui::ViewController& screen);
pf::ui::BarButtonItemPtr nextBBBtnItem(const pf::ui::ViewController& screen);
pf::ui::BarButtonItemPtr menuBBBtnItem(const pf::ui::ViewController& screen);
pf::ui::BarButtonItemPtr homeBBBtnItem(const pf::ui::ViewController& screen);
pf::ui::BarButtonItemPtr windowBBBtnItem(const pf::ui::ViewController& screen);
pf::ui::BarButtonItemPtr moveToBBBtnItem(const pf::ui::ViewController& screen);
pf::ui::BarButtonItemPtr allSelectBBBtnItem(const pf::ui::ViewController& screen);
pf::ui::BarButtonItemPtr deleteBBBtnItem(const pf::ui::ViewController& screen);

// A text item (localized title) or, without a title, an image item (an
// asset name); neither gives none.
pf::ui::BarButtonItemPtr createBtnItem(pf::ui::ViewController& screen, const std::optional<std::string>& title,
                                       const std::optional<std::string>& imageAsset, long tag);
pf::ui::BarButtonItemPtr createPrevBBBtnItem(pf::ui::ViewController& screen);
pf::ui::BarButtonItemPtr createNextBBBtnItem(pf::ui::ViewController& screen);
pf::ui::BarButtonItemPtr createReloadBBBtnItem(pf::ui::ViewController& screen);
pf::ui::BarButtonItemPtr createMenuBBBtnItem(pf::ui::ViewController& screen);
pf::ui::BarButtonItemPtr createHomeBBBtnItem(pf::ui::ViewController& screen);
pf::ui::BarButtonItemPtr createWindowBBBtnItem(pf::ui::ViewController& screen);
pf::ui::BarButtonItemPtr createFixedSpace(double width = 10);
pf::ui::BarButtonItemPtr createFlexibleSpace();

std::vector<pf::ui::BarButtonItemPtr> simpleBottomToolBarItems(pf::ui::ViewController& screen);
std::vector<pf::ui::BarButtonItemPtr> defaultBottomToolBarItems(pf::ui::ViewController& screen);
std::vector<pf::ui::BarButtonItemPtr> homeBottomToolBarItems(pf::ui::ViewController& screen);
std::vector<pf::ui::BarButtonItemPtr> simpleAgreetmentBottomToolBarItems(pf::ui::ViewController& screen);
std::vector<pf::ui::BarButtonItemPtr> historyBottomToolBarItems(pf::ui::ViewController& screen, bool editing);

// Re-tints the icon of the menu, home or windows item.
void refreshBBBtnItemImage(pf::ui::ViewController& screen, long tag);
void changeNextBtnToReload(pf::ui::ViewController& screen, bool reload);
// The tap target: the screen's own toolBarActions when it has a toolbar or
// answers taps itself, else no.
bool toolBarActions(pf::ui::ViewController& screen, long senderTag);

}  // namespace lunvex::ui
