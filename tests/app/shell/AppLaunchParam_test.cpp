// ctest-labels: gui
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "ProgramTestSupport.h"
#include "TestSupport.h"
#include "app/shell/AppBaseDelegate.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace {
namespace app_launch_param_test_detail {

using lunvex::shell::AppBaseDelegate;
using lunvex::shell::AppDelegate;

// Takes application URLs and records each one offered to it.
class RecordingFn : public lunvex::shell_test::ReadyAtOnceFn {
public:
    using AppFnProtocol::window;
    const std::vector<std::string>* APPSCHEMEList() const override { return &schemes; }
    bool window(Gtk::ApplicationWindow* w, const std::string& scheme, const std::string& host, const pf::Dictionary&,
                const pf::Dictionary&) override {
        offered.push_back(scheme + "|" + host);
        readyAtOffer.push_back(delegate && delegate->dataReady());
        hadWindow = hadWindow && w != nullptr;
        return true;
    }
    std::vector<std::string> schemes{"readerlunvex", "feed", "feeds"};
    std::vector<std::string> offered;
    bool hadWindow = true;
    AppBaseDelegate* delegate = nullptr;
    std::vector<bool> readyAtOffer;
};

// Runs the program as "lunvex <uri>": the URI comes with the launch.
int runWithURI(AppBaseDelegate& delegate, std::string uri) {
    char name[] = "lunvex";
    char* argv[] = {name, uri.data(), nullptr};
    return delegate.run(2, argv);
}

void openURI(AppBaseDelegate& delegate, const std::string& uri) {
    delegate.app().open(std::vector<Glib::RefPtr<Gio::File>>{Gio::File::create_for_uri(uri)});
}

TEST(AppLaunchParamOpen, AURLBeforeTheWindowReplaysOnceAndALaterOneOpensAtOnce) {
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.test", true});
    // Ahead of the program's feed-reader function, which takes URLs too.
    auto fn = std::make_shared<RecordingFn>();
    fn->delegate = &delegate;
    bool finished = false;
    std::vector<std::string> afterReplay, afterSecond, afterForeground;
    std::size_t windowsAtReady = 0;
    delegate.app().signal_startup().connect([&] {
        delegate.insertAppFn(fn);
        Glib::signal_idle().connect_once([&] {
            // The launch's URL waits for the first window's data.
            lunvex::test::waitFor([&] { return delegate.dataReady(); }, 10);
            lunvex::test::waitFor([&] { return !fn->offered.empty(); }, 5);
            lunvex::test::waitFor([] { return false; }, 0.3);
            afterReplay = fn->offered;
            windowsAtReady = delegate.windows().size();
            // A window is there: handled at once, not again on the next activation.
            openURI(delegate, "readerlunvex://SUBSCRIBE?url=feed://127.0.0.1:1/b.xml");
            afterSecond = fn->offered;
            auto* w = delegate.window();
            w->set_visible(false);
            lunvex::test::waitFor([] { return false; }, 0.3);
            w->present();
            lunvex::test::waitFor([] { return false; }, 0.5);
            afterForeground = fn->offered;
            finished = true;
            lunvex::shell_test::closeAndQuit(delegate);
        });
    });
    auto timeout = Glib::signal_timeout().connect_seconds([&] {
        ADD_FAILURE() << "the application did not finish";
        lunvex::shell_test::closeAndQuit(delegate);
        return false;
    }, 60);
    runWithURI(delegate, "feed://127.0.0.1:1/a.xml");
    timeout.disconnect();
    ASSERT_TRUE(finished);
    ASSERT_FALSE(fn->readyAtOffer.empty());
    EXPECT_TRUE(fn->readyAtOffer[0]) << "the launch's URL opened before the window's data was ready";
    EXPECT_EQ(afterReplay, std::vector<std::string>{"feed|127.0.0.1"});
    EXPECT_EQ(windowsAtReady, 1u);
    EXPECT_EQ(afterSecond, (std::vector<std::string>{"feed|127.0.0.1", "readerlunvex|subscribe"}));
    EXPECT_EQ(afterForeground, afterSecond) << "a handled URL is not replayed";
    EXPECT_TRUE(fn->hadWindow);
}

// A feed link handed to a second "lunvex" goes to the running one, which
// opens its subscribe page: nothing is fetched or subscribed before the user
// confirms, and the second program ends.
TEST(AppLaunchParamProgram, AFeedLinkGivenToASecondProgramReachesTheFirstAndFetchesNothing) {
    if (std::system("command -v dbus-run-session >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dbus-run-session";
    lunvex::test::LoopbackServer server;
    server.handle("/*", [](const lunvex::test::LoopbackServer::Request&) {
        return lunvex::test::LoopbackServer::Response{200, {}, "<rss version=\"2.0\"><channel/></rss>"};
    });
    const auto home = lunvex::test::makeTempDir("feedlink-home");
    const std::string link = "feed:" + server.url("/a.xml");
    const std::string out = lunvex::shell_test::runSecondStart(LUNVEX_PROGRAM, home, " '" + link + "'", "sleep 1");
    EXPECT_NE(out.find("second=0"), std::string::npos) << out;
    EXPECT_NE(out.find("first-alive"), std::string::npos) << out;
    EXPECT_TRUE(server.requests().empty()) << "the feed is fetched only once the user confirms";
}

}  // namespace app_launch_param_test_detail
}  // namespace
