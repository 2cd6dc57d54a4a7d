// ctest-labels: gui
#include "app/shell/share/QXShareSheet.h"

#include <gtest/gtest.h>
#include <gtkmm/init.h>

#include "../WindowSnapshotTestSupport.h"
#include "TestSupport.h"
#include "foundation/defaults/UserDefaults.h"
#include "ui/Pasteboard.h"

namespace QXShareSheet_test_detail {

using lunvex::shell::QXSShareCenter;

struct SheetReported {
    int calls = 0;
    bool failed = false, finished = false;
    std::optional<std::string> message;
};

}  // namespace QXShareSheet_test_detail
using namespace QXShareSheet_test_detail;

class QXShareSheetWindow : public ::testing::Test {
protected:
    void SetUp() override {
        gtk_init();
        Gtk::init_gtkmm_internals();
        window = std::make_unique<Gtk::Window>();
        window->set_default_size(480, 400);
        content = Gtk::make_managed<Gtk::Box>();
        window->set_child(*content);
        window->present();
        ASSERT_TRUE(lunvex::test::waitFor([&] { return content->get_width() > 0; }));
        QXSShareCenter::messagePresenter() = [this](const std::string& text, double) { shown.push_back(text); };
    }
    void TearDown() override {
        lunvex::test::waitFor([] { return false; }, 0.05);
        window->destroy();
        window.reset();
    }
    lunvex::shell::QXShareSheet* share(SheetReported& r) {
        auto* sheet = QXSShareCenter::shareMenuByTitle(
            "A title", "https://example.com/a", "body", {}, std::nullopt, true, content,
            [&r](bool failed, std::optional<std::string> message, bool finished) {
                ++r.calls;
                r.failed = failed, r.message = message, r.finished = finished;
            });
        if (sheet) lunvex::test::waitFor([&] { return sheet->popover().get_mapped() && sheet->popover().get_width() > 0; });
        return sheet;
    }
    std::unique_ptr<Gtk::Window> window;
    Gtk::Box* content = nullptr;
    std::vector<std::string> shown;
};

TEST_F(QXShareSheetWindow, CopyLinkFillsTheClipboardAndReportsOnce) {
    SheetReported r;
    auto* sheet = share(r);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(*QXSShareCenter::LastShareURL(), "https://example.com/a");
    ASSERT_EQ(sheet->activities().size(), 3u);  // link, text, mail: nothing to save
    EXPECT_EQ(sheet->activities()[0].first, lunvex::shell::kShareCopyLink);
    const auto png = (lunvex::test::homeDir() / "share-sheet.png").string();
    EXPECT_GT(lunvex::shell_test::distinctColours(*sheet->popover().get_child(), png), 4u) << png;

    g_signal_emit_by_name(sheet->activities()[0].second->gobj(), "clicked");
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.failed);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(*pf::ui::Pasteboard::general().string(), "https://example.com/a");
    std::optional<std::string> clip;
    window->get_display()->get_clipboard()->read_text_async([&](Glib::RefPtr<Gio::AsyncResult>& result) {
        clip = std::string(window->get_display()->get_clipboard()->read_text_finish(result));
    });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return clip.has_value(); }));
    EXPECT_EQ(*clip, "https://example.com/a");
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(QXSShareCenter::LastShareURL());
    lunvex::test::waitFor([] { return false; }, 0.1);
    EXPECT_EQ(r.calls, 1);
}

TEST_F(QXShareSheetWindow, ClosingWithoutAChoiceFailsQuietly) {
    SheetReported r;
    auto* sheet = share(r);
    ASSERT_TRUE(sheet);
    g_signal_emit_by_name(sheet->cancelButton().gobj(), "clicked");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return r.calls == 1; }));
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.message);
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(QXSShareCenter::LastShareURL());
}

TEST_F(QXShareSheetWindow, FileShareReportsSuccessOnlyWhenFinished) {
    std::vector<std::pair<std::string, bool>> got;
    auto* sheet = QXSShareCenter::activityShareFileURL("file:///tmp/a.opml", content,
                                                       [&](const std::string& url, bool ok) { got.emplace_back(url, ok); });
    ASSERT_TRUE(sheet);
    g_signal_emit_by_name(sheet->cancelButton().gobj(), "clicked");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !got.empty(); }));
    EXPECT_EQ(got.front(), std::make_pair(std::string("file:///tmp/a.opml"), false));
}

TEST_F(QXShareSheetWindow, DictionaryShareOffersSaveForDataAndHandsBackTheRequest) {
    pf::Dictionary request;
    request.set("title", "T");
    request.set("data", pf::Data{1, 2, 3});
    std::vector<std::pair<pf::Dictionary, bool>> got;
    auto* sheet = QXSShareCenter::activityShareDictionary(
        request, content, [&](const pf::Dictionary& d, bool failed, bool) { got.emplace_back(d, failed); });
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->activities().size(), 3u);  // text, mail, save: no link
    EXPECT_EQ(sheet->activities().back().first, lunvex::shell::kShareSaveAs);
    g_signal_emit_by_name(sheet->activities()[0].second->gobj(), "clicked");  // copy text
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].second);
    EXPECT_EQ(got[0].first.find("title")->asString(), "T");
    EXPECT_EQ(*pf::ui::Pasteboard::general().string(), "T for RSS Zaraza Lunvex");
}
