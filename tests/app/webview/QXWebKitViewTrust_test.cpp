// ctest-labels: gui
#include <gtest/gtest.h>

#include "LoopbackServer.h"
#include "TestCertificates.h"
#include "TestSupport.h"
#include "WebViewTestFixture.h"
#include "WebViewTestSupport.h"
#include "YWKit/Network/Client/SecurityPolicy.h"
#include "app/webview/QXWebKitView.h"

namespace {
namespace qx_web_kit_view_trust_test_detail {

using lunvex::test::LoopbackServer;

struct Delegate : lunvex::QXWebKitViewDelegate {
    bool finished = false;
    std::vector<std::int64_t> failures;
    // Invalid certificates: the user's answer, kept for the test to give.
    std::function<void(bool)> trustAnswer;
    // HTTP authentication: what was asked, and the credentials to answer with.
    std::vector<std::string> asked;
    std::optional<std::pair<std::string, std::string>> credentials;
    void webViewLoadMainURLWithState(lunvex::QXWebKitView&, const lunvex::QXURL&, long state, bool,
                                     const std::optional<pf::Error>&) override {
        if (state == lunvex::BWEBLS_END) finished = true;
    }
    void webViewDidFailProvisionalWithError(lunvex::QXWebKitView&, const pf::Error& e) override { failures.push_back(e.code); }
    std::optional<bool> webViewDidReceiveAuthenticationChallenge(lunvex::QXWebKitView&, const std::string&,
                                                                 std::function<void(bool)> completion) override {
        trustAnswer = std::move(completion);
        return true;
    }
    bool webViewInWebViewDidReceiveAuthenticationChallenge(lunvex::QXWebKitView&,
                                                           const pf::web::AuthenticationChallengePtr& c) override {
        asked.push_back(c->realm() + (c->isRetry() ? " again" : ""));
        if (!credentials) {
            c->cancel();
        } else if (c->isRetry()) {
            c->cancel();  // wrong once: give up rather than ask forever
        } else {
            c->useCredential(credentials->first, credentials->second);
        }
        return true;
    }
};

}  // namespace qx_web_kit_view_trust_test_detail
}  // namespace

namespace qtt = qx_web_kit_view_trust_test_detail;

class QXWebKitViewTrust : public lunvex::test::WebViewTest {};

TEST_F(QXWebKitViewTrust, HTTPAuthenticationIsTheDelegatesToAnswer) {
    qtt::LoopbackServer server;
    server.basicAuth("/secret", "reader", "s3cret", "<html><head><title>inside</title></head><body>inside</body></html>");
    struct Case {
        std::optional<std::pair<std::string, std::string>> credentials;
        bool loads;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {std::nullopt, false, {"loopback"}},
        {std::make_pair(std::string("reader"), std::string("wrong")), false, {"loopback", "loopback again"}},
        // Last: WebKit keeps accepted credentials for the rest of the session.
        {std::make_pair(std::string("reader"), std::string("s3cret")), true, {"loopback"}},
    };
    for (const auto& c : cases) {
        qtt::Delegate d;
        d.credentials = c.credentials;
        auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &d);
        ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/secret?" + std::to_string(&c - cases)))));
        ASSERT_TRUE(lunvex::test::waitFor([&] { return d.finished || !d.failures.empty() || (!c.loads && d.asked.size() == c.asked.size() && !view->isLoading()); }, 15));
        if (c.loads) {
            ASSERT_TRUE(lunvex::test::waitFor([&] { return view->title.has_value(); }, 10));
            EXPECT_EQ(view->title, std::optional<std::string>("inside"));
        } else {
            EXPECT_NE(view->title, std::optional<std::string>("inside"));
        }
        EXPECT_EQ(d.asked, c.asked);
    }
}

TEST_F(QXWebKitViewTrust, PinnedCertificatesDecideWhichServersPass) {
    const auto& certs = lunvex::test::TestCertificates::shared();
    qtt::LoopbackServer server(qtt::LoopbackServer::TLS{certs.unknownRoot.certificateFile, certs.unknownRoot.keyFile});
    server.handle("/pinned", [](const auto&) { return lunvex::test::web::titledPage("pinned"); });
    auto serverCert = yw::SecurityPolicy::certificateFromFile(certs.unknownRoot.certificateFile);
    auto otherCert = yw::SecurityPolicy::certificateFromFile(certs.good.certificateFile);
    ASSERT_TRUE(serverCert && otherCert);

    qtt::Delegate d;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &d);
    ASSERT_TRUE(view->securityPolicy);
    EXPECT_TRUE(view->securityPolicy->pinnedCertificates().empty()) << "no certificates ship in the bundle";
    // The user accepts the unknown root first (WebKit's own check).
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/pinned"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return static_cast<bool>(d.trustAnswer); }, 15));
    view->securityPolicy->setPinnedCertificates({*otherCert});
    d.failures.clear();
    auto answer = d.trustAnswer;
    answer(true);
    // A chain without the pinned certificate ends as cancelled, unfinished.
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !d.failures.empty(); }, 15));
    EXPECT_EQ(d.failures.back(), -999);
    EXPECT_FALSE(d.finished);

    // Pinning the server's own certificate lets the page through.
    view->securityPolicy->setPinnedCertificates({*serverCert});
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/pinned?again"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return d.finished && view->title.has_value(); }, 15));
    EXPECT_EQ(view->title, std::optional<std::string>("pinned"));

    // Turning the policy off empties the pinned set.
    view->setEnableSecurityPolicy(false);
    EXPECT_TRUE(view->securityPolicy->pinnedCertificates().empty());
}
