// ctest-labels: gui
#include <adwaita.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "../ImportFixture.h"
#include "app/ui/sources/picker/RBAICViewController.h"
#include "app/ui/sources/picker/RBSourceItemPickerController.h"
#include "app/ui/sources/preview/RBSourceRowListView.h"

namespace lunvex::ui {

namespace {
namespace picker_header_test_detail {

// Feeds under the letters A to F, eight each.
void lettersOfFeeds(import_test::ImportHome& home) {
    for (char letter = 'A'; letter <= 'F'; ++letter)
        for (int i = 0; i < 8; ++i)
            home.storedFeed("https://" + std::string(1, letter) + std::to_string(i) + ".example/feed",
                            std::string(1, letter) + "feed " + std::to_string(i));
    home.load();
}

TEST(RBSourceItemPickerHeader, TheTopSectionsHeaderCarriesTheMarkAndTheFirstSectionNone) {
    import_test::ImportHome home("picker-top-logic");
    lettersOfFeeds(home);
    auto data = std::make_shared<RBSIPickerData>();
    data->mode = 0;
    auto picker = RBAICViewController::create(data, home.mg);
    picker->viewWillAppear();
    ASSERT_TRUE(test::waitFor([&] { return !picker->inloading() && picker->sections().size() == 6; }, 20));

    struct Step {
        std::optional<long> top;
        std::optional<long> marked;
    };
    // none, the first section, a later one, the same again, past the end, none again.
    for (const auto& [top, marked] : std::vector<Step>{{std::nullopt, std::nullopt},
                                                       {0, std::nullopt},
                                                       {2, 2},
                                                       {2, 2},
                                                       {6, std::nullopt},
                                                       {3, 3},
                                                       {std::nullopt, std::nullopt}}) {
        picker->_checkTopSectionHeaderView(top);
        EXPECT_EQ(picker->topSection(), top);
        EXPECT_EQ(picker->markedSection(), marked) << (top ? *top : -1);
    }
}

TEST(RBSourceItemPickerHeader, ScrollingThePickerMarksTheHeaderOfTheSectionAtTheTop) {
    auto app = Gtk::Application::create("app.lunvex.pickerheader", Gio::Application::Flags::NON_UNIQUE);
    gtk_init();
    adw_init();
    import_test::ImportHome home("picker-top-gui");
    lettersOfFeeds(home);
    auto screen = RBSourceItemPickerController::NewViewController(0, true, nullptr, home.mg);
    Gtk::Window window;
    window.set_default_size(400, 300);
    window.set_child(screen->widget());
    window.present();
    auto* view = dynamic_cast<RBSourceRowListView*>(&screen->widget());
    ASSERT_TRUE(view);
    ASSERT_TRUE(test::waitFor([&] { return view->rowCount() == 6 + 48; }, 20)) << view->rowCount();
    ASSERT_TRUE(test::waitFor([&] { return view->listView().get_height() > 0; }, 20));

    // Scrolled well into the list: a later section's header is marked.
    auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(view->listView().get_parent());
    ASSERT_TRUE(scroller);
    auto adjustment = scroller->get_vadjustment();
    ASSERT_TRUE(test::waitFor([&] { return adjustment->get_upper() > adjustment->get_page_size() * 2; }, 20));
    adjustment->set_value(adjustment->get_upper() / 2);
    ASSERT_TRUE(test::waitFor([&] {
        view->checkTopRow();
        return screen->rootAACViewController()->topSection().value_or(0) > 0;
    }, 20));
    const auto top = screen->rootAACViewController()->topSection();
    EXPECT_EQ(screen->rootAACViewController()->markedSection(), top);
    EXPECT_EQ(view->markedSection(), std::optional<std::size_t>(static_cast<std::size_t>(*top)));

    // Back at the start: the first section marks nothing.
    adjustment->set_value(0);
    ASSERT_TRUE(test::waitFor([&] {
        view->checkTopRow();
        return screen->rootAACViewController()->topSection() == std::optional<long>(0);
    }, 20));
    EXPECT_FALSE(view->markedSection());
    window.unset_child();
}

}  // namespace picker_header_test_detail
}  // namespace

}  // namespace lunvex::ui
