// ctest-labels: unit
#include "ui/MenuBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/test/UITest.h"

namespace {
namespace menu_builder_test_detail {
std::vector<std::string> identifiers(const pf::ui::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& e : menu.children) {
        if (auto m = std::get_if<std::shared_ptr<pf::ui::Menu>>(&e)) out.push_back((*m)->identifier);
    }
    return out;
}
}  // namespace menu_builder_test_detail
}  // namespace

TEST(HeadlessMenuBuilder, ListMenuGoesAfterFileOnceEditAndFormatAreRemoved) {
    namespace d = menu_builder_test_detail;
    pf::ui::MenuBuilder builder;
    EXPECT_EQ(d::identifiers(*builder.root()),
              (std::vector<std::string>{pf::ui::kMenuApplication, pf::ui::kMenuFile, pf::ui::kMenuEdit, pf::ui::kMenuFormat,
                                        pf::ui::kMenuView, pf::ui::kMenuWindow, pf::ui::kMenuHelp}));
    EXPECT_TRUE(builder.removeMenu(pf::ui::kMenuEdit));
    EXPECT_TRUE(builder.removeMenu(pf::ui::kMenuFormat));
    EXPECT_FALSE(builder.removeMenu(pf::ui::kMenuEdit));

    auto update = pf::ui::Menu::make("Update", "app.lunvex.menus.list.refresh", pf::ui::kMenuOptionsDestructive,
                                     {pf::ui::MenuAction::command("Current", "U", pf::ui::kKeyCommand, "menu_refreshAction")});
    auto gotoMenu = pf::ui::Menu::make("Goto", "app.lunvex.menus.list.goto", pf::ui::kMenuOptionsDestructive, {});
    auto list = pf::ui::Menu::make("List", "app.lunvex.menus.list", pf::ui::kMenuOptionsDestructive, {update, gotoMenu});
    EXPECT_TRUE(builder.insertSiblingMenuAfter(list, pf::ui::kMenuFile));
    EXPECT_EQ(d::identifiers(*builder.root()),
              (std::vector<std::string>{pf::ui::kMenuApplication, pf::ui::kMenuFile, "app.lunvex.menus.list",
                                        pf::ui::kMenuView, pf::ui::kMenuWindow, pf::ui::kMenuHelp}));
    // Nested menus are found by identifier; duplicates and unknown places are refused.
    EXPECT_EQ(builder.menu("app.lunvex.menus.list.goto"), gotoMenu);
    EXPECT_FALSE(builder.insertSiblingMenuBefore(list, pf::ui::kMenuHelp));
    EXPECT_FALSE(builder.insertChildMenuAtEnd(pf::ui::Menu::make("X", "x", 0, {}), "no.such.menu"));
    EXPECT_TRUE(builder.insertChildMenuAtStart(pf::ui::Menu::make("First", "first", 0, {}), "app.lunvex.menus.list"));
    EXPECT_EQ(d::identifiers(*list), (std::vector<std::string>{"first", "app.lunvex.menus.list.refresh", "app.lunvex.menus.list.goto"}));
    EXPECT_TRUE(builder.replaceMenu("first", pf::ui::Menu::make("Second", "second", 0, {})));
    EXPECT_TRUE(builder.replaceChildren(pf::ui::kMenuHelp, [](const std::vector<pf::ui::MenuElement>& old) {
        auto out = old;
        out.push_back(std::make_shared<pf::ui::MenuAction>("Guide", nullptr, "guide"));
        return out;
    }));
    EXPECT_TRUE(builder.action("guide"));
    EXPECT_EQ(d::identifiers(*list).front(), "second");
}

TEST(HeadlessMenuBuilder, BuiltBarGivesHandlersActionsAndCommandsAccelerators) {
    pf::ui::test::startHeadless();
    auto& app = pf::ui::Application::shared();
    std::vector<std::string> handled;
    int builds = 0;
    app.buildMenuBar([&](pf::ui::MenuBuilder& builder) {
        ++builds;
        auto handler = [&](pf::ui::MenuAction& a) { handled.push_back(a.propertyList.asString()); };
        auto home = pf::ui::MenuAction::command("Home", "U", pf::ui::kKeyCommand | pf::ui::kKeyShift, "menu_refreshHomeAction", handler);
        auto top = pf::ui::MenuAction::command("Top", "\u2191", pf::ui::kKeyCommand, "menu_list_goto_top_action", handler);
        builder.insertSiblingMenuAfter(pf::ui::Menu::make("List", "app.lunvex.menus.list", 0, {home, top}), pf::ui::kMenuFile);
    });
    auto home = pf::ui::MenuBuilder(app.menuBar()).menu("app.lunvex.menus.list");
    ASSERT_TRUE(home);
    auto action = std::get<std::shared_ptr<pf::ui::MenuAction>>(home->children[0]);
    ASSERT_FALSE(action->identifier.empty());
    EXPECT_EQ(app.accelerators(action->identifier), std::vector<std::string>{"<Primary><Shift>u"});
    auto top = std::get<std::shared_ptr<pf::ui::MenuAction>>(home->children[1]);
    EXPECT_EQ(app.accelerators(top->identifier), std::vector<std::string>{"<Primary>\u2191"});
    EXPECT_TRUE(app.activateAction(action->identifier));
    EXPECT_TRUE(app.activateAction(top->identifier));
    EXPECT_EQ(handled, (std::vector<std::string>{"menu_refreshHomeAction", "menu_list_goto_top_action"}));
    // A rebuild runs the builder again over fresh standard menus.
    app.rebuildMenuBar();
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(pf::ui::MenuBuilder(app.menuBar()).menu(pf::ui::kMenuEdit));
    app.resetForTesting();
}
