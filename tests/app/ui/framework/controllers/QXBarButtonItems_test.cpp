// ctest-labels: unit
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/ui/framework/controllers/QXBarButtonItems.h"
#include "app/ui/framework/theme/ThemeIcons.h"

namespace {
namespace bar_button_items_test_detail {

// "F20" fixed of 20, "~" flexible, else the tag.
std::vector<std::string> shape(const lunvex::ui::QXBarItems& items) {
    std::vector<std::string> out;
    for (const auto& i : items) {
        if (i->systemItem() == pf::ui::BarButtonSystemItem::FixedSpace) out.push_back("F" + std::to_string(int(i->width)));
        else if (i->systemItem() == pf::ui::BarButtonSystemItem::FlexibleSpace) out.push_back("~");
        else out.push_back(std::to_string(i->tag));
    }
    return out;
}

}  // namespace bar_button_items_test_detail
}  // namespace

TEST(QXBarButtonItems, TheScriptSetsHaveTheirOrderTagsAndBlocks) {
    namespace d = bar_button_items_test_detail;
    using V = std::vector<std::string>;
    auto none = lunvex::ui::QXBarItemBlock{};
    const struct {
        const char* name;
        lunvex::ui::QXBarItems items;
        V expected;
    } cases[] = {
        {"five", lunvex::ui::ScriptToolbarItem(none, none, none, none, none),
         V{"F20", "10", "~", "11", "~", "12", "~", "13", "~", "99", "F20"}},
        {"three", lunvex::ui::ScriptToolbarItem(none, none, none), V{"F20", "10", "~", "11", "~", "12", "F20"}},
        {"add test delete", lunvex::ui::ScriptToolbarAddItem(none, none, none), V{"F20", "10", "~", "14", "~", "11", "F20"}},
        {"add delete", lunvex::ui::ScriptToolbarAddItem(none, none), V{"F20", "10", "~", "11", "F20"}},
        {"help add", lunvex::ui::ScriptToolbarHelp(none, none), V{"F20", "15", "~", "10", "F20"}},
        {"add", lunvex::ui::ScriptToolbarAddItem(none), V{"~", "10", "F20"}},
        {"delete", lunvex::ui::ScriptToolbarDelItem(none), V{"~", "11", "F20"}},
    };
    for (const auto& c : cases) EXPECT_EQ(d::shape(c.items), c.expected) << c.name;

    std::vector<long> tapped;
    auto record = [&](pf::ui::BarButtonItem& item) { tapped.push_back(item.tag); };
    auto items = lunvex::ui::ScriptToolbarAddItem(record, record);
    lunvex::ui::barButtonItemForTag(items, lunvex::ui::kQXScriptTagDelete)->sendAction();
    lunvex::ui::barButtonItemForTag(items, lunvex::ui::kQXScriptTagAdd)->sendAction();
    EXPECT_EQ(tapped, (std::vector<long>{11, 10}));
    EXPECT_EQ(lunvex::ui::barButtonItemForTag(items, 14), nullptr);
    EXPECT_EQ(items[1]->imageName(), lunvex::ui::ThemeIcons::iconName("rbarbutton_add_btn"));
    // Disabled items do not act.
    items[1]->setEnabled(false);
    items[1]->sendAction();
    EXPECT_EQ(tapped.size(), 2u);
}

TEST(QXBarButtonItems, PositionsCountOnlyRealItemsAndTitlesKeepTheirTag) {
    auto title = lunvex::ui::VTTitle("Save", 7, {});
    EXPECT_EQ(title->title(), "Save");
    EXPECT_EQ(title->tag, 7);
    EXPECT_EQ(lunvex::ui::VTTitle("Open", std::nullopt, {})->tag, 0);
    lunvex::ui::QXBarItems items{lunvex::ui::SetFixed(), title, lunvex::ui::SetFixible()};
    EXPECT_EQ(items[0]->width, 10);
    EXPECT_EQ(lunvex::ui::barButtonItemAtIndex(items, 1), title);
    EXPECT_EQ(lunvex::ui::barButtonItemAtIndex(items, 0), nullptr) << "a spacer";
    EXPECT_EQ(lunvex::ui::barButtonItemAtIndex(items, 3), nullptr) << "past the end";
    EXPECT_EQ(lunvex::ui::barButtonItemAtIndex(items, -1), nullptr);
}
