// ctest-labels: unit
#include "app/offline/extract/QXCheckInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/offline/extract/QXOfflineTestModel.h"
#include "foundation/crypto/Digest.h"
#include "foundation/files/Folders.h"

namespace lunvex {
namespace {

using test::LoopbackServer;

LoopbackServer::Response page(const std::string& body, int status = 200) {
    LoopbackServer::Response r;
    r.status = status;
    r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    r.body = body;
    return r;
}

const char* kTestPage =
    "<html><body><div class='c'><p>First part of the story.</p><script>x()</script></div>"
    "<div class='c'><p>Second part.</p></div></body></html>";

struct Outcome {
    std::atomic<bool> done{false};
    bool cancelled = false, success = false;
    std::optional<pf::Data> data;
    std::shared_ptr<yw::YWHTMLDocument> doc;
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    std::mutex mutex;
};

std::shared_ptr<Outcome> download(const std::shared_ptr<QXEGceDownloader>& d, const std::string& url,
                                  const pf::Dictionary& header = {}) {
    auto o = std::make_shared<Outcome>();
    d->asynTryDownload(
        pf::URL::parse(url), std::nullopt, header,
        [o](std::int64_t total, std::int64_t completed) {
            std::lock_guard lock(o->mutex);
            o->progress.emplace_back(total, completed);
        },
        [o](bool cancelled, bool success, const std::optional<pf::Data>& data,
            const std::shared_ptr<yw::YWHTMLDocument>& doc) {
            o->cancelled = cancelled;
            o->success = success;
            o->data = data;
            o->doc = doc;
            o->done = true;
        });
    EXPECT_TRUE(test::waitFor([&] { return o->done.load(); }, 10));
    return o;
}

TEST(ExtractionPageDownloader, RetriesOnce521AndKeepsFullProgressForTheEnd) {
    LoopbackServer server;
    std::atomic<int> once{0}, always{0};
    server.handle("/once", [&](const LoopbackServer::Request&) { return ++once == 1 ? page("busy", 521) : page(kTestPage); });
    server.handle("/always", [&](const LoopbackServer::Request&) {
        ++always;
        return page("busy", 521);
    });
    server.handle("/big", [](const LoopbackServer::Request&) { return page(std::string(kTestPage) + std::string(1000, ' ')); });
    server.handle("/accept", [](const LoopbackServer::Request& r) { return page("<html><body>" + r.header("Accept") + "</body></html>"); });

    auto d = QXEGceDownloader::create();
    auto ok = download(d, server.url("/once"));
    EXPECT_TRUE(ok->success);
    EXPECT_EQ(once.load(), 2);
    ASSERT_TRUE(ok->doc);
    EXPECT_TRUE(ok->doc->nodeForXPath("//div[@class='c']"));

    auto failed = download(d, server.url("/always"));
    EXPECT_FALSE(failed->success);
    EXPECT_FALSE(failed->cancelled);
    EXPECT_EQ(always.load(), 2) << "one retry only";

    auto big = download(d, server.url("/big"));
    ASSERT_TRUE(big->success);
    ASSERT_FALSE(big->progress.empty());
    for (std::size_t i = 0; i + 1 < big->progress.size(); ++i)
        EXPECT_LT(big->progress[i].second, big->progress[i].first) << "100 % only at the end";
    EXPECT_EQ(big->progress.back().first, big->progress.back().second);

    auto accept = download(d, server.url("/accept"), pf::Dictionary{{"Accept", "text/plain"}});
    ASSERT_TRUE(accept->data);
    EXPECT_NE(accept->data->toString().find("text/plain"), std::string::npos);
    EXPECT_EQ(accept->data->toString().find("xhtml"), std::string::npos);
}

TEST(ExtractionCheckInfo, KeepsThePageInTheTemporaryFolderByItsAddress) {
    setenv("LUNVEX_HOME", test::makeTempDir("check").c_str(), 1);
    LoopbackServer server;
    server.handle("/story", [](const LoopbackServer::Request&) { return page(kTestPage); });
    server.handle("/slow", [](const LoopbackServer::Request&) {
        auto r = page(kTestPage);
        r.delayMs = 300;
        return r;
    });
    auto source = std::make_shared<QXEOfflineSource>();
    // The memory of tested addresses lasts for the process: a source id of its own per run.
    static std::int64_t nextRid = 5100;
    source->rid = ++nextRid;
    const std::string url = server.url("/story");
    auto check = QXCheckInfo::create(source, std::nullopt, [url](const QXEOfflineSource&) {
        return std::optional<pf::Dictionary>(pf::Dictionary{{"url", url}});
    });
    std::atomic<int> changed{0};
    check->setUrlChanged([&](const auto&, const std::string& u) {
        EXPECT_EQ(u, url);
        ++changed;
    });
    check->startLoad();
    ASSERT_TRUE(test::waitFor([&] { return changed.load() == 1; }));
    EXPECT_TRUE(check->validURL());
    std::atomic<bool> done{false};
    check->downloadData(nullptr, [&](const auto& info, bool busy, bool success) {
        EXPECT_TRUE(info);
        EXPECT_FALSE(busy);
        EXPECT_TRUE(success);
        done = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return done.load(); }, 10));
    ASSERT_TRUE(check->document());
    const auto path = std::filesystem::path(pf::folders::tmpDir()) /
                      (pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, url)) + ".html");
    ASSERT_TRUE(std::filesystem::exists(path));
    std::ifstream in(path, std::ios::binary);
    std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored.rfind("\xEF\xBB\xBF", 0), 0u) << "written with a byte-order mark";

    // A new test screen for the same address finds the page again.
    auto again = QXCheckInfo::create(source, std::nullopt, [url](const QXEOfflineSource&) {
        return std::optional<pf::Dictionary>(pf::Dictionary{{"url", url}});
    });
    std::atomic<bool> ready{false};
    again->setUrlDataReady([&](const auto&, const auto&, const std::optional<pf::Data>& data) {
        EXPECT_TRUE(data && data->toString() == kTestPage);
        ready = true;
    });
    again->startLoad();
    ASSERT_TRUE(test::waitFor([&] { return ready.load(); }));
    EXPECT_EQ(again->url(), url);

    // Changing the address during a download drops that download's completion.
    again->updateUrl(server.url("/slow"));
    std::atomic<int> completions{0};
    again->downloadData(nullptr, [&](const auto&, bool, bool) { ++completions; });
    again->updateUrl(url + "?other");
    std::atomic<bool> second{false};
    test::waitFor([&] { return !again->isDownoad(); });
    again->downloadData(nullptr, [&](const auto&, bool, bool) { second = true; });
    ASSERT_TRUE(test::waitFor([&] { return second.load(); }, 10));
    EXPECT_EQ(completions.load(), 0);
    EXPECT_EQ(QXCheckInfo::siteCaceUrl(source->rid), url + "?other") << "the address last tested for the source";

    // The test model on this page.
    QXOfflineTestModel model;
    model.setCheck(check);
    EXPECT_EQ(model.testLinkPattern("/story$"), "Match");
    EXPECT_EQ(model.testLinkPattern("/other$"), "Mismatch");
    EXPECT_EQ(model.testButtonPressed(), std::nullopt);
    QXEIOSWrap wrap;
    wrap.xpath = "//div[@class='c']";
    wrap.excludeXPaths = {".//script"};
    auto all = model.checkItemWrap(wrap, false);
    EXPECT_EQ(all.summary, "Number of found [2]");
    EXPECT_EQ(all.actions, (std::vector<std::string>{"View HTML", "View TEXT"}));
    auto again2 = model.checkItemWrap(wrap, false);
    EXPECT_EQ(again2.htmlPath, all.htmlPath) << "the same XPath writes the same files";
    wrap.excludeXPaths = {"self::div"};
    EXPECT_EQ(model.checkItemWrap(wrap, false).toast, "All filtered [2]");
    wrap.xpath = "//div[";
    EXPECT_EQ(model.checkItemWrap(wrap, true).toast, "An error occurred, XPath is invalid");
    wrap.xpath = "//table";
    EXPECT_EQ(model.checkItemWrap(wrap, true).toast, "No node found");

    QXOfflineTestModel shortAddress;
    shortAddress.setCheck(QXCheckInfo::create(nullptr, std::nullopt));
    EXPECT_EQ(shortAddress.testLinkPattern("x"), "Invalid link");
    EXPECT_EQ(shortAddress.testButtonPressed(), "Invalid link");
    shortAddress.setTestModel(QXEIOSWrap{});
    EXPECT_EQ(shortAddress.testType(), QXOfflineTestModel::kWrap);
}

}  // namespace
}  // namespace lunvex
