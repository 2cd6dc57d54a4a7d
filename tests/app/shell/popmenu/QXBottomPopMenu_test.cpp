// ctest-labels: gui
#include "app/shell/popmenu/QXBottomPopMenu.h"

#include <gtest/gtest.h>

#include <gtkmm/init.h>

#include <thread>

#include "TestSupport.h"
#include "../WindowSnapshotTestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/popmenu/RBPopOverMenu.h"

namespace QXBottomPopMenu_test_detail {

using lunvex::shell::QXBottomPopMenu;
using lunvex::shell::QXPopMenuHost;

struct MenuHost : QXPopMenuHost {
    lunvex::shell::PopMenuReply next = std::nullopt;
    std::vector<std::string> taps;
    std::optional<std::string> middle;
    std::optional<pf::Array> basePopMenuItems() override {
        return pf::Array{dictOfShare(), dictOfSettings(), dictOfCopy(), dictOfDownload()};
    }
    std::optional<std::string> stringOfMiddleBarItem() override { return middle; }
    lunvex::shell::PopMenuReply shouldClosePopMenuDidClick(const pf::Value& action) override {
        taps.push_back(action.description());
        return next;
    }
};

// The tap itself (activate would animate first).
void clickMenuButton(Gtk::Button* button) { g_signal_emit_by_name(button->gobj(), "clicked"); }

}  // namespace QXBottomPopMenu_test_detail
using namespace QXBottomPopMenu_test_detail;

class QXBottomPopMenuWindow : public ::testing::Test {
protected:
    void SetUp() override {
        gtk_init();
        Gtk::init_gtkmm_internals();
        window = std::make_unique<Gtk::Window>();
        window->set_default_size(480, 600);
        content = Gtk::make_managed<Gtk::Box>();
        window->set_child(*content);
        window->present();
        ASSERT_TRUE(lunvex::test::waitFor([&] { return content->get_width() > 0; }));
    }
    void TearDown() override {
        for (const auto& p : QXBottomPopMenu::openPopups()) p->dismiss(false);
        lunvex::test::waitFor([] { return false; }, 0.05);
        window->destroy();
        window.reset();
    }
    std::shared_ptr<QXBottomPopMenu> push() {
        auto menu = lunvex::shell::pushBottomPopMenu(host, *content);
        if (menu) lunvex::test::waitFor([&] { return menu->popover().get_mapped() && menu->popover().get_width() > 0; });
        return menu;
    }
    std::unique_ptr<Gtk::Window> window;
    Gtk::Box* content = nullptr;
    MenuHost host;
};

TEST_F(QXBottomPopMenuWindow, ShowsTheItemGridOnceAndDrawsIt) {
    auto menu = push();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(host.isShowedBottomPopMenu());
    EXPECT_TRUE(lunvex::shell::hasPopMenu(host));
    EXPECT_EQ(lunvex::shell::cachePopup(host), menu);
    EXPECT_EQ(menu->buttons().size(), 5u);
    EXPECT_EQ(std::string(menu->middleButton().get_label()), yw::localized("Cancel"));
    EXPECT_FALSE(lunvex::shell::pushBottomPopMenu(host, *content));
    auto* child = menu->popover().get_child();
    ASSERT_TRUE(child);
    const auto png = (lunvex::test::homeDir() / "bottom-pop-menu.png").string();
    EXPECT_GT(lunvex::shell_test::distinctColours(*child, png), 8u) << png;
    // Every cell and the middle button take keyboard focus.
    for (auto* b : menu->buttons()) EXPECT_TRUE(b->get_focusable());
}

TEST_F(QXBottomPopMenuWindow, RepliesCloseTheMenuAsTheyAsk) {
    auto menu = push();
    ASSERT_TRUE(menu);
    host.next = lunvex::shell::makePopMenuReply(-1, 0, 0);
    clickMenuButton(menu->buttons()[0]);
    EXPECT_EQ(host.taps, (std::vector<std::string>{"MENU_SHARE"}));
    EXPECT_TRUE(menu->isOpen());

    // Close 4 closes two seconds later: open just after the tap, closed then.
    host.next = lunvex::shell::makePopMenuReply(4, 0, 0);
    clickMenuButton(menu->buttons()[1]);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(lunvex::test::waitFor([&] { return !menu->isOpen(); }, 6.0));
    EXPECT_FALSE(host.isShowedBottomPopMenu());
    EXPECT_FALSE(lunvex::shell::cachePopup(host));

    // A reply nobody handled closes at once.
    menu = push();
    ASSERT_TRUE(menu);
    host.next = std::nullopt;
    clickMenuButton(menu->buttons()[2]);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(host.isShowedBottomPopMenu());
}

TEST_F(QXBottomPopMenuWindow, MiddleButtonClosesAndSendsItsTitle) {
    host.middle = "DONE_READING";
    auto menu = push();
    ASSERT_TRUE(menu);
    clickMenuButton(&menu->middleButton());
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(host.taps, (std::vector<std::string>{"DONE_READING"}));
}

TEST_F(QXBottomPopMenuWindow, DismissFromAnotherThreadClosesPageMenusOnly) {
    auto menu = push();
    ASSERT_TRUE(menu);
    auto* other = Gtk::make_managed<Gtk::Label>("other");
    auto plain = QXBottomPopMenu::registerPopup(*content, *other);
    std::thread([&] { lunvex::shell::dismissBottomPopMenu(host); }).join();
    EXPECT_TRUE(menu->isOpen());  // nothing closes off the main thread
    EXPECT_TRUE(lunvex::test::waitFor([&] { return !menu->isOpen(); }));
    EXPECT_TRUE(plain->isOpen());
    EXPECT_TRUE(lunvex::shell::hasPopMenu(host));
    plain->dismiss(false);
}

TEST_F(QXBottomPopMenuWindow, BarPopOverMenuReportsTheChosenRowAndItsClose) {
    long chosen = -1;
    int dismissed = 0;
    double width = 0;
    auto* popover = lunvex::shell::RBPopOverMenu::ShowFromBarItem(
        nullptr, pf::makeRect(0, 0, 480, 44), *window, {"One", "Two", "Three", "Four"}, {"menu-add", "", "", ""},
        [&](lunvex::shell::RBPopOverMenuConfiguration& c) { width = c.menuWidth; },
        [&](long index) { chosen = index; }, [&] { ++dismissed; });
    ASSERT_TRUE(popover);
    EXPECT_DOUBLE_EQ(width, 200);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return popover->get_mapped() && popover->get_width() > 0; }));
    const auto png = (lunvex::test::homeDir() / "bar-pop-over.png").string();
    EXPECT_GT(lunvex::shell_test::distinctColours(*popover, png), 4u) << png;
    popover->activate_action("rbpop.pick", Glib::Variant<gint32>::create(2));
    EXPECT_EQ(chosen, 2);
    popover->popdown();
    EXPECT_TRUE(lunvex::test::waitFor([&] { return dismissed == 1; }));
}
