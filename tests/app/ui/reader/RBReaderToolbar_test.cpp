// ctest-labels: gui
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <thread>

#include "ReaderTestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/shell/ListMenu.h"
#include "app/ui/reader/RBBaseWebViewController.h"
#include "app/ui/reader/RBPageTemplate.h"
#include "app/ui/reader/RBReaderNavigationSource.h"
#include "foundation/notification/NotificationCenter.h"
#include "tests/app/webview/WebViewTestSupport.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"
#include "web/WebView.h"

using namespace lunvex;
using namespace lunvex::reader;

namespace {
namespace rb_reader_toolbar_test {

std::string toolbarResources() {
    namespace fs = std::filesystem;
    const fs::path dir = lunvex::test::makeTempDir("toolbar-resources");
    const char* tree = std::getenv("LUNVEX_SOURCE_DIR");
    const fs::path source = fs::path(tree ? tree : ".") / "resources";
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "webview") fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
    fs::create_directory_symlink(fs::path(LUNVEX_BUILD_RESOURCES) / "webview", dir / "webview");
    return dir.string();
}

// A list of articles answering the reader's navigation as an article list does.
struct ScriptedList {
    std::vector<shell::RBReadModelPtr> models;
    bool busy = false;
    std::int64_t deleteState = ui::kRBReaderNavigationFound;
    std::vector<ui::RBReaderNavigationAction> asked;

    ui::RBReaderNavigationBlock block() {
        return [this](const shell::RBReadModelPtr& current, ui::RBReaderNavigationAction action,
                      ui::RBReaderNavigationCompletion completion) {
            asked.push_back(action);
            ui::RBReaderNavigationReply reply;
            const auto at = std::find(models.begin(), models.end(), current);
            if (busy) {
                reply.state = ui::kRBReaderNavigationCannot;
            } else if (at == models.end()) {
                reply.state = ui::kRBReaderNavigationNotInList;
            } else if (action == ui::RBReaderNavigationAction::DeleteAndMove) {
                reply.state = deleteState;
                if (deleteState == ui::kRBReaderNavigationFound) {
                    const auto index = at - models.begin();
                    models.erase(at);
                    if (models.empty()) reply.state = ui::kRBReaderNavigationNone;
                    else reply.model = models[std::min<std::size_t>(index, models.size() - 1)];
                }
            } else {
                const bool previous = action == ui::RBReaderNavigationAction::Previous;
                if (previous && at != models.begin()) reply.model = *(at - 1);
                if (!previous && at + 1 != models.end()) reply.model = *(at + 1);
                reply.state = reply.model ? ui::kRBReaderNavigationFound : ui::kRBReaderNavigationNone;
            }
            // Lists answer on any queue.
            pf::DispatchQueue::global(pf::QoS::Utility)->async([completion, reply] { completion(reply); });
        };
    }
};

class Toolbar : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
        static const std::string resources = toolbarResources();
        setenv("LUNVEX_RESOURCES", resources.c_str(), 1);
        pf::ui::test::startGtk();
        home = reader_test::freshNews(::testing::UnitTest::GetInstance()->current_test_info()->name());
        Settings::resetSharedInstanceForTesting();
        Settings::set()->updateTheme(0);
        for (int i = 0; i < 3; ++i) {
            auto stored = reader_test::store(
                home, reader_test::article("https://news.test/a/" + std::to_string(i) + ".html",
                                           "<p>Body of article " + std::to_string(i) + "</p>", std::nullopt,
                                           std::nullopt, "Article " + std::to_string(i)),
                7000);
            ASSERT_TRUE(stored);
            list.models.push_back(RBReadModel::initWithModel(stored));
        }
    }
    void TearDown() override {
        window.reset();
        reader.reset();
        pf::ui::Application::shared().resetForTesting();
    }
    void show(std::size_t index) {
        reader = std::make_shared<RBWebViewController>();
        reader->showInfo = [this](const std::string& text) {
            std::lock_guard lock(infoMutex);
            infos.push_back(text);
        };
        reader->closeReader = [this] { closed = true; };
        window = pf::ui::Window::create(pf::makeRect(0, 0, 800, 600));
        window->setRootViewController(reader);
        window->makeKeyAndVisible();
        reader->setSource(readerSourceWithNavigation(list.models[index], list.block()));
    }
    std::string shownTitle() {
        auto v = lunvex::test::web::evalNow(*reader->webView(),
                                            "String(document.getElementById('yw-title') ? "
                                            "document.getElementById('yw-title').textContent : '')",
                                            false);
        return v && v->isString() ? v->asString() : std::string();
    }
    bool showsArticle(int i) {
        const std::string title = "Article " + std::to_string(i);
        return lunvex::test::waitFor(
            [&] { return reader->readMode() && reader->readMode()->title() == title && shownTitle() == title; }, 20);
    }
    bool sawInfo(const std::string& text) {
        return lunvex::test::waitFor([&] {
            std::lock_guard lock(infoMutex);
            return std::find(infos.begin(), infos.end(), text) != infos.end();
        }, 20);
    }

    reader_test::NewsHome home;
    ScriptedList list;
    std::shared_ptr<RBWebViewController> reader;
    std::shared_ptr<pf::ui::Window> window;
    std::mutex infoMutex;
    std::vector<std::string> infos;
    bool closed = false;
};

}  // namespace rb_reader_toolbar_test
}  // namespace

using rb_reader_toolbar_test::Toolbar;

TEST_F(Toolbar, PreviousNextAndDeleteMoveThroughTheList) {
    show(1);
    ASSERT_TRUE(showsArticle(1));
    // Eleven items, the five buttons tagged 101 to 105, given once.
    ASSERT_EQ(reader->toolbarItems().size(), 11u);
    std::vector<long> tags;
    for (const auto& item : reader->toolbarItems())
        if (item->tag) tags.push_back(item->tag);
    EXPECT_EQ(tags, (std::vector<long>{101, 102, 103, 104, 105}));
    reader->viewWillAppear(false);
    EXPECT_EQ(reader->toolbarItems().size(), 11u);

    reader->nextItem->sendAction();
    ASSERT_TRUE(showsArticle(2));
    reader->nextItem->sendAction();
    EXPECT_TRUE(sawInfo(yw::localized("没有更多了!")));
    EXPECT_TRUE(showsArticle(2));

    reader->preItem->sendAction();
    ASSERT_TRUE(showsArticle(1));

    // Deleting moves on to the article after the deleted one.
    reader->deleteItem->sendAction();
    EXPECT_TRUE(sawInfo(yw::localized("Succeed")));
    ASSERT_TRUE(showsArticle(2));
    EXPECT_EQ(list.models.size(), 2u);
    // The last one deleted: nothing follows, the deleted article stays.
    list.models.erase(list.models.begin());
    {
        std::lock_guard lock(infoMutex);
        infos.clear();
    }
    reader->deleteItem->sendAction();
    EXPECT_TRUE(sawInfo(yw::localized("Succeed")));
    EXPECT_TRUE(showsArticle(2));
    EXPECT_TRUE(list.models.empty());
    EXPECT_EQ(list.asked.back(), ui::RBReaderNavigationAction::DeleteAndMove);
}

TEST_F(Toolbar, BusyFailedAndNotInListAnswers) {
    show(0);
    ASSERT_TRUE(showsArticle(0));
    list.busy = true;
    reader->nextItem->sendAction();
    EXPECT_TRUE(sawInfo(yw::localized("请稍后...")));
    list.busy = false;
    list.deleteState = ui::kRBReaderNavigationFailed;
    reader->deleteItem->sendAction();
    EXPECT_TRUE(sawInfo(yw::localized("Failure")));
    EXPECT_EQ(list.models.size(), 3u);
    list.deleteState = ui::kRBReaderNavigationNotInList;
    reader->deleteItem->sendAction();
    EXPECT_TRUE(lunvex::test::waitFor([&] { return closed; }, 20));
}

TEST_F(Toolbar, AnswersFromTheListsQueuesAreTakenOnTheMainThread) {
    show(0);
    ASSERT_TRUE(showsArticle(0));
    // The list answers on a worker queue. A reader held there while its
    // screen lets go would be destroyed there, its web view with it.
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    reader->showInfo = [this, &threads](const std::string& text) {
        std::lock_guard lock(infoMutex);
        threads.push_back(std::this_thread::get_id());
        infos.push_back(text);
    };
    list.busy = true;
    reader->nextItem->sendAction();
    EXPECT_TRUE(sawInfo(yw::localized("请稍后...")));
    list.busy = false;
    reader->deleteItem->sendAction();
    EXPECT_TRUE(sawInfo(yw::localized("Succeed")));
    ASSERT_TRUE(showsArticle(1));
    std::lock_guard lock(infoMutex);
    ASSERT_EQ(threads.size(), 2u);
    for (const auto& t : threads) EXPECT_EQ(t, mainThread) << "an answer was taken on the list's queue";
}

TEST_F(Toolbar, TheShellsKeysReachTheReaderOnScreen) {
    show(0);
    ASSERT_TRUE(showsArticle(0));
    const auto& table = shell::menuCommandTable();
    for (const char* key : {"previous", "next", "menu", "favourite", "delete"}) {
        const bool listed = std::any_of(table.begin(), table.end(), [&](const shell::QXMenuCommand& c) {
            return c.menu == "Reader" && !c.accelerator.empty() && shell::readerKeyForPropertyList(c.propertyList) == key;
        });
        EXPECT_TRUE(listed) << key;
    }
    pf::Dictionary info;
    info.set("next", pf::Value(std::int64_t(1)));
    pf::NotificationCenter::defaultCenter().post(shell::kReaderToolbarNotification, nullptr, info);
    EXPECT_TRUE(showsArticle(1));
}
