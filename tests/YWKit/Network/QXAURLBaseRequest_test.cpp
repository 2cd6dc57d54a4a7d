// ctest-labels: unit
// Not under ThreadSanitizer: these runs go through libsoup's cache writer, GIO's
// stream threads and SQLite, whose hand-overs it cannot see.
#include "YWKit/Network/QXAURLBaseRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "ChineseText.h"
#include "FixedUserAgent.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "YWKit/Network/NSString+HttpUserAgent.h"
#include "YWKit/Network/QXHTTPRequest.h"
#include "YWKit/Network/QXHTTPSessionManager.h"
#include "YWKit/Network/QXHttpUserAgent.h"
#include "YWKit/Text/QXCharsetConvert.h"
#include "foundation/crypto/Gzip.h"
#include "foundation/dispatch/RunLoop.h"
#include "foundation/http/URLError.h"

using lunvex::test::LoopbackServer;
using lunvex::test::contains;
using lunvex::test::encode;
using lunvex::test::kSimplified;
using lunvex::test::kTraditional;
using lunvex::test::waitFor;
using yw::QXAURLBaseRequest;
using yw::QXHTTPRequest;
using yw::QXHTTPRequestPtr;

namespace {

pf::URL parsedURL(const std::string& text) { return *pf::URL::parse(text); }

LoopbackServer::Response ok(std::string body, std::string type = "text/plain") {
    LoopbackServer::Response r;
    r.headers = {{"Content-Type", std::move(type)}};
    r.body = std::move(body);
    return r;
}

// Runs the request and waits for its completion block.
struct Outcome {
    std::atomic<bool> done{false};
    std::mutex m;
    std::vector<std::string> events;
    std::optional<pf::Error> error;
    std::optional<pf::Data> data;
    std::optional<pf::URL> location;
    int cancelCount = 0;

    void note(const std::string& e) {
        std::lock_guard lk(m);
        events.push_back(e);
    }
    std::vector<std::string> all() {
        std::lock_guard lk(m);
        return events;
    }
};

std::shared_ptr<Outcome> watch(const yw::QXAURLBaseRequestPtr& request) {
    auto o = std::make_shared<Outcome>();
    request->cancelBlock = [o](const auto&, const auto&, const pf::Error& e) {
        std::lock_guard lk(o->m);
        ++o->cancelCount;
        o->events.push_back("cancel " + std::to_string(e.code));
    };
    request->failureBlock = [o](const auto&, const auto&, const pf::Error& e) { o->note("failure " + std::to_string(e.code)); };
    request->successBlock = [o](const auto&, const auto&, const std::optional<pf::Data>&, const std::optional<pf::URL>&) {
        o->note("success");
    };
    request->completionBlock = [o](const auto&, const auto&, const std::optional<pf::Data>& data,
                                   const std::optional<pf::URL>& location, const std::optional<pf::Error>& error) {
        {
            std::lock_guard lk(o->m);
            o->events.push_back("completion");
            o->error = error;
            o->data = data;
            o->location = location;
        }
        o->done = true;
    };
    return o;
}

std::shared_ptr<Outcome> run(const yw::QXAURLBaseRequestPtr& request) {
    auto o = watch(request);
    EXPECT_TRUE(request->start());
    EXPECT_TRUE(waitFor([&] { return o->done.load(); }, 20.0));
    return o;
}

// Counts the redirect hook of every hop.
class CountingRequest : public QXHTTPRequest {
public:
    using QXHTTPRequest::QXHTTPRequest;
    std::atomic<int> willRedirect{0};
    std::atomic<int> shouldAsk{0};
    bool inner_requestShouldRedirctToURL(const pf::URL&) override {
        ++shouldAsk;
        return true;
    }
    void inner_requestWillRedirctRequest(const pf::URLRequest&) override { ++willRedirect; }
};

}  // namespace

TEST(QXAURLBaseRequest, NewRequestDefaults) {
    auto a = QXHTTPRequest::requestWithURL(parsedURL("http://127.0.0.1/"));
    auto b = QXHTTPRequest::requestWithURL(parsedURL("http://127.0.0.1/"));
    EXPECT_DOUBLE_EQ(a->timeoutInterval, 20.0);
    EXPECT_EQ(a->redirectMax, 10);
    EXPECT_EQ(a->postFormat, 1);
    EXPECT_EQ(a->customResponseEncodingName, "utf-8");
    EXPECT_EQ(a->queue(), QXAURLBaseRequest::sharedQueue());
    EXPECT_EQ(b->requestID(), a->requestID() + 1);
    EXPECT_EQ(a->originalURL, a->url());
    EXPECT_EQ(a->currentRequestMethod(), "GET");
    EXPECT_FALSE(a->isStart());
    EXPECT_FALSE(a->allowInvalidCertificates());
    // The caller's wish is recorded; the shared policy keeps refusing.
    a->setAllowInvalidCertificates(true);
    EXPECT_TRUE(a->allowInvalidCertificates());
    ASSERT_TRUE(a->securityPolicy);
    EXPECT_FALSE(a->securityPolicy->allowInvalidCertificates());
    EXPECT_FALSE(QXAURLBaseRequest::shareSessionManager()->securityPolicy()->allowInvalidCertificates());
}

TEST(QXAURLBaseRequest, UrlChangesAreObservable) {
    auto r = QXHTTPRequest::requestWithURL(parsedURL("http://127.0.0.1/a"));
    std::vector<std::string> seen;
    r->addObserver("url", [&](pf::Object&, const pf::KeyChange& c) {
        seen.push_back(c.oldValue.asString() + " -> " + c.newValue.asString());
    });
    r->setUrl(parsedURL("http://127.0.0.1/a"));  // equal: no announcement
    r->setUrl(parsedURL("http://127.0.0.1/b"));
    EXPECT_EQ(seen, (std::vector<std::string>{"http://127.0.0.1/a -> http://127.0.0.1/b"}));
}

TEST(QXAURLBaseRequest, StartWithoutURLFailsQuietly) {
    auto r = QXHTTPRequest::create();
    auto o = watch(r);
    EXPECT_FALSE(r->start());
    EXPECT_FALSE(r->isStart());
    EXPECT_TRUE(o->all().empty());
}

TEST(QXAURLBaseRequest, HeaderEntriesAndUserAgentToken) {
    auto r = QXHTTPRequest::requestWithURL(parsedURL("http://127.0.0.1/"));
    r->addRequestHeader("user-agent", "Agent/1");
    r->addRequestHeader("User-Agent", "Agent/2");
    r->addRequestHeader("X-Empty", std::nullopt);
    auto lowered = r->getRequestHeader("user-agent");
    ASSERT_TRUE(lowered);
    EXPECT_TRUE(yw::isMatchQXUseragent(*lowered)) << *lowered;
    r->setRequestHeader("User-Agent", "Agent/3");
    // The exact-case set removes "User-Agent" entries only.
    EXPECT_TRUE(r->getRequestHeader("user-agent").has_value());
    auto upper = r->getRequestHeader("User-Agent");
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->rfind("Agent/3", 0), 0u);
    EXPECT_EQ(r->getRequestHeader("X-EMPTY", true), "");
    EXPECT_FALSE(r->getRequestHeader("X-EMPTY"));

    r->setRequestHeaderRangeValue(42);
    auto dict = r->requestHTTPHeaders();
    EXPECT_EQ(dict.get("Range").asString(), "bytes=42-");
    EXPECT_TRUE(dict.contains("user-agent"));
}

TEST(QXAURLBaseRequest, UserFlagsCopyOnWrite) {
    auto r = QXHTTPRequest::requestWithURL(parsedURL("http://127.0.0.1/"));
    EXPECT_TRUE(r->userInfo().empty());
    r->setUserFlag(pf::Value(true), std::string("image"));
    r->setUserFlag(pf::Value(1), std::nullopt);
    EXPECT_TRUE(r->getUserFlagForKey("image").boolValue());
    r->removeUserFlagWithKey("image");
    EXPECT_TRUE(r->getUserFlagForKey("image").isNull());
}

TEST(QXAURLBaseRequest, MD5OfText) {
    EXPECT_EQ(QXAURLBaseRequest::MD5String(std::string("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_FALSE(QXAURLBaseRequest::MD5String(std::nullopt));
}

TEST(QXAURLBaseRequest, GetSendsHeadersCookiesAndReportsSuccess) {
    LoopbackServer server;
    server.handle("/page", [](const LoopbackServer::Request&) { return ok("hello"); });
    auto r = QXHTTPRequest::requestWithURL(parsedURL(server.url("/page")));
    r->setRequestHeaderReferer(std::string("http://127.0.0.1/ref"));
    auto o = run(r);
    EXPECT_EQ(o->all(), (std::vector<std::string>{"success", "completion"}));
    EXPECT_FALSE(o->error);
    EXPECT_EQ(r->responseStatusCode(), 200);
    ASSERT_TRUE(o->data);
    EXPECT_EQ(o->data->toString(), "hello");
    EXPECT_EQ(r->responseUTF8String(true), "hello");
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].header("Referer"), "http://127.0.0.1/ref");
    EXPECT_TRUE(yw::isMatchQXUseragent(seen[0].header("User-Agent"))) << seen[0].header("User-Agent");
    // After a start the headers as sent.
    EXPECT_TRUE(r->requestHTTPHeaders().contains("User-Agent"));
    // The completion block runs before the request marks itself finished
    // and leaves the shared queue, so those are waited for.
    EXPECT_TRUE(waitFor([&] { return r->innerFinished(); }, 5.0));
    EXPECT_TRUE(r->completed());
    EXPECT_TRUE(waitFor([&] { return r->queue() == nullptr; }, 5.0)) << "the first completion takes it off the queue";
}

TEST(QXAURLBaseRequest, TenRedirectsAreFollowedAndTheEleventhIsNot) {
    LoopbackServer server;
    for (int i = 0; i <= 11; ++i)
        server.redirect("/hop/" + std::to_string(i), server.url("/hop/" + std::to_string(i + 1)));
    server.handle("/hop/12", [](const LoopbackServer::Request&) { return ok("end"); });
    auto r = std::make_shared<CountingRequest>(parsedURL(server.url("/hop/0")));
    std::atomic<int> headerEvents{0};
    r->didReceiveResponseHeaderBlock = [&](const auto&, const pf::Dictionary&) { ++headerEvents; };
    auto o = run(r);
    EXPECT_FALSE(o->error);
    EXPECT_EQ(o->all(), (std::vector<std::string>{"success", "completion"}));
    EXPECT_EQ(r->redirectCount(), 10);
    EXPECT_EQ(r->responseStatusCode(), 302);  // the 11th redirect response is the result
    EXPECT_EQ(r->willRedirect.load(), 10);
    EXPECT_EQ(r->shouldAsk.load(), 10);
    EXPECT_EQ(headerEvents.load(), 12);  // 11 redirect responses, then the one delivered
    EXPECT_EQ(r->url(), parsedURL(server.url("/hop/10")));
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(server.hits("/hop/" + std::to_string(i)), 1) << i;
    EXPECT_EQ(server.hits("/hop/11"), 0);
}

TEST(QXAURLBaseRequest, RedirectsOffFollowsNothing) {
    LoopbackServer server;
    server.redirect("/from", server.url("/to"));
    server.handle("/to", [](const LoopbackServer::Request&) { return ok("to"); });
    auto r = QXHTTPRequest::requestWithURL(parsedURL(server.url("/from")));
    r->shouldRedirect = false;
    auto o = run(r);
    EXPECT_FALSE(o->error);
    EXPECT_EQ(r->responseStatusCode(), 302);
    EXPECT_EQ(r->redirectCount(), 0);
    EXPECT_EQ(server.hits("/to"), 0);
}

TEST(QXAURLBaseRequest, CredentialsStayWithTheirOrigin) {
    LoopbackServer server;
    server.redirect("/same", server.url("/landing"));
    server.redirect("/away", server.url("/landing", "127.0.0.2"));
    server.handle("/landing", [](const LoopbackServer::Request&) { return ok("landed"); });

    auto same = QXHTTPRequest::requestWithURL(parsedURL(server.url("/same")));
    same->setAuthorizationHeaderFieldWithUsername(std::string("user"), std::string("secret"));
    run(same);
    auto away = QXHTTPRequest::requestWithURL(parsedURL(server.url("/away")));
    away->setAuthorizationHeaderFieldWithUsername(std::string("user"), std::string("secret"));
    away->addRequestHeader("Authorization", "Bearer token");
    run(away);
    EXPECT_EQ(away->url(), parsedURL(server.url("/landing", "127.0.0.2")));

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 4u);
    const std::string basic = "Basic dXNlcjpzZWNyZXQ=";
    EXPECT_EQ(seen[0].path, "/same");
    EXPECT_EQ(seen[0].header("Authorization"), basic);
    EXPECT_EQ(seen[1].path, "/landing");
    EXPECT_EQ(seen[1].header("Authorization"), basic);  // same origin keeps it
    EXPECT_EQ(seen[2].path, "/away");
    EXPECT_NE(seen[2].header("Authorization"), "");
    EXPECT_EQ(seen[3].path, "/landing");
    EXPECT_EQ(seen[3].host.rfind("127.0.0.2", 0), 0u);
    EXPECT_EQ(seen[3].header("Authorization"), "");     // another host loses it

    // A later run from the redirected URL does not take them along either.
    run(away);
    seen = server.requests();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[4].header("Authorization"), "");
}

TEST(QXAURLBaseRequest, CancelReportsOnceThenFailureAndCompletion) {
    LoopbackServer server;
    server.handle("/slow", [](const LoopbackServer::Request&) {
        auto r = ok("late");
        r.delayMs = 3000;
        return r;
    });
    auto r = QXHTTPRequest::requestWithURL(parsedURL(server.url("/slow")));
    auto o = watch(r);
    std::optional<pf::Error> cancelError;
    r->cancelBlock = [&, o](const auto&, const auto& response, const pf::Error& e) {
        std::lock_guard lk(o->m);
        ++o->cancelCount;
        o->events.push_back("cancel");
        cancelError = e;
        EXPECT_FALSE(response);
    };
    ASSERT_TRUE(r->start());
    ASSERT_TRUE(waitFor([&] { return server.hits("/slow") == 1; }));
    r->cancel();
    r->cancel();
    EXPECT_TRUE(r->isCancelled());
    EXPECT_TRUE(r->innerFinished());
    ASSERT_TRUE(waitFor([&] { return o->done.load(); }));
    auto events = o->all();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "cancel");
    EXPECT_EQ(events[1], "failure -999");
    EXPECT_EQ(events[2], "completion");
    EXPECT_EQ(o->cancelCount, 1);
    ASSERT_TRUE(cancelError);
    EXPECT_EQ(cancelError->code, -999);
    EXPECT_EQ(cancelError->domain, pf::kURLErrorDomain);
    EXPECT_EQ(cancelError->userInfo.get(yw::kQXLocalizedFailureReasonErrorKey).asString(),
              "[QXHTTPRequest] cancelled URL request: " + server.url("/slow"));
    EXPECT_TRUE(r->isCancelError());
}

TEST(QXAURLBaseRequest, RefusedResponseEndsAsCancelFailureCompletion) {
    LoopbackServer server;
    server.handle("/refuse", [](const LoopbackServer::Request&) { return ok("body"); });
    auto r = QXHTTPRequest::requestWithURL(parsedURL(server.url("/refuse")));
    r->allowReceiveResponseBlock = [](const auto&, const yw::QXURLResponse&) { return false; };
    auto o = run(r);
    EXPECT_EQ(o->all(), (std::vector<std::string>{"cancel -999", "failure -999", "completion"}));
    ASSERT_TRUE(o->error);
    EXPECT_EQ(o->error->code, -999);
}

TEST(QXAURLBaseRequest, PostFormats) {
    LoopbackServer server;
    server.handle("/post", [](const LoopbackServer::Request&) { return ok("ok"); });
    auto fill = [](const yw::QXAURLBaseRequestPtr& r) {
        r->addPostValue(pf::Value(std::string("1")), std::string("a"));
        r->addPostValue(pf::Value(std::string("x y")), std::string("b"));
        r->addData(pf::Data(std::string("FILEBYTES")), std::string("f.txt"), std::string("text/plain"), "upload");
    };
    auto form = QXHTTPRequest::create(parsedURL(server.url("/post")), 0, 1);
    form->shouldCompressRequestBody = false;
    fill(form);
    run(form);
    auto multi = QXHTTPRequest::create(parsedURL(server.url("/post")), 0, 1);
    multi->shouldCompressRequestBody = false;
    multi->postFormat = 0;
    fill(multi);
    run(multi);

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].header("Content-Type").rfind("application/x-www-form-urlencoded", 0), 0u);
    EXPECT_EQ(seen[0].body.find("a=1"), 0u) << seen[0].body;
    EXPECT_NE(seen[0].body.find("b=x"), std::string::npos);
    EXPECT_EQ(seen[0].body.find("FILEBYTES"), std::string::npos);

    EXPECT_EQ(seen[1].header("Content-Type").rfind("multipart/form-data", 0), 0u);
    const std::string& body = seen[1].body;
    auto pa = body.find("name=\"a\"");
    auto pb = body.find("name=\"b\"");
    auto pf_ = body.find("name=\"upload\"");
    ASSERT_NE(pa, std::string::npos) << body;
    ASSERT_NE(pb, std::string::npos);
    ASSERT_NE(pf_, std::string::npos);
    EXPECT_LT(pa, pb);
    EXPECT_LT(pb, pf_);
    EXPECT_NE(body.find("FILEBYTES"), std::string::npos);
    EXPECT_NE(body.find("filename=\"f.txt\""), std::string::npos);
}

TEST(QXAURLBaseRequest, DownloadModeNamesFilesAfterTheSuggestion) {
    LoopbackServer server;
    server.handle("/get/report.txt", [](const LoopbackServer::Request&) { return ok("report body"); });
    std::vector<std::string> paths;
    for (int i = 0; i < 2; ++i) {
        auto r = QXHTTPRequest::requestWithURL(parsedURL(server.url("/get/report.txt")));
        auto o = watch(r);
        ASSERT_TRUE(r->startDownload());
        ASSERT_TRUE(waitFor([&] { return o->done.load(); }));
        EXPECT_FALSE(o->error);
        auto p = r->latestDownloadDestinationPath();
        ASSERT_TRUE(p);
        EXPECT_EQ(std::filesystem::path(*p).parent_path(), std::filesystem::path(QXAURLBaseRequest::defaultDownloadDirectory()));
        EXPECT_NE(std::filesystem::path(*p).filename().string().find("report"), std::string::npos) << *p;
        std::ifstream in(*p);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "report body");
        EXPECT_EQ(r->suggestedFilename(), "report.txt");
        paths.push_back(*p);
    }
    EXPECT_NE(paths[0], paths[1]);
}

TEST(QXAURLBaseRequest, ResponseFactsAreWorkedOutOncePerResponse) {
    LoopbackServer server;
    server.handle("/get/page.html", [](const LoopbackServer::Request&) {
        return ok("<html><body>" + std::string(3000, 'a') + " plain text</body></html>", "text/html");
    });
    auto r = QXHTTPRequest::requestWithURL(parsedURL(server.url("/get/page.html")));
    auto o = watch(r);
    ASSERT_TRUE(r->startDownload());
    ASSERT_TRUE(waitFor([&] { return o->done.load(); }));
    ASSERT_FALSE(o->error);
    auto charset = r->mResponseDataCharsetIANAName();
    ASSERT_TRUE(charset);
    auto text = r->responseUTF8String(true);
    ASSERT_TRUE(text);
    // The body file is gone now: what was worked out from it is kept, not
    // read and detected again by every accessor.
    auto path = r->latestDownloadDestinationPath();
    ASSERT_TRUE(path);
    std::filesystem::remove(*path);
    EXPECT_EQ(r->mResponseDataCharsetIANAName(), charset);
    EXPECT_TRUE(r->responseDataCanEncodeToString());
    bool isutf8 = false;
    auto bytes = r->responseUTF8Data(true, &isutf8);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->toString(), *text);
}

TEST(QXAURLBaseRequest, DestinationFileIsReplacedOutsideDownloadMode) {
    LoopbackServer server;
    server.handle("/fresh", [](const LoopbackServer::Request&) { return ok("new body"); });
    auto dir = lunvex::test::makeTempDir("dest");
    std::string target = (dir / "keep.txt").string();
    std::ofstream(target) << "old body";
    auto r = QXHTTPRequest::requestWithURL(parsedURL(server.url("/fresh")));
    r->downloadDestinationPath = target;
    auto o = run(r);
    EXPECT_FALSE(o->error);
    EXPECT_EQ(r->latestDownloadDestinationPath(), target);
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "new body");
}

TEST(QXAURLBaseRequest, DownloadIntoAFolderAsksThePathChangedBlock) {
    LoopbackServer server;
    server.handle("/files/a.bin", [](const LoopbackServer::Request&) { return ok("0123456789", "application/octet-stream"); });
    auto dir = lunvex::test::makeTempDir("into");
    std::string renamed = (dir / "renamed.bin").string();
    auto r = QXHTTPRequest::requestWithURL(parsedURL(server.url("/files/a.bin")));
    r->downloadDestinationPath = dir.string();
    r->downloadFileMode = true;
    std::vector<std::string> asked;
    r->downloadPathChangedBlock = [&](const std::string& requested, const std::string& chosen,
                                      const std::optional<std::string>& suggested) -> std::optional<std::string> {
        asked = {requested, chosen, suggested.value_or("")};
        return renamed;
    };
    std::atomic<int> headerEvents{0};
    r->didReceiveResponseHeaderBlock = [&](const auto&, const pf::Dictionary&) { ++headerEvents; };
    auto o = run(r);
    EXPECT_FALSE(o->error);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], dir.string());
    EXPECT_EQ(std::filesystem::path(asked[1]), dir / "a.bin");
    EXPECT_EQ(asked[2], "a.bin");
    EXPECT_EQ(r->latestDownloadDestinationPath(), renamed);
    EXPECT_EQ(headerEvents.load(), 1);  // the download task's response, once
    std::ifstream in(renamed);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "0123456789");
    ASSERT_TRUE(o->location);
    EXPECT_EQ(o->location->path(), renamed);
}

TEST(QXAURLBaseRequest, HostileSuggestedNameStaysInTheDownloadFolder) {
    LoopbackServer server;
    server.handle("/evil", [](const LoopbackServer::Request&) {
        auto r = ok("x");
        r.headers.push_back({"Content-Disposition", "attachment; filename=\"../../escape.txt\""});
        return r;
    });
    auto dir = lunvex::test::makeTempDir("dl");
    auto r = QXHTTPRequest::requestWithURL(parsedURL(server.url("/evil")));
    r->downloadModeDestinationDir = dir.string();
    auto o = watch(r);
    ASSERT_TRUE(r->startDownload());
    ASSERT_TRUE(waitFor([&] { return o->done.load(); }));
    auto p = r->latestDownloadDestinationPath();
    ASSERT_TRUE(p);
    EXPECT_EQ(std::filesystem::path(*p).parent_path(), dir);
    EXPECT_EQ(std::filesystem::path(*p).filename(), "escape.txt");
}

TEST(QXAURLBaseRequest, CookiesGoOnlyToHostsInsideTheirDomain) {
    // Host names are faked through the cookie store and the caller's cookies.
    auto session = QXAURLBaseRequest::shareSessionManager()->session();
    session->setCookies({"sid=store1; Domain=example.test; Path=/"}, parsedURL("http://example.test/"));
    yw::QXCookie mine;
    mine.set(yw::kQXCookieName, std::string("mine"));
    mine.set(yw::kQXCookieValue, std::string("2"));
    mine.set(yw::kQXCookieDomain, std::string(".example.test"));
    mine.set(yw::kQXCookiePath, std::string("/"));

    auto r = QXHTTPRequest::requestWithURL(parsedURL("http://example.test/"));
    r->setRequestCookies({mine});
    struct Case {
        const char* url;
        const char* text;
    } cases[] = {
        {"http://example.test/", "mine=2; sid=store1"},
        {"http://a.example.test/x", "mine=2; sid=store1"},
        {"http://b.a.example.test/", "mine=2; sid=store1"},
        {"http://notexample.test/", nullptr},
        {"http://other.test/", nullptr},
        {"http://test/", nullptr},
    };
    for (const auto& c : cases) {
        auto text = r->getURLRequestValidCookiesForUrl(parsedURL(c.url));
        if (c.text)
            EXPECT_EQ(text, std::string(c.text)) << c.url;
        else
            EXPECT_FALSE(text) << c.url << " got " << text.value_or("");
    }
    // No applicable cookie leaves the record empty.
    EXPECT_FALSE(r->getURLRequestValidCookiesForUrl(parsedURL("http://other.test/")));
    EXPECT_TRUE(r->requestAllCookies().empty());
    // A store that is not consulted contributes nothing.
    r->shouldSetDefalutCookies = false;
    EXPECT_EQ(r->getURLRequestValidCookiesForUrl(parsedURL("http://a.example.test/")), "mine=2");
}

TEST(QXAURLBaseRequest, CookiesOverTheWireFollowTheHost) {
    LoopbackServer server;
    server.handle("/c", [](const LoopbackServer::Request&) {
        auto r = ok("c");
        r.headers.push_back({"Set-Cookie", "back=9; Path=/"});
        return r;
    });
    yw::QXCookie one;
    one.set(yw::kQXCookieName, std::string("only1"));
    one.set(yw::kQXCookieValue, std::string("v"));
    one.set(yw::kQXCookieDomain, std::string("127.0.0.1"));
    one.set(yw::kQXCookiePath, std::string("/"));

    auto first = QXHTTPRequest::requestWithURL(parsedURL(server.url("/c")));
    first->shouldHandleCookies = false;
    first->setRequestCookies({one});
    run(first);
    auto second = QXHTTPRequest::requestWithURL(parsedURL(server.url("/c", "127.0.0.2")));
    second->shouldHandleCookies = false;
    second->setRequestCookies({one});
    run(second);

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].header("Cookie"), "only1=v");
    EXPECT_EQ(seen[1].header("Cookie"), "");
    auto back = first->responseCookies();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0].get(yw::kQXCookieName).asString(), "back");
    // After the run the final response's cookies apply to other URLs of the host.
    EXPECT_EQ(first->getURLRequestValidCookiesForUrl(parsedURL(server.url("/other"))), "only1=v; back=9");
}

TEST(QXAURLBaseRequest, StoreCookiesAreSentOnce) {
    LoopbackServer server;
    server.handle("/jar", [](const LoopbackServer::Request&) { return ok("jar"); });
    auto session = QXAURLBaseRequest::shareSessionManager()->session();
    session->setCookies({"a=1; Path=/jar", "b=2; Path=/jar"}, parsedURL(server.url("/jar")));
    auto r = QXHTTPRequest::requestWithURL(parsedURL(server.url("/jar")));
    run(r);
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].header("Cookie"), "a=1; b=2");
}

TEST(QXAURLBaseRequest, RedirectCookiesTravelAlongTheChain) {
    LoopbackServer server;
    auto hop = [&](const std::string& cookie, const std::string& next) {
        return [&server, cookie, next](const LoopbackServer::Request&) {
            LoopbackServer::Response r;
            r.status = 302;
            r.headers = {{"Location", server.url(next)}, {"Set-Cookie", cookie + "; Path=/"}};
            return r;
        };
    };
    server.handle("/c1", hop("r1=1", "/c2"));
    server.handle("/c2", hop("r2=2", "/c3"));
    server.handle("/c3", [](const LoopbackServer::Request&) {
        auto r = ok("final");
        r.headers.push_back({"Set-Cookie", "f=3; Path=/"});
        return r;
    });
    auto names = [](const std::optional<yw::QXCookieList>& list) {
        std::vector<std::string> out;
        if (list)
            for (const auto& c : *list) {
                auto n = c.get(yw::kQXCookieName).asString();
                if (out.empty() || out.back() != n) out.push_back(n);
            }
        return out;
    };

    auto r = QXHTTPRequest::requestWithURL(parsedURL(server.url("/c1")));
    r->shouldHandleCookies = false;  // the request alone picks its cookies
    r->redirctUseLatestCookie = true;
    run(r);
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].header("Cookie"), "");
    EXPECT_NE(seen[2].header("Cookie").find("r1=1"), std::string::npos) << seen[2].header("Cookie");
    EXPECT_NE(seen[2].header("Cookie").find("r2=2"), std::string::npos) << seen[2].header("Cookie");
    EXPECT_EQ(names(r->responseCookies()), (std::vector<std::string>{"f", "r1", "r2"}));

    auto plain = QXHTTPRequest::requestWithURL(parsedURL(server.url("/c1")));
    plain->shouldHandleCookies = false;
    run(plain);
    seen = server.requests();
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[5].header("Cookie"), "");
    EXPECT_EQ(names(plain->responseCookies()), (std::vector<std::string>{"f"}));
}

TEST(QXAURLBaseRequest, BodiesComeBackAsTextInTheirCharset) {
    LoopbackServer server;
    const std::string big5Page =
        "<html><head><title>小說</title></head><body><p>" + kTraditional + "</p></body></html>";
    const std::string gbkPage = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">"
                                "</head><body>" + kSimplified + "</body></html>";
    const std::string feed = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss><channel><title>" + kSimplified +
                             "</title></channel></rss>";
    server.handle("/big5", [&](const LoopbackServer::Request&) { return ok(encode(big5Page, pf::kCFStringEncodingBig5).toString(), "text/html"); });
    server.handle("/gbk", [&](const LoopbackServer::Request&) {
        return ok(encode(gbkPage, pf::kCFStringEncodingDOSChineseSimplif).toString(), "text/html");
    });
    server.handle("/feed", [&](const LoopbackServer::Request&) {
        auto gz = pf::gzipCompress(pf::Data(feed));
        auto r = ok(gz ? gz->toString() : std::string(), "application/rss+xml; charset=utf-8");
        r.headers.push_back({"Content-Encoding", "gzip"});
        return r;
    });

    auto big5 = QXHTTPRequest::requestWithURL(parsedURL(server.url("/big5")));
    run(big5);
    auto text = big5->responseUTF8String(true);
    EXPECT_TRUE(contains(text, kTraditional)) << text.value_or("(none)");
    EXPECT_TRUE(big5->mResponseDataEncodingIANAName().has_value());
    EXPECT_EQ(big5->responseUTF8String(false), text);  // cached

    auto gbk = QXHTTPRequest::requestWithURL(parsedURL(server.url("/gbk")));
    run(gbk);
    EXPECT_TRUE(contains(gbk->responseUTF8String(true), kSimplified));
    EXPECT_EQ(gbk->responseDataCharsetINAName(), "gbk");

    auto rss = QXHTTPRequest::requestWithURL(parsedURL(server.url("/feed")));
    auto o = run(rss);
    EXPECT_FALSE(o->error);
    EXPECT_TRUE(rss->isResponseCompressed());
    EXPECT_EQ(rss->responseUTF8String(true), feed);
    EXPECT_EQ(rss->mResponseDataEncodingIANAName(), "utf-8");
    EXPECT_EQ(rss->responseEncodingName(), "utf-8");
}

TEST(QXAURLBaseRequest, SynchronousStartReturnsWithTheCompletion) {
    LoopbackServer server;
    server.handle("/sync", [](const LoopbackServer::Request&) { return ok("sync"); });
    server.handle("/stall", [](const LoopbackServer::Request&) {
        auto r = ok("late");
        r.delayMs = 5000;
        return r;
    });
    auto r = QXHTTPRequest::requestWithURL(parsedURL(server.url("/sync")));
    EXPECT_TRUE(r->startSynchronous());
    EXPECT_TRUE(r->innerFinished());
    EXPECT_EQ(r->responseStatusCode(), 200);

    // A time-out of the task itself ends the wait with its completion.
    auto t = QXHTTPRequest::requestWithURL(parsedURL(server.url("/stall")));
    t->timeoutInterval = 0.5;
    auto o = watch(t);
    EXPECT_TRUE(t->startSynchronous());
    EXPECT_TRUE(t->innerFinished());
    ASSERT_TRUE(waitFor([&] { return o->done.load(); }));
    ASSERT_TRUE(o->error);
    EXPECT_EQ(o->error->code, pf::URLErrorTimedOut);

    // From a worker thread as well.
    auto w = QXHTTPRequest::requestWithURL(parsedURL(server.url("/sync")));
    bool answer = false;
    std::thread worker([&] { answer = w->startSynchronous(); });
    worker.join();
    EXPECT_TRUE(answer);
    EXPECT_TRUE(w->innerFinished());
}

TEST(QXAURLBaseRequest, SynchronousWaitThatRunsOutCancelsTheTask) {
    LoopbackServer server;
    server.handle("/held", [](const LoopbackServer::Request&) { return ok("held"); });
    auto r = QXHTTPRequest::requestWithURL(parsedURL(server.url("/held")));
    r->timeoutInterval = 0.2;  // waits about 0.4 s
    std::atomic<bool> release{false};
    // A response gate that holds the task past the wait.
    r->allowReceiveResponseBlock = [&](const auto&, const yw::QXURLResponse&) {
        for (int i = 0; i < 100 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return true;
    };
    auto o = watch(r);
    std::atomic<bool> answer{false};
    std::thread worker([&] { answer = r->startSynchronous(); });
    worker.join();
    release = true;
    EXPECT_TRUE(answer.load());
    EXPECT_TRUE(r->requestNeedCancel());
    ASSERT_TRUE(waitFor([&] { return o->done.load(); }));
    EXPECT_EQ(o->cancelCount, 1);
    ASSERT_TRUE(o->error);
    EXPECT_EQ(o->error->code, -999);
}
