// ctest-labels: unit asan
#include "app/site/download/DUZBase.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "YWKit/Network/QXWebURLProtocol.h"
#include "app/site/center/QXSite.h"
#include "app/site/rules/DUZRequest.h"
#include "foundation/files/Folders.h"

using lunvex::DUZBase;
using lunvex::DUZRequest;
using lunvex::QXCookie;
using lunvex::QXSite;
using lunvex::kDUZLocalFolder;
using lunvex::kDUZMsgSyncCannotDownload;
using lunvex::kDUZMsgTimedOut;
using lunvex::siteCookieJar;
using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;
namespace fs = std::filesystem;

namespace {
namespace duz_base_test_detail {

std::shared_ptr<QXSite> btMakeSite(const std::string& id) {
    auto site = std::make_shared<QXSite>();
    site->siteid = id;
    site->in_plugIdentifier = id;
    return site;
}

struct btOutcome {
    std::atomic<bool> done{false};
    bool ok = false;
    std::optional<pf::Data> data;
    std::optional<std::string> message;
    yw::QXWebURLProtocolPtr webURL;
    std::string text() const { return data ? std::string(data->begin(), data->end()) : std::string(); }
};

// Downloads the request asynchronously and waits for the completion.
std::shared_ptr<btOutcome> btFetch(const std::shared_ptr<QXSite>& site, const std::shared_ptr<DUZRequest>& request,
                               DUZBase::Ptr* keep = nullptr) {
    auto base = DUZBase::create();
    base->setSite(site);
    base->request = request;
    auto out = std::make_shared<btOutcome>();
    base->download([out](const DUZBase::Ptr&, const std::optional<pf::Data>& data, const yw::QXWebURLProtocolPtr& w, bool ok,
                         const std::optional<std::string>& message) {
        out->ok = ok;
        out->data = data;
        out->message = message;
        out->webURL = w;
        out->done = true;
        return pf::Value();
    });
    waitFor([&] { return out->done.load(); }, 20);
    if (keep) *keep = base;
    return out;
}

std::shared_ptr<DUZRequest> btRequestFor(const std::string& url, const std::shared_ptr<QXSite>& site) {
    return DUZRequest::requestFromUrl(url, std::nullopt, site);
}

std::string btGzip(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::string out(text.size() + 128, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace duz_base_test_detail
}  // namespace

using namespace duz_base_test_detail;

TEST(DUZBase, PageAddressCarriesQueryMethodAndEscapes) {
    EXPECT_EQ(DUZBase::addQueryStringToUrl(std::string("http://a.test/p?x=1"), pf::Dictionary{{"y", 2}}), "http://a.test/p?x=1&y=2");
    EXPECT_EQ(DUZBase::addQueryStringToUrl(std::string("http://a.test/p"), pf::Dictionary{{"y", "a&b c"}}),
              "http://a.test/p?y=a%26b%20c");
    EXPECT_EQ(DUZBase::urlEscape("中=1"), "中%3D1");
    auto site = btMakeSite("site.address");
    auto request = btRequestFor("http://a.test/list", site);
    request->method = "POST";
    auto base = DUZBase::create();
    base->setSite(site);
    base->request = request;
    auto w = base->getWebURL();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->httpMethod(), 1);
    EXPECT_EQ(w->urlString(), "http://a.test/list");
}

TEST(DUZBase, AnswersDecodeAndCookiesLandInTheSiteJar) {
    LoopbackServer server;
    server.handle("/gbk", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=gbk"}, {"Set-Cookie", "sid=abc; Path=/"}};
        r.body = "<html><body>\xD6\xD0\xCE\xC4</body></html>";
        return r;
    });
    server.handle("/gzip", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Content-Encoding", "gzip"}};
        r.body = btGzip("<p>packed page</p>");
        return r;
    });
    server.handle("/missing", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.status = 404;
        r.headers = {{"Content-Type", "text/html"}};
        r.body = "gone";
        return r;
    });
    auto site = btMakeSite("site.decode");
    auto gbk = btFetch(site, btRequestFor(server.url("/gbk"), site));
    ASSERT_TRUE(gbk->done);
    EXPECT_TRUE(gbk->ok);
    EXPECT_NE(gbk->text().find("中文"), std::string::npos) << gbk->text();
    auto jar = siteCookieJar(*site);
    ASSERT_TRUE(jar->cookieForName("sid"));
    EXPECT_EQ(jar->cookieForName("sid")->get("Value").asString(), "abc");

    // The jar's cookie goes with the next page of the site; the shared store is not asked.
    server.handle("/echo", [](const LoopbackServer::Request& r) {
        LoopbackServer::Response out;
        out.body = "cookie:" + r.header("Cookie");
        return out;
    });
    EXPECT_NE(btFetch(site, btRequestFor(server.url("/echo"), site))->text().find("sid=abc"), std::string::npos);
    EXPECT_EQ(btFetch(btMakeSite("site.other"), btRequestFor(server.url("/echo"), btMakeSite("site.other")))->text(), "cookie:");

    auto packed = btFetch(site, btRequestFor(server.url("/gzip"), site));
    EXPECT_TRUE(packed->ok);
    EXPECT_EQ(packed->text(), "<p>packed page</p>");

    DUZBase::Ptr base;
    auto missing = btFetch(site, btRequestFor(server.url("/missing"), site), &base);
    EXPECT_TRUE(missing->ok) << missing->message.value_or("");
    ASSERT_TRUE(missing->webURL);
    EXPECT_EQ(missing->webURL->responseStatusCode(), 404);
    EXPECT_EQ(base->lastStatusCode(), 404);
}

TEST(DUZBase, RedirectSettingsAndTimeOut) {
    LoopbackServer server;
    server.handle("/target", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.body = "target";
        return r;
    });
    server.redirect("/r", server.url("/target"));
    server.redirect("/c1", server.url("/c2"));
    server.redirect("/c2", server.url("/c3"));
    server.redirect("/c3", server.url("/c4"));
    server.redirect("/c4", server.url("/target"));
    server.handle("/slow", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.delayMs = 3000;
        r.body = "late";
        return r;
    });
    auto site = btMakeSite("site.redirect");

    auto stay = btRequestFor(server.url("/r"), site);
    stay->redirect = 1;
    auto held = btFetch(site, stay);
    EXPECT_TRUE(held->ok);
    EXPECT_EQ(stay->finalURL(), server.url("/target"));
    EXPECT_EQ(server.hits("/target"), 0);

    auto follow = btFetch(site, btRequestFor(server.url("/r"), site));
    EXPECT_EQ(follow->text(), "target") << follow->message.value_or("");

    auto chain = btRequestFor(server.url("/c1"), site);
    chain->redirectMax = 2;
    btFetch(site, chain);
    EXPECT_EQ(server.hits("/c4"), 0);

    auto slow = btRequestFor(server.url("/slow"), site);
    slow->timeout = 1;
    auto late = btFetch(site, slow);
    EXPECT_FALSE(late->ok);
    EXPECT_EQ(late->message, std::string(kDUZMsgTimedOut));
}

TEST(DUZBase, SynchronousDownloadRunsOnWorkersOnly) {
    LoopbackServer server;
    server.handle("/page", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.body = "sync page";
        return r;
    });
    auto site = btMakeSite("site.sync");
    auto base = DUZBase::create();
    base->setSite(site);
    base->request = btRequestFor(server.url("/page"), site);
    bool mainOk = true;
    std::optional<std::string> mainMessage;
    base->downloadSync([&](const DUZBase::Ptr&, const std::optional<pf::Data>&, const yw::QXWebURLProtocolPtr&, bool ok,
                           const std::optional<std::string>& message) {
        mainOk = ok;
        mainMessage = message;
        return pf::Value();
    }, false);
    EXPECT_FALSE(mainOk);
    EXPECT_EQ(mainMessage, std::string(kDUZMsgSyncCannotDownload));
    EXPECT_EQ(server.hits("/page"), 0);

    std::string text;
    bool ok = false;
    std::thread worker([&] {
        base->downloadSync([&](const DUZBase::Ptr&, const std::optional<pf::Data>& data, const yw::QXWebURLProtocolPtr&, bool r,
                               const std::optional<std::string>&) {
            ok = r;
            if (data) text.assign(data->begin(), data->end());
            return pf::Value();
        }, true);
    });
    worker.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "sync page");
}

TEST(DUZBase, LocalHostServesOnlyFilesInsideEGFiles) {
    fs::path resources = fs::path(pf::folders::tmpDir()) / "egres";
    fs::create_directories(resources / kDUZLocalFolder);
    std::ofstream(resources / kDUZLocalFolder / "a.html") << "<p>local</p>";
    std::ofstream(resources / "secret.txt") << "secret";
    fs::remove(resources / kDUZLocalFolder / "link");
    fs::create_symlink(resources / "secret.txt", resources / kDUZLocalFolder / "link");
    const char* before = std::getenv("LUNVEX_RESOURCES");
    std::string saved = before ? before : "";
    setenv("LUNVEX_RESOURCES", resources.c_str(), 1);

    EXPECT_TRUE(DUZBase::localFilePath("/a.html"));
    for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/%2E%2E%2Fsecret.txt", "/link", "/sub/../../secret.txt"}) {
        EXPECT_FALSE(DUZBase::localFilePath(path)) << path;
    }
    auto site = btMakeSite("site.local");
    auto served = btFetch(site, btRequestFor("http://QXLocal.qx/a.html", site));
    EXPECT_TRUE(served->ok);
    EXPECT_EQ(served->text(), "<p>local</p>");
    auto refused = btFetch(site, btRequestFor("http://qxlocal.qx/link", site));
    EXPECT_EQ(refused->text().find("secret"), std::string::npos);

    if (before) {
        setenv("LUNVEX_RESOURCES", saved.c_str(), 1);
    } else {
        unsetenv("LUNVEX_RESOURCES");
    }
}

TEST(DUZBase, ScriptCookiesKeepThirtyDaysAndNeverReviveAnExpiredOne) {
    auto cookies = DUZBase::cookieFromJScriptContentParser(
        "document.cookie='uid=7;path=/;domain=example.test';document.cookie='n=1;expires=Thu, 01 Jan 2099 00:00:00 GMT;path=/';"
        "document.cookie='gone=1;expires=Thu, 01 Jan 1970 00:00:00 GMT;path=/;domain=example.test';");
    ASSERT_TRUE(cookies);
    ASSERT_EQ(cookies->size(), 3u);
    EXPECT_EQ((*cookies)[0].get("Name").asString(), "uid");
    EXPECT_EQ((*cookies)[0].get("Value").asString(), "7");
    EXPECT_FALSE((*cookies)[0].contains("Expires"));
    double in = (*cookies)[1].get("Expires").asDate().secondsSince1970 - pf::Date::now().secondsSince1970;
    EXPECT_NEAR(in, 2592000, 60);
    lunvex::DUZCookies jar;
    jar.addSessionCookie(QXCookie{{"Name", "gone"}, {"Value", "1"}, {"Domain", ".example.test"}, {"Path", "/"}});
    jar.addSessionCookies(*cookies);
    EXPECT_TRUE(lunvex::DUZCookies::isExpires((*cookies)[2]));
    // The past date ends the stored cookie rather than keeping it for thirty days.
    EXPECT_FALSE(jar.cookieForName("gone"));
    EXPECT_FALSE(DUZBase::cookieFromJScriptContentParser("var a = 1;"));
}

TEST(DUZBase, TheSitesRequestCookieHookAddsItsCookies) {
    LoopbackServer server;
    server.handle("/echo", [](const LoopbackServer::Request& r) {
        LoopbackServer::Response out;
        out.body = "cookie:" + r.header("Cookie");
        return out;
    });
    auto site = btMakeSite("site.hook");
    std::atomic<int> asked{0};
    site->setSiteRequestCustomCookies([&](const std::shared_ptr<QXSite>& who, const std::shared_ptr<DUZBase>& base,
                                          const std::shared_ptr<DUZRequest>& request, const yw::QXWebURLProtocolPtr& web) {
        EXPECT_EQ(who, site);
        EXPECT_TRUE(base && request && web);
        ++asked;
        QXCookie cookie;
        cookie.set(yw::kQXCookieName, pf::Value(std::string("hook")));
        cookie.set(yw::kQXCookieValue, pf::Value(std::string("42")));
        cookie.set(yw::kQXCookieDomain, pf::Value(std::string("127.0.0.1")));
        cookie.set(yw::kQXCookiePath, pf::Value(std::string("/")));
        return yw::QXCookieList{cookie};
    });
    auto echoed = btFetch(site, btRequestFor(server.url("/echo"), site))->text();
    EXPECT_NE(echoed.find("hook=42"), std::string::npos) << echoed;
    EXPECT_GE(asked.load(), 1);
    site->setSiteRequestCustomCookies(nullptr);
    EXPECT_EQ(btFetch(site, btRequestFor(server.url("/echo"), site))->text(), "cookie:");
}
