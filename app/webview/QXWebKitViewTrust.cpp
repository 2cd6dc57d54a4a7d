// Server trust and HTTP authentication of the host's pages. WebKit makes
// the standard certificate checks itself (an invalid chain fails the load and
// asks the delegate); pinning is checked here once a page has committed,
// because that is the first moment WebKit shows the chain.
#include <algorithm>

#include "YWKit/Network/Client/SecurityPolicy.h"
#include "YWKit/Network/QXHTTPSessionManager.h"
#include "app/webview/QXWebKitView.h"
#include "foundation/log/Log.h"

namespace lunvex {

void QXWebKitView::setEnableSecurityPolicy(bool on) {
    enableSecurityPolicy = on;
    if (!securityPolicy) securityPolicy = yw::SecurityPolicy::policyWithPinningMode(yw::SSLPinningMode::Certificate, {});
    if (!on) {
        securityPolicy->setPinnedCertificates({});
        return;
    }
    std::vector<pf::Data> pinned;
    if (auto manager = yw::QXHTTPSessionManager::defaultInstance()) {
        if (auto policy = manager->securityPolicy()) pinned = policy->pinnedCertificates();
    }
    if (pinned.empty()) pinned = yw::SecurityPolicy::certificatesInBundle();
    securityPolicy->setPinnedCertificates(std::move(pinned));
}

bool QXWebKitView::pinnedChainAccepted() const {
    if (!securityPolicy || securityPolicy->pinnedCertificates().empty() || !realWebView_) return true;
    auto chain = realWebView_->peerCertificateChain();
    if (chain.empty()) return true;  // not over TLS: nothing to pin
    const auto& pinned = securityPolicy->pinnedCertificates();
    return std::any_of(chain.begin(), chain.end(),
                       [&](const pf::Data& c) { return std::find(pinned.begin(), pinned.end(), c) != pinned.end(); });
}

bool QXWebKitView::webViewAuthenticate(pf::web::WebView&, const pf::web::AuthenticationChallengePtr& challenge) {
    // Inner pages never ask; WebKit's own handling answers whatever they meet.
    if (isLoadingInnerPage() || !delegate_) return false;
    return delegate_->webViewInWebViewDidReceiveAuthenticationChallenge(*this, challenge);
}

}  // namespace lunvex
