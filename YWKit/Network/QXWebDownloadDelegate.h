#pragma once
// QXWebDownloadDelegate: what a page request tells about itself and about
// each of its sub-resource requests. Every operation is optional: the
// defaults do nothing, and the deciding ones answer nullopt ("not answered").
#include <memory>
#include <optional>

#include "YWKit/Network/QXWebURLProtocol.h"
#include "foundation/error/Error.h"
#include "foundation/url/URL.h"
#include "foundation/value/Data.h"
#include "foundation/value/Value.h"

namespace yw {

class QXWebRequest;
using QXWebRequestPtr = std::shared_ptr<QXWebRequest>;

class QXWebDownloadDelegate {
public:
    virtual ~QXWebDownloadDelegate() = default;

    // --- The page ------------------------------------------------------------------
    virtual void webRequestStarted(const QXWebRequestPtr&) {}
    virtual void requestStarted(const QXWebRequestPtr&) {}
    virtual std::optional<bool> webRequestCustomRedirectToURL(const QXWebRequestPtr&, const pf::URL&) { return std::nullopt; }
    virtual std::optional<bool> requestCustomRedirected(const QXWebRequestPtr&, const pf::URL&) { return std::nullopt; }
    virtual void webRequestWillRedirectToURL(const QXWebRequestPtr&, const pf::URL&) {}
    virtual void requestWillRedirectToURL(const QXWebRequestPtr&, const pf::URL&) {}
    virtual void webRequestDidReceiveResponseHeaders(const QXWebRequestPtr&, const pf::Dictionary&) {}
    virtual void requestDidReceiveResponseHeaders(const QXWebRequestPtr&, const pf::Dictionary&) {}
    virtual void webRequestDidReceiveData(const QXWebRequestPtr&, const pf::Data&) {}
    virtual void requestDidReceiveData(const QXWebRequestPtr&, const pf::Data&) {}
    virtual void webRequestSuccess(const QXWebRequestPtr&) {}
    virtual void requestSuccess(const QXWebRequestPtr&) {}
    virtual void webRequestDidHandleResponseUTF8Data(const QXWebRequestPtr&, const std::optional<pf::Data>&) {}
    virtual void webRequestFailed(const QXWebRequestPtr&, const pf::Error&) {}
    virtual void requestFailed(const QXWebRequestPtr&) {}
    virtual void webRequestCanceled(const QXWebRequestPtr&) {}
    virtual void webRequestProgress(const QXWebRequestPtr&, float) {}
    virtual void webRequestFinished(const QXWebRequestPtr&) {}
    virtual void requestFinished(const QXWebRequestPtr&) {}

    // --- Sub-resources (sub request, its record) --------------------------------------
    virtual void webSubRequestStarted(const QXWebRequestPtr&, const QXWebURLProtocolPtr&) {}
    virtual std::optional<bool> webSubRequestCustomRedirected(const QXWebRequestPtr&, const QXWebURLProtocolPtr&) {
        return std::nullopt;
    }
    virtual void webSubRequestRedirectedToURL(const QXWebRequestPtr&, const QXWebURLProtocolPtr&, const pf::URL&) {}
    virtual void webSubRequestRedirected(const QXWebRequestPtr&, const QXWebURLProtocolPtr&) {}
    virtual void webSubRequestDidReceiveData(const QXWebRequestPtr&, const QXWebURLProtocolPtr&, const pf::Data&) {}
    virtual void webSubRequestDidReceiveResponseHeaders(const QXWebRequestPtr&, const QXWebURLProtocolPtr&,
                                                        const pf::Dictionary&) {}
    virtual void webSubRequestFinished(const QXWebRequestPtr&, const QXWebURLProtocolPtr&) {}
    virtual void webSubRequestFailed(const QXWebRequestPtr&, const QXWebURLProtocolPtr&, const pf::Error&) {}
    virtual void webAllRequestFinished(const QXWebRequestPtr&) {}
};
using QXWebDownloadDelegatePtr = std::shared_ptr<QXWebDownloadDelegate>;

}  // namespace yw
