// ctest-labels: unit
// ctest-asan-options: quarantine_size_mb=0
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "YWKit/Network/Category/NSURLResponse+QXNet.h"
#include "YWKit/Network/QXAFNetworkCenter.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/dispatch/RunLoop.h"
#include "foundation/http/URLError.h"

using namespace yw;
using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;
namespace fs = std::filesystem;

namespace {

class FakeImage : public QXNetImage {
public:
    explicit FakeImage(std::string bytes) : bytes_(std::move(bytes)) {}
    std::optional<pf::Data> JPEGRepresentation(double quality) const override {
        lastQuality = quality;
        return pf::Data::fromString(bytes_);
    }
    bool savePNGToPath(const std::string&, bool) const override { return false; }
    mutable double lastQuality = -1;

private:
    std::string bytes_;
};

class FacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.handle("/text", [](const LoopbackServer::Request& r) {
            LoopbackServer::Response out;
            out.body = "hello " + r.method + " " + r.query + " " + r.body;
            out.headers = {{"Content-Type", "text/plain"}};
            return out;
        });
        server.handle("/status", [](const LoopbackServer::Request& r) {
            LoopbackServer::Response out;
            out.status = std::stoi(r.query);
            out.body = "status";
            return out;
        });
        server.handle("/slow", [](const LoopbackServer::Request&) {
            LoopbackServer::Response out;
            out.delayMs = 3000;
            out.body = "late";
            return out;
        });
        server.handle("/file.bin", [](const LoopbackServer::Request&) {
            LoopbackServer::Response out;
            out.body = "file-content";
            return out;
        });
        server.handle("/", [](const LoopbackServer::Request&) {
            LoopbackServer::Response out;
            out.body = "root";
            return out;
        });
        server.handle("/evil", [](const LoopbackServer::Request&) {
            LoopbackServer::Response out;
            out.body = "evil";
            out.headers = {{"Content-Disposition", "attachment; filename=\"../../escape.txt\""}};
            return out;
        });
        server.handle("/big", [](const LoopbackServer::Request&) {
            LoopbackServer::Response out;
            out.streamBytes = 100LL * 1024 * 1024;
            return out;
        });
        server.handle("/echo", [](const LoopbackServer::Request& r) {
            LoopbackServer::Response out;
            out.body = r.method + ":" + r.body;
            return out;
        });
        QXAFNetworkCenter::Center()->setCacheGetBlock(nullptr);
        QXAFNetworkCenter::Center()->setCacheSetBlock(nullptr);
    }

    void TearDown() override {
        QXAFNetworkCenter::cancelAllRequest();
        waitFor([] { return QXAFNetworkCenter::AllTask().empty(); }, 5);
    }

    LoopbackServer server;
};

}  // namespace

// --- GET / POST --------------------------------------------------------------------

TEST_F(FacadeTest, GetWithResponseCacheAsksOnceBeforeAndStoresAfter) {
    int cacheCalls = 0;
    int hitsAtCacheCall = -1;
    pf::Value stored;
    std::string storedURL;
    QXAFNetworkCenter::Center()->setCacheGetBlock([](const std::string&, const pf::Value&) { return pf::Value("old"); });
    QXAFNetworkCenter::Center()->setCacheSetBlock(
        [&](const std::string& url, const pf::Value&, const pf::Value& obj) {
            storedURL = url;
            stored = obj;
        });
    std::optional<pf::Value> result;
    bool successOnMain = false;
    std::string url = server.url("/text");
    auto task = QXAFNetworkCenter::GET(
        url, pf::Value(pf::Dictionary{{"q", "1"}}), nullptr,
        [&](const pf::Value& cached) {
            ++cacheCalls;
            hitsAtCacheCall = server.hits("/text");
            EXPECT_EQ(cached.asString(), "old");
        },
        [&](const pf::Value& obj) {
            successOnMain = pf::DispatchQueue::isMainThread();
            result = obj;
        },
        [&](const pf::Error& e) { ADD_FAILURE() << e.localizedDescription(); });
    ASSERT_TRUE(task);
    EXPECT_EQ(cacheCalls, 1);
    EXPECT_EQ(hitsAtCacheCall, 0);
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(successOnMain);
    EXPECT_EQ(result->asData().toString(), "hello GET q=1 ");
    EXPECT_EQ(storedURL, url);
    EXPECT_EQ(stored.asData().toString(), "hello GET q=1 ");
    EXPECT_EQ(cacheCalls, 1);
    EXPECT_TRUE(waitFor([] { return QXAFNetworkCenter::AllTask().empty(); }));
}

TEST_F(FacadeTest, FailedGetStoresNothingAndCacheBlockRunsWithoutEntry) {
    bool stored = false;
    QXAFNetworkCenter::Center()->setCacheSetBlock([&](const std::string&, const pf::Value&, const pf::Value&) { stored = true; });
    int cacheCalls = 0;
    std::optional<pf::Error> error;
    QXAFNetworkCenter::GET(
        server.url("/status?404"), pf::Value(), nullptr,
        [&](const pf::Value& cached) {
            ++cacheCalls;
            EXPECT_TRUE(cached.isNull());
        },
        [&](const pf::Value&) { ADD_FAILURE() << "404 reported as success"; }, [&](const pf::Error& e) { error = e; });
    ASSERT_TRUE(waitFor([&] { return error.has_value(); }));
    EXPECT_EQ(cacheCalls, 1);
    EXPECT_EQ(error->code, -1011);
    pf::RunLoop::runFor(0.05);
    EXPECT_FALSE(stored);
}

TEST_F(FacadeTest, StatusCodesBelow400Succeed) {
    struct Case {
        int status;
        bool ok;
    };
    for (Case c : {Case{200, true}, Case{204, true}, Case{299, true}, Case{399, true}, Case{400, false},
                   Case{404, false}, Case{500, false}}) {
        std::optional<bool> ok;
        std::int64_t code = 0;
        QXAFNetworkCenter::GET(server.url("/status?" + std::to_string(c.status)), pf::Value(), nullptr,
                               [&](const pf::Value&) { ok = true; },
                               [&](const pf::Error& e) {
                                   ok = false;
                                   code = e.code;
                               });
        ASSERT_TRUE(waitFor([&] { return ok.has_value(); })) << c.status;
        EXPECT_EQ(*ok, c.ok) << c.status;
        if (!c.ok) {
            EXPECT_EQ(code, -1011) << c.status;
        }
    }
}

TEST_F(FacadeTest, HeaderBlockAndPostBody) {
    std::optional<pf::Value> result;
    QXAFNetworkCenter::POST(
        server.url("/text"), pf::Value(pf::Dictionary{{"a", "1"}, {"b", "x y"}}),
        [](pf::URLRequest& request) { request.setValue("yes", "X-Facade"); },
        [&](const pf::Value& obj) { result = obj; }, [&](const pf::Error& e) { ADD_FAILURE() << e.localizedDescription(); });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result->asData().toString(), "hello POST  a=1&b=x%20y");
    auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().header("X-Facade"), "yes");
    EXPECT_NE(requests.back().header("User-Agent"), "");
}

TEST_F(FacadeTest, BadURLFailsWithoutTask) {
    std::optional<pf::Error> error;
    auto task = QXAFNetworkCenter::GET("not a url", pf::Value(), nullptr, [](const pf::Value&) { ADD_FAILURE(); },
                                       [&](const pf::Error& e) { error = e; });
    EXPECT_FALSE(task);
    ASSERT_TRUE(waitFor([&] { return error.has_value(); }));
    EXPECT_TRUE(QXAFNetworkCenter::AllTask().empty());
}

// --- task list ------------------------------------------------------------------------

TEST_F(FacadeTest, CancelByURLPrefixCancelsOnlyTheFirst) {
    std::vector<pf::Error> errors;
    auto onFail = [&](const pf::Error& e) { errors.push_back(e); };
    auto first = QXAFNetworkCenter::GET(server.url("/slow?1"), pf::Value(), nullptr, [](const pf::Value&) {}, onFail);
    auto second = QXAFNetworkCenter::GET(server.url("/slow?2"), pf::Value(), nullptr, [](const pf::Value&) {}, onFail);
    ASSERT_TRUE(first && second);
    auto listed = QXAFNetworkCenter::AllTask();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], first);

    QXAFNetworkCenter::cancelRequestWithURL(server.url("/slow"));
    QXAFNetworkCenter::cancelRequestWithURL(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !errors.empty(); }));
    EXPECT_EQ(errors[0].code, pf::URLErrorCancelled);
    listed = QXAFNetworkCenter::AllTask();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], second);

    std::atomic<std::size_t> seen{0};
    std::atomic<bool> done{false};
    QXAFNetworkCenter::InTask([&](const std::vector<URLSessionTaskPtr>& tasks) {
        seen = tasks.size();
        done = true;
    });
    ASSERT_TRUE(waitFor([&] { return done.load(); }));
    EXPECT_EQ(seen.load(), 1u);

    QXAFNetworkCenter::AddTask(second);  // no duplicate
    QXAFNetworkCenter::AddTask(nullptr);
    EXPECT_EQ(QXAFNetworkCenter::AllTask().size(), 1u);
    QXAFNetworkCenter::cancelAllRequest();
    EXPECT_TRUE(QXAFNetworkCenter::AllTask().empty());
    ASSERT_TRUE(waitFor([&] { return errors.size() == 2; }));
}

// --- uploads ------------------------------------------------------------------------------

TEST_F(FacadeTest, UploadFileSendsOnePartAndReportsProgressOnMain) {
    auto dir = lunvex::test::makeTempDir("up");
    auto path = dir / "notes.txt";
    std::ofstream(path) << "file body 123";
    std::optional<pf::Value> result;
    int progressCalls = 0;
    bool progressOffMain = false;
    QXAFNetworkCenter::uploadFileWithURL(
        server.url("/echo"), pf::Value(pf::Dictionary{{"k", "v"}}), nullptr, "upfile",
        pf::URL::fileURLWithPath(path.string()).absoluteString(),
        [&](const ProgressPtr&) {
            ++progressCalls;
            if (!pf::DispatchQueue::isMainThread()) progressOffMain = true;
        },
        [&](const pf::Value& obj) { result = obj; }, [&](const pf::Error& e) { ADD_FAILURE() << e.localizedDescription(); });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    std::string body = result->asData().toString();
    EXPECT_EQ(body.rfind("POST:", 0), 0u);
    EXPECT_NE(body.find("name=\"upfile\"; filename=\"notes.txt\""), std::string::npos) << body;
    EXPECT_NE(body.find("file body 123"), std::string::npos);
    EXPECT_NE(body.find("name=\"k\""), std::string::npos);
    EXPECT_FALSE(progressOffMain);
    EXPECT_TRUE(waitFor([] { return QXAFNetworkCenter::AllTask().empty(); }));
}

TEST_F(FacadeTest, UploadOfMissingFileReportsAndStillSends) {
    std::vector<pf::Error> errors;
    std::optional<pf::Value> result;
    QXAFNetworkCenter::uploadFileWithURL(
        server.url("/echo"), pf::Value(pf::Dictionary{{"k", "v"}}), nullptr, "f", "/not/a/file/url", nullptr,
        [&](const pf::Value& obj) { result = obj; }, [&](const pf::Error& e) { errors.push_back(e); });
    ASSERT_TRUE(waitFor([&] { return result.has_value() || errors.size() > 1; }));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(result.has_value());
    EXPECT_EQ(server.hits("/echo"), 1);
}

TEST_F(FacadeTest, UploadImagesNamesEveryPart) {
    auto a = std::make_shared<FakeImage>("JPEG-A");
    auto b = std::make_shared<FakeImage>("JPEG-B");
    std::optional<pf::Value> result;
    QXAFNetworkCenter::uploadImagesWithURL(server.url("/echo"), pf::Value(), nullptr, "pics", {a, b},
                                           std::vector<std::string>{"one", "two"}, 0, std::string("png"), nullptr,
                                           [&](const pf::Value& obj) { result = obj; },
                                           [&](const pf::Error& e) { ADD_FAILURE() << e.localizedDescription(); });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    std::string body = result->asData().toString();
    EXPECT_NE(body.find("name=\"pics\"; filename=\"one.png\""), std::string::npos) << body;
    EXPECT_NE(body.find("name=\"pics\"; filename=\"two.png\""), std::string::npos);
    EXPECT_NE(body.find("Content-Type: image/png"), std::string::npos);
    EXPECT_LT(body.find("JPEG-A"), body.find("JPEG-B"));
    EXPECT_EQ(a->lastQuality, 1.0);

    result.reset();
    QXAFNetworkCenter::uploadImagesWithURL(server.url("/echo"), pf::Value(), nullptr, "pics", {a}, std::nullopt, 0.5,
                                           std::nullopt, nullptr, [&](const pf::Value& obj) { result = obj; },
                                           [&](const pf::Error& e) { ADD_FAILURE() << e.localizedDescription(); });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    body = result->asData().toString();
    EXPECT_TRUE(std::regex_search(body, std::regex("filename=\"[0-9]{14}0\\.jpg\""))) << body;
    EXPECT_NE(body.find("Content-Type: image/jpg"), std::string::npos);
    EXPECT_EQ(a->lastQuality, 0.5);
}

// --- downloads ------------------------------------------------------------------------------

namespace {

struct DownloadResult {
    bool done = false;
    std::string fileURL;
    std::optional<pf::Error> error;
};

std::string pathOfFileURL(const std::string& url) { return pf::URL::parse(url)->path(); }

// The result lives on the heap: a late callback after a timed-out wait
// must not write into a finished frame.
DownloadResult download(const std::string& url, const std::optional<std::string>& dir,
                        const std::optional<std::string>& name, bool suggested, bool atomically) {
    auto r = std::make_shared<DownloadResult>();
    auto task = QXAFNetworkCenter::downloadWithURL(
        url, true, dir, name, suggested, atomically, std::nullopt, nullptr, nullptr,
        [r](const URLSessionTaskPtr&, const std::string& fileURL) {
            r->fileURL = fileURL;
            r->done = true;
        },
        [r](const URLSessionTaskPtr&, const pf::Error& e) {
            r->error = e;
            r->done = true;
        });
    EXPECT_TRUE(task);
    EXPECT_TRUE(waitFor([&] { return r->done; }, 120));
    if (!r->done) r->error = pf::Error("test", -1, {});
    return *r;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(FacadeTest, DownloadNamingNumberedOrExact) {
    std::string dir = lunvex::test::makeTempDir("dl").string();
    auto one = download(server.url("/file.bin"), dir, std::string("same.bin"), false, false);
    auto two = download(server.url("/file.bin"), dir, std::string("same.bin"), false, false);
    ASSERT_FALSE(one.error);
    ASSERT_FALSE(two.error);
    EXPECT_NE(one.fileURL, two.fileURL);
    EXPECT_EQ(readWholeFile(pathOfFileURL(one.fileURL)), "file-content");
    EXPECT_EQ(readWholeFile(pathOfFileURL(two.fileURL)), "file-content");
    EXPECT_EQ(fs::path(pathOfFileURL(one.fileURL)).parent_path(), fs::path(dir));

    auto three = download(server.url("/file.bin"), dir, std::string("exact.bin"), false, true);
    auto four = download(server.url("/file.bin"), dir, std::string("exact.bin"), false, true);
    EXPECT_EQ(three.fileURL, four.fileURL);
    EXPECT_EQ(pathOfFileURL(three.fileURL), dir + "/exact.bin");
    EXPECT_EQ(readWholeFile(pathOfFileURL(four.fileURL)), "file-content");

    // Preferring the suggested name takes the URL's last component.
    auto suggested = download(server.url("/file.bin"), dir, std::string("given.bin"), true, true);
    EXPECT_EQ(pathOfFileURL(suggested.fileURL), dir + "/file.bin");
    EXPECT_TRUE(waitFor([] { return QXAFNetworkCenter::AllTask().empty(); }));
}

TEST_F(FacadeTest, DownloadWithoutAnyNameUsesUUIDAndDefaultFolder) {
    auto r = download(server.url("/"), std::nullopt, std::nullopt, false, false);
    ASSERT_FALSE(r.error);
    fs::path p = pathOfFileURL(r.fileURL);
    EXPECT_EQ(p.parent_path().filename(), "QXDownloads");
    EXPECT_TRUE(std::regex_match(p.filename().string(),
                                 std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")))
        << p;
    EXPECT_EQ(readWholeFile(p.string()), "root");
}

TEST_F(FacadeTest, ServerFileNamesStayInsideTheFolder) {
    std::string dir = lunvex::test::makeTempDir("dlevil").string();
    auto r = download(server.url("/evil"), dir, std::nullopt, true, true);
    ASSERT_FALSE(r.error);
    fs::path p = pathOfFileURL(r.fileURL);
    EXPECT_EQ(p.parent_path(), fs::path(dir));
    EXPECT_EQ(readWholeFile(p.string()), "evil");
    EXPECT_FALSE(fs::exists(fs::path(dir).parent_path() / "escape.txt"));
    EXPECT_FALSE(fs::exists(fs::path(dir).parent_path().parent_path() / "escape.txt"));

    // Caller names are reduced to one component as well.
    pf::URL u = QXAFNetworkCenter::DownloadFilePath(dir, std::string("../up/../../x.txt"), std::nullopt, nullptr, false, true);
    EXPECT_EQ(fs::path(u.path()).parent_path(), fs::path(dir));
}

TEST_F(FacadeTest, DownloadFolderThatIsAFileIsReplaced) {
    fs::path base = lunvex::test::makeTempDir("dlfile");
    fs::path folder = base / "target";
    std::ofstream(folder) << "in the way";
    pf::URL u = QXAFNetworkCenter::DownloadFilePath(folder.string(), std::string("n.txt"), std::nullopt, nullptr, false, false);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(u.path(), (folder / "n.txt").string());
}

TEST_F(FacadeTest, DownloadWithBadURLMakesNoTaskAndNoCallback) {
    bool called = false;
    auto task = QXAFNetworkCenter::downloadWithURL(
        "::not a url::", true, std::nullopt, std::nullopt, false, false, std::nullopt, nullptr,
        [&](const pf::URL&) { called = true; }, [&](const URLSessionTaskPtr&, const std::string&) { called = true; },
        [&](const URLSessionTaskPtr&, const pf::Error&) { called = true; });
    EXPECT_FALSE(task);
    pf::RunLoop::runFor(0.05);
    EXPECT_FALSE(called);
}

TEST_F(FacadeTest, DownloadWithCallerDestinationAndResumeDataFallback) {
    fs::path dir = lunvex::test::makeTempDir("dldest");
    fs::path target = dir / "chosen.bin";
    int progressCalls = 0;
    bool progressWrong = false;
    bool done = false;
    std::optional<pf::URL> file;
    std::optional<pf::Error> error;
    auto request = *pf::URLRequest::withString(server.url("/file.bin"));
    auto task = QXAFNetworkCenter::downloadWithRequest(
        request, false, pf::Data::fromString("stale resume data"),
        [&](const pf::URL&, const HTTPResponsePtr& response) -> std::optional<pf::URL> {
            EXPECT_TRUE(response);
            return pf::URL::fileURLWithPath(target.string());
        },
        [&](const URLSessionTaskPtr& t, const ProgressPtr& p) {
            ++progressCalls;
            if (!pf::DispatchQueue::isMainThread() || !t || !p) progressWrong = true;
        },
        [&](const URLSessionTaskPtr&, const HTTPResponsePtr&, const std::optional<pf::URL>& f,
            const std::optional<pf::Error>& e) {
            file = f;
            error = e;
            done = true;
        });
    ASSERT_TRUE(task);
    // Not resumed without the flag: listed, but nothing is fetched yet.
    EXPECT_EQ(QXAFNetworkCenter::AllTask().size(), 1u);
    pf::RunLoop::runFor(0.1);
    EXPECT_EQ(server.hits("/file.bin"), 0);
    task->resume();
    ASSERT_TRUE(waitFor([&] { return done; }, 10));
    EXPECT_FALSE(error);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path(), target.string());
    EXPECT_EQ(readWholeFile(target.string()), "file-content");
    EXPECT_TRUE(waitFor([&] { return progressCalls > 0; }));
    EXPECT_FALSE(progressWrong);
    EXPECT_TRUE(waitFor([] { return QXAFNetworkCenter::AllTask().empty(); }));
}

namespace {

// Peak resident set size in KiB.
long peakRSSKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

long currentRSSKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Resets the peak to the current size where the kernel allows it.
bool resetPeakRSS() {
    std::ofstream clear("/proc/self/clear_refs");
    if (!clear) return false;
    clear << "5";
    return static_cast<bool>(clear);
}

}  // namespace

TEST_F(FacadeTest, HundredMegabyteDownloadStreamsToDiskWithFlatMemory) {
    std::string dir = lunvex::test::makeTempDir("big").string();
    bool reset = resetPeakRSS();
    long before = std::max(peakRSSKiB(), currentRSSKiB());
    auto r = download(server.url("/big"), dir, std::string("big.bin"), false, true);
    ASSERT_FALSE(r.error) << r.error->localizedDescription();
    long after = peakRSSKiB();
    std::string path = pathOfFileURL(r.fileURL);
    EXPECT_EQ(fs::file_size(path), 100ull * 1024 * 1024);
    RecordProperty("peakGrowthKiB", std::to_string(after - before) + (reset ? "" : " (peak not reset)"));
    EXPECT_LT(after - before, 30L * 1024) << "peak grew by " << (after - before) / 1024 << " MiB";
    fs::remove(path);
}

// --- forwarding -----------------------------------------------------------------------------

TEST_F(FacadeTest, ForwardingFollowsTheInterceptedKind) {
    // PUT with an intercepted data task goes out as a data task.
    auto seedRequest = *pf::URLRequest::withString(server.url("/echo"));
    auto dataTask = QXAFNetworkCenter::sessionManager()->dataTaskWithoutRecord(seedRequest);
    ASSERT_TRUE(dataTask);
    pf::URLRequest put = seedRequest;
    put.method = "PUT";
    bool done = false;
    pf::Value object;
    auto forwarded = QXAFNetworkCenter::proxyWithRequest(
        put, true, dataTask,
        [&](const URLSessionTaskPtr& task, const HTTPResponsePtr& response, const pf::Value& obj,
            const std::optional<pf::URL>& file, const std::optional<pf::Error>& error) {
            EXPECT_TRUE(task);
            EXPECT_TRUE(response);
            EXPECT_FALSE(file);
            EXPECT_FALSE(error);
            object = obj;
            done = true;
        });
    ASSERT_TRUE(forwarded);
    EXPECT_EQ(forwarded->kind(), pf::URLSessionTask::Kind::Data);
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(object.asData().toString(), "PUT:");
    EXPECT_TRUE(QXAFNetworkCenter::AllTask().empty());  // forwarded tasks are not listed

    // POST with a body becomes an upload of that body.
    pf::URLRequest post = seedRequest;
    post.method = "POST";
    post.body = pf::Data::fromString("payload");
    done = false;
    auto upload = QXAFNetworkCenter::proxyWithRequest(
        post, true, nullptr,
        [&](const URLSessionTaskPtr&, const HTTPResponsePtr&, const pf::Value& obj, const std::optional<pf::URL>&,
            const std::optional<pf::Error>&) {
            object = obj;
            done = true;
        });
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->kind(), pf::URLSessionTask::Kind::Upload);
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(object.asData().toString(), "POST:payload");

    // An intercepted download is forwarded as a download.
    auto seedDownload = QXAFNetworkCenter::sessionManager()->downloadTaskWithoutRecord(seedRequest);
    done = false;
    std::optional<pf::Error> downloadError;
    auto forwardedDownload = QXAFNetworkCenter::proxyWithRequest(
        seedRequest, true, seedDownload,
        [&](const URLSessionTaskPtr&, const HTTPResponsePtr& response, const pf::Value& obj,
            const std::optional<pf::URL>&, const std::optional<pf::Error>& error) {
            EXPECT_TRUE(response);
            EXPECT_TRUE(obj.isNull());
            downloadError = error;
            done = true;
        });
    ASSERT_TRUE(forwardedDownload);
    EXPECT_EQ(forwardedDownload->kind(), pf::URLSessionTask::Kind::Download);
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(downloadError);

    // PUT with nothing to follow: one empty completion, no task.
    int calls = 0;
    auto none = QXAFNetworkCenter::proxyWithRequest(
        put, true, nullptr,
        [&](const URLSessionTaskPtr& task, const HTTPResponsePtr& response, const pf::Value& obj,
            const std::optional<pf::URL>& file, const std::optional<pf::Error>& error) {
            ++calls;
            EXPECT_FALSE(task);
            EXPECT_FALSE(response);
            EXPECT_TRUE(obj.isNull());
            EXPECT_FALSE(file);
            EXPECT_FALSE(error);
        });
    EXPECT_FALSE(none);
    EXPECT_EQ(calls, 1);
}

// --- reachability and settings ---------------------------------------------------------------

TEST_F(FacadeTest, ReachabilityStatusAndBlock) {
    auto source = std::make_shared<ManualReachabilitySource>(NetworkReachabilityStatus::ReachableViaWWAN);
    auto original = QXAFNetworkCenter::reachabilityManager();
    QXAFNetworkCenter::setReachabilityManager(NetworkReachabilityManager::managerWithSource(source));
    std::vector<NetworkReachabilityStatus> seen;
    QXAFNetworkCenter::networkStatusWithBlock([&](NetworkReachabilityStatus s) { seen.push_back(s); });
    source->setStatus(NetworkReachabilityStatus::ReachableViaWWAN);
    ASSERT_TRUE(waitFor([] { return QXAFNetworkCenter::isWWANNetwork(); }));
    EXPECT_TRUE(QXAFNetworkCenter::isNetwork());
    EXPECT_FALSE(QXAFNetworkCenter::isWiFiNetwork());
    source->setStatus(NetworkReachabilityStatus::NotReachable);
    ASSERT_TRUE(waitFor([&] { return !seen.empty() && seen.back() == NetworkReachabilityStatus::NotReachable; }));
    EXPECT_EQ(QXAFNetworkCenter::networkReachabilityStatus(), NetworkReachabilityStatus::NotReachable);
    EXPECT_FALSE(QXAFNetworkCenter::isNetwork());
    QXAFNetworkCenter::setReachabilityManager(original);
}

TEST_F(FacadeTest, SharedManagerSettings) {
    auto manager = QXAFNetworkCenter::sessionManager();
    EXPECT_EQ(manager->requestSerializer()->timeoutInterval(), 30.0);
    EXPECT_EQ(manager->responseSerializer()->acceptableStatusCodes.size(), 200u);
    EXPECT_TRUE(QXAFNetworkCenter::networkActivityIndicatorOpen());
    QXAFNetworkCenter::setRequestTimeoutInterval(12.5);
    EXPECT_EQ(manager->requestSerializer()->timeoutInterval(), 12.5);
    QXAFNetworkCenter::setValue(std::string("on"), "X-Default");
    EXPECT_EQ(manager->requestSerializer()->valueForHTTPHeaderField("X-Default"), "on");
    QXAFNetworkCenter::setValue(std::nullopt, "X-Default");
    QXAFNetworkCenter::setRequestTimeoutInterval(30.0);
    bool handed = false;
    QXAFNetworkCenter::sessionManagerConfiguration([&](const QXCenterSessionManagerPtr& m) { handed = m == manager; });
    EXPECT_TRUE(handed);
    EXPECT_FALSE(QXAFNetworkCenter::setSecurityPolicyWithCerPath("/no/such.cer", true));
    EXPECT_EQ(QXAFNetworkMGQueue()->label(), "com.dravon.QXAFNetworkMGQueue");
}

TEST(FacadeNames, SuggestedFilenameIsOneSafeComponent) {
    struct Case {
        std::string url, disposition;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"http://h.test/a/report.pdf", "", "report.pdf"},
        {"http://h.test/", "", std::nullopt},
        {"http://h.test/x", "attachment; filename=\"quoted name.txt\"", "quoted name.txt"},
        {"http://h.test/x", "attachment; filename=plain.txt; size=3", "plain.txt"},
        {"http://h.test/x", "attachment; filename*=UTF-8''%E4%B8%AD.txt", "中.txt"},
        // Hostile names are escaped, never dropped: one plain name, and never "..".
        {"http://h.test/x", "attachment; filename=\"../../etc/passwd\"", "%2E%2E%2F..%2Fetc%2Fpasswd"},
        {"http://h.test/x", "attachment; filename=\"..\"", "%2E%2E"},
        {"http://h.test/%2E%2E", "", "%2E%2E"},
    };
    for (const auto& c : cases) {
        auto r = std::make_shared<pf::HTTPURLResponse>();
        r->url = *pf::URL::parse(c.url);
        if (!c.disposition.empty()) r->headers.append("Content-Disposition", c.disposition);
        EXPECT_EQ(QXAFNetworkCenter::suggestedFilenameForResponse(r), c.name) << c.url << " " << c.disposition;
    }
    EXPECT_FALSE(QXAFNetworkCenter::suggestedFilenameForResponse(nullptr));
}
