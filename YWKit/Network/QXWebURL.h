#pragma once
// QXWebURL: the page resource record (see QXWebURLProtocol.h). Request
// settings and response fields live in two dictionaries under fixed keys, so
// the record archives under fixed keys too; one recursive lock guards the
// record, so it may be read from one thread while another fills it.
#include <atomic>
#include <initializer_list>
#include <mutex>
#include <string_view>

#include "YWKit/Network/QXWebURLProtocol.h"

namespace yw {

class QXWebURL;
using QXWebURLPtr = std::shared_ptr<QXWebURL>;

// Content kinds shared with the page downloader.
inline constexpr std::int64_t kQXWebContentNone = -1;
inline constexpr std::int64_t kQXWebContentText = 1;
inline constexpr std::int64_t kQXWebContentCSS = 2;
inline constexpr std::int64_t kQXWebContentVideo = 3;
inline constexpr std::int64_t kQXWebContentAudio = 4;
inline constexpr std::int64_t kQXWebContentImage = 5;
inline constexpr std::int64_t kQXWebContentPDF = 6;
inline constexpr std::int64_t kQXWebContentOther = 7;

// The content kind of a MIME type: text when it holds one of textMarkers,
// else the media kind it names exactly; none for no type.
std::int64_t QXWebContentKind(const std::optional<std::string>& type,
                              std::initializer_list<std::string_view> textMarkers);

inline constexpr const char* kQXWebURLNetworkRequestErrorDomain = "QXWebURLNetworkRequestErrorDomain";

class QXWebURL : public QXWebURLProtocol {
public:
    static constexpr const char* kClassName = "QXWebURL";

    QXWebURL();  // initCommon
    std::string className() const override { return kClassName; }

    // --- Construction (nullptr where the record cannot be made) ---------------
    static QXWebURLPtr initWithWebURLString(const std::optional<std::string>& text, pf::StringEncoding encoding,
                                            const QXWebURLProtocolPtr& parent);
    static QXWebURLPtr initWithWebURLString(const std::optional<std::string>& text, pf::StringEncoding encoding);
    static QXWebURLPtr initWithWebURLString(const std::optional<std::string>& text);
    static QXWebURLPtr initWithWebURL(const std::optional<pf::URL>& url);
    static QXWebURLPtr initWithURLRequest(const std::optional<pf::URLRequest>& request);
    static QXWebURLPtr WebURLFromString(const std::optional<std::string>& text);
    static QXWebURLPtr WebURLFromURL(const std::optional<pf::URL>& url);
    static QXWebURLPtr WebURLFromString(const std::optional<std::string>& text, pf::StringEncoding encoding,
                                        const QXWebURLProtocolPtr& parent);
    static QXWebURLPtr WebURLFromString(const std::optional<std::string>& text, const QXWebURLProtocolPtr& parent);
    static QXWebURLPtr MainWebURLFromString(const std::optional<std::string>& text);
    static QXWebURLPtr MainWebURLFromString(const std::optional<std::string>& text, pf::StringEncoding encoding);

    // MIME type or file extension -> content kind (case-sensitive tests).
    static std::int64_t HandleWebContentType(const std::optional<std::string>& type);
    // A folder or file name from outside input made safe as one path
    // component: no "/", "\\", "..", NUL or leading ".", at most `cap` bytes.
    static std::string QXCacheSafeName(const std::string& name, std::size_t cap = 255);

    // --- Archiving -----------------------------------------------------------
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    // The classes an archive of a record may hold.
    static const pf::ClassSet& archiveClasses();

        std::optional<std::string> urlString() override;
        void setUrlString(std::optional<std::string> text) override;
        std::optional<pf::URL> requestUrl() override;
        void setRequestUrl(std::optional<pf::URL> url) override;
        pf::StringEncoding requestURLEncoding() const override;
        void setRequestURLEncoding(pf::StringEncoding encoding) override;
        std::optional<std::string> originString() override;
        void setOriginString(std::optional<std::string> text) override;
        std::optional<pf::URL> originURL() override;
        void setOriginURL(std::optional<pf::URL> url) override;
        std::optional<std::string> mUrlID() override;
        void setMUrlID(std::optional<std::string> id) override;
        std::optional<std::string> mOriginUrlID() override;
        void setMOriginUrlID(std::optional<std::string> id) override;
        pf::Value reqID() const override;
        void setReqID(pf::Value id) override;
        pf::Value requestID() const override;
        void setRequestID(pf::Value id) override;
        bool urlValid() override;
        void setUrlValid(bool valid) override;
        void setURL(std::optional<pf::URL> url, pf::StringEncoding encoding) override;
        void setURL(std::optional<pf::URL> url) override;
        std::optional<pf::URL> url() override;
        void setRequestLastError(std::int64_t code, const pf::Dictionary& userInfo) override;
        std::optional<std::string> HTTPMethodString() const override;
        std::int64_t requestCachePolicy() const override;
        std::string description() override;
        bool isNeedPaser() const override;
        void setIsNeedPaser(bool v) override;
        bool isUsedCacheData() const override;
        void setIsUsedCacheData(bool v) override;
        bool isParentWeb() const override;
        void setIsParentWeb(bool v) override;
        std::int64_t httpMethod() const override;
        void setHttpMethod(std::int64_t v) override;
        std::int64_t cachePolicy() const override;
        void setCachePolicy(std::int64_t v) override;
        std::int64_t cacheStoragePolicy() const override;
        void setCacheStoragePolicy(std::int64_t v) override;
        std::string cacheDomain() const override;
        void setCacheDomain(std::optional<std::string> v) override;
        std::string cacheUseSpace() const override;
        void setCacheUseSpace(std::optional<std::string> v) override;
        std::string cacheItemFolder() const override;
        void setCacheItemFolder(std::optional<std::string> v) override;
        std::optional<pf::Dictionary> useInfo() const override;
        void setUseInfo(std::optional<pf::Dictionary> v) override;
        bool shouldRedirect() const override;
        void setShouldRedirect(bool v) override;
        bool redirctUseLatestCookie() override;
        void setRedirctUseLatestCookie(bool v) override;
        std::uint64_t redirectCount() const override;
        void setRedirectCount(std::uint64_t v) override;
        std::uint64_t redirectMax() const override;
        void setRedirectMax(std::uint64_t v) override;
        std::optional<pf::URL> redirectURL() const override;
        void setRedirectURL(std::optional<pf::URL> v) override;
        bool showAccurateProgress() const override;
        void setShowAccurateProgress(bool v) override;
        bool shouldAttemptPersistentConnection() const override;
        void setShouldAttemptPersistentConnection(bool v) override;
        float priority() const override;
        void setPriority(float v) override;
        std::optional<pf::Error> error() const override;
        void setError(std::optional<pf::Error> v) override;
        std::int64_t responseStatusCode() const override;
        void setResponseStatusCode(std::int64_t v) override;
        bool allowCompressedRequest() const override;
        void setAllowCompressedRequest(bool v) override;
        bool complete() const override;
        void setComplete(bool v) override;
        QXWebRequestDownloadCachePtr downloadCache() const override;
        void setDownloadCache(QXWebRequestDownloadCachePtr cache) override;
        std::optional<std::string> customResponseEncode() const override;
        void setCustomResponseEncode(std::optional<std::string> v) override;
        std::optional<pf::URLRequest> currentRequest() const override;
        void setCurrentRequest(std::optional<pf::URLRequest> v) override;
        std::optional<std::string> innerRequestCookiesString() const override;
        void setInnerRequestCookiesString(std::optional<std::string> v) override;
        QXConvertWebpToPngBlock convertWebpToPngBlock() const override;
        void setConvertWebpToPngBlock(QXConvertWebpToPngBlock block) override;
        pf::Dictionary urlRequestConfigure() const override;
        void setUrlRequestConfigure(pf::Dictionary v) override;
        pf::Value urlRequestConfigureForKey(const std::string& key) const override;
        pf::StringEncoding postBodyEncoding() const override;
        void setPostBodyEncoding(std::optional<std::string> ianaName) override;
        std::int32_t postformat() const override;
        void setPostFormat(std::int64_t format) override;
        std::optional<pf::Dictionary> postValueKeys() const override;
        void setPostValuKeys(std::optional<pf::Dictionary> v) override;
        std::optional<pf::Array> postFileAndKeys() const override;
        void setPostFilesAndKeys(std::optional<pf::Array> v) override;
        std::optional<pf::Array> postDataAndKeys() const override;
        void setPostDataAndKeys(std::optional<pf::Array> v) override;
        void setPostBody(std::optional<pf::Data> body) override;
        bool allowCompressedResponse() const override;
        void setAllowCompressedResponse(bool v) override;
        double requestTimeOut() const override;
        void setRequestTimeOut(double seconds) override;
        bool shouldResetProgress() const override;
        void setShouldResetProgress(bool v) override;
        bool allowResumeForFileDownloads() const override;
        void setAllowResumeForFileDownloads(bool v) override;
        std::optional<QXCookieList> requestCookies() const override;
        void setRequestCookies(std::optional<QXCookieList> cookies) override;
        std::optional<pf::Dictionary> requestHeader() override;
        void setRequestHeader(std::optional<pf::Dictionary> header) override;
        std::optional<std::string> postUUID() const override;
        void setPostUUID(std::optional<std::string> uuid) override;
        std::optional<std::string> requestCookiesString() override;
        std::optional<QXCookieList> cookiesForUrl(const std::optional<std::string>& host) const override;
        std::optional<QXCookieList> allCookiesForUrl(const std::optional<std::string>& ignored) const override;
        bool useCookiePersistence() const override;
        pf::Dictionary mResponseResult() const override;
        void setMResponseResult(pf::Dictionary v) override;
        std::optional<QXCookieList> responseCookies() const override;
        void setResponseCookies(std::optional<QXCookieList> v) override;
        std::optional<QXURLResponse> responseObject() const override;
        void setResponseObject(std::optional<QXURLResponse> v) override;
        std::optional<pf::Dictionary> responseHeader() const override;
        std::optional<pf::Dictionary> responseHeaders() const override;
        void setResponseHeader(std::optional<pf::Dictionary> v) override;
        std::optional<pf::Data> responseData() const override;
        void setResponseData(std::optional<pf::Data> v) override;
        std::optional<pf::Error> responseError() const override;
        void setResponseError(std::optional<pf::Error> v) override;
        std::optional<std::string> destinationDownloadPath() const override;
        void setDestinationDownloadPath(std::optional<std::string> v) override;
        std::optional<std::string> responseMimeType() const override;
        void setResponseMimeType(std::optional<std::string> v) override;
        std::int64_t responseWebType() const override;
        void setResponseWebType(std::optional<std::int64_t> v) override;
        std::optional<std::string> responseEncodingIANAName() const override;
        void setResponseEncodingIANAName(std::optional<std::string> v) override;
        std::optional<std::string> responseDataEncodingIANAName() const override;
        void setResponseDataEncodingIANAName(std::optional<std::string> v) override;
        void clearResponseResult() override;
        void setURLResponse(const std::optional<QXURLResponse>& response) override;
        bool isResponseCompressed() const override;
        std::optional<pf::Data> responseAbleData() const override;
        std::optional<std::string> responseAbleString() const override;
        void fillRequest(const std::optional<pf::URLRequest>& request, const std::optional<QXURLResponse>& response,
                     const pf::Value& responseObject, const std::optional<pf::Error>& error) override;
    void fillRequest(const std::optional<pf::URLRequest>& request, const std::optional<pf::Dictionary>& header,
                     const pf::Value& responseObject, std::int64_t statusCode, const std::optional<std::string>& mimeType,
                     const std::optional<std::string>& encoding, const std::optional<pf::Error>& error) override;
    void fillRequestWithCacheHeader(const std::optional<pf::URLRequest>& request,
                                    const std::optional<pf::Dictionary>& cacheHeader, const pf::Value& responseObject,
                                    const std::optional<pf::Error>& error) override;
    std::int64_t handleWebContentType(const std::optional<std::string>& type) const override;
        std::int64_t responseWebContentType() const override;
        std::optional<std::string> cacheURLLocalFileName() override;
        std::optional<std::string> cacheOriginURLLocalFileName() override;
        std::optional<std::string> extensionFromURL(const std::optional<pf::URL>& url) const override;
        std::string extensionHTMLFromURL(const std::optional<pf::URL>& url) const override;
        std::string responseDataCacheURLLocalFileName() override;
        std::string responseHeaderCacheURLLocalFileName() override;
        std::string responseImageDataCacheURLLocalFileName() override;
        std::optional<std::string> responseDataCacheOriginURLLocalFileName() override;
        std::optional<std::string> responseHeaderCacheOriginURLLocalFileName() override;
        bool haveCacheOriginData() override;
        bool haveCacheOriginHeader() override;
        std::string cacheRelativeUseSpacePath() const override;
        std::string cacheRelativeItemFolderPath() const override;
        std::string cacheRelativeResponseDataPath() override;
        std::string cacheRelativeResponseHeaderPath() override;
        std::string cacheRelativeResponseDataPathFor(const pf::Value& ignored) override;
        std::string cacheRelativeResponseHeaderPathFor(const pf::Value& ignored) override;
        std::optional<std::string> cacheOriginRelativeResponseDataPath() override;
        std::optional<std::string> cacheOriginRelativeResponseHeaderPath() override;
        std::optional<std::string> cacheFullPath() override;
        std::optional<std::string> cacheOriginFullPath() override;
        void clearAllCacheFiles() override;
        bool convertWebpToPng() override;
        QXWebURLProtocolPtr copyWithZone() override;

private:
    void initCommon();
    std::optional<std::string> fileIdentifier(const std::optional<std::string>& id);
    std::string bodyExtension(const std::optional<pf::URL>& url) const;
    std::optional<std::string> lazyRequestUrlText();

    mutable std::recursive_mutex lock_;
    pf::Dictionary urlRequestConfigure_;
    pf::Dictionary mResponseResult_;
    std::optional<std::string> urlString_;
    std::optional<pf::URL> requestUrl_;
    pf::StringEncoding requestURLEncoding_ = 4;
    std::optional<std::string> originString_;
    std::optional<pf::URL> originURL_;
    std::optional<std::string> mUrlID_;
    std::optional<std::string> mOriginUrlID_;
    pf::Value reqID_;
    bool urlValid_ = false;
    bool isNeedPaser_ = false;
    bool isUsedCacheData_ = true;
    bool isParentWeb_ = false;
    std::int64_t httpMethod_ = 0;
    std::int64_t cachePolicy_ = 2;
    std::int64_t cacheStoragePolicy_ = 1;
    std::optional<std::string> cacheDomain_;
    std::optional<std::string> cacheUseSpace_;
    std::optional<std::string> cacheItemFolder_;
    std::optional<pf::Dictionary> useInfo_;
    bool shouldRedirect_ = true;
    bool redirctUseLatestCookie_ = false;
    std::uint64_t redirectCount_ = 0;
    std::uint64_t redirectMax_ = 5;
    std::optional<pf::URL> redirectURL_;
    bool showAccurateProgress_ = false;
    bool shouldAttemptPersistentConnection_ = false;
    float priority_ = 0.5f;
    std::optional<pf::Error> error_;
    std::int64_t responseStatusCode_ = 0;
    bool allowCompressedRequest_ = true;
    bool complete_ = false;
    QXWebRequestDownloadCachePtr downloadCache_;
    std::optional<std::string> customResponseEncode_;
    std::optional<pf::URLRequest> currentRequest_;
    std::optional<std::string> innerRequestCookiesString_;
    QXConvertWebpToPngBlock convertWebpToPngBlock_;
};

// Process-wide holder of the fallback WebP conversion hook.
class QXWebURLManager {
public:
    static QXWebURLManager& manager();
    QXConvertWebpToPngBlock convertWebpToPngBlock() const;
    void setConvertWebpToPngBlock(QXConvertWebpToPngBlock block);
    // The hook's answer; false without a hook.
    bool convertWebp(const std::string& source, const std::string& target) const;

private:
    mutable std::mutex lock_;
    QXConvertWebpToPngBlock block_;
};

// Archivable forms of the URL, error and response values a record holds.
class QXCodingURL : public pf::URLObject, public pf::Coding {
public:
    explicit QXCodingURL(pf::URL u) : pf::URLObject(std::move(u)) {}
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
};

class QXCodingError : public pf::Object, public pf::Coding {
public:
    explicit QXCodingError(pf::Error e) : error(std::move(e)) {}
    std::string className() const override { return "NSError"; }
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    const pf::Error error;
};

class QXCodingHTTPResponse : public pf::Object, public pf::Coding {
public:
    explicit QXCodingHTTPResponse(QXURLResponse r) : response(std::move(r)) {}
    std::string className() const override { return "NSHTTPURLResponse"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"NSURLResponse"}; }
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    const QXURLResponse response;
};

// Value helpers: a URL or an error as a value the record's dictionaries and archives hold.
pf::Value QXURLValue(const std::optional<pf::URL>& url);
std::optional<pf::URL> QXURLFromValue(const pf::Value& value);
pf::Value QXErrorValue(const std::optional<pf::Error>& error);
std::optional<pf::Error> QXErrorFromValue(const pf::Value& value);
// Header fields of a response as a dictionary (repeated names joined with ", ").
pf::Dictionary QXHeaderDictionary(const pf::HTTPHeaders& headers);
// A header value by name, without regard to letter case.
const pf::Value& QXHeaderValue(const pf::Dictionary& headers, const std::string& name);

}  // namespace yw
