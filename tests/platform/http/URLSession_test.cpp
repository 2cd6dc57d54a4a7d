// ctest-labels: unit
// ctest-asan-options: quarantine_size_mb=0
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "HttpTestSupport.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "foundation/http/URLError.h"

using namespace pf;
using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;
using Server = LoopbackServer;

namespace {

using httptest::collect;
using httptest::Result;

class URLSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        delegate = std::make_shared<httptest::RecordingDelegate>();
        session = URLSession::create({}, delegate);
        delegate->expectedQueue = session->delegateQueue().get();
    }
    std::shared_ptr<Result> run(std::shared_ptr<URLSessionTask> task, const std::shared_ptr<Result>& r, double secs = 10) {
        task->resume();
        EXPECT_TRUE(waitFor([&] { return r->done.load(); }, secs));
        return r;
    }
    std::shared_ptr<Result> get(const std::string& url, URLSessionTaskCallbacks cb = {}) {
        auto r = std::make_shared<Result>();
        return run(session->dataTask(httptest::request(url), collect(r, std::move(cb))), r);
    }

    Server server;
    std::shared_ptr<httptest::RecordingDelegate> delegate;
    std::shared_ptr<URLSession> session;
};

long long peakRssKb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
    return -1;
}

int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

}  // namespace

TEST_F(URLSessionTest, GetDeliversBodyResponseAndCounts) {
    server.handle("/hello", [](const Server::Request&) {
        Server::Response r;
        r.headers = {{"Content-Type", "Text/Plain; charset=utf-8"}, {"X-Test", "1"}};
        r.body = "hello world";
        return r;
    });
    auto r = std::make_shared<Result>();
    auto task = session->dataTask(httptest::request(server.url("/hello?q=1")), collect(r));
    EXPECT_EQ(task->state(), URLSessionTask::State::Suspended);
    run(task, r);
    ASSERT_FALSE(r->error) << r->error->localizedDescription();
    EXPECT_EQ(r->body.toString(), "hello world");
    ASSERT_TRUE(r->response);
    EXPECT_EQ(r->response->statusCode, 200);
    EXPECT_EQ(r->response->mimeType, "text/plain");
    EXPECT_EQ(r->response->textEncodingName, "utf-8");
    EXPECT_EQ(r->response->expectedContentLength, 11);
    EXPECT_EQ(r->response->valueForHTTPHeaderField("x-test"), "1");
    EXPECT_EQ(task->state(), URLSessionTask::State::Completed);
    EXPECT_EQ(task->countOfBytesReceived(), 11);
    EXPECT_EQ(task->countOfBytesExpectedToReceive(), 11);
    EXPECT_EQ(server.requests().back().query, "q=1");
    ASSERT_TRUE(waitFor([&] { return delegate->completions == 1; }));
    EXPECT_EQ(delegate->dataBytes, 11);
    EXPECT_FALSE(delegate->offQueue);
    EXPECT_NE(task->taskIdentifier(), session->dataTask(httptest::request(server.url("/x")))->taskIdentifier());
}

TEST_F(URLSessionTest, PostAndUploadSendBodyAndHeaders) {
    server.handle("/echo", [](const Server::Request& q) {
        Server::Response r;
        r.body = q.method + ":" + q.header("Content-Type") + ":" + q.body;
        return r;
    });
    auto req = httptest::request(server.url("/echo"));
    req.method = "POST";
    req.setValue("application/x-www-form-urlencoded", "Content-Type");
    req.body = Data::fromString("a=1&b=2");
    auto r = std::make_shared<Result>();
    run(session->dataTask(req, collect(r)), r);
    EXPECT_EQ(r->body.toString(), "POST:application/x-www-form-urlencoded:a=1&b=2");

    auto file = lunvex::test::makeTempDir("up") / "body.bin";
    std::ofstream(file) << std::string(200000, 'z');
    auto up = httptest::request(server.url("/echo"));
    up.method = "PUT";
    auto r2 = std::make_shared<Result>();
    std::atomic<long long> sent{0};
    URLSessionTaskCallbacks cb;
    cb.uploadProgress = [&](URLSessionTask&, std::int64_t total, std::int64_t) { sent = total; };
    auto task = session->uploadTaskFromFile(up, file.string(), collect(r2, cb));
    run(task, r2);
    EXPECT_EQ(r2->body.toString(), "PUT::" + std::string(200000, 'z'));
    EXPECT_EQ(task->countOfBytesExpectedToSend(), 200000);
    EXPECT_TRUE(waitFor([&] { return sent == 200000; }));

    auto r3 = std::make_shared<Result>();
    auto post = httptest::request(server.url("/echo"));
    post.method = "POST";
    run(session->uploadTask(post, Data::fromString("raw"), collect(r3)), r3);
    EXPECT_EQ(r3->body.toString(), "POST::raw");
    auto missing = std::make_shared<Result>();
    run(session->uploadTaskFromFile(up, "/nonexistent/file", collect(missing)), missing);
    ASSERT_TRUE(missing->error);
    EXPECT_EQ(missing->error->code, URLErrorFileDoesNotExist);
}

TEST_F(URLSessionTest, EveryRedirectHopIsDecidedByTheHook) {
    for (int i = 0; i < 30; ++i) server.redirect("/r/" + std::to_string(i), "/r/" + std::to_string(i + 1));
    std::vector<std::pair<std::string, std::string>> hops;  // from, to
    URLSessionTaskCallbacks cb;
    cb.willPerformHTTPRedirection = [&](URLSessionTask&, const HTTPURLResponse& resp, URLRequest next, RedirectDecision decide) {
        EXPECT_EQ(resp.statusCode, 302);
        hops.emplace_back(resp.url.path(), next.url.path());
        if (hops.size() <= 10) decide(std::move(next));
        else decide(std::nullopt);
    };
    auto r = get(server.url("/r/0"), cb);
    ASSERT_FALSE(r->error);
    ASSERT_EQ(hops.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(hops[i].first, "/r/" + std::to_string(i));
        EXPECT_EQ(hops[i].second, "/r/" + std::to_string(i + 1));
    }
    // The 11th redirect was not followed: its 3xx is the answer.
    EXPECT_EQ(r->response->statusCode, 302);
    EXPECT_EQ(r->response->url.path(), "/r/10");
    EXPECT_EQ(server.hits("/r/10"), 1);
    EXPECT_EQ(server.hits("/r/11"), 0);
}

TEST_F(URLSessionTest, DelegateFollowsByDefaultUpToTheCap) {
    server.redirect("/loop", "/loop");
    server.redirect("/a", "/b", 301);
    server.handle("/b", [](const Server::Request& q) {
        Server::Response r;
        r.body = "landed " + q.method;
        return r;
    });
    auto r = get(server.url("/a"));
    EXPECT_EQ(r->body.toString(), "landed GET");
    server.redirect("/elsewhere", "ftp://127.0.0.1/file");
    EXPECT_EQ(get(server.url("/elsewhere"))->response->statusCode, 302);
    auto ftp = get("ftp://127.0.0.1/file");
    ASSERT_TRUE(ftp->error);
    EXPECT_EQ(ftp->error->code, URLErrorUnsupportedURL);
    auto loop = get(server.url("/loop"));
    ASSERT_TRUE(loop->error);
    EXPECT_EQ(loop->error->domain, kURLErrorDomain);
    EXPECT_EQ(loop->error->code, URLErrorHTTPTooManyRedirects);
}

TEST_F(URLSessionTest, SeeOtherAfterPostBecomesGetWithoutBody) {
    server.redirect("/form", "/done", 303);
    server.handle("/done", [](const Server::Request& q) {
        Server::Response r;
        r.body = q.method + "|" + q.body;
        return r;
    });
    auto req = httptest::request(server.url("/form"));
    req.method = "POST";
    req.body = Data::fromString("x=1");
    auto r = std::make_shared<Result>();
    run(session->dataTask(req, collect(r)), r);
    EXPECT_EQ(r->body.toString(), "GET|");
}

TEST_F(URLSessionTest, AuthorizationStaysWithItsOrigin) {
    auto echo = [](const Server::Request& q) {
        Server::Response r;
        r.body = "auth=" + q.header("Authorization") + ";keep=" + q.header("X-Keep");
        return r;
    };
    server.handle("/land", echo);
    server.redirect("/same", server.url("/land"));
    server.redirect("/cross", server.url("/land", "127.0.0.2"));
    server.redirect("/host", server.url("/land", "localhost"));
    struct Case {
        const char* path;
        bool keeps;
    } cases[] = {{"/same", true}, {"/cross", false}, {"/host", false}};
    for (const auto& c : cases) {
        auto req = httptest::request(server.url(c.path));
        req.setValue("Basic dXNlcjpwdw==", "Authorization");
        req.setValue("yes", "X-Keep");
        auto r = std::make_shared<Result>();
        // A hook that hands back the request unchanged must not carry the header along either.
        URLSessionTaskCallbacks cb;
        cb.willPerformHTTPRedirection = [](URLSessionTask& t, const HTTPURLResponse&, URLRequest next, RedirectDecision decide) {
            URLRequest same = t.currentRequest();
            same.url = next.url;
            decide(same);
        };
        run(session->dataTask(req, collect(r, cb)), r);
        ASSERT_FALSE(r->error) << c.path << " " << r->error->localizedDescription();
        EXPECT_EQ(r->body.toString(), std::string(c.keeps ? "auth=Basic dXNlcjpwdw==" : "auth=") + ";keep=yes") << c.path;
    }
}

TEST_F(URLSessionTest, ChallengeIsAnsweredWithCredentials) {
    server.basicAuth("/private", "user", "secret", "welcome");
    std::vector<URLAuthenticationChallenge> seen;
    URLSessionTaskCallbacks cb;
    cb.didReceiveChallenge = [&](URLSessionTask&, const URLAuthenticationChallenge& ch, ChallengeDecision decide) {
        seen.push_back(ch);
        if (ch.previousFailureCount == 0) decide(URLSessionAuthChallengeDisposition::UseCredential, URLCredential{"user", "secret"});
        else decide(URLSessionAuthChallengeDisposition::PerformDefaultHandling, std::nullopt);
    };
    auto r = get(server.url("/private"), cb);
    EXPECT_EQ(r->response->statusCode, 200);
    EXPECT_EQ(r->body.toString(), "welcome");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].authenticationMethod, "Basic");
    EXPECT_EQ(seen[0].realm, "loopback");
    EXPECT_EQ(seen[0].host, "127.0.0.1");

    // Without an answer the 401 is delivered; cancelling the challenge cancels the task.
    auto session2 = URLSession::create();
    auto plain = std::make_shared<Result>();
    run(session2->dataTask(httptest::request(server.url("/private")), collect(plain)), plain);
    EXPECT_EQ(plain->response->statusCode, 401);
    URLSessionTaskCallbacks cancel;
    cancel.didReceiveChallenge = [](URLSessionTask&, const URLAuthenticationChallenge&, ChallengeDecision decide) {
        decide(URLSessionAuthChallengeDisposition::CancelAuthenticationChallenge, std::nullopt);
    };
    auto session3 = URLSession::create();
    auto r2 = std::make_shared<Result>();
    run(session3->dataTask(httptest::request(server.url("/private")), collect(r2, cancel)), r2);
    ASSERT_TRUE(r2->error);
    EXPECT_EQ(r2->error->code, URLErrorCancelled);
}

TEST_F(URLSessionTest, CancelReportsCancelledExactlyOnce) {
    server.handle("/slow", [](const Server::Request&) {
        Server::Response r;
        r.delayMs = 2000;
        r.body = "late";
        return r;
    });
    server.handle("/trickle", [](const Server::Request&) {
        Server::Response r;
        r.streamBytes = 64 * 1024 * 50;
        r.chunked = true;
        r.chunkDelayMs = 50;
        return r;
    });
    // Before the response, mid-body, and before ever starting.
    for (const char* path : {"/slow", "/trickle", "/never"}) {
        auto d = std::make_shared<httptest::RecordingDelegate>();
        auto s = URLSession::create({}, d);
        auto r = std::make_shared<Result>();
        auto task = s->dataTask(httptest::request(server.url(path)), collect(r));
        if (std::string(path) != "/never") {
            task->resume();
            if (std::string(path) == "/trickle") ASSERT_TRUE(waitFor([&] { return d->dataChunks > 0; }));
            else ASSERT_TRUE(waitFor([&] { return server.hits(path) > 0; }));
        }
        task->cancel();
        task->cancel();
        ASSERT_TRUE(waitFor([&] { return r->done.load(); })) << path;
        waitFor([] { return false; }, 0.3);
        EXPECT_EQ(r->calls, 1) << path;
        EXPECT_EQ(d->completions, 1) << path;
        ASSERT_TRUE(r->error);
        EXPECT_EQ(r->error->domain, "NSURLErrorDomain");
        EXPECT_EQ(r->error->code, -999);
        EXPECT_EQ(task->state(), URLSessionTask::State::Completed);
        task->resume();  // no effect on a completed task
        waitFor([] { return false; }, 0.1);
        EXPECT_EQ(d->completions, 1) << path;
    }
}

TEST_F(URLSessionTest, ResponseGateDecidesBeforeTheBody) {
    server.handle("/big", [](const Server::Request&) {
        Server::Response r;
        r.headers = {{"Content-Type", "application/octet-stream"}};
        r.streamBytes = 5 * 1024 * 1024;
        return r;
    });
    URLSessionTaskCallbacks cb;
    std::atomic<int> gateCalls{0};
    cb.didReceiveResponse = [&](URLSessionTask& t, const HTTPURLResponse& resp, ResponseDecision decide) {
        ++gateCalls;
        EXPECT_EQ(resp.expectedContentLength, 5 * 1024 * 1024);
        EXPECT_EQ(t.countOfBytesReceived(), 0);
        decide(URLSessionResponseDisposition::Cancel);
    };
    auto r = get(server.url("/big"), cb);
    EXPECT_EQ(gateCalls, 1);
    ASSERT_TRUE(r->error);
    EXPECT_EQ(r->error->code, URLErrorCancelled);
    EXPECT_TRUE(r->body.empty());
    EXPECT_EQ(delegate->dataChunks, 0);

    // Turning the task into a download sends the body to a file.
    URLSessionTaskCallbacks dl;
    dl.didReceiveResponse = [](URLSessionTask&, const HTTPURLResponse&, ResponseDecision decide) {
        decide(URLSessionResponseDisposition::BecomeDownload);
    };
    auto dest = lunvex::test::makeTempDir("gate") / "out.bin";
    dl.destination = [&](URLSessionTask&, const HTTPURLResponse&, const std::string&) { return std::optional(dest.string()); };
    auto r2 = std::make_shared<Result>();
    auto task = session->dataTask(httptest::request(server.url("/big")), collect(r2, dl));
    run(task, r2);
    ASSERT_FALSE(r2->error);
    EXPECT_EQ(task->kind(), URLSessionTask::Kind::Download);
    EXPECT_EQ(std::filesystem::file_size(dest), 5u * 1024 * 1024);
    EXPECT_TRUE(r2->body.empty());
}

TEST_F(URLSessionTest, LargeDownloadStreamsToDiskWithFlatMemory) {
    constexpr long long kSize = 100LL * 1024 * 1024;
    server.handle("/huge", [](const Server::Request&) {
        Server::Response r;
        r.streamBytes = kSize;
        return r;
    });
    auto dest = lunvex::test::makeTempDir("dl") / "huge.bin";
    std::string tempSeen;
    std::atomic<long long> progress{0};
    URLSessionTaskCallbacks cb;
    cb.destination = [&](URLSessionTask&, const HTTPURLResponse& resp, const std::string& temp) {
        EXPECT_EQ(resp.statusCode, 200);
        tempSeen = temp;
        EXPECT_EQ(static_cast<long long>(std::filesystem::file_size(temp)), kSize);
        return std::optional(dest.string());
    };
    cb.downloadProgress = [&](URLSessionTask&, std::int64_t total, std::int64_t) { progress = total; };
    long long before = peakRssKb();
    auto r = std::make_shared<Result>();
    auto task = session->downloadTask(httptest::request(server.url("/huge")), collect(r, cb));
    task->resume();
    ASSERT_TRUE(waitFor([&] { return r->done.load(); }, 120));
    long long growthKb = peakRssKb() - before;
    ASSERT_FALSE(r->error) << r->error->localizedDescription();
    EXPECT_EQ(static_cast<long long>(std::filesystem::file_size(dest)), kSize);
    EXPECT_EQ(task->destinationPath(), dest.string());
    EXPECT_EQ(task->countOfBytesReceived(), kSize);
    EXPECT_FALSE(std::filesystem::exists(tempSeen));
    EXPECT_TRUE(waitFor([&] { return progress == kSize; }));
    EXPECT_LT(growthKb, 30 * 1024) << "peak RSS grew by " << growthKb << " KiB";
}

TEST_F(URLSessionTest, DelegateGetsTheDownloadWhenNoDestinationIsGiven) {
    struct D : httptest::RecordingDelegate {
        std::string kept;
        void didFinishDownloadingToURL(URLSession&, URLSessionTask&, const std::string& location) override {
            kept = (std::filesystem::path(location).parent_path() / "kept.bin").string();
            std::filesystem::rename(location, kept);
        }
    };
    auto d = std::make_shared<D>();
    auto s = URLSession::create({}, d);
    server.handle("/file", [](const Server::Request&) {
        Server::Response r;
        r.body = "file body";
        return r;
    });
    s->downloadTask(httptest::request(server.url("/file")))->resume();
    ASSERT_TRUE(waitFor([&] { return d->completions == 1; }));
    std::ifstream in(d->kept);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "file body");
    std::filesystem::remove(d->kept);
}

TEST_F(URLSessionTest, FailuresMapToURLErrors) {
    server.handle("/slow", [](const Server::Request&) {
        Server::Response r;
        r.delayMs = 3000;
        return r;
    });
    auto req = httptest::request(server.url("/slow"));
    req.timeoutInterval = 0.5;
    auto r = std::make_shared<Result>();
    run(session->dataTask(req, collect(r)), r);
    ASSERT_TRUE(r->error);
    EXPECT_EQ(r->error->code, URLErrorTimedOut);

    auto refused = get("http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->code, URLErrorCannotConnectToHost);
    EXPECT_NE(refused->error->userInfo.get(kURLErrorFailingURLStringKey).asString().find("127.0.0.1"), std::string::npos);


    // A peer that answers anything with junk: not HTTP over plain TCP, not TLS either.
    struct Case {
        const char* scheme;
        std::int64_t code;
    } cases[] = {{"http", URLErrorBadServerResponse}, {"https", URLErrorSecureConnectionFailed}};
    for (const auto& c : cases) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        listen(fd, 1);
        std::thread junk([fd] {
            int conn = accept(fd, nullptr, nullptr);
            char buf[1024];
            (void)!read(conn, buf, sizeof buf);
            const char reply[] = "this is not what you asked for\r\n\r\n";
            (void)!write(conn, reply, sizeof reply - 1);
            close(conn);
        });
        auto jr = httptest::request(std::string(c.scheme) + "://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/");
        jr.timeoutInterval = 5;
        auto res = std::make_shared<Result>();
        run(session->dataTask(jr, collect(res)), res);
        junk.join();
        close(fd);
        ASSERT_TRUE(res->error) << c.scheme;
        EXPECT_EQ(res->error->code, c.code) << c.scheme << ": " << res->error->localizedDescription();
    }
}

TEST_F(URLSessionTest, ServerCookiesComeBackOnTheNextRequest) {
    httptest::clearCookies(*session);
    server.handle("/set", [](const Server::Request&) {
        Server::Response r;
        r.headers = {{"Set-Cookie", "sid=abc123; Path=/"}, {"Set-Cookie", "theme=dark; Path=/; HttpOnly"}};
        return r;
    });
    server.handle("/check", [](const Server::Request& q) {
        Server::Response r;
        r.body = q.header("Cookie");
        return r;
    });
    get(server.url("/set"));
    auto r = get(server.url("/check"));
    EXPECT_NE(r->body.toString().find("sid=abc123"), std::string::npos);
    EXPECT_NE(r->body.toString().find("theme=dark"), std::string::npos);

    auto url = *URL::parse(server.url("/"));
    auto cookies = session->cookiesForURL(url);
    ASSERT_EQ(cookies.size(), 2u);
    for (const auto& c : session->allCookies()) {
        if (c.name == "theme") {
            EXPECT_TRUE(c.httpOnly);
        }
    }
    HTTPCookie sid;
    for (auto& c : cookies)
        if (c.name == "sid") sid = c;
    session->deleteCookie(sid);
    EXPECT_EQ(session->cookieHeaderForURL(url), "theme=dark");

    // A request that opts out neither sends nor stores cookies.
    auto req = httptest::request(server.url("/check"));
    req.shouldHandleCookies = false;
    auto r2 = std::make_shared<Result>();
    run(session->dataTask(req, collect(r2)), r2);
    EXPECT_EQ(r2->body.toString(), "");
}

TEST(URLSessionCookies, CallersReadAndWriteTheStore) {
    auto s = URLSession::create();
    httptest::clearCookies(*s);
    auto site = *URL::parse("http://www.example.co.uk/a/b");
    s->setCookies({"a=1; Path=/", "b=2; Domain=example.co.uk; Path=/", "c=3; Domain=co.uk; Path=/", "d=4; Domain=other.com"}, site);
    std::vector<std::string> names;
    for (const auto& c : s->allCookies()) names.push_back(c.name);
    std::sort(names.begin(), names.end());
    // A public suffix or a foreign domain is no place for a cookie.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s->cookiesForURL(*URL::parse("http://shop.example.co.uk/")).size(), 1u);
    EXPECT_TRUE(s->cookiesForURL(*URL::parse("http://elsewhere.co.uk/")).empty());
}

TEST_F(URLSessionTest, DiskCacheStoresUnlessTheHookDeclines) {
    server.handle("/cached", [](const Server::Request&) {
        Server::Response r;
        r.headers = {{"Cache-Control", "max-age=600"}, {"Content-Type", "text/plain"}};
        r.body = "fresh";
        return r;
    });
    server.handle("/declined", [](const Server::Request&) {
        Server::Response r;
        r.headers = {{"Cache-Control", "max-age=600"}};
        r.body = "again";
        return r;
    });
    URLSessionConfiguration cfg;
    cfg.cacheDirectory = (lunvex::test::makeTempDir("cache") / "http").string();
    cfg.cacheCapacity = 10 * 1024 * 1024;
    auto s = URLSession::create(cfg);
    auto fetch = [&](const std::string& path, URLSessionTaskCallbacks cb = {}) {
        auto r = std::make_shared<Result>();
        s->dataTask(httptest::request(server.url(path)), collect(r, std::move(cb)))->resume();
        EXPECT_TRUE(waitFor([&] { return r->done.load(); }));
        return r;
    };
    EXPECT_EQ(fetch("/cached")->body.toString(), "fresh");
    EXPECT_EQ(fetch("/cached")->body.toString(), "fresh");
    EXPECT_EQ(server.hits("/cached"), 1);

    URLSessionTaskCallbacks no;
    no.willCacheResponse = [](URLSessionTask&, const HTTPURLResponse&) { return false; };
    fetch("/declined", no);
    fetch("/declined", no);
    EXPECT_EQ(server.hits("/declined"), 2);
    EXPECT_TRUE(std::filesystem::exists(cfg.cacheDirectory));
}
