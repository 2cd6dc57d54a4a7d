// ctest-labels: unit
#include "app/ui/settings/RBRouterEditPages.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ui/NavigationController.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using settings::BSSettingData;
using settings::BSSettingSectionData;
using ui::QXSetTableViewController;

namespace {

struct Stack {
    std::shared_ptr<pf::ui::ViewController> root = std::make_shared<pf::ui::ViewController>();
    std::shared_ptr<pf::ui::NavigationController> nav = std::make_shared<pf::ui::NavigationController>(root);
    // Types the text into the page's one row, as its cell does when editing ends.
    static void type(QXSetTableViewController& page, const std::string& text) {
        auto row = page.vcModel()->dataSource[0]->items[0];
        ASSERT_TRUE(row->valueShouldChangedBlock);
        row->valueShouldChangedBlock(&page, *row, pf::Value(text));
    }
    static void save(QXSetTableViewController& page) { page.rightNavButtonAction(nullptr, nullptr); }
};

}  // namespace

TEST(RBRouterEditPages, SavingCallsTheResultOnlyForARealChange) {
    pf::ui::test::startHeadless();
    struct Case {
        std::optional<std::string> typed;
        std::optional<std::string> result;
    } cases[] = {
        {std::nullopt, std::nullopt},               // untouched
        {std::string("  feed name \n"), std::nullopt},  // only surrounding space added
        {std::string(" Another name "), std::string("Another name")},
    };
    for (const auto& c : cases) {
        Stack s;
        std::optional<std::string> got;
        auto page = ui::router::CommonEditPageTitle(std::nullopt, std::string("feed name"), std::string("Name"),
                                                    std::nullopt, std::nullopt,
                                                    [&](const std::string& t) { got = t; }, *s.root);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->vcModel()->title, "Editing");
        EXPECT_EQ(page->rightNavButtonTitle(), std::optional<std::string>("Save"));
        EXPECT_FALSE(page->vcModel()->enableFirstSectionHeader) << "no description: no first header";
        auto row = page->vcModel()->dataSource[0]->items[0];
        EXPECT_TRUE(row->isEdit());
        EXPECT_EQ(row->get_string(), std::optional<std::string>("feed name"));
        EXPECT_EQ(s.nav->topViewController(), page);
        if (c.typed) Stack::type(*page, *c.typed);
        Stack::save(*page);
        ASSERT_TRUE(waitFor([&] { return s.nav->topViewController() == s.root; }, 5)) << "the page closes";
        EXPECT_EQ(got, c.result);
    }
}

TEST(RBRouterEditPages, BigPagesOptionListsAndNoNavigation) {
    pf::ui::test::startHeadless();
    Stack s;
    auto big = ui::router::CommonEditBigPageTitle(std::string("Script"), std::string("x"), std::nullopt,
                                                  std::string("Done"), std::string("Explained"), nullptr, *s.root);
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->vcModel()->dataSource[0]->items[0]->isTextView());
    EXPECT_TRUE(big->vcModel()->scrollEndEdit);
    EXPECT_EQ(big->vcModel()->dataSource[0]->footer.asString(), "Explained");
    EXPECT_EQ(big->rightNavButtonTitle(), std::optional<std::string>("Done"));

    auto list = ui::router::CommonSelectPageTitle(std::nullopt, [](QXSetTableViewController&) {
        return std::vector<settings::BSSettingSectionDataPtr>{};
    }, *s.root);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->vcModel()->title, "Select Option");
    EXPECT_TRUE(list->vcModel()->dataSource.empty());
    auto two = ui::router::CommonSelectPageTitle(std::string("Pick"), [](QXSetTableViewController&) {
        auto a = BSSettingSectionData::make("A");
        auto b = BSSettingSectionData::make("B");
        return std::vector<settings::BSSettingSectionDataPtr>{a, b};
    }, *s.root);
    ASSERT_EQ(two->vcModel()->dataSource.size(), 2u);
    EXPECT_EQ(two->vcModel()->dataSource[1]->section, "B");

    auto lonely = std::make_shared<pf::ui::ViewController>();
    EXPECT_FALSE(ui::router::CommonEditPageTitle(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                 nullptr, *lonely));
    EXPECT_FALSE(ui::router::CommonSelectPageTitle(std::nullopt, nullptr, *lonely));
}

}  // namespace lunvex::test
