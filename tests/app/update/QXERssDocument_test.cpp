// ctest-labels: unit
#include "app/update/QXERssDocument.h"

#include <gtest/gtest.h>

#include <fstream>

#include "UpdateTestSupport.h"

namespace lunvex {

using namespace update_test;

TEST(QXERssDocument, FilePreviewParsesTheFileWithoutARequest) {
    UpdateHome home("preview");
    test::LoopbackServer server;
    server.handle("/feed.xml", [](const auto&) { return feedResponse(rss("Net", 1, "https://net.example/")); });
    const auto path = test::makeTempDir("preview-file") / "picked.xml";
    std::ofstream(path) << rss("File", 3, "https://file.example/");

    auto doc = QXERssDocument::make(home.engine, server.url("/feed.xml"), path.string());
    std::atomic<int> handled{0};
    doc->autoHandleQXEItem = [&](QXERssDocument&, const QXEItemPtr&, const QXEItemChannelPtr& channel, bool) {
        EXPECT_TRUE(channel);
        ++handled;
    };
    std::atomic<int> calls{0};
    bool success = false;
    std::size_t count = 0;
    doc->openWithCompletionHandler([&](QXERssDocument&, const std::optional<QXEModels>& models, bool ok) {
        success = ok;
        count = models ? models->size() : 0;
        ++calls;
    });
    // A second open while the first one loads is answered at once, empty.
    std::atomic<int> second{0};
    doc->openWithCompletionHandler([&](QXERssDocument&, const std::optional<QXEModels>& models, bool ok) {
        EXPECT_FALSE(models);
        EXPECT_FALSE(ok);
        ++second;
    });
    EXPECT_EQ(second.load(), 1);
    ASSERT_TRUE(test::waitFor([&] { return calls.load() == 1; }, 10));
    EXPECT_TRUE(success);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(handled.load(), 1);
    EXPECT_TRUE(doc->channel);
    EXPECT_EQ(server.hits("/feed.xml"), 0);
    ASSERT_TRUE(doc->qxeItem);
    EXPECT_FALSE(doc->qxeItem->rid) << "a preview stores nothing";
}

TEST(QXERssDocument, AddressPreviewDownloadsTheFeed) {
    UpdateHome home("preview-net");
    test::LoopbackServer server;
    server.handle("/feed.xml", [](const auto&) { return feedResponse(rss("Net", 2, "https://net.example/")); });
    auto doc = QXERssDocument::make(home.engine, server.url("/feed.xml"));
    std::atomic<int> calls{0};
    std::size_t count = 0;
    doc->openWithCompletionHandler([&](QXERssDocument&, const std::optional<QXEModels>& models, bool) {
        count = models ? models->size() : 0;
        ++calls;
    });
    ASSERT_TRUE(test::waitFor([&] { return calls.load() == 1; }, 10));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(server.hits("/feed.xml"), 1);
    EXPECT_EQ(server.requests().back().header("If-None-Match"), "");
}

}  // namespace lunvex
