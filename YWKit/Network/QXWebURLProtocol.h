#pragma once
// QXWebURLProtocol: the page resource record as the page downloader, its
// disk cache and the site engine see it — one download (a page or one of its
// sub-resources): request settings, cache placement and, after the run, the
// response. QXWebURL is its one implementation.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "YWKit/Network/Category/QXURLResponse.h"
#include "YWKit/Network/QXRequestCookies.h"
#include "foundation/archive/Coder.h"
#include "foundation/charset/Encoding.h"
#include "foundation/error/Error.h"
#include "foundation/http/URLRequest.h"
#include "foundation/object/Object.h"
#include "foundation/url/URL.h"
#include "foundation/url/URLObject.h"
#include "foundation/value/Data.h"
#include "foundation/value/Value.h"

namespace yw {

class QXWebRequestDownloadCache;
class QXWebURLProtocol;
using QXWebURLProtocolPtr = std::shared_ptr<QXWebURLProtocol>;
using QXWebRequestDownloadCachePtr = std::shared_ptr<QXWebRequestDownloadCache>;
// (source path, target path) -> whether a PNG is available at the target.
using QXConvertWebpToPngBlock = std::function<bool(const std::string& source, const std::string& target)>;

class QXWebURLProtocol : public pf::Object, public pf::Coding {
public:
    ~QXWebURLProtocol() override = default;

    // --- URL, origin and identity ---------------------------------------------
    virtual std::optional<std::string> urlString() = 0;
    virtual void setUrlString(std::optional<std::string> text) = 0;
    virtual std::optional<pf::URL> requestUrl() = 0;
    virtual void setRequestUrl(std::optional<pf::URL> url) = 0;
    virtual pf::StringEncoding requestURLEncoding() const = 0;
    virtual void setRequestURLEncoding(pf::StringEncoding encoding) = 0;
    virtual std::optional<std::string> originString() = 0;
    virtual void setOriginString(std::optional<std::string> text) = 0;
    virtual std::optional<pf::URL> originURL() = 0;
    virtual void setOriginURL(std::optional<pf::URL> url) = 0;
    virtual std::optional<std::string> mUrlID() = 0;
    virtual void setMUrlID(std::optional<std::string> id) = 0;
    virtual std::optional<std::string> mOriginUrlID() = 0;
    virtual void setMOriginUrlID(std::optional<std::string> id) = 0;
    virtual pf::Value reqID() const = 0;
    virtual void setReqID(pf::Value id) = 0;
    virtual pf::Value requestID() const = 0;
    virtual void setRequestID(pf::Value id) = 0;
    virtual bool urlValid() = 0;
    virtual void setUrlValid(bool valid) = 0;
    virtual void setURL(std::optional<pf::URL> url, pf::StringEncoding encoding) = 0;
    virtual void setURL(std::optional<pf::URL> url) = 0;
    virtual std::optional<pf::URL> url() = 0;
    virtual void setRequestLastError(std::int64_t code, const pf::Dictionary& userInfo) = 0;
    virtual std::optional<std::string> HTTPMethodString() const = 0;
    virtual std::int64_t requestCachePolicy() const = 0;
    virtual std::string description() = 0;

    // --- Flags and policies ----------------------------------------------------
    virtual bool isNeedPaser() const = 0;
    virtual void setIsNeedPaser(bool v) = 0;
    virtual bool isUsedCacheData() const = 0;
    virtual void setIsUsedCacheData(bool v) = 0;
    virtual bool isParentWeb() const = 0;
    virtual void setIsParentWeb(bool v) = 0;
    virtual std::int64_t httpMethod() const = 0;
    virtual void setHttpMethod(std::int64_t v) = 0;
    virtual std::int64_t cachePolicy() const = 0;
    virtual void setCachePolicy(std::int64_t v) = 0;
    virtual std::int64_t cacheStoragePolicy() const = 0;
    virtual void setCacheStoragePolicy(std::int64_t v) = 0;
    virtual std::string cacheDomain() const = 0;
    virtual void setCacheDomain(std::optional<std::string> v) = 0;
    virtual std::string cacheUseSpace() const = 0;
    virtual void setCacheUseSpace(std::optional<std::string> v) = 0;
    virtual std::string cacheItemFolder() const = 0;
    virtual void setCacheItemFolder(std::optional<std::string> v) = 0;
    virtual std::optional<pf::Dictionary> useInfo() const = 0;
    virtual void setUseInfo(std::optional<pf::Dictionary> v) = 0;
    virtual bool shouldRedirect() const = 0;
    virtual void setShouldRedirect(bool v) = 0;
    virtual bool redirctUseLatestCookie() = 0;
    virtual void setRedirctUseLatestCookie(bool v) = 0;
    virtual std::uint64_t redirectCount() const = 0;
    virtual void setRedirectCount(std::uint64_t v) = 0;
    virtual std::uint64_t redirectMax() const = 0;
    virtual void setRedirectMax(std::uint64_t v) = 0;
    virtual std::optional<pf::URL> redirectURL() const = 0;
    virtual void setRedirectURL(std::optional<pf::URL> v) = 0;
    virtual bool showAccurateProgress() const = 0;
    virtual void setShowAccurateProgress(bool v) = 0;
    virtual bool shouldAttemptPersistentConnection() const = 0;
    virtual void setShouldAttemptPersistentConnection(bool v) = 0;
    virtual float priority() const = 0;
    virtual void setPriority(float v) = 0;
    virtual std::optional<pf::Error> error() const = 0;
    virtual void setError(std::optional<pf::Error> v) = 0;
    virtual std::int64_t responseStatusCode() const = 0;
    virtual void setResponseStatusCode(std::int64_t v) = 0;
    virtual bool allowCompressedRequest() const = 0;
    virtual void setAllowCompressedRequest(bool v) = 0;
    virtual bool complete() const = 0;
    virtual void setComplete(bool v) = 0;
    virtual QXWebRequestDownloadCachePtr downloadCache() const = 0;
    virtual void setDownloadCache(QXWebRequestDownloadCachePtr cache) = 0;
    virtual std::optional<std::string> customResponseEncode() const = 0;
    virtual void setCustomResponseEncode(std::optional<std::string> v) = 0;
    virtual std::optional<pf::URLRequest> currentRequest() const = 0;
    virtual void setCurrentRequest(std::optional<pf::URLRequest> v) = 0;
    virtual std::optional<std::string> innerRequestCookiesString() const = 0;
    virtual void setInnerRequestCookiesString(std::optional<std::string> v) = 0;
    virtual QXConvertWebpToPngBlock convertWebpToPngBlock() const = 0;
    virtual void setConvertWebpToPngBlock(QXConvertWebpToPngBlock block) = 0;

    // --- Request settings ------------------------------------------------------
    virtual pf::Dictionary urlRequestConfigure() const = 0;
    virtual void setUrlRequestConfigure(pf::Dictionary v) = 0;
    virtual pf::Value urlRequestConfigureForKey(const std::string& key) const = 0;
    virtual pf::StringEncoding postBodyEncoding() const = 0;
    virtual void setPostBodyEncoding(std::optional<std::string> ianaName) = 0;
    virtual std::int32_t postformat() const = 0;
    virtual void setPostFormat(std::int64_t format) = 0;
    virtual std::optional<pf::Dictionary> postValueKeys() const = 0;
    virtual void setPostValuKeys(std::optional<pf::Dictionary> v) = 0;
    virtual std::optional<pf::Array> postFileAndKeys() const = 0;
    virtual void setPostFilesAndKeys(std::optional<pf::Array> v) = 0;
    virtual std::optional<pf::Array> postDataAndKeys() const = 0;
    virtual void setPostDataAndKeys(std::optional<pf::Array> v) = 0;
    virtual void setPostBody(std::optional<pf::Data> body) = 0;
    virtual bool allowCompressedResponse() const = 0;
    virtual void setAllowCompressedResponse(bool v) = 0;
    virtual double requestTimeOut() const = 0;
    virtual void setRequestTimeOut(double seconds) = 0;
    virtual bool shouldResetProgress() const = 0;
    virtual void setShouldResetProgress(bool v) = 0;
    virtual bool allowResumeForFileDownloads() const = 0;
    virtual void setAllowResumeForFileDownloads(bool v) = 0;
    virtual std::optional<QXCookieList> requestCookies() const = 0;
    virtual void setRequestCookies(std::optional<QXCookieList> cookies) = 0;
    virtual std::optional<pf::Dictionary> requestHeader() = 0;
    virtual void setRequestHeader(std::optional<pf::Dictionary> header) = 0;
    virtual std::optional<std::string> postUUID() const = 0;
    virtual void setPostUUID(std::optional<std::string> uuid) = 0;
    virtual std::optional<std::string> requestCookiesString() = 0;
    virtual std::optional<QXCookieList> cookiesForUrl(const std::optional<std::string>& host) const = 0;
    virtual std::optional<QXCookieList> allCookiesForUrl(const std::optional<std::string>& ignored) const = 0;
    virtual bool useCookiePersistence() const = 0;

    // --- Response ----------------------------------------------------------------
    virtual pf::Dictionary mResponseResult() const = 0;
    virtual void setMResponseResult(pf::Dictionary v) = 0;
    virtual std::optional<QXCookieList> responseCookies() const = 0;
    virtual void setResponseCookies(std::optional<QXCookieList> v) = 0;
    virtual std::optional<QXURLResponse> responseObject() const = 0;
    virtual void setResponseObject(std::optional<QXURLResponse> v) = 0;
    virtual std::optional<pf::Dictionary> responseHeader() const = 0;
    virtual std::optional<pf::Dictionary> responseHeaders() const = 0;
    virtual void setResponseHeader(std::optional<pf::Dictionary> v) = 0;
    virtual std::optional<pf::Data> responseData() const = 0;
    virtual void setResponseData(std::optional<pf::Data> v) = 0;
    virtual std::optional<pf::Error> responseError() const = 0;
    virtual void setResponseError(std::optional<pf::Error> v) = 0;
    virtual std::optional<std::string> destinationDownloadPath() const = 0;
    virtual void setDestinationDownloadPath(std::optional<std::string> v) = 0;
    virtual std::optional<std::string> responseMimeType() const = 0;
    virtual void setResponseMimeType(std::optional<std::string> v) = 0;
    virtual std::int64_t responseWebType() const = 0;
    virtual void setResponseWebType(std::optional<std::int64_t> v) = 0;
    virtual std::optional<std::string> responseEncodingIANAName() const = 0;
    virtual void setResponseEncodingIANAName(std::optional<std::string> v) = 0;
    virtual std::optional<std::string> responseDataEncodingIANAName() const = 0;
    virtual void setResponseDataEncodingIANAName(std::optional<std::string> v) = 0;
    virtual void clearResponseResult() = 0;
    virtual void setURLResponse(const std::optional<QXURLResponse>& response) = 0;
    virtual bool isResponseCompressed() const = 0;
    virtual std::optional<pf::Data> responseAbleData() const = 0;
    virtual std::optional<std::string> responseAbleString() const = 0;
    virtual void fillRequest(const std::optional<pf::URLRequest>& request, const std::optional<QXURLResponse>& response,
                             const pf::Value& responseObject, const std::optional<pf::Error>& error) = 0;
    virtual void fillRequest(const std::optional<pf::URLRequest>& request, const std::optional<pf::Dictionary>& header,
                             const pf::Value& responseObject, std::int64_t statusCode,
                             const std::optional<std::string>& mimeType, const std::optional<std::string>& encoding,
                             const std::optional<pf::Error>& error) = 0;
    virtual void fillRequestWithCacheHeader(const std::optional<pf::URLRequest>& request,
                                            const std::optional<pf::Dictionary>& cacheHeader,
                                            const pf::Value& responseObject, const std::optional<pf::Error>& error) = 0;
    virtual std::int64_t handleWebContentType(const std::optional<std::string>& type) const = 0;
    virtual std::int64_t responseWebContentType() const = 0;

    // --- Cache names and paths -------------------------------------------------
    virtual std::optional<std::string> cacheURLLocalFileName() = 0;
    virtual std::optional<std::string> cacheOriginURLLocalFileName() = 0;
    virtual std::optional<std::string> extensionFromURL(const std::optional<pf::URL>& url) const = 0;
    virtual std::string extensionHTMLFromURL(const std::optional<pf::URL>& url) const = 0;
    virtual std::string responseDataCacheURLLocalFileName() = 0;
    virtual std::string responseHeaderCacheURLLocalFileName() = 0;
    virtual std::string responseImageDataCacheURLLocalFileName() = 0;
    virtual std::optional<std::string> responseDataCacheOriginURLLocalFileName() = 0;
    virtual std::optional<std::string> responseHeaderCacheOriginURLLocalFileName() = 0;
    virtual bool haveCacheOriginData() = 0;
    virtual bool haveCacheOriginHeader() = 0;
    virtual std::string cacheRelativeUseSpacePath() const = 0;
    virtual std::string cacheRelativeItemFolderPath() const = 0;
    virtual std::string cacheRelativeResponseDataPath() = 0;
    virtual std::string cacheRelativeResponseHeaderPath() = 0;
    virtual std::string cacheRelativeResponseDataPathFor(const pf::Value& ignored) = 0;
    virtual std::string cacheRelativeResponseHeaderPathFor(const pf::Value& ignored) = 0;
    virtual std::optional<std::string> cacheOriginRelativeResponseDataPath() = 0;
    virtual std::optional<std::string> cacheOriginRelativeResponseHeaderPath() = 0;
    virtual std::optional<std::string> cacheFullPath() = 0;
    virtual std::optional<std::string> cacheOriginFullPath() = 0;
    virtual void clearAllCacheFiles() = 0;
    virtual bool convertWebpToPng() = 0;

    // --- Copying -------------------------------------------------------------------
    virtual QXWebURLProtocolPtr copyWithZone() = 0;
};

}  // namespace yw
