#pragma once
// yw::SecurityPolicy: how a server's certificate chain is judged.
//
// Invalid certificates are refused everywhere: `allowInvalidCertificates` is
// kept (and archived) for callers that read it, but a chain that does not
// validate — against the system's anchors, or the pinned certificates when
// pinning is on — never passes. `forceAllowInvalidCertificates` is read from
// archives as well and likewise never lets an invalid chain through.
//
// pf::URLSession already refuses invalid certificates during the TLS
// handshake; this policy serves the places that are handed a server trust
// (the web view host, session-wide challenge handlers).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"
#include "foundation/value/Data.h"

namespace yw {

enum class SSLPinningMode : int { None = 0, PublicKey = 1, Certificate = 2 };

// A server's certificate chain as presented, leaf first, each in DER.
struct ServerTrust {
    std::vector<pf::Data> certificateChain;
    // Builds the chain from concatenated PEM blocks; nullopt when none parses.
    static std::optional<ServerTrust> fromPEM(const std::string& pem);
};

class SecurityPolicy : public pf::Object, public pf::Coding {
public:
    // No pinning, invalid certificates refused, host names validated.
    static std::shared_ptr<SecurityPolicy> defaultPolicy();
    static std::shared_ptr<SecurityPolicy> policyWithPinningMode(SSLPinningMode mode);
    static std::shared_ptr<SecurityPolicy> policyWithPinningMode(SSLPinningMode mode,
                                                                 std::vector<pf::Data> pinnedCertificates);
    // The DER certificates (*.cer, *.der, *.crt, *.pem) found in the main resource folder.
    static std::vector<pf::Data> certificatesInBundle();
    // One certificate read from a file (DER or PEM); nullopt when unreadable.
    static std::optional<pf::Data> certificateFromFile(const std::string& path);

    std::string className() const override { return "QXSecurityPolicy"; }

    SSLPinningMode pinningMode() const { return pinningMode_; }
    const std::vector<pf::Data>& pinnedCertificates() const { return pinnedCertificates_; }
    void setPinnedCertificates(std::vector<pf::Data> certificates) { pinnedCertificates_ = std::move(certificates); }
    bool allowInvalidCertificates() const { return allowInvalidCertificates_; }
    void setAllowInvalidCertificates(bool allow) { allowInvalidCertificates_ = allow; }
    bool validatesDomainName() const { return validatesDomainName_; }
    void setValidatesDomainName(bool validates) { validatesDomainName_ = validates; }
    bool forceAllowInvalidCertificates() const { return forceAllowInvalidCertificates_; }
    void setForceAllowInvalidCertificates(bool force) { forceAllowInvalidCertificates_ = force; }

    // Whether the chain is trusted for `domain` (host-name check only when
    // validatesDomainName and a domain is given).
    bool evaluateServerTrust(const ServerTrust& trust, const std::optional<std::string>& domain) const;

    std::shared_ptr<SecurityPolicy> copy() const;
    void encodeWithCoder(pf::Coder& coder) const override;
    static std::shared_ptr<SecurityPolicy> initWithCoder(pf::Coder& coder);

    explicit SecurityPolicy(SSLPinningMode mode = SSLPinningMode::None) : pinningMode_(mode) {}

private:
    SSLPinningMode pinningMode_ = SSLPinningMode::None;
    std::vector<pf::Data> pinnedCertificates_;
    bool allowInvalidCertificates_ = false;
    bool validatesDomainName_ = true;
    bool forceAllowInvalidCertificates_ = false;
};
using SecurityPolicyPtr = std::shared_ptr<SecurityPolicy>;

}  // namespace yw
