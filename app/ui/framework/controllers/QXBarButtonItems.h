#pragma once
// Toolbar items that carry their own action block, the fixed item sets of
// the script list screens and two lookups of items in a list (by tag, by
// position among the real items). Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/NavigationItem.h"

namespace lunvex::ui {

using QXBarItemBlock = std::function<void(pf::ui::BarButtonItem&)>;

// Tags of the script list screens' items.
enum QXScriptToolbarTag : long {
    kQXScriptTagAdd = 10,
    kQXScriptTagDelete = 11,
    kQXScriptTagImport = 12,
    kQXScriptTagInfo = 13,
    kQXScriptTagTest = 14,
    kQXScriptTagHelp = 15,
    kQXScriptTagMore = 99,
};

pf::ui::BarButtonItemPtr VTFixed(double width);
pf::ui::BarButtonItemPtr VTFlexible();
pf::ui::BarButtonItemPtr VTTitle(const std::string& title, std::optional<long> tag, QXBarItemBlock block);
// image: a theme icon asset name.
pf::ui::BarButtonItemPtr VTImage(const std::string& image, std::optional<long> tag, QXBarItemBlock block);
inline pf::ui::BarButtonItemPtr SetFixed() { return VTFixed(10); }
inline pf::ui::BarButtonItemPtr SetFixible() { return VTFlexible(); }
pf::ui::BarButtonItemPtr SetAddItem(QXBarItemBlock block);
pf::ui::BarButtonItemPtr SetDelItem(QXBarItemBlock block);
pf::ui::BarButtonItemPtr SetImportItem(QXBarItemBlock block);
pf::ui::BarButtonItemPtr SetInfoItem(QXBarItemBlock block);
pf::ui::BarButtonItemPtr SetTestItem(QXBarItemBlock block);
pf::ui::BarButtonItemPtr SetHelpItem(QXBarItemBlock block);
pf::ui::BarButtonItemPtr SetMoreItem(QXBarItemBlock block);

using QXBarItems = std::vector<pf::ui::BarButtonItemPtr>;
QXBarItems ScriptToolbarItem(QXBarItemBlock add, QXBarItemBlock del, QXBarItemBlock import, QXBarItemBlock info,
                             QXBarItemBlock more);
QXBarItems ScriptToolbarItem(QXBarItemBlock add, QXBarItemBlock del, QXBarItemBlock import);
QXBarItems ScriptToolbarAddItem(QXBarItemBlock add, QXBarItemBlock test, QXBarItemBlock del);
QXBarItems ScriptToolbarAddItem(QXBarItemBlock add, QXBarItemBlock del);
QXBarItems ScriptToolbarHelp(QXBarItemBlock help, QXBarItemBlock add);
QXBarItems ScriptToolbarAddItem(QXBarItemBlock add);
QXBarItems ScriptToolbarDelItem(QXBarItemBlock del);

// The first item with the tag, else none.
pf::ui::BarButtonItemPtr barButtonItemForTag(const QXBarItems& items, long tag);
// The item at index among the items, when it shows an image or a title (a spacer there gives none).
pf::ui::BarButtonItemPtr barButtonItemAtIndex(const QXBarItems& items, long index);

}  // namespace lunvex::ui
