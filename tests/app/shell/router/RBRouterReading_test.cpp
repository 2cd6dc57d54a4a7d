// ctest-labels: gui
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <atomic>
#include <mutex>

#include "../StationTestDefaults.h"
#include "../WindowSnapshotTestSupport.h"
#include "TestSupport.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/router/RBRouter.h"
#include "../ProgramTestSupport.h"

namespace {
namespace rb_router_reading_test_detail {

using namespace lunvex::shell;
using lunvex::browser::QXPSource;
using lunvex::browser::QXPSourcePtr;
using Got = std::pair<std::int64_t, std::int64_t>;

struct Model : RBReadModel {
    Model(std::int64_t id, std::int64_t openType, bool temp = false) : id(id), openType(openType), temp(temp) {}
    std::string webURL() const override { return "https://loop.example/a" + std::to_string(id); }
    std::int64_t webOpenType() const override { return openType; }
    std::optional<std::int64_t> qxemode() const override { return id; }
    bool tempSource() const override { return temp; }
    void tryAddModelAccess() override { ++accessed; }
    void tryOption(std::int64_t option, OptionResponse response) override {
        options.push_back(option);
        response(std::static_pointer_cast<RBReadModel>(shared_from_this()), option, deleteResult);
    }
    std::int64_t id, openType;
    bool temp;
    std::int64_t deleteResult = 1;
    int accessed = 0;
    std::vector<std::int64_t> options;
};
std::shared_ptr<Model> model(std::int64_t id, std::int64_t openType = 0, bool temp = false) {
    return std::make_shared<Model>(id, openType, temp);
}

// A reader that records what the router gave it; loading while asked.
class Reader : public RBPlaceholderScreen, public RBReaderScreen {
public:
    Reader() : RBPlaceholderScreen(RBRouter::kReaderClass, "Test reader") {}
    const QXPSourcePtr& source() const override { return source_; }
    void setSource(QXPSourcePtr s) override { source_ = std::move(s); }
    void resetToSource(QXPSourcePtr s) override { source_ = std::move(s); ++resets; }
    void showTempSource(QXPSourcePtr s) override { source_ = std::move(s); ++temps; }
    bool isLoadingFlag() const override { return loading; }
    QXPSourcePtr source_;
    int resets = 0, temps = 0;
    bool loading = false;
};

std::int64_t idOf(const QXPSourcePtr& s) {
    auto m = std::dynamic_pointer_cast<Model>(lastReadMode(s));
    return m ? m->id : -1;
}

// (model id or -1, code) of one reader option, answered on a task queue;
// the source stays on its model.
std::pair<std::int64_t, std::int64_t> ask(QXPSource& source, std::int64_t option) {
    std::mutex m;
    std::optional<std::pair<std::int64_t, std::int64_t>> got;
    source.showSource(option, [&](long, bool, long state, const lunvex::browser::WebSourcePtr& web,
                                  QXPSource::HandleSourceCompletion handler) {
        auto n = std::dynamic_pointer_cast<Model>(readModelOf(web));
        if (handler) handler(nullptr, false);
        std::lock_guard l(m);
        got = std::make_pair(n ? n->id : -1, static_cast<std::int64_t>(state));
    });
    lunvex::test::waitFor([&] {
        std::lock_guard l(m);
        return got.has_value();
    }, 5);
    std::lock_guard l(m);
    return got.value_or(Got{-2, -2});
}

TEST(RBRouterReading, ReadModelsOpenByTypeAndTheReaderIsReusedAndServed) {
    lunvex::test::useLoopbackStation();
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.routerreading", true});
    bool finished = false;
    std::vector<std::shared_ptr<Reader>> made;
    RBRouter::registerScreen(RBRouter::kReaderClass, [&](const pf::Dictionary&) {
        made.push_back(std::make_shared<Reader>());
        return made.back();
    });
    std::vector<std::int64_t> callbackCodes;
    bool notModel = true;
    std::size_t detailAfterFirst = 0, detailAfterSecond = 0, colours = 0;
    std::int64_t sourceAfterSecond = -1, sourceWhileLoading = -1, sourceAfterLoad = -1;
    int temps = 0;
    std::pair<std::int64_t, std::int64_t> next, noNext, prev, deletedLast, deletedFailed, deletedNeighbour;
    std::string safariTop;
    std::size_t safariDetailCount = 0, safariChain = 0;
    std::optional<bool> safariPresented;
    int safariCompletions = 0;
    std::vector<std::int64_t> deleteOptions;
    delegate.app().signal_activate().connect([&] {
        Glib::signal_idle().connect_once([&] {
            // A failed assertion leaves the body; the application still quits.
            [&] {
                lunvex::test::waitFor([&] { return delegate.dataReady(); }, 20);
                lunvex::test::waitFor([&] { return delegate.window() && delegate.window()->get_width() > 0; }, 10);
                auto* detail = RBRouter::RootDetailNav();
                auto record = [&](const pf::ObjectPtr&, std::int64_t option, RBReaderAnswer) {
                    callbackCodes.push_back(option);
                };
                // Not a read model, and a model that cannot be shown: the callback hears -1.
                notModel = RBRouter::RouterToShow(std::make_shared<pf::Object>(), record);
                EXPECT_TRUE(RBRouter::RouterToShow(model(9, -1), record));

                // The list: articles 1..3 in order.
                std::map<std::int64_t, std::shared_ptr<Model>> list = {{1, model(1)}, {2, model(2)}, {3, model(3)}};
                RBRouter::NavOptions nav = [&](const RBReadModelPtr& current, std::int64_t direction,
                                               std::function<void(const RBReadModelPtr&)> completion) {
                    auto c = std::dynamic_pointer_cast<Model>(current);
                    std::int64_t id = c ? c->id : 0;
                    if (direction == -1) list.erase(id);
                    auto it = list.upper_bound(id);
                    if (direction == 0) {
                        auto at = list.lower_bound(id);
                        completion(at != list.begin() ? std::prev(at)->second : nullptr);
                        return;
                    }
                    completion(it != list.end() ? it->second : nullptr);
                };
                // Something in the detail column: a new reader starts from its root.
                detail->pushViewController(RBRouter::NewViewController("Other"), false);
                detail->pushViewController(RBRouter::NewViewController("Other2"), false);
                RBRouter::RouterToRssReadMode(list[1], nav);
                detailAfterFirst = detail->stackCount();
                // A second article reuses the reader.
                RBRouter::RouterToRssReadMode(list[2], nav);
                detailAfterSecond = detail->stackCount();
                ASSERT_EQ(made.size(), 1u);
                auto reader = made[0];
                sourceAfterSecond = idOf(reader->source());
                // The same article while it loads: nothing changes; after the load it resets.
                reader->loading = true;
                RBRouter::RouterToRssReadMode(model(2), nav);
                sourceWhileLoading = reader->resets;
                reader->loading = false;
                RBRouter::RouterToRssReadMode(list[3], nav);
                sourceAfterLoad = idOf(reader->source());
                RBRouter::RouterToShow(model(7, 0, true), nullptr);
                temps = reader->temps;
                lunvex::test::waitFor([] { return false; }, 0.3);
                colours = lunvex::shell_test::distinctColours(*delegate.window(), ::testing::TempDir() + "reader.png");

                // The reader's options, served by the list.
                RBRouter::RouterToRssReadMode(list[2], nav);
                next = ask(*reader->source(), 1);
                prev = ask(*reader->source(), 0);
                RBRouter::RouterToRssReadMode(list[3], nav);
                noNext = ask(*reader->source(), 1);
                // Deleting 2 moves on to 3; deleting the last one leaves none.
                auto two = list[2];
                RBRouter::RouterToRssReadMode(two, nav);
                deletedNeighbour = ask(*reader->source(), 2);
                deleteOptions = two->options;
                RBRouter::RouterToRssReadMode(list[3], nav);
                list.erase(1);
                deletedLast = ask(*reader->source(), 2);
                auto failing = model(5);
                failing->deleteResult = 0;
                RBRouter::RouterToRssReadMode(failing, nav);
                deletedFailed = ask(*reader->source(), 2);

                // Open type 2: the in-app browser view presented over the window.
                detail->popToRootViewController(false);
                RBRouter::RouterToShow(model(8, 2), nullptr);
                lunvex::test::waitFor([] { return RBRouter::GetAppCurrentVC() != nullptr; }, 10);
                if (auto* shown = RBRouter::GetAppCurrentVC()) safariTop = shown->className();
                safariDetailCount = detail->stackCount();
                // Asked directly: presented(YES) once it is up, no completion; over the one already shown.
                RBRouter::RouterToAppInSafari("https://loop.example/b", [&](bool yes) { safariPresented = yes; },
                                              [&](const std::string&, const std::string&, bool) { ++safariCompletions; });
                lunvex::test::waitFor([&] { return safariPresented.has_value(); }, 10);
                if (auto* root = RBRouter::RootVC()) safariChain = root->presentation().chain().size();
                for (int i = 0; i < 2; ++i) {
                    RBRouter::_DismissVC(RBRouter::RootVC()->presentation().last(), false, {});
                    lunvex::test::waitFor([] { return false; }, 0.05);
                }
                finished = true;
            }();
            lunvex::shell_test::closeAndQuit(delegate);
        });
    });
    lunvex::shell_test::runProgram(delegate);
    RBRouter::registerScreen(RBRouter::kReaderClass, nullptr);
    ASSERT_TRUE(finished);
    EXPECT_FALSE(notModel);
    EXPECT_EQ(callbackCodes, (std::vector<std::int64_t>{-1, -1}));
    EXPECT_EQ(detailAfterFirst, 2u) << "the reader over the detail's root";
    EXPECT_EQ(detailAfterSecond, 2u) << "one reader, reused";
    EXPECT_EQ(sourceAfterSecond, 2);
    EXPECT_EQ(sourceWhileLoading, 1) << "the loading article was not reset again";
    EXPECT_EQ(sourceAfterLoad, 3);
    EXPECT_EQ(temps, 1);
    EXPECT_GT(colours, 8u);
    EXPECT_EQ(next, (Got{3, 0}));
    EXPECT_EQ(prev, (Got{1, 0}));
    EXPECT_EQ(noNext, (Got{-1, 1}));
    EXPECT_EQ(deletedNeighbour, (Got{3, 0}));
    EXPECT_EQ(deleteOptions, std::vector<std::int64_t>{3});
    EXPECT_EQ(deletedLast, (Got{-1, -9}));
    EXPECT_EQ(deletedFailed, (Got{-1, 2}));
    EXPECT_EQ(safariTop, "RBSafariViewController");
    EXPECT_EQ(safariDetailCount, 1u) << "presented, not pushed";
    EXPECT_EQ(safariPresented, std::optional<bool>(true));
    EXPECT_EQ(safariChain, 2u);
    EXPECT_EQ(safariCompletions, 0);
}

}  // namespace rb_router_reading_test_detail
}  // namespace
