#include "TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

#include "TestSupport.h"

namespace lunvex::test {

namespace test_certificates_detail {

struct Made {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("bad certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate valid from `fromDays` to `toDays` days from now, signed by
// `issuer` (itself when null).
Made make(const char* commonName, const Made* issuer, long fromDays, long toDays, const char* altNames, long serial) {
    Made m;
    m.key = EVP_EC_gen("P-256");
    m.cert = X509_new();
    X509_set_version(m.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(m.cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(m.cert), fromDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(m.cert), toDays * 86400);
    X509_set_pubkey(m.cert, m.key);
    X509_NAME* name = X509_get_subject_name(m.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* issuerCert = issuer ? issuer->cert : m.cert;
    X509_set_issuer_name(m.cert, X509_get_subject_name(issuerCert));
    if (!issuer) {
        addExtension(m.cert, issuerCert, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(m.cert, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(m.cert, issuerCert, NID_basic_constraints, "CA:FALSE");
        addExtension(m.cert, issuerCert, NID_ext_key_usage, "serverAuth");
        addExtension(m.cert, issuerCert, NID_subject_alt_name, altNames);
    }
    addExtension(m.cert, issuerCert, NID_subject_key_identifier, "hash");
    X509_sign(m.cert, issuer ? issuer->key : m.key, EVP_sha256());
    return m;
}

void writeCert(const Made& m, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) throw std::runtime_error("cannot write " + path);
    PEM_write_X509(f, m.cert);
    std::fclose(f);
}

void writeKey(const Made& m, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) throw std::runtime_error("cannot write " + path);
    PEM_write_PrivateKey(f, m.key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

void release(Made& m) {
    X509_free(m.cert);
    EVP_PKEY_free(m.key);
}

TestCertificates makeAll() {
    std::string dir = makeTempDir("certs").string();
    const char* names = "DNS:a.localhost,DNS:www.a.localhost,IP:127.0.0.1,IP:127.0.0.2";
    Made ca = make("Lunvex Test CA", nullptr, -1, 30, nullptr, 1);
    Made other = make("Untrusted Test CA", nullptr, -1, 30, nullptr, 2);
    Made good = make("a.localhost", &ca, -1, 30, names, 3);
    Made expired = make("a.localhost", &ca, -30, -1, names, 4);
    Made otherHost = make("elsewhere.localhost", &ca, -1, 30, "DNS:elsewhere.localhost", 5);
    Made unknownRoot = make("a.localhost", &other, -1, 30, names, 6);
    TestCertificates out;
    out.caFile = dir + "/ca.pem";
    out.otherCAFile = dir + "/other-ca.pem";
    writeCert(ca, out.caFile);
    writeCert(other, out.otherCAFile);
    auto server = [&](const Made& m, const std::string& stem) {
        TestCertificates::Server s{dir + "/" + stem + ".pem", dir + "/" + stem + ".key"};
        writeCert(m, s.certificateFile);
        writeKey(m, s.keyFile);
        return s;
    };
    out.good = server(good, "good");
    out.expired = server(expired, "expired");
    out.otherHost = server(otherHost, "other-host");
    out.unknownRoot = server(unknownRoot, "unknown-root");
    for (Made* m : {&ca, &other, &good, &expired, &otherHost, &unknownRoot}) release(*m);
    return out;
}

}  // namespace test_certificates_detail

const TestCertificates& TestCertificates::shared() {
    static const TestCertificates made = test_certificates_detail::makeAll();
    return made;
}

}  // namespace lunvex::test
