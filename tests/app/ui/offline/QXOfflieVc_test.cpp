// ctest-labels: gui
// A full unwind lets LeakSanitizer see the library frame of the 16 KiB
// buffer that a GTK library initialiser keeps (the fast unwind stops in GLib).
#include "app/ui/offline/QXOfflieVc.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ui/AlertController.h"
#include "ui/Application.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace lunvex::test {
namespace {

using ui::QXOfflineModelController;

struct ScriptScreens {
    std::shared_ptr<pf::ui::ViewController> root = std::make_shared<pf::ui::ViewController>();
    std::shared_ptr<pf::ui::NavigationController> nav = std::make_shared<pf::ui::NavigationController>(root);
    std::shared_ptr<pf::ui::Window> window;
    void open() {
        window = pf::ui::Window::create(pf::makeRect(0, 0, 480, 640));
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    }
    std::shared_ptr<QXOfflineModelController> top() {
        pf::ui::test::finishTransitions();
        return std::dynamic_pointer_cast<QXOfflineModelController>(nav->topViewController());
    }
    std::shared_ptr<pf::ui::AlertController> alert() {
        pf::ui::test::finishTransitions();
        std::shared_ptr<pf::ui::ViewController> from = nav->topViewController();
        while (from && from->presentedViewController()) from = from->presentedViewController();
        return std::dynamic_pointer_cast<pf::ui::AlertController>(from);
    }
    ~ScriptScreens() {
        window.reset();
        pf::ui::Application::shared().resetForTesting();
    }
};

std::vector<std::string> toolbarTitles(const QXOfflineModelController& vc) {
    std::vector<std::string> out;
    for (const auto& item : vc.toolbar)
        if (!item->title().empty()) out.push_back(item->title() + (item->isEnabled() ? "" : "(off)"));
    return out;
}

TEST(OfflineScriptScreensGtk, SelectionEditorsAndEditPageWorkOnTheNavigationStack) {
    pf::ui::test::startGtk();
    setenv("LUNVEX_HOME", makeTempDir("offlie-vc").c_str(), 1);
    QXEItOfflineScript existing;
    existing.name = "site";
    existing.parsers.resize(1);
    existing.parsers[0].match = "example";
    existing.parsers[0].wraps.resize(1);
    existing.parsers[0].wraps[0].xpath = "//article";
    ASSERT_TRUE(existing.save());

    EXPECT_FALSE(ui::QXOfflieVc::LookOfflineScriptContentOnWeb(""));
    EXPECT_FALSE(ui::QXOfflieVc::LookOfflineScriptContentOnWeb("missing")) << "no file, no viewer";

    ScriptScreens s;
    s.open();
    auto style = std::make_shared<QXEItOfflineStyle>();
    int told = 0;
    auto selection = ui::QXOfflieVc::EditSetItem(std::make_shared<QXEOfflineSource>(), style,
                                                 [&](QXEItOfflineStyle&, bool, bool) { ++told; }, *s.root);
    ASSERT_TRUE(selection);
    auto list = s.top();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "Select");
    EXPECT_EQ(list->rightNavButtonTitle(), "Edit");
    EXPECT_EQ(toolbarTitles(*list), (std::vector<std::string>{"Add", "Delete(off)", "Import"}));
    EXPECT_EQ(list->numberOfRows(*list->tableView(), 0), 1);

    // The list shows its row.
    ASSERT_TRUE(pf::ui::test::waitForFrame(*s.window));
    waitFor([] { return false; }, 0.3);
    auto pixels = pf::ui::test::snapshot(*s.window, ::testing::TempDir() + "offline-script-selection.png");
    ASSERT_FALSE(pixels.isEmpty());
    EXPECT_GT(pixels.inkCount(pf::makeRect(0, 46, pixels.width(), 120)), 50) << "the script row";

    // Choosing the row through the table enables delete.
    list->didSelectRow(*list->tableView(), {0, 0});
    EXPECT_EQ(style->script, "site");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(toolbarTitles(*list), (std::vector<std::string>{"Add", "Delete", "Import"}));

    // Edit opens the script editor; its parser row opens the parser editor.
    list->rightNavButtonAction(nullptr, nullptr);
    ASSERT_TRUE(waitFor([&] { return s.top() != list; }));
    auto scriptVc = s.top();
    ASSERT_TRUE(scriptVc && scriptVc != list);
    EXPECT_EQ(scriptVc->title(), "Edit");
    EXPECT_EQ(toolbarTitles(*scriptVc), (std::vector<std::string>{"Help", "Add"}));
    auto scriptModel = std::dynamic_pointer_cast<QXOfflineScriptEditor>(scriptVc->vcModel());
    ASSERT_TRUE(scriptModel);
    auto parserRow = scriptModel->dataSource[1]->items[0];
    parserRow->selectedBlock(scriptVc.get(), nullptr, *parserRow);
    auto parserVc = s.top();
    auto parserModel = std::dynamic_pointer_cast<QXOfflineParserEditor>(parserVc->vcModel());
    ASSERT_TRUE(parserModel);
    EXPECT_EQ(toolbarTitles(*parserVc), (std::vector<std::string>{"Add", "Test", "Delete"}));
    auto wrapRow = parserModel->dataSource[1]->items[0];
    wrapRow->selectedBlock(parserVc.get(), nullptr, *wrapRow);
    auto wrapVc = s.top();
    auto wrapModel = std::dynamic_pointer_cast<QXOfflineWrapEditor>(wrapVc->vcModel());
    ASSERT_TRUE(wrapModel);

    // Adding an exclusion: the sheet, then the edit page, whose "Done" adds it and closes.
    wrapModel->toolbarAdd();
    auto sheet = s.alert();
    ASSERT_TRUE(sheet);
    sheet->press("XPath");
    auto page = s.top();
    ASSERT_TRUE(page && page != wrapVc);
    EXPECT_EQ(page->title(), "Editing");
    auto edit = page->vcModel()->dataSource[0]->items[0];
    edit->valueShouldChangedBlock(page.get(), *edit, pf::Value(".//aside"));
    page->rightNavButtonAction(nullptr, nullptr);
    EXPECT_EQ(s.top(), wrapVc);
    EXPECT_EQ(wrapModel->working().excludeXPaths, std::vector<std::string>{".//aside"});

    // Saving each editor closes it and hands the change up; the script's Save writes the file.
    wrapModel->save();
    EXPECT_EQ(s.top(), parserVc);
    parserModel->save();
    EXPECT_EQ(s.top(), scriptVc);
    scriptModel->save();
    EXPECT_EQ(s.top(), list);
    ASSERT_TRUE(waitFor([] {
        auto stored = QXEItOfflineScript::initWithScriptName("site");
        return !stored.parsers.empty() && !stored.parsers[0].wraps.empty() &&
               stored.parsers[0].wraps[0].excludeXPaths == std::vector<std::string>{".//aside"};
    }));
}

}  // namespace
}  // namespace lunvex::test
