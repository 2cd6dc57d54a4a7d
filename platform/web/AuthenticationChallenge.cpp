#include "web/AuthenticationChallenge.h"

#include <webkit/webkit.h>

namespace pf::web {

namespace authentication_challenge_detail {

AuthenticationChallenge::Scheme schemeOf(WebKitAuthenticationScheme s) {
    using S = AuthenticationChallenge::Scheme;
    switch (s) {
        case WEBKIT_AUTHENTICATION_SCHEME_DEFAULT: return S::Default;
        case WEBKIT_AUTHENTICATION_SCHEME_HTTP_BASIC: return S::HTTPBasic;
        case WEBKIT_AUTHENTICATION_SCHEME_HTTP_DIGEST: return S::HTTPDigest;
        case WEBKIT_AUTHENTICATION_SCHEME_HTML_FORM: return S::HTMLForm;
        case WEBKIT_AUTHENTICATION_SCHEME_NTLM: return S::NTLM;
        case WEBKIT_AUTHENTICATION_SCHEME_NEGOTIATE: return S::Negotiate;
        case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_REQUESTED: return S::ClientCertificate;
        case WEBKIT_AUTHENTICATION_SCHEME_SERVER_TRUST_EVALUATION_REQUESTED: return S::ServerTrust;
        default: return S::Unknown;
    }
}

}  // namespace authentication_challenge_detail

AuthenticationChallenge::AuthenticationChallenge(void* request) : request_(g_object_ref(request)) {
    auto* r = static_cast<WebKitAuthenticationRequest*>(request_);
    scheme_ = authentication_challenge_detail::schemeOf(webkit_authentication_request_get_scheme(r));
    if (const char* h = webkit_authentication_request_get_host(r)) host_ = h;
    if (const char* realm = webkit_authentication_request_get_realm(r)) realm_ = realm;
    port_ = static_cast<int>(webkit_authentication_request_get_port(r));
    retry_ = webkit_authentication_request_is_retry(r);
    proxy_ = webkit_authentication_request_is_for_proxy(r);
}

AuthenticationChallenge::~AuthenticationChallenge() {
    if (!answered_) cancel();
    g_object_unref(request_);
}

void AuthenticationChallenge::useCredential(const std::string& user, const std::string& password) {
    if (answered_) return;
    answered_ = true;
    WebKitCredential* credential = webkit_credential_new(user.c_str(), password.c_str(), WEBKIT_CREDENTIAL_PERSISTENCE_NONE);
    webkit_authentication_request_authenticate(static_cast<WebKitAuthenticationRequest*>(request_), credential);
    webkit_credential_free(credential);
}

void AuthenticationChallenge::cancel() {
    if (answered_) return;
    answered_ = true;
    webkit_authentication_request_cancel(static_cast<WebKitAuthenticationRequest*>(request_));
}

}  // namespace pf::web
