// ctest-labels: gui
#include "app/ui/settings/QXCleanViewController.h"

#include <gtest/gtest.h>

#include <mutex>

#include "TestSupport.h"
#include "app/ui/common/url/QXDataCache.h"
#include "app/ui/settings/cells/QXSettingCells.h"
#include "foundation/notification/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using ui::QXCleanTargets;
using ui::QXCleanViewController;

namespace {

// Records each operation; the data cache's clean-up is the real one.
class RecordingTargets : public QXCleanTargets {
public:
    std::vector<std::string> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::int64_t duplicates = 0;

    void webRequestDownloadCacheClearAll() override { note("download"); }
    void dataCacheRemoveAllHttpCache() override {
        note("dataCache");
        QXCleanTargets::dataCacheRemoveAllHttpCache();
    }
    void imageCacheCleanAll() override { note("imageCache"); }
    void plugClearCacheData() override { note("plugCache"); }
    void cleanMemoryURLSiteMapsCache() override { note("siteMaps"); }
    void newsCleanEasyCache() override { note("easyCache"); }
    std::int64_t synDeleteDuplicateTitleArticle() override {
        note("duplicates");
        return duplicates;
    }
    void cleanDownloadFilesDisk() override { note("downloads"); }
    void cleanHistoryDisk() override { note("history"); }
    void clearRunGrlobalObjectAllHistory() override { note("runHistory"); }

private:
    void note(std::string s) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(s));
    }
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

struct CleanWindow {
    std::shared_ptr<QXCleanViewController> vc = QXCleanViewController::NewViewController();
    std::shared_ptr<pf::ui::Window> window;
    std::shared_ptr<RecordingTargets> targets = std::make_shared<RecordingTargets>();

    CleanWindow() { QXCleanTargets::setShared(targets); }
    void show() {
        window = pf::ui::Window::create(pf::makeRect(0, 0, 420, 760));
        window->setRootViewController(vc);
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    }
    void tap(long row) { vc->didSelectRow(*vc->tableView(), {0, row}); }
    bool clear() {
        bool done = false;
        vc->StartClearAllItem(vc->view().get(), [&] { done = true; });
        return waitFor([&] { return done; }, 10);
    }
    ~CleanWindow() {
        QXCleanTargets::setShared(nullptr);
        window.reset();
        pf::ui::Application::shared().resetForTesting();
    }
};

}  // namespace

TEST(QXCleanViewController, TheFirstTicksClearInOrderAndEmptyTheDataCache) {
    pf::ui::test::startGtk();
    auto cache = QXDataCache::Cache();
    cache->setHttpCache(pf::Value(std::string(4096, 'x')), std::string("https://example.com/a"), pf::Value());
    ASSERT_GT(cache->getAllHttpCacheSize(), 0);

    CleanWindow w;
    w.targets->duplicates = 3;
    std::string toast;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        ui::kAppStatuesBarMessageNotification, nullptr, nullptr,
        [&](const pf::Notification& n) { toast = n.userInfo.get("object").asString(); });
    w.show();
    EXPECT_EQ(w.vc->title(), "清除数据");
    // Eleven kinds (no system-search rows here) and the button.
    ASSERT_EQ(w.vc->numberOfSections(*w.vc->tableView()), 2);
    EXPECT_EQ(w.vc->numberOfRows(*w.vc->tableView(), 0), 11);
    EXPECT_EQ(w.vc->selectedIds(), (std::vector<std::int64_t>{5, 9, 11}));
    auto cell = std::dynamic_pointer_cast<ui::QXSettingCheckBoxCell>(w.vc->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleText(), "缓存文件");
    EXPECT_TRUE(cell->checkboxBtn()->isSelected()) << "a first tick shows its mark";
    EXPECT_EQ(cell->checkboxBtn()->imageName(), "checkbox_circular_redsel-symbolic") << "check boxes use the red mark";
    auto unticked = std::dynamic_pointer_cast<ui::QXSettingCheckBoxCell>(w.vc->tableView()->cellForRow({0, 3}));
    ASSERT_TRUE(unticked);
    EXPECT_FALSE(unticked->checkboxBtn()->isSelected());
    EXPECT_EQ(unticked->checkboxBtn()->imageName(), "checkbox_circular_usel-symbolic");
    auto pixels = pf::ui::test::snapshot(*w.window, ::testing::TempDir() + "clean-screen.png");
    EXPECT_GT(pixels.inkCount(w.vc->tableView()->convert(w.vc->tableView()->rectForRow({0, 0}), w.window.get())), 20)
        << "the first row is drawn";
    pf::Rect mark = cell->checkboxBtn()->convert(cell->checkboxBtn()->bounds(), w.window.get());
    EXPECT_GT(pixels.inkCount(mark), 5) << "its tick is drawn";

    ASSERT_TRUE(w.clear());
    EXPECT_EQ(w.targets->calls(), (std::vector<std::string>{"download", "dataCache", "imageCache", "plugCache", "siteMaps",
                                                            "easyCache", "duplicates"}));
    EXPECT_EQ(cache->getAllHttpCacheSize(), 0);
    EXPECT_EQ(toast, "共删除3篇文章");
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(QXCleanViewController, ClearingFollowsTheTickOrder) {
    pf::ui::test::startGtk();
    CleanWindow w;
    w.show();
    // Untick 5 and 9, tick "下载的文件" (3) then "History" (2), tick 5 again.
    w.tap(0);
    w.tap(1);
    w.tap(6);
    w.tap(5);
    w.tap(0);
    EXPECT_EQ(w.vc->selectedIds(), (std::vector<std::int64_t>{11, 3, 2, 5}));
    auto row = w.vc->rowAt({0, 1});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->userInfo.get("info").asDictionary().get("s").integerValue(), 0) << "the item records its untick";
    ASSERT_TRUE(w.clear());
    auto calls = w.targets->calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "duplicates");
    EXPECT_EQ(calls[1], "downloads");
    EXPECT_EQ(calls[2], "history");
    EXPECT_EQ(calls[3], "runHistory");
    EXPECT_EQ(calls[4], "download");

    // Nothing ticked: the completion runs and nothing is cleared.
    for (long r : {0L, 5L, 6L, 2L}) w.tap(r);
    EXPECT_TRUE(w.vc->selectedIds().empty());
    std::size_t before = w.targets->calls().size();
    bool done = false;
    w.vc->StartClearAllItem(w.vc->view().get(), [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(w.targets->calls().size(), before);
}

}  // namespace lunvex::test
