// ctest-labels: gui
#include "app/ui/sources/add/RBAddSourceViewController.h"

#include <gtest/gtest.h>

#include <adwaita.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include <algorithm>

#include "../../../shell/WindowSnapshotTestSupport.h"
#include "AddTestSupport.h"
#include "app/ui/sources/add/RBAddListView.h"
#include "app/ui/sources/add/RBAddScreenPresenter.h"

namespace lunvex {
namespace {

using namespace add_test;
using namespace source_manager_test;
using Kind = ui::RBAddListRow::Kind;

struct ShownAddScreen {
    Fixture fx;
    std::shared_ptr<QXEgConfigure> db;
    std::shared_ptr<ui::RBAddSourceViewController> screen;
    std::unique_ptr<Gtk::Window> window;

    explicit ShownAddScreen(const std::string& name) : fx(freshHome(name)) {
        gtk_init();
        adw_init();
        Gtk::init_gtkmm_internals();
        fx.mg->loadDataFromDB(true, false);
        db = openSiteDB(fx.home.dir / "site");
        screen = std::make_shared<ui::RBAddSourceViewController>(
            RBAddSourceController::Environment{fx.mg, db.get(), "file:///icons"});
        window = std::make_unique<Gtk::Window>();
        window->set_default_size(480, 640);
        window->set_child(screen->widget());
        window->present();
        EXPECT_TRUE(lunvex::test::waitFor([&] { return screen->widget().get_width() > 0; }, 20));
    }
    ~ShownAddScreen() {
        if (auto* d = screen->presenter()->currentDialog()) gtk_window_destroy(GTK_WINDOW(d));
        window->unset_child();
        window->destroy();
        window.reset();
        screen.reset();
        lunvex::test::waitFor([] { return false; }, 0.05);
    }
    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (const auto& r : screen->listView()->rows()) out.push_back(r.kind);
        return out;
    }
    bool toasted(const std::string& text) const {
        const auto& shown = screen->presenter()->shownToasts();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
    void answer(const char* response) {
        ASSERT_TRUE(lunvex::test::waitFor([&] { return screen->presenter()->currentDialog() != nullptr; }, 20));
        auto* dialog = screen->presenter()->currentDialog();
        adw_message_dialog_response(ADW_MESSAGE_DIALOG(dialog), response);
        gtk_window_destroy(GTK_WINDOW(dialog));
    }
};

// What the shown rows draw: the texts of mapped labels with their classes,
// and the mapped add buttons.
struct Drawn {
    std::vector<std::pair<std::string, bool>> titles;  // (text, drawn as subscribed)
    std::vector<std::string> subtitles;
    int addButtons = 0, arrows = 0;
};

void collect(GtkWidget* w, Drawn& out) {
    if (!gtk_widget_get_mapped(w)) return;
    if (GTK_IS_LABEL(w)) {
        const std::string text = gtk_label_get_text(GTK_LABEL(w));
        if (gtk_widget_has_css_class(w, "rulstitle"))
            out.subtitles.push_back(text);
        else if (gtk_widget_has_css_class(w, "rultitle") || gtk_widget_has_css_class(w, "rulDistitle"))
            out.titles.emplace_back(text, gtk_widget_has_css_class(w, "rulDistitle"));
    }
    if (GTK_IS_BUTTON(w) && gtk_widget_has_css_class(w, "imgbtnTint")) ++out.addButtons;
    if (GTK_IS_IMAGE(w) && gtk_image_get_storage_type(GTK_IMAGE(w)) == GTK_IMAGE_ICON_NAME) {
        const char* name = gtk_image_get_icon_name(GTK_IMAGE(w));
        if (name && (std::string(name).find("forward") != std::string::npos || std::string(name) == "go-next-symbolic"))
            ++out.arrows;
    }
    for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c)) collect(c, out);
}

Drawn drawn(Gtk::Widget& root) {
    Drawn out;
    collect(GTK_WIDGET(root.gobj()), out);
    return out;
}

TEST(RBAddSourceScreenGtk, RowsDrawWhatTheirCellsShowAndASubscribedRowLosesItsAddButton) {
    ShownAddScreen s("add-gtk-cells");
    auto* list = s.screen->listView();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return drawn(s.screen->widget()).titles.size() == 7; }, 20));
    auto menu = drawn(s.screen->widget());
    EXPECT_EQ(menu.addButtons, 0) << "menu rows have an arrow, no add button";
    EXPECT_EQ(menu.arrows, 7);
    EXPECT_EQ(menu.titles.front().first, list->rows()[1].option->title);

    s.screen->setSearchText("example.com");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.kinds().size() == 4; }, 20));
    Drawn found;
    ASSERT_TRUE(lunvex::test::waitFor([&] {
        found = drawn(s.screen->widget());
        return found.titles.size() == 4;
    }, 20));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(found.titles[i].first, list->rows()[i].option->title) << i;
        EXPECT_FALSE(found.titles[i].second) << i;
    }
    EXPECT_EQ(found.addButtons, 2) << "keyword rows have no add button, the two matches have";
    const auto before = (lunvex::test::homeDir() / "add-source-cells-before.png").string();
    std::size_t coloursBefore = 0;
    EXPECT_TRUE(lunvex::test::waitFor([&] {
        coloursBefore = lunvex::shell_test::distinctColours(s.screen->widget(), before);
        return coloursBefore > 8;
    }, 20)) << coloursBefore << " " << before;

    list->addTapped(list->rows()[2]);
    s.answer("r2");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.toasted("订阅成功"); }, 20));
    ASSERT_TRUE(lunvex::test::waitFor([&] {
        found = drawn(s.screen->widget());
        return found.addButtons == 1;
    }, 20)) << found.addButtons;
    ASSERT_EQ(found.titles.size(), 4u);
    EXPECT_TRUE(found.titles[2].second) << "the subscribed match is drawn as subscribed";
    EXPECT_FALSE(found.titles[3].second);
    const auto after = (lunvex::test::homeDir() / "add-source-cells-after.png").string();
    std::size_t coloursAfter = 0;
    EXPECT_TRUE(lunvex::test::waitFor([&] {
        coloursAfter = lunvex::shell_test::distinctColours(s.screen->widget(), after);
        return coloursAfter > 8;
    }, 20)) << coloursAfter << " " << after;
}

TEST(RBAddSourceScreenGtk, ShowsTheMenuThenTheCandidatesAndSubscribesFromARow) {
    ShownAddScreen s("add-gtk");
    auto* list = s.screen->listView();
    ASSERT_TRUE(list);
    EXPECT_EQ(s.kinds().size(), 8u);  // the section header and seven entries
    EXPECT_EQ(s.kinds().front(), Kind::Header);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return list->widgetsMade(Kind::Menu) > 0; }, 20));
    EXPECT_EQ(list->widgetsMade(Kind::Add), 0);  // a kind's widgets come only with its rows

    s.screen->setSearchText("example.com");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.kinds().size() == 4; }, 20));
    EXPECT_EQ(s.kinds(), (std::vector<Kind>{Kind::Keyword, Kind::Keyword, Kind::Add, Kind::Add}));
    EXPECT_EQ(list->rows()[0].option->siteUrl, "http://example.com");
    EXPECT_EQ(list->rows()[1].option->siteUrl, "https://example.com");
    ASSERT_TRUE(lunvex::test::waitFor(
        [&] { return list->widgetsMade(Kind::Keyword) > 0 && list->widgetsMade(Kind::Add) > 0; }, 20));
    lunvex::test::waitFor([] { return false; }, 0.2);
    const auto png = (lunvex::test::homeDir() / "add-source-screen.png").string();
    EXPECT_GT(lunvex::shell_test::distinctColours(s.screen->widget(), png), 8u) << png;

    // The add button of a match: the sheet, "Subscribe", the toast.
    auto match = list->rows()[2];
    list->addTapped(match);
    s.answer("r2");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.toasted("订阅成功"); }, 20));
    EXPECT_TRUE(s.fx.mg->isSubscribeForUrl("https://example.com/feed.xml"));
    EXPECT_TRUE(match.option->isSubscribed());
}

TEST(RBAddSourceScreenGtk, AFeedAddressWithAScriptIsConfirmedFirst) {
    ShownAddScreen s("add-gtk-feed");
    s.screen->setSearchText("feed://server?url=https://run.example/feed&script=grab()");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !s.kinds().empty() && s.kinds()[0] == Kind::Keyword; }, 20));
    s.screen->listView()->activated(s.screen->listView()->rows()[0]);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.screen->presenter()->currentDialog() != nullptr; }, 20));
    const char* body = adw_message_dialog_get_body(ADW_MESSAGE_DIALOG(s.screen->presenter()->currentDialog()));
    ASSERT_TRUE(body);
    EXPECT_NE(std::string(body).find("script: grab()"), std::string::npos);
    s.answer("r0");
    lunvex::test::waitFor([] { return false; }, 0.2);
    EXPECT_FALSE(s.fx.mg->isSubscribeForUrl("https://run.example/feed"));
    EXPECT_EQ(s.screen->presenter()->currentDialog(), nullptr);
}

}  // namespace
}  // namespace lunvex
