// ctest-labels: gui
#include "app/ui/sources/SourceScreens.h"

#include <gtest/gtest.h>

#include <gtkmm.h>

#include <fstream>

#include "../../shell/ProgramTestSupport.h"
#include "../../shell/StationTestDefaults.h"
#include "../../shell/WindowSnapshotTestSupport.h"
#include "ImportFixture.h"
#include "TestSupport.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/router/RBPresentation.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/opml/RBImportOPMLScreens.h"
#include "app/ui/sources/picker/RBSourceItemPickerController.h"
#include "app/ui/sources/preview/RBImportRSSURLScreen.h"
#include "app/update/QXAppSiteMg.h"

namespace lunvex::ui {

namespace {
namespace source_screens_test_detail {

using namespace lunvex::shell;

TEST(SourceScreens, AFeedFileGivenToTheProgramOpensItsPreviewAndTheImportScreensDraw) {
    test::useLoopbackStation();
    registerSourceScreens();
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.srcc.screens", true});
    const auto dir = test::makeTempDir("screens");
    const auto feed = dir / "a.xml";
    import_test::writeFile(feed, import_test::rss("File Feed", 3, "https://file.example/"));
    const auto zero = dir / "zero.opml";
    import_test::writeFile(zero, "");
    const std::string feedURI = Gio::File::create_for_path(feed.string())->get_uri();

    bool finished = false;
    std::string previewTop;
    std::size_t previewRows = 0, previewColours = 0, opmlColours = 0, pickerColours = 0;
    std::int64_t previewState = 0;
    std::optional<std::int64_t> recordDisable, recordSubscribe;
    bool opmlFailed = false;
    int pickerAnswers = 0;
    bool pickerCancelled = false;
    delegate.app().signal_activate().connect([&] {
        Glib::signal_idle().connect_once([&] {
            test::waitFor([&] { return delegate.dataReady(); }, 20);
            test::waitFor([&] { return delegate.window() && delegate.window()->get_width() > 0; }, 20);
            // Feeds run once the engine's own site is bound.
            test::waitFor([] {
                auto engine = RBSourceManager::mg()->engine();
                return engine && engine->appSite() != nullptr && RBSourceManager::mg()->initState() == 2 &&
                       RBSourceManager::mg()->news()->dbReadyFinished();
            }, 20);

            // "lunvex a.xml": the program's file-open road.
            delegate.openURIs({feedURI});
            test::waitFor([&] {
                auto* nav = RBRouter::CanPushNavVc();
                return nav && nav->topClassName() == RBRouter::kImportRSSFileClass;
            }, 20);
            auto* nav = RBRouter::CanPushNavVc();
            previewTop = nav ? nav->topClassName() : std::string();
            if (auto* preview = nav ? dynamic_cast<RBImportRSSURLScreen*>(nav->topViewController()) : nullptr) {
                auto controller = preview->controller();
                test::waitFor([&] { return controller->state() != 0 && !controller->documentLoading(); }, 20);
                previewState = controller->state();
                previewRows = controller->numberOfRows(1);
                if (auto stored = RBSourceManager::mg()->news()->getUserItemNotScribteFromUrl(controller->originUrl)) {
                    recordDisable = stored->disable;
                    recordSubscribe = stored->bSubscribe;
                }
                test::waitFor([] { return false; }, 0.4);
                previewColours = shell_test::distinctColours(*delegate.window(), ::testing::TempDir() + "preview.png");
                nav->popToRootViewController(false);
            }

            // A zero-byte OPML file: the failed placeholder.
            RBRouter::RouterToOPMLFileUrl(Gio::File::create_for_path(zero.string())->get_uri());
            auto* detail = RBRouter::RootDetailNav();
            if (auto* opml = detail ? dynamic_cast<RBImportOPMLFileScreen*>(detail->topViewController()) : nullptr) {
                auto controller = opml->controller();
                test::waitFor([&] { return controller->emptyShown(); }, 20);
                opmlFailed = controller->emptyFailed();
                test::waitFor([] { return false; }, 0.4);
                opmlColours = shell_test::distinctColours(*delegate.window(), ::testing::TempDir() + "opml.png");
                detail->popToRootViewController(false);
            }

            // The picker presented and taken away by the system: cancelled, once.
            auto picker = RBSourceItemPickerController::CreateInterestClipController(
                [&](std::uint64_t, const std::optional<RBPickerResult>&, bool cancelled, RBSIPickerData::Finish) {
                    ++pickerAnswers;
                    pickerCancelled = cancelled;
                });
            auto presented = RBPresented::withScreen(picker);
            RBRouter::PresentViewController(presented, false, {});
            test::waitFor([&] { return presented->window() && presented->window()->get_width() > 0; }, 20);
            test::waitFor([] { return false; }, 0.4);
            if (presented->window())
                pickerColours = shell_test::distinctColours(*presented->window(), ::testing::TempDir() + "picker.png");
            RBRouter::_DismissVC(presented.get(), false, {});
            test::waitFor([&] { return pickerAnswers > 0; }, 20);
            test::waitFor([] { return false; }, 0.2);
            finished = true;
            shell_test::closeAndQuit(delegate);
        });
    });
    shell_test::runProgram(delegate);
    ASSERT_TRUE(finished);
    EXPECT_EQ(previewTop, RBRouter::kImportRSSFileClass);
    EXPECT_EQ(previewState, 1);
    EXPECT_EQ(previewRows, 3u);
    EXPECT_EQ(recordDisable.value_or(-1), 1) << "the preview record is stored disabled";
    EXPECT_EQ(recordSubscribe.value_or(-1), 0) << "and unsubscribed";
    EXPECT_GT(previewColours, 8u);
    EXPECT_TRUE(opmlFailed);
    EXPECT_GT(opmlColours, 4u);
    EXPECT_EQ(pickerAnswers, 1);
    EXPECT_TRUE(pickerCancelled);
    EXPECT_GT(pickerColours, 4u);
}

}  // namespace source_screens_test_detail
}  // namespace

}  // namespace lunvex::ui
