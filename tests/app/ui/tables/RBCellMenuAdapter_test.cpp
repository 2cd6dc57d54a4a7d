// ctest-labels: unit
#include "app/ui/tables/RBCellMenuAdapter.h"

#include <gtest/gtest.h>

using lunvex::ui::RBCellMenuAdapter;
using lunvex::ui::RBCellMenuInfo;
using lunvex::ui::RBCellMenuItem;

namespace {
namespace rb_cell_menu_test_detail {

class Adapter : public RBCellMenuAdapter {
public:
    std::vector<std::string> calls;
    void customMenuAction(pf::ui::MenuAction& action, const RBCellMenuItem& item) override {
        calls.push_back("custom " + item.identifier + " " + action.title);
    }
};

std::shared_ptr<pf::ui::MenuAction> actionAt(const std::shared_ptr<pf::ui::Menu>& menu, std::size_t i) {
    return std::get<std::shared_ptr<pf::ui::MenuAction>>(menu->children.at(i));
}

}  // namespace rb_cell_menu_test_detail
}  // namespace

using namespace rb_cell_menu_test_detail;

TEST(RBCellMenuItems, AttributesAndStatesReachTheActions) {
    auto adapter = std::make_shared<Adapter>();
    adapter->customMenuItems = [](RBCellMenuAdapter&) {
        std::vector<RBCellMenuItem> items(4);
        items[0].title = "Disabled", items[0].attributes = 1u;
        items[1].title = "Delete", items[1].attributes = 2u;
        items[2].title = "Hidden", items[2].attributes = 4u;
        items[3].title = "Checked", items[3].state = 1;
        return std::optional(items);
    };
    auto menu = adapter->contextMenuForRow(std::make_shared<pf::ui::TableView>(), {0, 2}, {10, 20});
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->children.size(), 4u);
    EXPECT_EQ(actionAt(menu, 0)->attributes, pf::ui::kMenuDisabled);
    EXPECT_EQ(actionAt(menu, 1)->attributes, pf::ui::kMenuDestructive);
    EXPECT_EQ(actionAt(menu, 2)->attributes, pf::ui::kMenuHidden);
    EXPECT_TRUE(actionAt(menu, 3)->checked);
    EXPECT_EQ(adapter->indexPath, (pf::ui::IndexPath{0, 2}));
    // A disabled action does not run.
    actionAt(menu, 0)->perform();
    EXPECT_TRUE(adapter->calls.empty());
}

TEST(RBCellMenuItems, TheHandlerChainStopsAtTheFirstYes) {
    auto adapter = std::make_shared<Adapter>();
    bool itemAnswer = true, adapterAnswer = true;
    std::vector<std::string>& calls = adapter->calls;
    adapter->customMenuItemsHandlerBlock = [&](RBCellMenuAdapter*, const RBCellMenuItem&, pf::ui::MenuAction&) {
        calls.push_back("adapter");
        return adapterAnswer;
    };
    adapter->customMenuItems = [&](RBCellMenuAdapter&) {
        RBCellMenuItem item;
        item.title = "Mark read";
        item.identifier = "markRead";
        item.handler = [&](RBCellMenuAdapter* owner, const RBCellMenuItem&, pf::ui::MenuAction&) {
            EXPECT_TRUE(owner);
            calls.push_back("item");
            return itemAnswer;
        };
        return std::optional(std::vector<RBCellMenuItem>{item});
    };
    auto choose = [&] {
        calls.clear();
        actionAt(adapter->buildMenu(), 0)->perform();
        return calls;
    };
    EXPECT_EQ(choose(), (std::vector<std::string>{"item"}));
    itemAnswer = false;
    EXPECT_EQ(choose(), (std::vector<std::string>{"item", "adapter"}));
    adapterAnswer = false;
    EXPECT_EQ(choose(), (std::vector<std::string>{"item", "adapter", "custom markRead Mark read"}));
}

TEST(RBCellMenuInfo, OptionsTitlesAndReadyElementsShapeTheMenu) {
    auto ready = std::make_shared<pf::ui::MenuAction>("Ready");
    struct Case { const char* name; std::optional<RBCellMenuInfo> info; bool items; bool menu; unsigned options; };
    const Case cases[] = {
        {"inline titled", RBCellMenuInfo{"Title", std::nullopt, 1, std::nullopt}, true, true, pf::ui::kMenuOptionsDisplayInline},
        {"destructive", RBCellMenuInfo{"Title", std::nullopt, 3, std::nullopt}, true, true, pf::ui::kMenuOptionsDestructive},
        {"title alone", RBCellMenuInfo{"Title", std::nullopt, std::nullopt, std::nullopt}, true, false, 0},
        {"no info", std::nullopt, true, true, 0},
        {"nothing", std::nullopt, false, false, 0},
    };
    for (const auto& c : cases) {
        auto adapter = std::make_shared<Adapter>();
        auto info = c.info;
        adapter->customMenuInfo = [info](RBCellMenuAdapter&) { return info; };
        bool items = c.items;
        adapter->customMenuItems = [items, ready](RBCellMenuAdapter&) {
            std::vector<RBCellMenuItem> list;
            if (items) {
                RBCellMenuItem element;
                element.action = pf::ui::MenuElement(ready);
                element.title = "ignored";
                list.push_back(element);
            }
            return std::optional(list);
        };
        auto menu = adapter->buildMenu();
        EXPECT_EQ(bool(menu), c.menu) << c.name;
        if (!menu) continue;
        EXPECT_EQ(menu->options, c.options) << c.name;
        EXPECT_EQ(menu->identifier, "__menu") << c.name;
        EXPECT_EQ(actionAt(menu, 0), ready) << c.name;
    }
}
