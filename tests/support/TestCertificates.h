#pragma once
// Certificates made at test time (OpenSSL) for TLS tests on loopback: a test
// CA, a second CA nobody trusts, and server certificates for the loopback
// names (a.localhost, www.a.localhost, 127.0.0.1, 127.0.0.2) that are good,
// expired, for another host, or from the untrusted CA.
#include <string>

namespace lunvex::test {

struct TestCertificates {
    struct Server {
        std::string certificateFile;  // PEM, leaf only
        std::string keyFile;          // PEM
    };
    std::string caFile;       // PEM of the test CA
    std::string otherCAFile;  // PEM of a CA that is trusted nowhere
    Server good, expired, otherHost, unknownRoot;

    // Made once per test program, under its LUNVEX_HOME.
    static const TestCertificates& shared();
};

}  // namespace lunvex::test
