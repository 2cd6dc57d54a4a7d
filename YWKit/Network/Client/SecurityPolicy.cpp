#include "YWKit/Network/Client/SecurityPolicy.h"

#include <gio/gio.h>
#include <openssl/x509.h>

#include <algorithm>

#include "YWKit/Network/NetworkText.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/FileManager.h"
#include "foundation/log/Log.h"

namespace yw {

namespace {

std::string pemOfDER(const pf::Data& der) {
    std::string body = base64Line(der.view());
    std::string pem = "-----BEGIN CERTIFICATE-----\n";
    for (std::size_t i = 0; i < body.size(); i += 64) pem += body.substr(i, 64) + "\n";
    pem += "-----END CERTIFICATE-----\n";
    return pem;
}

std::optional<pf::Data> derOfCertificate(GTlsCertificate* cert) {
    GByteArray* bytes = nullptr;
    g_object_get(cert, "certificate", &bytes, nullptr);
    if (!bytes) return std::nullopt;
    pf::Data out(bytes->data, bytes->data + bytes->len);
    g_byte_array_unref(bytes);
    return out;
}

// The chain as one GTlsCertificate (leaf with its issuers), or nullptr.
GTlsCertificate* chainOf(const ServerTrust& trust) {
    if (trust.certificateChain.empty()) return nullptr;
    std::string pem;
    for (const auto& der : trust.certificateChain) pem += pemOfDER(der);
    return g_tls_certificate_new_from_pem(pem.c_str(), -1, nullptr);
}

GTlsCertificate* certificateOf(const pf::Data& der) {
    std::string pem = pemOfDER(der);
    return g_tls_certificate_new_from_pem(pem.c_str(), -1, nullptr);
}

// The system's verdict on the chain (and the host when given).
bool systemTrusts(GTlsCertificate* chain, const std::optional<std::string>& host) {
    GTlsDatabase* db = g_tls_backend_get_default_database(g_tls_backend_get_default());
    if (!db) return false;
    GSocketConnectable* identity = host ? g_network_address_new(host->c_str(), 0) : nullptr;
    GError* err = nullptr;
    GTlsCertificateFlags flags = g_tls_database_verify_chain(db, chain, G_TLS_DATABASE_PURPOSE_AUTHENTICATE_SERVER,
                                                             identity, nullptr, G_TLS_DATABASE_VERIFY_NONE, nullptr, &err);
    bool ok = !err && flags == 0;
    g_clear_error(&err);
    if (identity) g_object_unref(identity);
    g_object_unref(db);
    return ok;
}

G_GNUC_BEGIN_IGNORE_DEPRECATIONS
// Whether the chain leads to `anchor` (and matches the host when given).
bool chainsTo(GTlsCertificate* chain, GTlsCertificate* anchor, const std::optional<std::string>& host) {
    GSocketConnectable* identity = host ? g_network_address_new(host->c_str(), 0) : nullptr;
    GTlsCertificateFlags flags = g_tls_certificate_verify(chain, identity, anchor);
    if (identity) g_object_unref(identity);
    return flags == 0;
}
G_GNUC_END_IGNORE_DEPRECATIONS

std::optional<pf::Data> publicKeyOf(const pf::Data& der) {
    const unsigned char* p = der.data();
    X509* x = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
    if (!x) return std::nullopt;
    std::optional<pf::Data> out;
    if (EVP_PKEY* key = X509_get_pubkey(x)) {
        unsigned char* buf = nullptr;
        int n = i2d_PUBKEY(key, &buf);
        if (n > 0) out = pf::Data(buf, buf + n);
        OPENSSL_free(buf);
        EVP_PKEY_free(key);
    }
    X509_free(x);
    return out;
}

pf::CodingRegistration registration("QXSecurityPolicy", [](pf::Coder& c) -> pf::ObjectPtr {
    return SecurityPolicy::initWithCoder(c);
});

}  // namespace

std::optional<ServerTrust> ServerTrust::fromPEM(const std::string& pem) {
    ServerTrust trust;
    GError* err = nullptr;
    GTlsCertificate* cert = g_tls_certificate_new_from_pem(pem.c_str(), -1, &err);
    g_clear_error(&err);
    for (GTlsCertificate* c = cert; c; c = g_tls_certificate_get_issuer(c))
        if (auto der = derOfCertificate(c)) trust.certificateChain.push_back(std::move(*der));
    if (cert) g_object_unref(cert);
    if (trust.certificateChain.empty()) return std::nullopt;
    return trust;
}

std::shared_ptr<SecurityPolicy> SecurityPolicy::defaultPolicy() {
    return std::make_shared<SecurityPolicy>(SSLPinningMode::None);
}

std::shared_ptr<SecurityPolicy> SecurityPolicy::policyWithPinningMode(SSLPinningMode mode) {
    return policyWithPinningMode(mode, certificatesInBundle());
}

std::shared_ptr<SecurityPolicy> SecurityPolicy::policyWithPinningMode(SSLPinningMode mode,
                                                                      std::vector<pf::Data> pinnedCertificates) {
    auto policy = std::make_shared<SecurityPolicy>(mode);
    policy->pinnedCertificates_ = std::move(pinnedCertificates);
    return policy;
}

std::optional<pf::Data> SecurityPolicy::certificateFromFile(const std::string& path) {
    auto contents = pf::FileManager::defaultManager().contentsAtPath(path);
    if (!contents || contents->empty()) return std::nullopt;
    std::string text = contents->toString();
    if (text.find("-----BEGIN CERTIFICATE-----") != std::string::npos) {
        auto trust = ServerTrust::fromPEM(text);
        if (!trust) return std::nullopt;
        return trust->certificateChain.front();
    }
    // DER: accept it only when it parses as a certificate.
    const unsigned char* p = contents->data();
    X509* x = d2i_X509(nullptr, &p, static_cast<long>(contents->size()));
    if (!x) return std::nullopt;
    X509_free(x);
    return contents;
}

std::vector<pf::Data> SecurityPolicy::certificatesInBundle() {
    std::vector<pf::Data> out;
    std::string folder = pf::Bundle::mainResourceFolder();
    auto names = pf::FileManager::defaultManager().contentsOfDirectoryAtPath(folder);
    if (!names) return out;
    std::sort(names->begin(), names->end());
    for (const auto& name : *names) {
        auto dot = name.rfind('.');
        if (dot == std::string::npos) continue;
        std::string ext = asciiLower(name.substr(dot + 1));
        if (ext != "cer" && ext != "der" && ext != "crt" && ext != "pem") continue;
        if (auto cert = certificateFromFile(folder + "/" + name)) out.push_back(std::move(*cert));
    }
    return out;
}

bool SecurityPolicy::evaluateServerTrust(const ServerTrust& trust, const std::optional<std::string>& domain) const {
    if (domain && allowInvalidCertificates_ && validatesDomainName_ &&
        (pinningMode_ == SSLPinningMode::None || pinnedCertificates_.empty())) {
        pf::log::write("[" + className() + "][" + *domain +
                       "]In order to validate a domain name for self signed certificates, you MUST use pinning.");
        if (forceAllowInvalidCertificates_) return false;
    }
    GTlsCertificate* chain = chainOf(trust);
    if (!chain) return false;
    std::optional<std::string> host = validatesDomainName_ ? domain : std::nullopt;
    bool ok = false;
    switch (pinningMode_) {
        case SSLPinningMode::None:
            // Invalid certificates are refused whatever allowInvalidCertificates says.
            ok = systemTrusts(chain, host);
            break;
        case SSLPinningMode::Certificate:
            for (const auto& pinned : pinnedCertificates_) {
                GTlsCertificate* anchor = certificateOf(pinned);
                if (!anchor) continue;
                ok = chainsTo(chain, anchor, host);
                g_object_unref(anchor);
                if (ok) break;
            }
            break;
        case SSLPinningMode::PublicKey: {
            if (!systemTrusts(chain, host)) break;
            for (const auto& der : trust.certificateChain) {
                auto key = publicKeyOf(der);
                if (!key) continue;
                for (const auto& pinned : pinnedCertificates_)
                    if (publicKeyOf(pinned) == key) ok = true;
                if (ok) break;
            }
            break;
        }
    }
    g_object_unref(chain);
    return ok;
}

std::shared_ptr<SecurityPolicy> SecurityPolicy::copy() const { return std::make_shared<SecurityPolicy>(*this); }

void SecurityPolicy::encodeWithCoder(pf::Coder& coder) const {
    coder.encodeInteger(static_cast<std::int64_t>(pinningMode_), "mode");
    pf::Array certs;
    for (const auto& c : pinnedCertificates_) certs.push_back(pf::Value(c));
    coder.encodeArray(certs, "pinnedCertificates");
    coder.encodeBool(allowInvalidCertificates_, "allowInvalidCertificates");
    coder.encodeBool(validatesDomainName_, "validatesDomainName");
    coder.encodeBool(forceAllowInvalidCertificates_, "forceAllowInvalidCertificates");
}

std::shared_ptr<SecurityPolicy> SecurityPolicy::initWithCoder(pf::Coder& coder) {
    std::int64_t mode = coder.decodeInteger("mode");
    if (mode < 0 || mode > 2) mode = 0;
    auto policy = std::make_shared<SecurityPolicy>(static_cast<SSLPinningMode>(mode));
    if (auto certs = coder.decodeArrayOfObjects("pinnedCertificates"))
        for (const auto& v : *certs)
            if (v.isData()) policy->pinnedCertificates_.push_back(v.asData());
    policy->allowInvalidCertificates_ = coder.decodeBool("allowInvalidCertificates");
    policy->validatesDomainName_ =
        coder.containsValueForKey("validatesDomainName") ? coder.decodeBool("validatesDomainName") : true;
    // Read back as stored; evaluation refuses invalid chains either way.
    pf::Value force = coder.decodeObject("forceAllowInvalidCertificates");
    policy->forceAllowInvalidCertificates_ = force.isNumber() && force.boolValue();
    return policy;
}

}  // namespace yw
