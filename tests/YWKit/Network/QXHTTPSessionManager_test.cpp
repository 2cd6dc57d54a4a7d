// ctest-labels: unit
#include "YWKit/Network/QXHTTPSessionManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "YWKit/Network/Category/QXURLResponse.h"
#include "foundation/files/FileManager.h"
#include "foundation/http/URLError.h"
#include "foundation/notification/NotificationCenter.h"

using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;
using namespace yw;

namespace {

pf::URL sessionURL(const std::string& text) { return *pf::URL::parse(text); }

LoopbackServer::Response text(std::string body, std::string type = "text/plain") {
    LoopbackServer::Response r;
    r.headers = {{"Content-Type", std::move(type)}};
    r.body = std::move(body);
    return r;
}

pf::Value header(const std::string& key, const std::string& value) {
    return pf::Value(pf::Dictionary{{"key", pf::Value(key)}, {"value", pf::Value(value)}});
}

// The factory's arguments with the request object's defaults.
struct Factory {
    std::string method = "GET";
    std::optional<pf::URL> URL;
    std::uint64_t cachePolicy = 1;  // keep tests off the disk cache
    double timeout = 20.0;
    bool handleCookies = true;
    bool compressBody = false;
    std::optional<std::string> agent, cookies, user, password;
    std::optional<pf::Array> headers;
    pf::Value parameters;
    pf::StringEncoding uriEncoding = 4, bodyEncoding = 4;
    bool multipart = false;
    std::optional<pf::Array> parts;
    std::function<void(pf::URLRequest&)> configure;
    MultipartBodyBlock body;
    bool compressedResponse = true;
    bool enableDestination = false;
    TaskHooks hooks;

    std::optional<pf::URLRequest> request(QXHTTPSessionManager& m) const {
        return m.factoryRequest(method, URL, cachePolicy, true, handleCookies, false, 0, timeout, compressBody, agent, cookies,
                                user, password, headers, parameters, uriEncoding, bodyEncoding, multipart, parts,
                                configure, body, compressedResponse);
    }
    URLSessionTaskPtr task(QXHTTPSessionManager& m) const {
        return m.dataTaskWithHTTPMethod(method, URL, cachePolicy, true, handleCookies, false, 0, timeout, compressBody, agent,
                                        cookies, user, password, headers, parameters, uriEncoding, bodyEncoding,
                                        multipart, parts, configure, body, compressedResponse, enableDestination,
                                        hooks.destination, hooks.willRedirect, hooks.authenticationChallenge,
                                        hooks.receiveResponse, hooks.didReceiveData, hooks.willCacheResponse,
                                        hooks.uploadProgress, hooks.downloadProgress, hooks.completionHandler);
    }
};

struct SessionOutcome {
    std::atomic<bool> done{false};
    HTTPResponsePtr response;
    pf::Value object;
    std::optional<pf::Error> error;
    pf::DispatchQueue* queue = nullptr;
};

class SessionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::URLSessionConfiguration config;  // no disk cache between tests
        manager = QXHTTPSessionManager::initWithSessionConfiguration(config);
    }

    // Runs the factory's task and waits for its completion hook.
    std::shared_ptr<SessionOutcome> run(Factory f) {
        auto out = std::make_shared<SessionOutcome>();
        auto inner = f.hooks.completionHandler;
        f.hooks.completionHandler = [out, inner](const HTTPResponsePtr& r, const pf::Value& o,
                                                 const std::optional<pf::Error>& e) {
            if (inner) inner(r, o, e);
            out->response = r;
            out->object = o;
            out->error = e;
            out->queue = pf::DispatchQueue::current();
            out->done = true;
        };
        auto task = f.task(*manager);
        EXPECT_TRUE(task);
        if (!task) return out;
        task->resume();
        EXPECT_TRUE(waitFor([&] { return out->done.load(); }, 15));
        return out;
    }

    LoopbackServer server;
    std::shared_ptr<QXHTTPSessionManager> manager;
};

std::string bodyText(const SessionOutcome& o) { return o.object.isData() ? o.object.asData().toString() : std::string(); }

// ---- the request the factory builds ------------------------------------------------

TEST_F(SessionManagerTest, CookieTextMergesWithTheListedCookieHeader) {
    struct Case {
        std::string given;
        std::optional<std::string> listed;
        std::string expected;
    } cases[] = {{"a=1", "b=2", "a=1;b=2"}, {"a=1;", "b=2", "a=1;b=2"}, {"a=1", std::nullopt, "a=1"}};
    for (const auto& c : cases) {
        Factory f;
        f.URL = sessionURL("http://127.0.0.1/x");
        f.cookies = c.given;
        if (c.listed) f.headers = pf::Array{header("Cookie", *c.listed)};
        auto req = f.request(*manager);
        ASSERT_TRUE(req);
        EXPECT_EQ(req->valueForHTTPHeaderField("Cookie"), c.expected) << c.given;
    }
}

TEST_F(SessionManagerTest, ListedHeadersJoinExceptAgentLanguageAndCookie) {
    Factory f;
    f.URL = sessionURL("http://127.0.0.1/x");
    f.headers = pf::Array{header("X-Tag", "one"), header("X-Tag", "two"), header("User-Agent", "first"),
                          header("User-Agent", "second"), pf::Value("not a dictionary")};
    auto req = f.request(*manager);
    ASSERT_TRUE(req);
    std::string joined = req->valueForHTTPHeaderField("X-Tag").value_or("");
    EXPECT_EQ(joined.substr(0, 4), "one,");
    EXPECT_NE(joined.find("two"), std::string::npos);
    EXPECT_EQ(req->valueForHTTPHeaderField("User-Agent"), "second");

    f.agent = "given agent";
    req = f.request(*manager);
    EXPECT_EQ(req->valueForHTTPHeaderField("User-Agent"), "given agent");
}

TEST_F(SessionManagerTest, AcceptEncodingFollowsTheCompressionFlag) {
    struct Case {
        bool allowed;
        std::optional<std::string> given;
        std::optional<std::string> expected;
    } cases[] = {
        {true, std::nullopt, "gzip"},
        {true, "deflate", "deflate,gzip"},
        {true, "GZIP", "GZIP"},
        {false, "gzip", std::nullopt},
        {false, "deflate, gzip", "deflate"},
        {false, "gzip, deflate", ", deflate"},
        {false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        Factory f;
        f.URL = sessionURL("http://127.0.0.1/x");
        f.compressedResponse = c.allowed;
        if (c.given) f.headers = pf::Array{header("Accept-Encoding", *c.given)};
        auto req = f.request(*manager);
        ASSERT_TRUE(req);
        EXPECT_EQ(req->valueForHTTPHeaderField("Accept-Encoding"), c.expected)
            << c.allowed << " " << c.given.value_or("(none)");
    }
}

TEST_F(SessionManagerTest, GetParametersAreAppendedToTheQuery) {
    Factory f;
    f.URL = sessionURL("http://127.0.0.1/p?x=0");
    f.parameters = pf::Value(pf::Dictionary{{"b", pf::Value(2)}, {"a", pf::Value(1)}});
    EXPECT_EQ(f.request(*manager)->url.absoluteString(), "http://127.0.0.1/p?x=0&a=1&b=2");
    f.URL = sessionURL("http://127.0.0.1/p");
    EXPECT_EQ(f.request(*manager)->url.absoluteString(), "http://127.0.0.1/p?a=1&b=2");
    f.parameters = pf::Value();
    EXPECT_EQ(f.request(*manager)->url.absoluteString(), "http://127.0.0.1/p");
}

TEST_F(SessionManagerTest, PostWithoutParametersSendsAnEmptyForm) {
    Factory f;
    f.method = "POST";
    f.URL = sessionURL("http://127.0.0.1/p");
    auto req = f.request(*manager);
    ASSERT_TRUE(req);
    EXPECT_TRUE(req->body.empty());
    EXPECT_EQ(req->valueForHTTPHeaderField("Content-Type"), "application/x-www-form-urlencoded");

    f.headers = pf::Array{header("Content-Type", "text/plain")};
    EXPECT_EQ(f.request(*manager)->valueForHTTPHeaderField("Content-Type"), "text/plain");
}

TEST_F(SessionManagerTest, BasicAuthorizationWithoutPasswordEndsWithColon) {
    Factory f;
    f.URL = sessionURL("http://127.0.0.1/p");
    f.user = "reader";
    EXPECT_EQ(f.request(*manager)->valueForHTTPHeaderField("Authorization"), "Basic cmVhZGVyOg==");  // "reader:"
    f.password = "pw";
    EXPECT_EQ(f.request(*manager)->valueForHTTPHeaderField("Authorization"), "Basic cmVhZGVyOnB3");  // "reader:pw"
}

TEST_F(SessionManagerTest, OnlyGetAndPostMakeTasks) {
    for (std::string method : {"PUT", "HEAD", "DELETE", "PATCH"}) {
        Factory f;
        f.method = method;
        f.URL = sessionURL(server.url("/never"));
        EXPECT_FALSE(f.task(*manager)) << method;
    }
    Factory none;
    EXPECT_FALSE(none.task(*manager));
    Factory lowerCase;
    lowerCase.method = "get";
    lowerCase.URL = sessionURL(server.url("/never"));
    EXPECT_TRUE(lowerCase.task(*manager));
    EXPECT_EQ(server.hits("/never"), 0);  // tasks are handed out suspended
}

TEST_F(SessionManagerTest, BodyCompressionIsSkippedWhenAlreadyGzip) {
    auto serializer = manager->qxrequestSerializer();
    ASSERT_TRUE(serializer);
    pf::URLRequest req(sessionURL("http://127.0.0.1/"));
    req.body = pf::Data(std::string(1000, 'a'));
    std::optional<pf::Error> error;
    serializer->compressRequest(req, &error);
    EXPECT_FALSE(error);
    EXPECT_EQ(req.valueForHTTPHeaderField("Content-Encoding"), "gzip");
    EXPECT_LT(req.body.size(), 100u);

    pf::URLRequest already(sessionURL("http://127.0.0.1/"));
    already.body = pf::Data(std::string("plain"));
    already.setValue("GZIP", "Content-Encoding");
    serializer->compressRequest(already, &error);
    EXPECT_EQ(already.body.toString(), "plain");
}

// ---- over the loopback server -------------------------------------------------------------

TEST_F(SessionManagerTest, GetReachesTheServerWithQueryAgentAndCookies) {
    server.handle("/get", [](const LoopbackServer::Request&) { return text("hello"); });
    Factory f;
    f.URL = sessionURL(server.url("/get"));
    f.parameters = pf::Value(pf::Dictionary{{"q", pf::Value("a b")}});
    f.agent = "TestAgent/1";
    f.cookies = "k=v";
    // The session's cookie jar replaces a Cookie header of its own accord, so
    // the given text is checked with the jar out of the way.
    f.handleCookies = false;
    auto out = run(f);
    EXPECT_FALSE(out->error);
    EXPECT_EQ(bodyText(*out), "hello");
    ASSERT_TRUE(out->response);
    EXPECT_EQ(out->response->statusCode, 200);
    auto seen = server.requests().back();
    EXPECT_EQ(seen.query, "q=a%20b");
    EXPECT_EQ(seen.header("User-Agent"), "TestAgent/1");
    EXPECT_EQ(seen.header("Cookie"), "k=v");
    EXPECT_NE(seen.header("Accept-Language"), "");
    // The collected bytes are attached to the response as well.
    auto attached = attachmentOf(out->response);
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->resDownloadData().value_or(pf::Data()).toString(), "hello");
}

TEST_F(SessionManagerTest, PostSendsAFormBody) {
    server.handle("/form", [](const LoopbackServer::Request& r) { return text(r.body); });
    Factory f;
    f.method = "POST";
    f.URL = sessionURL(server.url("/form"));
    f.parameters = pf::Value(pf::Dictionary{{"name", pf::Value("Ann & Bob")}, {"id", pf::Value(7)}});
    auto out = run(f);
    EXPECT_EQ(bodyText(*out), "id=7&name=Ann%20%26%20Bob");
    EXPECT_EQ(server.requests().back().header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(SessionManagerTest, MultipartSendsListedPartsInOrderThenTheBodyHook) {
    server.handle("/upload", [](const LoopbackServer::Request& r) { return text(r.body); });
    auto dir = lunvex::test::makeTempDir("mp");
    std::string filePath = (dir / "note.txt").string();
    std::ofstream(filePath) << "file contents";

    Factory f;
    f.method = "POST";
    f.URL = sessionURL(server.url("/upload"));
    f.multipart = true;
    f.parts = pf::Array{
        pf::Value(pf::Dictionary{{"title", pf::Value("Hello")}}),
        pf::Value(pf::Dictionary{{"count", pf::Value(3)}}),
        pf::Value(pf::Dictionary{{"key", pf::Value("blob")},
                                 {"fileName", pf::Value("b.bin")},
                                 {"contentType", pf::Value("application/octet-stream")},
                                 {"data", pf::Value(pf::Data(std::string("BYTES")))}}),
        pf::Value(pf::Dictionary{{"key", pf::Value("doc")},
                                 {"fileName", pf::Value("note.txt")},
                                 {"contentType", pf::Value("text/plain")},
                                 {"data", pf::Value(filePath)}}),
        pf::Value(pf::Dictionary{{"key", pf::Value("gone")},
                                 {"fileName", pf::Value("x")},
                                 {"contentType", pf::Value("text/plain")},
                                 {"data", pf::Value((dir / "missing").string())}}),
    };
    f.body = [](MultipartFormData& form) { form.appendPartWithFormData(pf::Data(std::string("last")), "tail"); };
    auto out = run(f);
    EXPECT_FALSE(out->error);
    std::string body = bodyText(*out);
    auto at = [&](const std::string& s) { return body.find(s); };
    ASSERT_NE(at("name=\"title\""), std::string::npos) << body;
    EXPECT_LT(at("name=\"title\""), at("name=\"count\""));
    EXPECT_LT(at("name=\"count\""), at("name=\"blob\"; filename=\"b.bin\""));
    EXPECT_LT(at("BYTES"), at("name=\"doc\"; filename=\"note.txt\""));
    EXPECT_LT(at("file contents"), at("name=\"tail\""));
    EXPECT_EQ(at("name=\"gone\""), std::string::npos);
    std::string type = server.requests().back().header("Content-Type");
    EXPECT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u) << type;
}

TEST_F(SessionManagerTest, MultipartWithoutPartsKeepsTheFormBody) {
    server.handle("/upload", [](const LoopbackServer::Request& r) { return text(r.body); });
    Factory f;
    f.method = "POST";
    f.URL = sessionURL(server.url("/upload"));
    f.multipart = true;
    f.parameters = pf::Value(pf::Dictionary{{"a", pf::Value(1)}});
    auto out = run(f);
    EXPECT_EQ(bodyText(*out), "a=1");
    EXPECT_EQ(server.requests().back().header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(SessionManagerTest, BasicCredentialsOpenAProtectedPath) {
    server.basicAuth("/private", "reader", "secret", "inside");
    Factory f;
    f.URL = sessionURL(server.url("/private"));
    f.user = "reader";
    f.password = "secret";
    auto out = run(f);
    EXPECT_FALSE(out->error);
    EXPECT_EQ(out->response->statusCode, 200);
    EXPECT_EQ(bodyText(*out), "inside");
}

TEST_F(SessionManagerTest, AuthorizationStaysWithItsOrigin) {
    server.handle("/final", [](const LoopbackServer::Request&) { return text("end"); });
    server.redirect("/same", server.url("/final"));
    server.redirect("/other", server.url("/final", "127.0.0.2"));
    for (std::string host : {"127.0.0.1", "127.0.0.2"}) {
        Factory f;
        f.URL = sessionURL(server.url(host == "127.0.0.1" ? "/same" : "/other"));
        f.user = "reader";
        f.password = "secret";
        auto out = run(f);
        EXPECT_FALSE(out->error);
        auto seen = server.requests().back();
        EXPECT_EQ(seen.path, "/final");
        if (host == "127.0.0.1") EXPECT_NE(seen.header("Authorization"), "") << "same origin keeps it";
        else EXPECT_EQ(seen.header("Authorization"), "") << "another host never sees it";
    }
}

TEST_F(SessionManagerTest, TaskHooksWinOverSessionWideCallbacks) {
    server.handle("/end", [](const LoopbackServer::Request&) { return text("body"); });
    server.redirect("/hop", server.url("/end"));
    std::atomic<int> sessionResponses{0}, sessionRedirects{0}, taskResponses{0}, taskRedirects{0};
    manager->setDataTaskDidReceiveResponseBlock([&](pf::URLSession&, pf::URLSessionTask&, const pf::HTTPURLResponse&) {
        ++sessionResponses;
        return ResponseDisposition::Cancel;
    });
    manager->setTaskWillPerformHTTPRedirectionBlock(
        [&](pf::URLSession&, pf::URLSessionTask&, const pf::HTTPURLResponse&, const pf::URLRequest&) {
            ++sessionRedirects;
            return std::optional<pf::URLRequest>();
        });

    // Without task hooks the session-wide ones decide: the redirect is refused.
    Factory plain;
    plain.URL = sessionURL(server.url("/hop"));
    auto refused = run(plain);
    EXPECT_EQ(sessionRedirects.load(), 1);
    EXPECT_EQ(sessionResponses.load(), 1);
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->code, pf::URLErrorCancelled);

    Factory f;
    f.URL = sessionURL(server.url("/hop"));
    f.hooks.willRedirect = [&](pf::URLSession&, pf::URLSessionTask&, const pf::HTTPURLResponse&,
                               const pf::URLRequest& proposed) {
        ++taskRedirects;
        return std::optional<pf::URLRequest>(proposed);
    };
    f.hooks.receiveResponse = [&](pf::URLSession&, pf::URLSessionTask&, const pf::HTTPURLResponse&) {
        ++taskResponses;
        return ResponseDisposition::Allow;
    };
    auto out = run(f);
    EXPECT_FALSE(out->error);
    EXPECT_EQ(bodyText(*out), "body");
    EXPECT_EQ(taskRedirects.load(), 1);
    EXPECT_EQ(taskResponses.load(), 1);
    EXPECT_EQ(sessionRedirects.load(), 1);
    EXPECT_EQ(sessionResponses.load(), 1);
}

TEST_F(SessionManagerTest, CompletionRunsOnThePrivateCompletionQueue) {
    server.handle("/q", [](const LoopbackServer::Request&) { return text("x"); });
    auto queue = manager->completionQueue();
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->label().rfind("com.dravon.httpbaserequest.serial_creation_", 0), 0u);
    EXPECT_TRUE(queue->isSerial());
    auto other = QXHTTPSessionManager::initWithSessionConfiguration(pf::URLSessionConfiguration{});
    EXPECT_NE(other->completionQueue()->label(), queue->label());

    std::atomic<pf::DispatchQueue*> dataQueue{nullptr};
    Factory f;
    f.URL = sessionURL(server.url("/q"));
    f.hooks.didReceiveData = [&](pf::URLSession&, pf::URLSessionTask&, const pf::Data&) {
        dataQueue = pf::DispatchQueue::current();
    };
    auto out = run(f);
    EXPECT_EQ(out->queue, queue.get());
    EXPECT_EQ(dataQueue.load(), manager->operationQueue().get());
}

TEST_F(SessionManagerTest, RejectedStatusFailsWithBadServerResponse) {
    server.handle("/missing", [](const LoopbackServer::Request&) {
        auto r = text("nope");
        r.status = 404;
        return r;
    });
    Factory f;
    f.URL = sessionURL(server.url("/missing"));
    auto out = run(f);
    ASSERT_TRUE(out->error);
    EXPECT_EQ(out->error->domain, kHTTPClientURLResponseSerializationErrorDomain);
    EXPECT_EQ(out->error->code, -1011);
    EXPECT_EQ(out->error->localizedDescription(), "Request failed: not found (404)");
    EXPECT_EQ(bodyText(*out), "nope");  // the data is still handed back
}

TEST_F(SessionManagerTest, DestinationDecidesWhereCollectedDataGoes) {
    server.handle("/d", [](const LoopbackServer::Request&) { return text("payload"); });
    auto dir = lunvex::test::makeTempDir("dest");

    // No destination: the temporary file goes away, the data is the result.
    std::string seenTemporary;
    Factory none;
    none.URL = sessionURL(server.url("/d"));
    none.hooks.destination = [&](pf::URLSession&, pf::URLSessionTask&, const pf::URL& temporary,
                                 const HTTPResponsePtr&) -> std::optional<pf::URL> {
        seenTemporary = temporary.path();
        return std::nullopt;
    };
    auto out = run(none);
    EXPECT_EQ(bodyText(*out), "payload");
    EXPECT_FALSE(seenTemporary.empty());
    EXPECT_FALSE(std::filesystem::exists(seenTemporary));
    EXPECT_FALSE(attachmentOf(out->response)->resDestinationPath());

    // The temporary file itself: nothing is moved, the result is its URL.
    Factory same;
    same.URL = sessionURL(server.url("/d"));
    same.hooks.destination = [](pf::URLSession&, pf::URLSessionTask&, const pf::URL& temporary,
                                const HTTPResponsePtr&) -> std::optional<pf::URL> { return temporary; };
    out = run(same);
    ASSERT_TRUE(out->object.isString());
    auto placed = pf::URL::parse(out->object.asString());
    ASSERT_TRUE(placed);
    std::ifstream in(placed->path());
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents, "payload");
    std::filesystem::remove(placed->path());

    // Another file: the data is moved there and both paths are attached.
    std::string target = (dir / "saved.txt").string();
    Factory other;
    other.URL = sessionURL(server.url("/d"));
    other.hooks.destination = [&](pf::URLSession&, pf::URLSessionTask&, const pf::URL&,
                                  const HTTPResponsePtr&) -> std::optional<pf::URL> {
        return pf::URL::fileURLWithPath(target);
    };
    out = run(other);
    EXPECT_EQ(out->object.asString(), pf::URL::fileURLWithPath(target).absoluteString());
    std::ifstream saved(target);
    std::string savedContents((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(savedContents, "payload");
    auto attached = attachmentOf(out->response);
    EXPECT_EQ(attached->resDestinationPath()->path(), target);
    EXPECT_TRUE(attached->resDownloadSourcePath());
}

TEST_F(SessionManagerTest, EnabledDestinationMakesAGetADownload) {
    LoopbackServer::Response big;
    big.streamBytes = 300000;
    server.handle("/file", [big](const LoopbackServer::Request&) { return big; });
    auto dir = lunvex::test::makeTempDir("dl");
    std::string target = (dir / "file.bin").string();
    std::atomic<std::int64_t> lastProgress{0};
    Factory f;
    f.URL = sessionURL(server.url("/file"));
    f.enableDestination = true;
    f.hooks.destination = [&](pf::URLSession&, pf::URLSessionTask&, const pf::URL&,
                              const HTTPResponsePtr& response) -> std::optional<pf::URL> {
        EXPECT_TRUE(response);
        return pf::URL::fileURLWithPath(target);
    };
    f.hooks.downloadProgress = [&](const ProgressPtr& p) { lastProgress = p->completedUnitCount(); };
    auto task = f.task(*manager);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->kind(), pf::URLSessionTask::Kind::Download);
    auto out = run(f);
    EXPECT_FALSE(out->error);
    EXPECT_EQ(std::filesystem::file_size(target), 300000u);
    EXPECT_EQ(lastProgress.load(), 300000);
    EXPECT_EQ(out->object.asString(), pf::URL::fileURLWithPath(target).absoluteString());
}

TEST_F(SessionManagerTest, FailedTaskCarriesItsCompletionInformation) {
    server.handle("/slow", [](const LoopbackServer::Request&) {
        auto r = text("late");
        r.delayMs = 3000;
        return r;
    });
    std::atomic<bool> done{false};
    Factory f;
    f.URL = sessionURL(server.url("/slow"));
    f.timeout = 0.5;
    f.hooks.completionHandler = [&](const HTTPResponsePtr&, const pf::Value& object, const std::optional<pf::Error>& e) {
        EXPECT_TRUE(object.isNull());
        EXPECT_TRUE(e && e->code == pf::URLErrorTimedOut);
        done = true;
    };
    auto task = f.task(*manager);
    task->resume();
    ASSERT_TRUE(waitFor([&] { return done.load(); }, 15));
    auto info = HTTPClientSessionManager::customUserInfo(*task);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->contains(kHTTPClientNetworkingTaskDidCompleteErrorKey));
    EXPECT_TRUE(info->contains(kHTTPClientNetworkingTaskDidCompleteResponseSerializerKey));
}

TEST_F(SessionManagerTest, RedirectLoopOverPlainHTTPKeepsItsErrorAndCountsTheRedirects) {
    server.redirect("/loop", server.url("/loop"), 301);
    std::atomic<bool> done{false};
    std::optional<pf::Error> error;
    Factory f;
    f.URL = sessionURL(server.url("/loop"));
    f.hooks.completionHandler = [&](const HTTPResponsePtr&, const pf::Value&, const std::optional<pf::Error>& e) {
        error = e;
        done = true;
    };
    auto task = f.task(*manager);
    task->resume();
    ASSERT_TRUE(waitFor([&] { return done.load(); }, 15));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, pf::URLErrorHTTPTooManyRedirects);
    auto info = HTTPClientSessionManager::customUserInfo(*task);
    ASSERT_TRUE(info);
    // Every hop but the refused last one was followed.
    EXPECT_EQ(info->get(kCustomRedirectCountKey).integerValue(), manager->sessionConfiguration().maximumRedirects);
}

TEST_F(SessionManagerTest, ChallengeHookCredentialAnswersAndNoCredentialKeepsDefaultHandling) {
    server.basicAuth("/guarded", "reader", "secret", "welcome");
    // Without a credential first: the session remembers accepted credentials afterwards.
    Factory refuse;
    refuse.URL = sessionURL(server.url("/guarded"));
    refuse.hooks.authenticationChallenge = [](pf::URLSession&, pf::URLSessionTask&, const AuthenticationChallenge&,
                                              std::optional<Credential>&) {
        return ChallengeDisposition::PerformDefaultHandling;
    };
    auto out = run(refuse);
    ASSERT_TRUE(out->response);
    EXPECT_EQ(out->response->statusCode, 401);
    ASSERT_TRUE(out->error);
    EXPECT_EQ(out->error->code, -1011);

    std::atomic<int> asked{0};
    Factory f;
    f.URL = sessionURL(server.url("/guarded"));
    f.hooks.authenticationChallenge = [&](pf::URLSession&, pf::URLSessionTask&, const AuthenticationChallenge& ch,
                                          std::optional<Credential>& credential) {
        ++asked;
        EXPECT_FALSE(ch.isServerTrust());
        credential = Credential::withUser("reader", "secret");
        return ChallengeDisposition::UseCredential;
    };
    out = run(f);
    EXPECT_EQ(asked.load(), 1);
    EXPECT_FALSE(out->error);
    EXPECT_EQ(bodyText(*out), "welcome");
}

TEST_F(SessionManagerTest, UploadProgressAndCompletionNotification) {
    server.handle("/up", [](const LoopbackServer::Request& r) { return text(std::to_string(r.body.size())); });
    std::atomic<int> notified{0};
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        kHTTPClientNetworkingTaskDidCompleteNotification, nullptr, nullptr, [&](const pf::Notification&) { ++notified; });
    std::atomic<std::int64_t> sent{0}, total{0};
    Factory f;
    f.method = "POST";
    f.URL = sessionURL(server.url("/up"));
    f.multipart = true;
    f.parts = pf::Array{pf::Value(pf::Dictionary{{"big", pf::Value(pf::Data(std::string(200000, 'z')))}})};
    f.hooks.uploadProgress = [&](const ProgressPtr& p) {
        sent = p->completedUnitCount();
        total = p->totalUnitCount();
    };
    auto out = run(f);
    EXPECT_FALSE(out->error);
    EXPECT_GT(total.load(), 200000);
    EXPECT_EQ(sent.load(), total.load());
    EXPECT_EQ(bodyText(*out), std::to_string(total.load()));
    EXPECT_TRUE(waitFor([&] { return notified.load() >= 1; }));
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(SessionCacheTest, CacheHookThatGivesNothingKeepsTheResponseOutOfTheCache) {
    LoopbackServer server;
    server.handle("/cached", [](const LoopbackServer::Request&) {
        auto r = text("fresh");
        r.headers.push_back({"Cache-Control", "max-age=600"});
        return r;
    });
    server.handle("/kept", [](const LoopbackServer::Request&) {
        auto r = text("fresh");
        r.headers.push_back({"Cache-Control", "max-age=600"});
        return r;
    });
    pf::URLSessionConfiguration config;
    config.cacheDirectory = (lunvex::test::makeTempDir("cache") / "http").string();
    config.cacheCapacity = 10 * 1024 * 1024;
    auto manager = QXHTTPSessionManager::initWithSessionConfiguration(config);
    auto fetch = [&](const std::string& path, bool refuse) {
        std::atomic<bool> done{false};
        Factory f;
        f.URL = sessionURL(server.url(path));
        f.cachePolicy = 0;
        if (refuse)
            f.hooks.willCacheResponse = [](pf::URLSession&, pf::URLSessionTask&, const pf::HTTPURLResponse&) {
                return std::optional<pf::HTTPURLResponse>();
            };
        f.hooks.completionHandler = [&](const HTTPResponsePtr&, const pf::Value&, const std::optional<pf::Error>&) {
            done = true;
        };
        f.task(*manager)->resume();
        EXPECT_TRUE(waitFor([&] { return done.load(); }, 15));
    };
    // A task completes once its entry is stored, so back-to-back fetches
    // (offering gzip, as every request of the kit does) are served from it.
    for (int i = 0; i < 3; ++i) fetch("/cached", true);
    EXPECT_EQ(server.hits("/cached"), 3);
    for (int i = 0; i < 3; ++i) fetch("/kept", false);
    EXPECT_EQ(server.hits("/kept"), 1);
}

// ---- throughput samples -------------------------------------------------------------------

TEST(SpeedProgressTest, FirstSampleStoresZeroAndLaterOnesMeasureFromIt) {
    auto p = Progress::create();
    p->setTotalUnitCount(10000);
    p->setCompletedUnitCount(500);
    HTTPClientSessionManager::speedProgress(p, 1000.2);
    EXPECT_EQ(p->userInfoObject(kProgressFileCompletedCountKey).integerValue(), 0);
    EXPECT_DOUBLE_EQ(p->userInfoObject(kProgressThroughputKey).doubleValue(), 0.0);
    EXPECT_DOUBLE_EQ(p->userInfoObject(kProgressEstimatedTimeRemainingKey).doubleValue(), 1000.2);

    // Within the same second (the stamp is read as whole seconds): nothing changes.
    p->setCompletedUnitCount(900);
    HTTPClientSessionManager::speedProgress(p, 1000.9);
    EXPECT_EQ(p->userInfoObject(kProgressFileCompletedCountKey).integerValue(), 0);
    EXPECT_DOUBLE_EQ(p->userInfoObject(kProgressEstimatedTimeRemainingKey).doubleValue(), 1000.2);

    p->setCompletedUnitCount(3000);
    HTTPClientSessionManager::speedProgress(p, 1002.0);
    EXPECT_EQ(p->userInfoObject(kProgressFileCompletedCountKey).integerValue(), 3000);
    EXPECT_DOUBLE_EQ(p->userInfoObject(kProgressThroughputKey).doubleValue(), 3000.0 / 2.0);
}

// ---- the shared instance --------------------------------------------------------------------

TEST(SharedSessionManagerTest, DefaultInstanceHasTheKitsConfiguration) {
    auto shared = QXHTTPSessionManager::defaultInstance();
    EXPECT_EQ(shared, QXHTTPSessionManager::defaultInstance());
    EXPECT_TRUE(shared->qxrequestSerializer());
    EXPECT_TRUE(shared->qxresponseSerializer());
    ASSERT_TRUE(shared->securityPolicy());
    EXPECT_EQ(shared->securityPolicy()->pinningMode(), SSLPinningMode::None);
    EXPECT_FALSE(shared->securityPolicy()->allowInvalidCertificates());
    EXPECT_TRUE(shared->securityPolicy()->validatesDomainName());
    const QXURLCache& cache = QXHTTPSessionManager::defaultURLCache();
    EXPECT_EQ(cache.memoryCapacity, 20971520u);
    EXPECT_EQ(cache.diskCapacity, 157286400u);
    EXPECT_EQ(std::filesystem::path(cache.diskPath).filename(), "QXHTTPNetSessionCache");
    EXPECT_EQ(shared->sessionConfiguration().cacheDirectory, cache.diskPath);
    EXPECT_EQ(std::filesystem::path(QXHTTPSessionManager::PathfsCachedData()).filename(), "fsCachedData");

    std::atomic<int> ran{0};
    QXAURLRequestBaseManager_creation_task_safely([&] { ++ran; });
    EXPECT_EQ(ran.load(), 1);
    QXAURLRequestBaseManager_creation_task([&] { ++ran; });
    EXPECT_TRUE(waitFor([&] { return ran.load() == 2; }));
    EXPECT_EQ(QXAURLRequestBaseManager_queue_concurrent()->label(), "com.dravon.httpbaserequest.conc_creation");
}

}  // namespace
