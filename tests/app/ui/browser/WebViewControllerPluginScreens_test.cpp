// ctest-labels: gui
#include <gtest/gtest.h>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/ui/browser/QXWebPageView.h"
#include "app/ui/browser/WebViewController.h"
#include "tests/app/webview/WebViewTestFixture.h"
#include "tests/app/webview/WebViewTestSupport.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using namespace lunvex::browser;

namespace {
namespace plugin_screens_test {

// A screen filled with one colour.
class ColourScreen : public PluginViewController {
public:
    ColourScreen(std::string name, long level, pf::graphics::Color colour) : name_(std::move(name)), colour_(colour) {
        setPluginLevel(level);
        setRenderMode(kRenderModeSiteReader);
    }
    std::string className() const override { return name_; }
    void viewDidLoad() override {
        PluginViewController::viewDidLoad();
        view()->setBackgroundColor(colour_);
    }

private:
    std::string name_;
    pf::graphics::Color colour_;
};

bool settle(pf::ui::Window& window) {
    return lunvex::test::waitFor(
        [&] {
            pf::ui::test::advanceFrames(0.5);
            return pf::ui::test::waitForFrame(window, 1);
        },
        20);
}

// The colour at the window's centre is mostly red (or blue).
bool centreIs(pf::ui::Window& window, bool red) {
    auto shot = pf::ui::test::snapshot(window);
    if (shot.isEmpty()) return false;
    auto c = shot.colorAt(shot.width() / 2, shot.height() / 2);
    return red ? (c.red() > 0.8 && c.blue() < 0.2) : (c.blue() > 0.8 && c.red() < 0.2);
}

}  // namespace plugin_screens_test
}  // namespace

namespace pst = plugin_screens_test;

// A forum page on a loopback server with two plug-in screens registered for it.
class WebViewControllerPluginScreens : public lunvex::test::WebViewTest {
protected:
    void openForum() {
        auto& registry = QXPluginScreenRegistry::shared();
        registry.registerScreen("Forum", "BoardScreen", [] {
            return std::make_shared<pst::ColourScreen>("BoardScreen", 0, pf::graphics::Color::rgb(0, 0, 1));
        });
        registry.registerScreen("Forum", "PostScreen", [] {
            return std::make_shared<pst::ColourScreen>("PostScreen", 4, pf::graphics::Color::rgb(1, 0, 0));
        });
        server.handle("/forum", [](const auto&) { return lunvex::test::web::titledPage("Forum"); });
        page = std::make_shared<WebViewController>();
        page->startURL = pf::URL::parse(server.url("/forum"));
        window = pf::ui::Window::create(pf::makeRect(0, 0, 600, 400));
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        ASSERT_TRUE(lunvex::test::waitFor([&] { return page->navTitle == "Forum"; }, 20));
    }
    // Pushes the named plug-in screen over the page; none for an unknown name.
    std::shared_ptr<pf::ui::ViewController> show(const char* name) {
        auto screen = page->loadPlugin(pf::Dictionary{{"storyboard", "Forum"}, {"controller", name}}, true);
        if (screen) page->setRenderViewController(screen);
        return screen;
    }

    lunvex::test::LoopbackServer server;
    std::shared_ptr<WebViewController> page;
    std::shared_ptr<pf::ui::Window> window;
};

TEST_F(WebViewControllerPluginScreens, ScreensCoverThePageAndTheEdgeDragPopsThem) {
    ASSERT_NO_FATAL_FAILURE(openForum());
    auto& registry = QXPluginScreenRegistry::shared();

    auto board = show("BoardScreen");
    auto post = show("PostScreen");
    ASSERT_TRUE(board && post);
    EXPECT_FALSE(show("NotRegistered"));
    ASSERT_TRUE(pst::settle(*window));
    ASSERT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::advanceFrames(0.5); return pst::centreIs(*window, true); }, 20))
        << "the deeper screen covers the page";

    // A quarter of the width: it springs back.
    pf::ui::test::simulateDrag(*window, {4, 200}, {150, 0}, 8);
    ASSERT_TRUE(pst::settle(*window));
    EXPECT_EQ(page->topPlugin(), post);
    EXPECT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::advanceFrames(0.5); return pst::centreIs(*window, true); }, 20));

    // Past a third: the screen below comes back.
    pf::ui::test::simulateDrag(*window, {4, 200}, {300, 0}, 8);
    ASSERT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::advanceFrames(0.5); return page->topPlugin() == board; }, 20));
    EXPECT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::advanceFrames(0.5); return pst::centreIs(*window, false); }, 20));
    EXPECT_EQ(page->plugins().size(), 1u);

    registry.unregisterScreen("Forum", "BoardScreen");
    registry.unregisterScreen("Forum", "PostScreen");
}

TEST_F(WebViewControllerPluginScreens, AltLeftAndEscapePopTheTopScreen) {
    ASSERT_NO_FATAL_FAILURE(openForum());
    auto& registry = QXPluginScreenRegistry::shared();
    auto board = show("BoardScreen");
    auto post = show("PostScreen");
    ASSERT_TRUE(board && post);
    ASSERT_TRUE(pst::settle(*window));
    // The covered page still answers keys: the page's view took the focus.
    auto* pageView = dynamic_cast<QXWebPageView*>(page->view().get());
    ASSERT_TRUE(pageView);
    EXPECT_TRUE(pageView->holdsKeyFocus());

    auto press = [&](const char* accelerator) { return pf::ui::test::pressKeys(*window, accelerator); };
    if (!press("<Alt>Left")) {
        registry.unregisterScreen("Forum", "BoardScreen");
        registry.unregisterScreen("Forum", "PostScreen");
        GTEST_SKIP() << "no XTEST: real key presses are left out";
    }
    EXPECT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::advanceFrames(0.5); return page->topPlugin() == board; }, 20));
    EXPECT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::advanceFrames(0.5); return pst::centreIs(*window, false); }, 20));

    // Left without Alt is the page's own.
    ASSERT_TRUE(press("Left"));
    pf::ui::test::advanceFrames(0.5);
    EXPECT_EQ(page->topPlugin(), board);

    show("PostScreen");
    ASSERT_TRUE(pst::settle(*window));
    ASSERT_TRUE(press("Escape"));
    EXPECT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::advanceFrames(0.5); return page->topPlugin() == board; }, 20));
    // The last screen gives the web page back.
    ASSERT_TRUE(press("Escape"));
    EXPECT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::advanceFrames(0.5); return page->plugins().empty(); }, 20));
    EXPECT_FALSE(page->renderViewController());
    EXPECT_EQ(page->allModes(), kRenderModeWeb);

    registry.unregisterScreen("Forum", "BoardScreen");
    registry.unregisterScreen("Forum", "PostScreen");
}
