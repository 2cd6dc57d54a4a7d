// ctest-labels: unit
// ctest-asan-options: detect_leaks=0
// (LeakSanitizer cannot stop the threads of the TLS backend that these tests load.)
// TLS on loopback with certificates made by the test: each certificate
// problem gives its own URL error, the session's trust database decides which
// authorities count, and the trust evaluator can refuse a chain for real.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>

#include "HttpTestSupport.h"
#include "LoopbackServer.h"
#include "TestCertificates.h"
#include "TestSupport.h"
#include "foundation/http/URLError.h"

namespace {
namespace url_session_tls_detail {

using lunvex::test::LoopbackServer;
using lunvex::test::TestCertificates;

std::unique_ptr<LoopbackServer> serve(const TestCertificates::Server& cert) {
    auto s = std::make_unique<LoopbackServer>(LoopbackServer::TLS{cert.certificateFile, cert.keyFile});
    s->handle("/", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.body = "secure hello";
        return r;
    });
    return s;
}

std::shared_ptr<httptest::Result> get(pf::URLSession& session, const std::string& url) {
    auto r = std::make_shared<httptest::Result>();
    session.dataTask(httptest::request(url), httptest::collect(r))->resume();
    EXPECT_TRUE(lunvex::test::waitFor([&] { return r->done.load(); }, 15)) << url;
    return r;
}

bool namesProblem(const pf::Error& e, const std::string& problem) {
    const pf::Value& v = e.userInfo.get(pf::kURLErrorCertificateProblemsKey);
    if (!v.isArray()) return false;
    for (const auto& p : v.asArray())
        if (p.isString() && p.asString() == problem) return true;
    return false;
}

// Accepts one connection, reads what comes and answers with text that is no TLS.
struct JunkPeer {
    int fd = -1;
    int port = 0;
    std::thread thread;
    JunkPeer() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        listen(fd, 1);
        thread = std::thread([fd = fd] {
            int conn = accept(fd, nullptr, nullptr);
            if (conn < 0) return;
            char buf[1024];
            (void)!read(conn, buf, sizeof buf);
            const char reply[] = "this is not a handshake\r\n\r\n";
            (void)!::write(conn, reply, sizeof reply - 1);
            close(conn);
        });
    }
    ~JunkPeer() {
        shutdown(fd, SHUT_RDWR);
        thread.join();
        close(fd);
    }
};

std::shared_ptr<pf::URLSession> trustingTestCA(pf::URLSessionConfiguration cfg = {}) {
    cfg.trustedCertificatesFile = TestCertificates::shared().caFile;
    return pf::URLSession::create(cfg);
}

}  // namespace url_session_tls_detail
}  // namespace

TEST(URLSessionTLS, EachCertificateProblemHasItsOwnCode) {
    namespace d = url_session_tls_detail;
    const auto& certs = lunvex::test::TestCertificates::shared();
    auto session = d::trustingTestCA();

    auto good = d::serve(certs.good);
    auto ok = d::get(*session, good->url("/"));
    ASSERT_FALSE(ok->error) << ok->error->localizedDescription();
    EXPECT_EQ(ok->body.toString(), "secure hello");

    struct Case {
        const char* what;
        const lunvex::test::TestCertificates::Server* cert;
        std::int64_t code;
        const char* problem;
    } cases[] = {
        {"expired", &certs.expired, pf::URLErrorServerCertificateHasBadDate, "expired"},
        {"other host", &certs.otherHost, pf::URLErrorServerCertificateUntrusted, "bad-identity"},
        {"unknown root", &certs.unknownRoot, pf::URLErrorServerCertificateHasUnknownRoot, "unknown-ca"},
    };
    for (const auto& c : cases) {
        auto server = d::serve(*c.cert);
        auto r = d::get(*session, server->url("/"));
        ASSERT_TRUE(r->error) << c.what;
        EXPECT_EQ(r->error->domain, pf::kURLErrorDomain) << c.what;
        EXPECT_EQ(r->error->code, c.code) << c.what << ": " << r->error->localizedDescription();
        EXPECT_TRUE(d::namesProblem(*r->error, c.problem)) << c.what;
        EXPECT_EQ(server->hits("/"), 0) << c.what;  // nothing was sent
    }

    // A peer that answers the handshake with junk: the handshake fails.
    d::JunkPeer junk;
    auto r = d::get(*session, "https://127.0.0.1:" + std::to_string(junk.port) + "/");
    ASSERT_TRUE(r->error);
    EXPECT_EQ(r->error->code, pf::URLErrorSecureConnectionFailed) << r->error->localizedDescription();
}

TEST(URLSessionTLS, TheTrustDatabaseDecidesWhichAuthoritiesCount) {
    namespace d = url_session_tls_detail;
    const auto& certs = lunvex::test::TestCertificates::shared();
    auto server = d::serve(certs.good);

    // The system's authorities do not know the test CA.
    auto plainSession = pf::URLSession::create();
    auto refused = d::get(*plainSession, server->url("/"));
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->code, pf::URLErrorServerCertificateHasUnknownRoot);

    auto session = d::trustingTestCA();
    auto accepted = d::get(*session, server->url("/", "a.localhost"));
    ASSERT_FALSE(accepted->error) << accepted->error->localizedDescription();
    EXPECT_EQ(accepted->body.toString(), "secure hello");

    // An unreadable trust file never falls back to the system's.
    pf::URLSessionConfiguration cfg;
    cfg.trustedCertificatesFile = (lunvex::test::homeDir() / "missing-ca.pem").string();
    auto broken = pf::URLSession::create(cfg);
    auto r = d::get(*broken, server->url("/"));
    ASSERT_TRUE(r->error);
    EXPECT_EQ(r->error->code, pf::URLErrorSecureConnectionFailed);
}

TEST(URLSessionTLS, TheTrustEvaluatorRefusesBeforeAnythingIsSent) {
    namespace d = url_session_tls_detail;
    const auto& certs = lunvex::test::TestCertificates::shared();
    auto server = d::serve(certs.good);
    std::atomic<int> asked{0};
    std::atomic<bool> accept{false};
    std::atomic<std::size_t> chainLength{0};
    pf::URLSessionConfiguration cfg;
    cfg.serverTrustEvaluator = [&](pf::URLSession&, pf::URLSessionTask&, const std::string& host,
                                   const std::vector<pf::Data>& chain) -> std::optional<bool> {
        ++asked;
        chainLength = chain.size();
        EXPECT_EQ(host, "127.0.0.1");
        return accept.load();
    };
    auto session = d::trustingTestCA(cfg);
    auto refused = d::get(*session, server->url("/"));
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->code, pf::URLErrorServerCertificateUntrusted);
    EXPECT_TRUE(d::namesProblem(*refused->error, "refused-by-policy"));
    EXPECT_EQ(server->hits("/"), 0);
    EXPECT_GE(asked.load(), 1);
    EXPECT_GE(chainLength.load(), 1u);

    accept = true;
    auto session2 = d::trustingTestCA(cfg);
    auto ok = d::get(*session2, server->url("/"));
    ASSERT_FALSE(ok->error) << ok->error->localizedDescription();
    EXPECT_EQ(server->hits("/"), 1);
}
