// ctest-labels: gui
// ctest-asan-options: detect_leaks=0:fast_unwind_on_malloc=0
// Without LeakSanitizer, as the web view suites: WebKit's own threads keep
// GLib buffers the leak tracer cannot unwind.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <vector>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/browsershell/PA_SMAgreementViewController.h"
#include "app/shell/popmenu/QXBottomPopMenu.h"
#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/browsershell/PASourceRouterScreen.h"
#include "app/ui/browsershell/PA_SMViewController.h"
#include "app/ui/browsershell/QXMainSiteNavController.h"
#include "app/ui/framework/controllers/BaseViewController.h"
#include "foundation/notification/NotificationCenter.h"
#include "tests/app/webview/WebViewTestFixture.h"
#include "tests/app/webview/WebViewTestSupport.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using namespace lunvex::browser;

class PASourcePagesScreen : public lunvex::test::WebViewTest {};

TEST_F(PASourcePagesScreen, AgreementPageShowsItsPageUnderItsBarsAndAnswers) {
    lunvex::test::LoopbackServer server;
    server.handle("/terms", [](const auto&) { return lunvex::test::web::titledPage("Terms page"); });
    auto page = PA_SMAgreementViewController::SMAgreetment(pf::URL::parse(server.url("/terms")), std::string("Terms"));
    std::vector<bool> answers;
    page->agreementStateBlock = [&](bool agreed) { answers.push_back(agreed); };
    auto nav = std::make_shared<pf::ui::NavigationController>(std::make_shared<pf::ui::ViewController>());
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 800, 600));
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    nav->push(page, false);
    ASSERT_TRUE(page->webView());
    // No link previews and no swipes on a source page.
    EXPECT_FALSE(page->webView()->allowsLinkPreview);
    EXPECT_FALSE(page->webView()->allowsBackForwardNavigationGestures);

    auto work = page->source()->workWebSource();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return work->loadState() == 2 && !page->isLoadingFlag(); }, 20));
    EXPECT_EQ(server.hits("/terms"), 1);
    // The given title stays over the page's own.
    EXPECT_EQ(page->title(), "Terms");
    EXPECT_EQ(page->navTitle, "Terms");

    // The progress bar ran under the navigation bar up to the end of the load.
    auto bar = page->navigationProgressView();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->superview(), page->view());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return bar->progress() >= 1.0; }, 10)) << bar->progress();
    EXPECT_EQ(bar->frame().size.height, 1.0);

    // The agreement toolbar shows below the page.
    std::vector<long> tags;
    for (const auto& item : page->toolbarItems()) tags.push_back(item->tag);
    EXPECT_EQ(tags, (std::vector<long>{0, lunvex::ui::kQXTagDisagree, 0, lunvex::ui::kQXTagAgree, 0}));
    EXPECT_FALSE(nav->isToolbarHidden());

    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    ASSERT_FALSE(pf::ui::test::snapshot(*window).isEmpty());
    // A web page's own pixels are not readable in every build, so the host's shot shows it fills the page.
    auto shot = page->webView()->imageSnapshot();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.size().width, 0);

    // Agreeing closes the page once.
    for (const auto& item : page->toolbarItems()) {
        if (item->tag == lunvex::ui::kQXTagAgree) item->sendAction();
    }
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(PASourcePagesScreen, SiteDirectoryHidesItsBarWhenLoadedAndReloadsOnANetwork) {
    lunvex::test::LoopbackServer server;
    server.handle("/nav", [](const auto&) { return lunvex::test::web::titledPage("Sites"); });
    auto page = QXMainSiteNavController::NewViewController(pf::URL::parse(server.url("/nav")));
    auto nav = std::make_shared<pf::ui::NavigationController>(page);
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 800, 600));
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    ASSERT_TRUE(page->webView());
    EXPECT_TRUE(page->webView()->suppressesIncrementalRendering);
    EXPECT_EQ(page->webTabType, 1);

    auto work = page->source()->workWebSource();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return work->loadState() == 2 && !page->isLoadingFlag(); }, 20));
    auto bar = page->navigationProgressView();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return bar->isHidden(); }, 10));
    EXPECT_EQ(page->title(), yw::localized("大全"));
    EXPECT_EQ(server.hits("/nav"), 1);

    // Losing the network reloads nothing; getting it back loads the source again.
    auto& center = pf::NotificationCenter::defaultCenter();
    center.post(lunvex::ui::kQXNetworkStatusChangedNotification, nullptr, {{"status", 0}});
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->netStatus() == 0; }, 10));
    EXPECT_EQ(server.hits("/nav"), 1);
    center.post(lunvex::ui::kQXNetworkStatusChangedNotification, nullptr, {{"status", 2}});
    ASSERT_TRUE(lunvex::test::waitFor([&] { return server.hits("/nav") == 2; }, 20));
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    EXPECT_FALSE(pf::ui::test::snapshot(*window).isEmpty());
}

TEST_F(PASourcePagesScreen, RouterShowsThePlainPageForAFileViewerRequest) {
    lunvex::test::LoopbackServer server;
    server.handle("/doc", [](const auto&) { return lunvex::test::web::titledPage("Doc page"); });
    registerBrowserScreens();
    // Without a URL the router gets a placeholder, not a page.
    auto none = lunvex::shell::RBRouter::NewViewController("PA_SMViewController", {{"title", "x"}});
    EXPECT_EQ(dynamic_cast<PASourceRouterScreen*>(none.get()), nullptr);

    pf::Dictionary p{{"url", server.url("/doc")}, {"title", "Doc"}, {"fixedInitTitle", false}};
    auto screen = lunvex::shell::RBRouter::NewViewController("PA_SMViewController", p);
    auto* routed = dynamic_cast<PASourceRouterScreen*>(screen.get());
    ASSERT_NE(routed, nullptr);
    EXPECT_EQ(screen->className(), "PA_SMViewController");
    auto page = routed->page();
    EXPECT_FALSE(page->source()->fixedInitTitle);
    EXPECT_FALSE(screen->hasWidget());
    EXPECT_FALSE(page->isViewLoaded());

    auto* gtkWindow = GTK_WINDOW(gtk_window_new());
    gtk_window_set_default_size(gtkWindow, 800, 600);
    gtk_window_set_child(gtkWindow, screen->widget().gobj());
    gtk_window_present(gtkWindow);
    auto work = page->source()->workWebSource();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return work->loadState() == 2 && !page->isLoadingFlag(); }, 20));
    // Not fixed: the page's own title replaces the start title.
    ASSERT_TRUE(lunvex::test::waitFor([&] { return screen->title() == "Doc page"; }, 10)) << screen->title();
    EXPECT_TRUE(page->cannotOpenOther);
    // The toolbar's menu item opens the page menu; in simple mode there is none.
    auto* plain = dynamic_cast<PA_SMViewController*>(page.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(lunvex::shell::QXBottomPopMenu::openPopups().empty());
    plain->simpleModal = true;
    EXPECT_TRUE(page->toolBarActions(lunvex::ui::kQXTagMenu));
    EXPECT_TRUE(lunvex::shell::QXBottomPopMenu::openPopups().empty());
    plain->simpleModal = false;
    EXPECT_TRUE(page->toolBarActions(lunvex::ui::kQXTagMenu));
    ASSERT_EQ(lunvex::shell::QXBottomPopMenu::openPopups().size(), 1u);
    auto menu = lunvex::shell::QXBottomPopMenu::openPopups().front();
    EXPECT_TRUE(menu->belongsTo(*plain));
    EXPECT_EQ(menu->cells().size(), 4u);
    lunvex::shell::dismissBottomPopMenu(*plain);
    EXPECT_GT(page->view()->bounds().size.width, 100);
    EXPECT_TRUE(lunvex::test::waitFor([&] { return !pf::ui::test::snapshotWidget(screen->widget().gobj()).isEmpty(); }, 10));
    gtk_window_set_child(gtkWindow, nullptr);
    gtk_window_destroy(gtkWindow);
}
