// ctest-labels: unit
// ctest-asan-options: fast_unwind_on_malloc=0
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/browser/QXTradeMarkView.h"
#include "app/ui/browser/WebViewController.h"
#include "ui/Menu.h"
#include "ui/TableView.h"
#include "ui/test/UITest.h"

using namespace lunvex::browser;

namespace {
namespace web_view_controller_plugins_test {

class LevelScreen : public PluginViewController {
public:
    explicit LevelScreen(std::string name, long level, bool reusable = false) : name_(std::move(name)), reusable_(reusable) {
        setPluginLevel(level);
        setRenderMode(kRenderModeSiteReader);
    }
    std::string className() const override { return name_; }
    bool reuseablePlugin() const override { return reusable_; }
    void willClose() override { ++closes; }
    int closes = 0;

private:
    std::string name_;
    bool reusable_;
};

class StackPage : public WebViewController {
public:
    std::string className() const override { return "WebViewController"; }
    std::vector<std::tuple<long, double>> phases;
    void renderStateChanged(long phase, double value, pf::ui::ViewController*, pf::ui::ViewController*) override {
        phases.emplace_back(phase, value);
    }
};

struct PluginStack : ::testing::Test {
    std::shared_ptr<StackPage> page;
    void SetUp() override {
        pf::ui::test::startHeadless();
        auto& registry = QXPluginScreenRegistry::shared();
        registry.registerScreen("Forum", "RootScreen", [] { return std::make_shared<LevelScreen>("RootScreen", 0); });
        registry.registerScreen("Forum", "ThreadScreen", [] { return std::make_shared<LevelScreen>("ThreadScreen", 4); });
        registry.registerScreen("Forum", "SameScreen", [] { return std::make_shared<LevelScreen>("SameScreen", 0); });
        registry.registerScreen("Forum", "ListScreen",
                                [] { return std::make_shared<LevelScreen>("ListScreen", 2, true); });
        page = std::make_shared<StackPage>();
        page->view()->setFrame({{0, 0}, {600, 400}});
    }
    std::shared_ptr<pf::ui::ViewController> show(const std::string& name) {
        auto screen = page->loadPlugin(pf::Dictionary{{"storyboard", "Forum"}, {"controller", name}}, true);
        if (screen) page->setRenderViewController(screen);
        pf::ui::test::advanceFrames(1);
        return screen;
    }
    bool onPage(const std::shared_ptr<pf::ui::ViewController>& s) {
        return s->isViewLoaded() && s->view()->superview() == page->view();
    }
    // A drag from the left edge by dx, as the screen's recogniser sees it.
    void drag(PluginViewController& screen, double dx) {
        auto& pan = *screen.pluginScreenPan();
        pan.handleTouch(pf::ui::TouchPhase::Began, {5, 200});
        for (int i = 1; i <= 5; ++i) pan.handleTouch(pf::ui::TouchPhase::Moved, {5 + dx * i / 5, 200});
        pan.handleTouch(pf::ui::TouchPhase::Ended, {5 + dx, 200});
        pf::ui::test::advanceFrames(1);
    }
};

TEST_F(PluginStack, ScreensPushOverThePageAndAnUnknownNameOpensNothing) {
    auto root = show("RootScreen");
    ASSERT_TRUE(root);
    EXPECT_TRUE(onPage(root));
    EXPECT_EQ(page->plugins().size(), 1u);
    EXPECT_EQ(page->currentMode(), kRenderModeSiteReader);

    auto thread = show("ThreadScreen");
    ASSERT_TRUE(thread);
    EXPECT_TRUE(onPage(thread));
    EXPECT_FALSE(onPage(root)) << "the screen below leaves the page but keeps its place";
    EXPECT_EQ(page->plugins().size(), 2u);
    EXPECT_EQ(page->prevPlugin(), root);
    EXPECT_EQ(std::static_pointer_cast<LevelScreen>(root)->closes, 1);
    EXPECT_TRUE(thread->view()->transform().isIdentity()) << "the slide-in ended";
    EXPECT_TRUE(page->view()->isUserInteractionEnabled());

    EXPECT_EQ(show("ThreadScreen"), thread) << "the shown screen's class is reused";
    EXPECT_EQ(page->plugins().size(), 2u);

    EXPECT_FALSE(page->loadPlugin(pf::Dictionary{{"storyboard", "Forum"}, {"controller", "NoSuchScreen"}}, true));
    EXPECT_FALSE(page->loadPlugin(pf::Dictionary{{"storyboard", "Other"}, {"controller", "RootScreen"}}, true));
    EXPECT_EQ(page->topPlugin(), thread) << "the page stays as it was";
    EXPECT_TRUE(onPage(thread));
}

TEST_F(PluginStack, AReusableScreenLowerInTheStackComesBack) {
    show("RootScreen");
    auto list = show("ListScreen");
    show("ThreadScreen");
    EXPECT_EQ(show("ListScreen"), list);
    EXPECT_EQ(page->plugins().size(), 3u);
    EXPECT_EQ(page->topPlugin(), list);
}

TEST_F(PluginStack, EdgePanPastAThirdPopsAShorterOneSnapsBack) {
    auto root = show("RootScreen");
    auto thread = std::static_pointer_cast<LevelScreen>(show("ThreadScreen"));
    page->phases.clear();

    drag(*thread, 150);  // a quarter of 600
    EXPECT_EQ(page->topPlugin(), thread);
    EXPECT_TRUE(onPage(thread));
    EXPECT_FALSE(onPage(root)) << "the screen below is taken off again";
    EXPECT_TRUE(thread->view()->transform().isIdentity());
    ASSERT_FALSE(page->phases.empty());
    EXPECT_EQ(page->phases.front(), std::make_tuple(0L, 0.0));
    EXPECT_EQ(page->phases.back(), std::make_tuple(2L, 0.0));

    page->phases.clear();
    drag(*thread, -120);
    EXPECT_EQ(page->topPlugin(), thread) << "a drag to the left keeps the screen";
    bool negative = false;
    for (auto& [phase, value] : page->phases) negative |= phase == 1 && value < 0;
    EXPECT_TRUE(negative) << "the progress may go below 0";

    page->phases.clear();
    drag(*thread, 250);
    EXPECT_EQ(page->topPlugin(), root);
    EXPECT_EQ(page->plugins().size(), 1u);
    EXPECT_EQ(page->renderViewController(), root);
    EXPECT_TRUE(onPage(root));
    EXPECT_FALSE(onPage(thread));
    EXPECT_EQ(page->phases.back(), std::make_tuple(2L, 1.0));

    // One screen left: the pan is not admitted.
    auto rootScreen = std::static_pointer_cast<LevelScreen>(root);
    drag(*rootScreen, 400);
    EXPECT_EQ(page->topPlugin(), root);
}

TEST_F(PluginStack, EdgePanFromMidScreenOrBetweenEqualLevelsDoesNothing) {
    show("RootScreen");
    auto same = std::static_pointer_cast<LevelScreen>(show("SameScreen"));
    drag(*same, 400);
    EXPECT_EQ(page->topPlugin(), same) << "equal levels";

    auto thread = std::static_pointer_cast<LevelScreen>(show("ThreadScreen"));
    auto& pan = *thread->pluginScreenPan();
    pan.handleTouch(pf::ui::TouchPhase::Began, {300, 200});
    pan.handleTouch(pf::ui::TouchPhase::Moved, {500, 200});
    pan.handleTouch(pf::ui::TouchPhase::Ended, {550, 200});
    pf::ui::test::advanceFrames(1);
    EXPECT_EQ(page->topPlugin(), thread) << "only the left edge starts the pan";
}

TEST_F(PluginStack, PopsKeysAndEmptying) {
    auto root = show("RootScreen");
    auto list = show("ListScreen");
    auto thread = show("ThreadScreen");

    bool called = false;
    page->popPluginController(thread, true, [&](bool ok) { called = ok; });
    EXPECT_TRUE(called) << "the shown screen as target only completes";
    EXPECT_EQ(page->plugins().size(), 3u);

    EXPECT_FALSE(page->handleKeyCommand("Left", 0));
    EXPECT_TRUE(page->handleKeyCommand("Left", pf::ui::kKeyAlternate));
    pf::ui::test::advanceFrames(1);
    EXPECT_EQ(page->topPlugin(), list);
    EXPECT_TRUE(onPage(list));
    EXPECT_FALSE(onPage(thread));

    EXPECT_TRUE(page->handleKeyCommand("Escape", 0));
    pf::ui::test::advanceFrames(1);
    EXPECT_EQ(page->topPlugin(), root);

    show("ListScreen");
    show("ThreadScreen");
    page->popToPluginController(0);
    pf::ui::test::advanceFrames(1);
    EXPECT_EQ(page->topPlugin(), root);
    EXPECT_EQ(page->plugins().size(), 1u);
    EXPECT_TRUE(page->view()->isUserInteractionEnabled());
    page->popToPluginController(7);
    EXPECT_TRUE(page->view()->isUserInteractionEnabled()) << "an index outside gives touches back";

    EXPECT_TRUE(page->handleKeyCommand("Escape", 0)) << "the last screen gives the web page back";
    EXPECT_TRUE(page->plugins().empty());
    EXPECT_FALSE(page->renderViewController());
    EXPECT_EQ(page->allModes(), kRenderModeWeb);
    EXPECT_FALSE(onPage(root));
    EXPECT_FALSE(page->handleKeyCommand("Escape", 0));

    // A page let go by its tab empties its stack.
    auto again = show("RootScreen");
    show("ThreadScreen");
    page->manualRelease();
    EXPECT_TRUE(page->plugins().empty());
    EXPECT_FALSE(onPage(again));
    EXPECT_FALSE(page->renderViewController());
}

// A screen with a navigation header and a place for the trade mark.
struct Header : pf::ui::ScrollViewDelegate {
    int scrolls = 0, drags = 0;
    void scrollViewDidScroll(pf::ui::ScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(pf::ui::ScrollView&) override { ++drags; }
};

class MarkScreen : public LevelScreen {
public:
    Header header;
    MarkScreen() : LevelScreen("MarkScreen", 0) {}
    pf::ui::ViewPtr holder = std::make_shared<pf::ui::View>(pf::Rect{{0, 0}, {320, 480}});
    bool withHolder = true;
    std::optional<std::string> host;
    pf::ui::ScrollViewDelegate* _pv_navigationView_s() override { return &header; }
    pf::ui::ViewPtr tradeMarkViewSuperView() override { return withHolder ? holder : nullptr; }
    std::optional<std::string> markHost() override { return host; }
    std::string markText() override { return "second line"; }
};

TEST(QXTradeMark, FollowsThePullAndNamesTheHost) {
    pf::ui::test::startHeadless();
    auto screen = std::make_shared<MarkScreen>();
    QXPluginProtocol& hooks = *screen;
    auto table = std::make_shared<pf::ui::TableView>(pf::Rect{{0, 0}, {320, 480}});
    auto plain = std::make_shared<pf::ui::ScrollView>(pf::Rect{{0, 0}, {320, 480}});

    hooks.scrollViewWillBeginDragging(*table);
    auto mark = hooks.tradeMarkView();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark, hooks.tradeMarkView()) << "made once";
    EXPECT_EQ(mark->superview(), screen->holder);
    EXPECT_FALSE(mark->isHidden());
    EXPECT_NE(mark->lab1()->text().find("NONE"), std::string::npos);
    EXPECT_EQ(mark->lab2()->text(), "second line");
    EXPECT_EQ(screen->header.drags, 1);

    struct Case { std::shared_ptr<pf::ui::ScrollView> view; double y, height, top; };
    for (const Case& c : {Case{table, -40, 40, -40}, Case{plain, -40, 40, 0}, Case{table, 25, 0, 0}}) {
        c.view->scrolledByPeer({0, c.y});  // a pull past the top, unclamped
        hooks.scrollViewDidScroll(*c.view);
        EXPECT_EQ(mark->frame().size.height, c.height) << c.y;
        EXPECT_EQ(mark->frame().origin.y, c.top) << c.y;
    }
    EXPECT_GE(screen->header.scrolls, 3);

    screen->host = "example.org";
    hooks.scrollViewWillBeginDragging(*table);
    EXPECT_NE(mark->lab1()->text().find("example.org"), std::string::npos);
    mark->setHost(std::nullopt, std::nullopt, false);
    EXPECT_TRUE(mark->isHidden());
    EXPECT_FALSE(hooks.pluginDidShow()) << "not in a window";

    auto bare = std::make_shared<MarkScreen>();
    bare->withHolder = false;
    QXPluginProtocol& bareHooks = *bare;
    bareHooks.scrollViewDidScroll(*table);
    EXPECT_FALSE(bareHooks.tradeMarkView());
    EXPECT_EQ(bare->header.scrolls, 1) << "the header still hears of the scroll";
}

// A screen with only the default hooks.
class PlainScreen : public pf::ui::ViewController, public QXPluginProtocol {};

TEST(QXPluginHooks, RefreshUIDefaultsTakeNoPageAndCallNoBlock) {
    pf::ui::test::startHeadless();
    pf::Dictionary info{{"url", "http://127.0.0.1/a"}, {"doc", "<p>a</p>"}};
    int calls = 0;
    auto block = [&](bool, const pf::Value&) { ++calls; };
    // A screen that reads no pages takes none; a plug-in screen takes every one.
    struct Case { std::shared_ptr<QXPluginProtocol> screen; bool taken; };
    for (const Case& c : {Case{std::make_shared<PlainScreen>(), false},
                          Case{std::make_shared<LevelScreen>("RootScreen", 0), true}}) {
        EXPECT_EQ(c.screen->refreshUI(info, block), c.taken);
        EXPECT_EQ(c.screen->refreshUI(info, nullptr), c.taken);
    }
    EXPECT_EQ(calls, 0);
    auto shared = std::make_shared<PlainScreen>();
    PlainScreen& plain = *shared;
    EXPECT_EQ(plain.pluginLevel(), 0);
    EXPECT_EQ(plain.markText(), "");
    EXPECT_FALSE(plain.markHost());
    EXPECT_TRUE(plain.pluginShareInfo().isNull());
    EXPECT_FALSE(plain.tradeMarkView()) << "no header, no trade mark";
}

}  // namespace web_view_controller_plugins_test
}  // namespace
