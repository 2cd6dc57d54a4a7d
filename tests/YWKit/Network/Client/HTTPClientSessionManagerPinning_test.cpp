// ctest-labels: unit
// ctest-asan-options: detect_leaks=0
// (LeakSanitizer cannot stop the threads of the TLS backend that these tests load.)
// Certificate pinning is evaluated for real on every connection: against a
// TLS server on loopback, the right pin is accepted and a wrong one refuses
// the connection before the request is sent.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <atomic>

#include "LoopbackServer.h"
#include "TestCertificates.h"
#include "TestSupport.h"
#include "YWKit/Network/Client/HTTPClientSessionManager.h"
#include "YWKit/Network/Client/HTTPResponseSerializer.h"
#include "YWKit/Network/Client/SecurityPolicy.h"
#include "YWKit/Network/QXHTTPRequest.h"
#include "foundation/http/URLError.h"

namespace {
namespace pinning_test_detail {

struct Outcome {
    std::atomic<bool> done{false};
    std::optional<pf::Error> error;
};

std::shared_ptr<Outcome> get(yw::HTTPClientSessionManager& m, const std::string& url) {
    auto o = std::make_shared<Outcome>();
    auto task = m.dataTaskWithRequest(*pf::URLRequest::withString(url), nullptr, nullptr,
                                      [o](const yw::HTTPResponsePtr&, const pf::Value&, const std::optional<pf::Error>& e) {
                                          o->error = e;
                                          o->done = true;
                                      });
    task->resume();
    EXPECT_TRUE(lunvex::test::waitFor([&] { return o->done.load(); }, 15));
    return o;
}

std::shared_ptr<yw::HTTPClientSessionManager> managerPinning(const std::string& caFile) {
    pf::URLSessionConfiguration cfg;
    // The TLS layer trusts the test CA; the pin decides on top of it.
    cfg.trustedCertificatesFile = lunvex::test::TestCertificates::shared().caFile;
    auto m = yw::HTTPClientSessionManager::create(cfg);
    m->setResponseSerializer(yw::HTTPResponseSerializer::create());
    auto pin = yw::SecurityPolicy::certificateFromFile(caFile);
    EXPECT_TRUE(pin);
    m->setSecurityPolicy(yw::SecurityPolicy::policyWithPinningMode(yw::SSLPinningMode::Certificate, {*pin}));
    return m;
}

}  // namespace pinning_test_detail
}  // namespace

TEST(HTTPClientSessionManagerPinning, TheRightPinIsAcceptedAndAWrongOneRefused) {
    namespace d = pinning_test_detail;
    const auto& certs = lunvex::test::TestCertificates::shared();
    lunvex::test::LoopbackServer server(lunvex::test::LoopbackServer::TLS{certs.good.certificateFile, certs.good.keyFile});
    server.handle("/pinned", [](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.body = "ok";
        return r;
    });

    auto right = d::managerPinning(certs.caFile);
    auto ok = d::get(*right, server.url("/pinned", "a.localhost"));
    EXPECT_FALSE(ok->error) << ok->error->localizedDescription();
    EXPECT_EQ(server.hits("/pinned"), 1);

    auto wrong = d::managerPinning(certs.otherCAFile);
    auto refused = d::get(*wrong, server.url("/pinned", "a.localhost"));
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->code, pf::URLErrorServerCertificateUntrusted);
    EXPECT_EQ(server.hits("/pinned"), 1);  // the refused request never reached the server

    // Without pinning the TLS layer's verdict stands.
    pf::URLSessionConfiguration cfg;
    cfg.trustedCertificatesFile = certs.caFile;
    auto plain = yw::HTTPClientSessionManager::create(cfg);
    plain->setResponseSerializer(yw::HTTPResponseSerializer::create());
    auto fine = d::get(*plain, server.url("/pinned"));
    EXPECT_FALSE(fine->error);
}

TEST(HTTPClientSessionManagerPinning, ARequestObjectsOwnPinIsEvaluatedToo) {
    const auto& certs = lunvex::test::TestCertificates::shared();
    // The shared sessions use the process's default trust: the test CA.
    GError* err = nullptr;
    GTlsDatabase* db = g_tls_file_database_new(certs.caFile.c_str(), &err);
    ASSERT_TRUE(db);
    g_tls_backend_set_default_database(g_tls_backend_get_default(), db);
    g_object_unref(db);
    lunvex::test::LoopbackServer server(lunvex::test::LoopbackServer::TLS{certs.good.certificateFile, certs.good.keyFile});
    server.handle("/own", [](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.body = "ok";
        return r;
    });
    auto run = [&](const std::string& pinFile) {
        auto r = yw::QXHTTPRequest::requestWithURL(pf::URL::parse(server.url("/own", "a.localhost")));
        if (!pinFile.empty()) {
            auto pin = yw::SecurityPolicy::certificateFromFile(pinFile);
            r->securityPolicy = yw::SecurityPolicy::policyWithPinningMode(yw::SSLPinningMode::Certificate, {*pin});
        }
        std::atomic<bool> done{false};
        std::optional<pf::Error> error;
        r->completionBlock = [&](const auto&, const auto&, const auto&, const auto&, const std::optional<pf::Error>& e) {
            error = e;
            done = true;
        };
        EXPECT_TRUE(r->start());
        EXPECT_TRUE(lunvex::test::waitFor([&] { return done.load(); }, 15));
        return error;
    };
    EXPECT_FALSE(run(""));  // no pin: the TLS layer's verdict
    EXPECT_FALSE(run(certs.caFile));
    auto refused = run(certs.otherCAFile);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, pf::URLErrorServerCertificateUntrusted);
    EXPECT_EQ(server.hits("/own"), 2);
}
