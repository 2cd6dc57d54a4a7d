// ctest-labels: gui
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <tuple>

#include "../StationTestDefaults.h"
#include "../WindowSnapshotTestSupport.h"
#include "TestSupport.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/router/QXDocumentPickerVController.h"
#include "app/shell/router/RBRouter.h"
#include "../ProgramTestSupport.h"

namespace {
namespace rb_router_files_test_detail {

using namespace lunvex::shell;

std::vector<std::string> filterNames(const std::vector<std::string>& types) {
    std::vector<std::string> names;
    for (const auto& f : QXDocumentPickerVController::filtersForTypes(types)) names.push_back(f.name);
    return names;
}

TEST(RBRouterFiles, PickerFiltersFollowTheDocumentTypes) {
    const std::vector<std::string> opml = {"public.opml", "public.xml",  "readerlunvex.opml", "readerlunvex.opml2",
                                           "public.text", "public.data", "public.content"};
    EXPECT_EQ(RBRouter::OPMLDocumentTypes(), opml);
    EXPECT_EQ(filterNames(opml), (std::vector<std::string>{"OPML", "XML", "Text", "All Files"}));
    EXPECT_EQ(filterNames({"public.xml"}), std::vector<std::string>{"XML"});
    EXPECT_EQ(filterNames({"public.text"}), std::vector<std::string>{"Text"});
    EXPECT_EQ(filterNames({}), std::vector<std::string>{"All Files"});
    const auto xml = QXDocumentPickerVController::filtersForTypes({"public.xml"}).front();
    EXPECT_NE(std::find(xml.patterns.begin(), xml.patterns.end(), "*.xml"), xml.patterns.end());
}

TEST(RBRouterFiles, OnlyOPMLXMLAndMarkdownFilesHaveTheirOwnScreen) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"file:///home/u/list.opml", true},   {"file:///home/u/LIST.OPML", true},
        {"file:///home/u/feed.xml", true},    {"file:///home/u/notes.md", true},
        {"https://h.example/x.opml?a=1", true}, {"file:///home/u/notes.txt", false},
        {"file:///home/u/opml", false},       {"file:///home/u.opml/readme", false},
        {"file:///home/u/.opml", false},      {"", false},
    };
    for (const auto& [url, expected] : cases) EXPECT_EQ(RBRouter::CanAutoRouterFileUrl(url), expected) << url;
    // Nowhere to push without a window.
    EXPECT_FALSE(RBRouter::AutoRouterFileUrl("file:///home/u/list.opml"));
    EXPECT_FALSE(RBRouter::AutoRouterFileUrl("file:///home/u/notes.txt"));
}

TEST(RBRouterFiles, OPMLPickerAnswersReachTheCompletion) {
    using Call = std::tuple<std::int64_t, bool, bool>;
    std::vector<Call> calls;
    auto completion = [&](std::int64_t n, bool cancelled, bool flag) { calls.emplace_back(n, cancelled, flag); };
    RBRouter::_importOPMLPicked({}, true, true, completion);
    RBRouter::_importOPMLPicked({"file:///a/list.txt"}, false, true, completion);
    RBRouter::_importOPMLPicked({"file:///a/one.opml", "file:///a/x.xml", "file:///a/two.OPML"}, false, true,
                                completion);
    RBRouter::_importOPMLPicked({}, false, true, completion);
    EXPECT_EQ(calls, (std::vector<Call>{{0, true, true}, {0, false, true}, {2, false, true}, {0, false, true}}));
    // Without a window the picker is not shown and never answers.
    bool answered = false;
    EXPECT_FALSE(RBRouter::Router(nullptr, {"public.xml"}, 0, [&](auto&&...) { answered = true; }));
    EXPECT_FALSE(answered);
}

TEST(RBRouterFiles, ImageSheetOffersNoCameraAndMapsTitlesToActions) {
    using Titles = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_FALSE(RBRouter::CameraValid());
    EXPECT_EQ(RBRouter::imageSheetTitles(true, true),
              (Titles{{"拍照", 3}, {"从手机相册选择", 2}, {"保存图片", 1}, {"删除", 0}, {"Reset", -1}}));
    const Titles noCameraNoDelete{{"从手机相册选择", 2}, {"保存图片", 1}, {"删除", 0}};
    EXPECT_EQ(RBRouter::imageSheetTitles(RBRouter::CameraValid(), false), noCameraNoDelete);
    // "删除" reports delete (2); save 1, reset 3; the pickers report themselves.
    EXPECT_EQ(RBRouter::imageSheetAction(noCameraNoDelete[2].second), 2);
    EXPECT_EQ(RBRouter::imageSheetAction(1), 1);
    EXPECT_EQ(RBRouter::imageSheetAction(-1), 3);
    EXPECT_EQ(RBRouter::imageSheetAction(2), -1);
    EXPECT_EQ(RBRouter::imageSheetAction(3), -1);
}

TEST(RBRouterFiles, FileViewerTitleIsGivenOrTheFilesName) {
    EXPECT_EQ(RBRouter::fileWebViewerTitle("file:///a/b/My%20Notes.md", ""), "My Notes.md");
    EXPECT_EQ(RBRouter::fileWebViewerTitle("file:///a/b/notes.md", "Info"), "Info");
    EXPECT_EQ(RBRouter::fileWebViewerTitle("https://h.example/help.html", ""), "");
}

const pf::Value* param(RBScreen* screen, const char* key) { return screen ? screen->parameters().find(key) : nullptr; }

TEST(RBRouterFiles, FilesOpenTheirScreensWhereTheyMayBePushed) {
    lunvex::test::useLoopbackStation();
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.router.files", true});
    bool finished = false;
    std::string opmlTop, opmlUrl, mdTop, mdTitle, helpTop, filesTop;
    std::string helpPageTitle, helpPageURL;
    bool helpRouted = false;
    bool mdFixed = true, helpFixed = false, opmlUnderModal = true, txtRouted = true;
    std::size_t filesCount = 0, colours = 0;
    delegate.app().signal_activate().connect([&] {
        Glib::signal_idle().connect_once([&] {
            lunvex::test::waitFor([&] { return delegate.dataReady(); }, 20);
            lunvex::test::waitFor([&] { return delegate.window() && delegate.window()->get_width() > 0; }, 10);
            auto* master = RBRouter::RootNav();
            auto* detail = RBRouter::RootDetailNav();
            auto clear = [&] {
                master->popToRootViewController(false);
                detail->popToRootViewController(false);
            };
            // One OPML file: the detail column, as the desktop is the pad idiom.
            EXPECT_TRUE(RBRouter::AutoRouterFileUrl("file:///tmp/list.opml"));
            opmlTop = detail->topClassName();
            if (auto* u = param(detail->topViewController(), "url")) opmlUrl = u->asString();
            clear();
            // A Markdown file in the viewer, the page's title allowed.
            EXPECT_TRUE(RBRouter::AutoRouterFileUrl("file:///tmp/notes.md"));
            mdTop = detail->topClassName();
            if (auto* t = param(detail->topViewController(), "title")) mdTitle = t->asString();
            if (auto* f = param(detail->topViewController(), "fixedInitTitle")) mdFixed = f->boolValue();
            clear();
            txtRouted = RBRouter::AutoRouterFileUrl("file:///tmp/notes.txt");
            // A title given: fixed, on the given navigation.
            EXPECT_TRUE(RBRouter::RouterToFileWebViewer("https://h.example/help", "Info", master));
            helpTop = master->topClassName();
            if (auto* f = param(master->topViewController(), "fixedInitTitle")) helpFixed = f->boolValue();
            clear();
            // The help page: titled, the page's own title allowed.
            helpRouted = RBRouter::RouterToHelper();
            if (auto* t = param(detail->topViewController(), "title")) helpPageTitle = t->asString();
            if (auto* u = param(detail->topViewController(), "url")) helpPageURL = u->asString();
            clear();
            // Several OPML files: the master navigation.
            RBRouter::_importOPMLPicked({"file:///tmp/a.opml", "file:///tmp/b.opml"}, false, true, {});
            filesTop = master->topClassName();
            if (auto* u = param(master->topViewController(), "urls"); u && u->isArray()) filesCount = u->asArray().size();
            lunvex::test::waitFor([] { return false; }, 0.4);
            colours = lunvex::shell_test::distinctColours(*delegate.window(), ::testing::TempDir() + "router-files.png");
            clear();
            // A plain screen presented over the window: nowhere to push.
            auto sheet = RBPresented::withScreen(RBRouter::NewViewController("Sheet"));
            RBRouter::PresentViewController(sheet, false, {});
            lunvex::test::waitFor([] { return false; }, 0.1);
            opmlUnderModal = RBRouter::RouterToOPMLFileUrl("file:///tmp/list.opml");
            RBRouter::_DismissVC(sheet.get(), false, {});
            finished = true;
            lunvex::shell_test::closeAndQuit(delegate);
        });
    });
    lunvex::shell_test::runProgram(delegate);
    ASSERT_TRUE(finished);
    EXPECT_EQ(opmlTop, RBRouter::kImportOPMLFileClass);
    EXPECT_EQ(opmlUrl, "file:///tmp/list.opml");
    EXPECT_EQ(mdTop, RBRouter::kFileWebViewerClass);
    EXPECT_EQ(mdTitle, "notes.md");
    EXPECT_FALSE(mdFixed);
    EXPECT_FALSE(txtRouted);
    EXPECT_EQ(helpTop, RBRouter::kFileWebViewerClass);
    EXPECT_TRUE(helpFixed);
    EXPECT_TRUE(helpRouted);
    EXPECT_EQ(helpPageTitle, "Info");
    EXPECT_FALSE(helpPageURL.empty());
    EXPECT_EQ(filesTop, RBRouter::kImportOPMLFilesClass);
    EXPECT_EQ(filesCount, 2u);
    EXPECT_GT(colours, 8u);
    EXPECT_FALSE(opmlUnderModal);
}

}  // namespace rb_router_files_test_detail
}  // namespace
