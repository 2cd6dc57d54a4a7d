// ctest-labels: gui
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <cctype>
#include <iterator>

#include "../StationTestDefaults.h"
#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/FnRSSManager.h"
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/framework/feedback/ZToastView.h"
#include "ui/Pasteboard.h"
#include "../ProgramTestSupport.h"

namespace {
namespace rb_router_subscribe_test_detail {

using namespace lunvex::shell;

// What the application URLs reached: the tops of both columns, the add
// screen's handed text, the selected tab, the home search and toasts.
struct Reached {
    std::string masterTop, detailTop, addText, tab;
    std::optional<std::string> search;
    bool searched = false, toasted = false, answer = false;
    std::int64_t flagType = -1;
};

TEST(RBRouterSubscribe, ApplicationURLsReachTheirScreens) {
    lunvex::test::useLoopbackStation();
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.routersubscribe", true});
    // The router's registry stands in for the screens: their parameters are what was handed over.
    for (const char* name : {"RBAddSourceViewController", "RBFlagTableViewController"})
        RBRouter::registerScreen(name, [name](const pf::Dictionary& p) -> RBScreenPtr {
            return std::make_shared<RBPlaceholderScreen>(name, name, p);
        });
    struct Case {
        const char* url;
        const char* masterTop;
        const char* detailTop;
        const char* addText;
        std::optional<std::string> search;
        bool toast, answer;
        std::int64_t flagType;
    } cases[] = {
        {"readerlunvex://favorite", "RBFlagTableViewController", "", "", {}, false, false, 0},
        // The scheme is not looked at.
        {"feed://favorite", "RBFlagTableViewController", "", "", {}, false, false, 0},
        {"readerlunvex://subscribe?url=https://a.example/rss", "", "RBAddSourceViewController",
         "https://a.example/rss", {}, false, false, -1},
        {"readerlunvex://subscribe", "", "RBAddSourceViewController", "", {}, false, false, -1},
        {"readerlunvex://search?key=abc", "", "", "", "abc", false, false, -1},
        // The pasteboard's text, cut to 30.
        {"readerlunvex://search", "", "", "", std::string(30, 'p'), false, false, -1},
        {"readerlunvex://qr", "", "", "", {}, true, false, -1},
        {"readerlunvex://rss?url=feed:https://b.example/feed", "", "RBAddSourceViewController",
         "https://b.example/feed", {}, false, false, -1},
        {"readerlunvex://app?url=feed:https://c.example/x", "", "RBAddSourceViewController",
         "https://c.example/x", {}, false, false, -1},
        // Not of a feed scheme, and a feed URL with no web address behind it: nothing.
        {"readerlunvex://server?url=https://b.example/feed", "", "", "", {}, false, false, -1},
        {"readerlunvex://local?url=feed://b.example/feed", "", "", "", {}, false, false, -1},
        {"readerlunvex://nothing?url=https://b.example/feed", "", "", "", {}, false, false, -1},
        // Without an address: the browser alone.
        {"readerlunvex://shortcut", "", "RBCustomWebBrowser", "", {}, false, true, -1},
    };
    std::vector<Reached> reached;
    bool finished = false;
    delegate.app().signal_activate().connect([&] {
        Glib::signal_idle().connect_once([&] {
            [&] {
                lunvex::test::waitFor([&] { return delegate.dataReady(); }, 20);
                lunvex::test::waitFor([&] { return delegate.window() && delegate.window()->get_width() > 0; }, 10);
                auto* root = RBRouter::RootVC();
                ASSERT_NE(root, nullptr);
                FnRSSManager fn;
                ASSERT_NE(fn.APPSCHEMEList(), nullptr);
                EXPECT_EQ(fn.APPSCHEMEList()->front(), "readerlunvex");
                pf::ui::Pasteboard::general().setString(std::string(35, 'p'));
                Reached r;
                RBRouter::mainSearchText = [&r](const std::optional<std::string>& text) {
                    r.searched = true;
                    r.search = text;
                };
                lunvex::ui::QXMessagePopup::mg().didShowText = [&r](const std::string&) { r.toasted = true; };
                for (const auto& c : cases) {
                    r = Reached{};
                    root->selectTab("me");
                    auto url = pf::URL::parse(c.url);
                    ASSERT_TRUE(url) << c.url;
                    std::string host = url->host().value_or("");
                    for (auto& ch : host) ch = char(std::tolower(static_cast<unsigned char>(ch)));
                    r.answer = fn.window(delegate.window(), url->scheme().value_or(""), host, yw::queryDictionary(*url), {});
                    // Toasts come on the main queue.
                    lunvex::test::waitFor([&] { return r.toasted || !c.toast; }, 10);
                    lunvex::test::waitFor([] { return false; }, 0.05);
                    auto* m = RBRouter::RootNav();
                    auto* d = RBRouter::RootDetailNav();
                    if (m->stackCount() > 1) {
                        r.masterTop = m->topClassName();
                        if (const auto* f = m->topViewController()->parameters().find("flagType")) r.flagType = f->integerValue();
                    }
                    if (d->stackCount() > 1) {
                        r.detailTop = d->topClassName();
                        if (const auto* t = d->topViewController()->parameters().find(RBRouter::kAddSourceTextKey))
                            r.addText = t->asString();
                    }
                    r.tab = root->visibleTab();
                    reached.push_back(r);
                    m->popToRootViewController(false);
                    d->popToRootViewController(false);
                }
                RBRouter::mainSearchText = nullptr;
                lunvex::ui::QXMessagePopup::mg().didShowText = nullptr;
                finished = true;
            }();
            lunvex::shell_test::closeAndQuit(delegate);
        });
    });
    lunvex::shell_test::runProgram(delegate);
    for (const char* name : {"RBAddSourceViewController", "RBFlagTableViewController"}) RBRouter::registerScreen(name, nullptr);
    ASSERT_TRUE(finished);
    ASSERT_EQ(reached.size(), std::size(cases));
    for (std::size_t i = 0; i < reached.size(); ++i) {
        const auto& c = cases[i];
        const auto& r = reached[i];
        SCOPED_TRACE(c.url);
        EXPECT_EQ(r.masterTop, c.masterTop);
        EXPECT_EQ(r.detailTop, c.detailTop);
        EXPECT_EQ(r.addText, c.addText);
        EXPECT_EQ(r.flagType, c.flagType);
        EXPECT_EQ(r.searched, c.search.has_value());
        EXPECT_EQ(r.search, c.search);
        // Search selects the home tab; routes that stay put leave the tab as it was.
        if (c.search) {
            EXPECT_EQ(r.tab, "home");
        }
        EXPECT_EQ(r.toasted, c.toast);
        EXPECT_EQ(r.answer, c.answer);
    }
}

}  // namespace rb_router_subscribe_test_detail
}  // namespace
