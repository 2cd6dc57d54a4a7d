// ctest-labels: gui
#include <gtest/gtest.h>

#include <gtkmm.h>

#include "../ProgramTestSupport.h"
#include "../StationTestDefaults.h"
#include "TestSupport.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/FnRSSManager.h"
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/router/RBRouter.h"
#include "app/shell/routes/ShellRoutes.h"
#include "app/sources/manager/RBAddOption.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/framework/feedback/ZToastView.h"
#include "app/ui/sources/SourceScreens.h"
#include "app/ui/sources/home/RBMainScreen.h"
#include "app/ui/sources/home/RBMainViewController.h"

namespace {
namespace rb_router_article_forms_test_detail {

using namespace lunvex::shell;

struct Model : RBReadModel {
    explicit Model(std::int64_t id) : id(id) {}
    std::string webURL() const override { return "https://loop.example/a" + std::to_string(id); }
    std::int64_t webOpenType() const override { return 0; }
    std::optional<std::int64_t> qxemode() const override { return id; }
    void tryOption(std::int64_t, OptionResponse) override {}
    std::int64_t id;
    bool allDesc = false;
};

std::int64_t readerModelId(RBScreen* screen) {
    auto* reader = dynamic_cast<RBReaderScreen*>(screen);
    auto model = reader && reader->source() ? std::dynamic_pointer_cast<Model>(lastReadMode(reader->source())) : nullptr;
    return model ? model->id : -1;
}

// Runs body once the delegate's first window has its data, then quits.
void runWithWindow(AppDelegate& delegate, const std::function<void()>& body, bool& finished) {
    delegate.app().signal_activate().connect([&delegate, body, &finished] {
        Glib::signal_idle().connect_once([&delegate, body, &finished] {
            [&] {
                ASSERT_TRUE(lunvex::test::waitFor([&] { return delegate.dataReady(); }, 20));
                ASSERT_TRUE(lunvex::test::waitFor([&] { return delegate.window()->get_width() > 0; }, 10));
                body();
                finished = true;
            }();
            lunvex::shell_test::closeAndQuit(delegate);
        });
    });
    lunvex::shell_test::runProgram(delegate);
}

// Links handed to the program and articles by their news form: web links
// open the application's browser; articles open a reader in the detail
// column, the whole-description one always a new one.
TEST(RBRouterArticleForms, DeskLinksAndNewsArticlesOpenTheirReaders) {
    lunvex::test::useLoopbackStation();
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.articleforms", true});
    bool finished = false;
    runWithWindow(
        delegate,
        [&] {
            auto* detail = RBRouter::RootDetailNav();
            ASSERT_NE(detail, nullptr);
            // An https link: no application host takes it, the desk-link handler does.
            EXPECT_TRUE(delegate.window(delegate.window(), *pf::URL::parse("https://desk.example/page"), {}));
            ASSERT_TRUE(lunvex::test::waitFor([&] { return detail->stackCount() > 1; }, 5));
            EXPECT_EQ(detail->topClassName(), RBRouter::kCustomWebBrowserClass);
            const auto* url = detail->topViewController()->parameters().find("url");
            ASSERT_NE(url, nullptr);
            EXPECT_EQ(url->asString(), "https://desk.example/page");
            detail->popToRootViewController(false);

            std::vector<std::string> made;
            RBRouter::readModelHooks.initWithModel = [&](const lunvex::QXEModelPtr&, const lunvex::RBRssPtr& aggregate)
                -> RBReadModelPtr {
                made.push_back(aggregate ? "aggregate" : "plain");
                return std::make_shared<Model>(7);
            };
            RBRouter::readModelHooks.initWithModelId = [](std::int64_t id) -> RBReadModelPtr {
                return id == 12 ? std::make_shared<Model>(12) : nullptr;
            };
            RBRouter::readModelHooks.setShowAllDesc = [](const RBReadModelPtr& m, bool on) {
                std::static_pointer_cast<Model>(m)->allDesc = on;
            };
            // No article: nothing is made.
            RBRouter::RouterToRssModel(nullptr);
            EXPECT_TRUE(made.empty());
            EXPECT_FALSE(RBRouter::RouterToRssModelId(13));
            lunvex::test::waitFor([] { return false; }, 0.05);
            EXPECT_EQ(detail->stackCount(), 1);

            EXPECT_TRUE(RBRouter::RouterToRssModelId(12));
            ASSERT_TRUE(lunvex::test::waitFor([&] { return detail->stackCount() == 2; }, 5));
            EXPECT_EQ(detail->topClassName(), RBRouter::kReaderClass);
            EXPECT_EQ(readerModelId(detail->topViewController()), 12);
            // The same reader takes the next article.
            RBRouter::RouterToRssModel(std::make_shared<lunvex::QXEModel>());
            ASSERT_TRUE(lunvex::test::waitFor([&] { return readerModelId(detail->topViewController()) == 7; }, 5));
            EXPECT_EQ(detail->stackCount(), 2);
            EXPECT_EQ(made, std::vector<std::string>{"plain"});

            // The whole description: a new stand-alone reader each time, from the detail's root.
            auto article = std::make_shared<lunvex::QXEModel>();
            auto screen = RBRouter::getRouterVCForModelAllDetail(article);
            ASSERT_TRUE(screen);
            EXPECT_EQ(screen->className(), RBRouter::kNormalReaderClass);
            auto* reader = dynamic_cast<RBReaderScreen*>(screen.get());
            ASSERT_NE(reader, nullptr);
            EXPECT_TRUE(std::static_pointer_cast<Model>(lastReadMode(reader->source()))->allDesc);
            RBRouter::RouterVCForModelAllDetail(article);
            EXPECT_EQ(detail->stackCount(), 2);
            EXPECT_EQ(detail->topClassName(), RBRouter::kNormalReaderClass);
            auto* first = detail->topViewController();
            RBRouter::RouterVCForModelAllDetail(article);
            EXPECT_EQ(detail->stackCount(), 2);
            EXPECT_NE(detail->topViewController(), first);
            detail->popToRootViewController(false);
            RBRouter::readModelHooks = {};
        },
        finished);
    ASSERT_TRUE(finished);
}

// The application's own feed URLs make their add option through the source
// screens' hook: the live source's subscribe screen comes presented in a
// navigation of its own; no option, or one without an address, opens nothing.
TEST(RBRouterArticleForms, ApplicationFeedURLsPresentTheSubscribeScreen) {
    lunvex::test::useLoopbackStation();
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.vfeedroute", true});
    bool finished = false;
    runWithWindow(
        delegate,
        [&] {
            auto* root = RBRouter::RootVC();
            ASSERT_NE(root, nullptr);
            ASSERT_TRUE(lunvex::test::waitFor([&] { return delegate.appFns().front() &&
                std::static_pointer_cast<FnRSSManager>(delegate.appFns().front())->sourceManagerReady(); }, 20));
            int toasts = 0;
            lunvex::ui::QXMessagePopup::mg().didShowText = [&](const std::string&) { ++toasts; };
            std::vector<std::string> asked;
            std::vector<lunvex::RBRssPtr> bound;
            RBRouter::vfeedHooks.addOptionFromVFeedURL = [&](const pf::URL& url) -> lunvex::RBAddOptionPtr {
                asked.push_back(url.host().value_or(""));
                if (url.absoluteString().find("none") != std::string::npos) return nullptr;
                auto option = lunvex::RBAddOption::make();
                if (url.absoluteString().find("empty") == std::string::npos) option->siteUrl = "https://v.example/feed";
                option->title = "Virtual feed";
                return option;
            };
            RBRouter::vfeedHooks.bindSourceState = [&](const lunvex::RBAddOptionPtr&, const lunvex::RBRssPtr& s) {
                bound.push_back(s);
            };
            EXPECT_FALSE(RBRouter::RouterToFeedSubscribeURL(pf::URL::parse("feed://rss?url=none")));
            EXPECT_FALSE(RBRouter::RouterToFeedSubscribeURL(pf::URL::parse("feed://SERVER?url=empty")));
            lunvex::test::waitFor([&] { return toasts > 0; }, 5);
            EXPECT_EQ(toasts, 1);
            EXPECT_EQ(root->presentation().presentedViewController(), nullptr);
            EXPECT_TRUE(bound.empty());

            EXPECT_TRUE(RBRouter::RouterToFeedSubscribeURL(pf::URL::parse("feed://local?url=https://v.example/feed")));
            ASSERT_TRUE(lunvex::test::waitFor([&] { return root->presentation().presentedViewController(); }, 5));
            auto* presented = root->presentation().presentedViewController();
            EXPECT_EQ(presented->className(), RBRouter::kAddSourceNavigationClass);
            EXPECT_EQ(presented->screen().className(), RBRouter::kSourceSettingsClass);
            const auto* option = presented->screen().parameters().find("addOption");
            EXPECT_NE(option, nullptr);
            ASSERT_EQ(bound.size(), 1u);
            auto source = std::dynamic_pointer_cast<lunvex::RBSourceItem>(bound.front());
            ASSERT_TRUE(source);
            EXPECT_FALSE(source->bsubscribe()) << "nothing is subscribed before the user confirms";
            EXPECT_EQ(asked.size(), 3u) << "each URL asked once";
            bool dismissed = false;
            RBRouter::_DismissVC(presented, false, [&] { dismissed = true; });
            lunvex::test::waitFor([&] { return dismissed; }, 5);
            RBRouter::vfeedHooks = {};
            lunvex::ui::QXMessagePopup::mg().didShowText = nullptr;
        },
        finished);
    ASSERT_TRUE(finished);
}

// The program's hooks: the home screen's search takes the text of a
// search URL, and a feed URL goes through the source screens' add option.
TEST(RBRouterArticleForms, ProgramHooksReachTheHomeSearchAndTheAddOption) {
    lunvex::test::useLoopbackStation();
    lunvex::ui::registerSourceScreens();
    installShellRoutes();
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.shellroutes", true});
    bool finished = false;
    runWithWindow(
        delegate,
        [&] {
            auto* root = RBRouter::RootVC();
            ASSERT_NE(root, nullptr);
            auto* home = dynamic_cast<lunvex::ui::RBMainScreen*>(root->homeViewController());
            ASSERT_NE(home, nullptr);
            root->selectTab("me");
            FnRSSManager fn;
            pf::Dictionary query;
            query.set("key", pf::Value(std::string("alpha")));
            fn.window(delegate.window(), "readerlunvex", "search", query, {});
            ASSERT_TRUE(lunvex::test::waitFor([&] {
                auto peer = home->controller()->peer();
                return peer && peer->searchActive();
            }, 5));
            EXPECT_EQ(root->visibleTab(), "home");

            ASSERT_TRUE(lunvex::test::waitFor([&] {
                return std::static_pointer_cast<FnRSSManager>(delegate.appFns().front())->sourceManagerReady();
            }, 20));
            // An "app" URL without its condition makes no option.
            EXPECT_FALSE(RBRouter::RouterToFeedSubscribeURL(pf::URL::parse("feed://app?url=https://w.example/list")));
            EXPECT_EQ(root->presentation().presentedViewController(), nullptr);
            EXPECT_TRUE(RBRouter::RouterToFeedSubscribeURL(pf::URL::parse("feed://rss?url=https://w.example/feed")));
            ASSERT_TRUE(lunvex::test::waitFor([&] { return root->presentation().presentedViewController(); }, 5));
            auto* presented = root->presentation().presentedViewController();
            EXPECT_EQ(presented->className(), RBRouter::kAddSourceNavigationClass);
            bool dismissed = false;
            RBRouter::_DismissVC(presented, false, [&] { dismissed = true; });
            lunvex::test::waitFor([&] { return dismissed; }, 5);
        },
        finished);
    RBRouter::mainSearchText = nullptr;
    RBRouter::vfeedHooks = {};
    RBRouter::readModelHooks = {};
    ASSERT_TRUE(finished);
}

}  // namespace rb_router_article_forms_test_detail
}  // namespace
