// ctest-labels: unit
#include "app/ui/sources/opml/RBImportOPMLFileController.h"

#include <gtest/gtest.h>

#include "../ImportFixture.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

using namespace import_test;

namespace {

std::string opml(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><opml version=\"1.0\"><head><title>t</title></head><body>" + body +
           "</body></opml>";
}

std::string feedOutline(const std::string& name, const std::string& url) {
    return "<outline text=\"" + name + "\" title=\"" + name + "\" type=\"rss\" xmlUrl=\"" + url + "\"/>";
}

std::shared_ptr<RBImportOPMLFileController> opened(ImportHome& home, const std::string& name, const std::string& text) {
    const auto path = test::makeTempDir("opml") / name;
    writeFile(path, text);
    auto screen = RBImportOPMLFileController::NewImportOPMLFileController(path.string(), home.mg);
    EXPECT_TRUE(test::waitFor(
        [&] { return screen->state() != 0 && (!screen->dataSource().empty() || screen->emptyShown()); }, 20));
    return screen;
}

}  // namespace

TEST(RBImportOPMLFileController, AFolderOfFourFeedsWithOneSubscribedReadsThreeOverFour) {
    ImportHome home("opml-folder");
    home.storedFeed("https://f.example/2.xml", "Two");
    home.load();
    const std::string body = feedOutline("Alpha", "https://a.example/feed.xml") +
                             "<outline text=\"Tech\">" + feedOutline("One", "https://f.example/1.xml") +
                             feedOutline("Two", "https://f.example/2.xml") + feedOutline("Three", "https://f.example/3.xml") +
                             feedOutline("Four", "https://f.example/4.xml") + "</outline>" +
                             feedOutline("Beta", "https://b.example/feed.xml");
    auto screen = opened(home, "subs.opml", opml(body));
    EXPECT_EQ(screen->state(), 1);
    EXPECT_EQ(screen->title(), "subs");
    EXPECT_EQ(screen->titleViewText(), "Feeds(3)");
    EXPECT_EQ(screen->titleView(), std::static_pointer_cast<void>(screen->navLoadedResult()));
    auto rows = screen->dataSource();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows[0]->fold());
    EXPECT_EQ(rows[0]->rowSubTitle(), "https://a.example/feed.xml");
    ASSERT_TRUE(rows[1]->fold());
    EXPECT_EQ(rows[1]->subAPCount(), 4);
    EXPECT_EQ(rows[1]->rowSubTitle(), "3/4");
    EXPECT_TRUE(rows[1]->list()[1]->isSubscribed());
    EXPECT_FALSE(rows[1]->list()[0]->isSubscribed());
    EXPECT_EQ(rows[1]->list()[0]->from, 6);

    // The fold's own screen: its feeds under its title, no title view.
    auto fold = RBImportOPMLFileController::NewFoldController(rows[1], home.mg);
    EXPECT_EQ(fold->title(), "Tech");
    EXPECT_EQ(fold->dataSource().size(), 4u);
    fold->updateLoadingDocState();
    test::waitFor([] { return false; }, 0.05);
    EXPECT_FALSE(fold->titleView());
}

TEST(RBImportOPMLFileController, OutlinesAreReadAsTheirAttributesSay) {
    ImportHome home("opml-shapes");
    const std::string body =
        "<outline text=\"Only text\"/>"                                           // a fold of 0 over 0
        "<outline title=\"\" text=\"Has text\" xmlUrl=\"https://t.example/x\"/>"  // empty title kept
        "<outline text=\"\" title=\"\"><outline text=\"Hidden\" xmlUrl=\"https://h.example/\"/></outline>"
        "<outline text=\" Feed with kids \" xmlUrl=\"https://k.example/feed\" ex_icon=\"https://k.example/i.png\">" +
        feedOutline("Kid", "https://k.example/kid") + "</outline>";
    auto screen = opened(home, "shapes.opml", opml(body));
    auto rows = screen->dataSource();
    ASSERT_EQ(rows.size(), 3u) << "an outline without title and text goes with its children";
    EXPECT_TRUE(rows[0]->fold());
    EXPECT_EQ(rows[0]->rowSubTitle(), "0/0");
    EXPECT_FALSE(rows[1]->fold());
    EXPECT_EQ(rows[1]->title, "");
    EXPECT_EQ(rows[1]->siteInfo().get("text").asString(), "Has text");
    ASSERT_TRUE(rows[2]->fold()) << "a feed with children is a folder";
    EXPECT_EQ(rows[2]->title, "Feed with kids");
    EXPECT_EQ(rows[2]->subAPCount(), 1);
    EXPECT_EQ(rows[2]->headerImageUrl, "https://k.example/i.png");
    EXPECT_EQ(screen->titleViewText(), "Feeds(3)");
}

TEST(RBImportOPMLFileController, EmptyAndUnusableFilesShowTheirPlaceholders) {
    ImportHome home("opml-empty");
    struct Case {
        const char* name;
        std::string text;
        std::int64_t state;
        bool failed;
    };
    const std::vector<Case> cases = {
        {"zero.opml", "", -1, true},
        {"garbage.opml", "\x01\x02 not xml", -1, true},
        {"nobody.opml", opml(""), 1, false},
        {"blank.opml", opml("<outline text=\"\"/>"), 1, false},
    };
    for (const auto& c : cases) {
        auto screen = opened(home, c.name, c.text);
        EXPECT_EQ(screen->state(), c.state) << c.name;
        EXPECT_TRUE(screen->emptyShown()) << c.name;
        EXPECT_EQ(screen->emptyFailed(), c.failed) << c.name;
        EXPECT_EQ(screen->placeholderText(), c.failed ? "导入OPML文件失败！" : "OPML文件没有可用的源！") << c.name;
        EXPECT_EQ(screen->titleViewText(), "No Feed") << c.name;
        int leaves = 0;
        screen->feedback.leave = [&leaves] { ++leaves; };
        screen->emptyAction();
        EXPECT_EQ(leaves, 1) << c.name;
    }
}

TEST(RBImportOPMLFileController, ALoadingFileShowsTheLoadingViewAndAnotherFileReplacesIt) {
    ImportHome home("opml-replace");
    const auto dir = test::makeTempDir("opml-replace");
    writeFile(dir / "one.opml", opml(feedOutline("One", "https://one.example/f")));
    std::string many;
    for (int i = 0; i < 50; ++i) many += feedOutline("F" + std::to_string(i), "https://m.example/" + std::to_string(i));
    writeFile(dir / "two.opml", opml(many));
    auto screen = RBImportOPMLFileController::NewImportOPMLFileController((dir / "one.opml").string(), home.mg);
    EXPECT_TRUE(screen->opmlDocumentLoading());
    test::waitFor([&] { return screen->titleView() != nullptr; }, 20);
    if (screen->opmlDocumentLoading()) {
        EXPECT_EQ(screen->titleViewText(), "导入中...");
    }
    screen->setOpmlFileUrl((dir / "two.opml").string());
    ASSERT_TRUE(test::waitFor([&] { return screen->dataSource().size() == 50; }, 20));
    EXPECT_EQ(screen->titleViewText(), "Feeds(50)");
}

TEST(RBImportOPMLFileController, FiveHundredFeedsAreSubscribedWhileTheMainLoopKeepsTurning) {
    ImportHome home("opml-500");
    std::string body;
    for (int i = 0; i < 500; ++i)
        body += feedOutline("Feed " + std::to_string(i), "http://127.0.0.1:1/bulk/" + std::to_string(i) + ".xml");
    auto screen = opened(home, "big.opml", opml(body));
    ASSERT_EQ(screen->dataSource().size(), 500u);
    std::vector<std::string> toasts;
    screen->feedback.toast = [&toasts](RBToastKind, const std::string& text) { toasts.push_back(text); };

    // A probe on the main queue: it keeps firing only while nothing blocks the loop.
    auto probes = std::make_shared<std::atomic<int>>(0);
    auto running = std::make_shared<std::atomic<bool>>(true);
    auto tickPtr = std::make_shared<std::function<void()>>();
    *tickPtr = [probes, running, weak = std::weak_ptr<std::function<void()>>(tickPtr)] {
        if (!running->load()) return;
        ++*probes;
        if (auto again = weak.lock()) pf::DispatchQueue::main()->after(0.001, *again);
    };
    pf::DispatchQueue::main()->async(*tickPtr);
    std::int64_t added = -1;
    int probesAtStart = probes->load();
    screen->subscribeAll([&](std::int64_t n) { added = n; });
    EXPECT_TRUE(screen->subscribing());
    ASSERT_TRUE(test::waitFor([&] { return added >= 0; }, 120));
    *running = false;
    EXPECT_EQ(added, 500);
    EXPECT_GT(probes->load(), probesAtStart) << "the main loop ran while the feeds were stored";
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), "Add 500 Feeds");
    for (int i : {0, 250, 499})
        EXPECT_TRUE(home.mg->isSubscribeForUrl("http://127.0.0.1:1/bulk/" + std::to_string(i) + ".xml")) << i;

    // All of them again: nothing new.
    added = -1;
    screen->subscribeAll([&](std::int64_t n) { added = n; });
    ASSERT_TRUE(test::waitFor([&] { return added >= 0; }, 120));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(toasts.back(), "已经添加");
}

TEST(RBImportOPMLFilesController, TheFileListCountsItsFilesAndOpensTheChosenOne) {
    RBImportOPMLFilesController none(std::vector<std::string>{});
    EXPECT_EQ(none.refreshTitle(), "导入OPML文件");
    RBImportOPMLFilesController two(std::vector<std::string>{"file:///tmp/a%20b/first.opml", "/tmp/second.opml"});
    EXPECT_EQ(two.refreshTitle(), "导入OPML文件[2]");
    ASSERT_EQ(two.rows().size(), 2u);
    EXPECT_EQ(two.rows()[1].title, "second");
    std::string opened;
    two.openFile = [&opened](const std::string& url) { opened = url; };
    two.select(1);
    EXPECT_EQ(opened, "/tmp/second.opml");
    two.select(5);
    EXPECT_EQ(opened, "/tmp/second.opml");
    RBImportRSSFilesController feeds(std::vector<std::string>{"/tmp/x.xml"});
    EXPECT_EQ(feeds.refreshTitle(), "导入RSS文件[1]");
}

}  // namespace lunvex::ui
