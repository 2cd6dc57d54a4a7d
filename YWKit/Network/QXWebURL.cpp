#include "YWKit/Network/QXWebURL.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "YWKit/Network/Category/NSURLResponse+QXNet.h"
#include "YWKit/Network/NetworkText.h"
#include "YWKit/Network/QXInUtils.h"
#include "YWKit/Network/QXWebRequestDownloadCache.h"
#include "YWKit/QXUtils/QXFileUtil.h"
#include "YWKit/QXUtils/QXLog.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/charset/Converter.h"
#include "foundation/files/FileManager.h"

namespace yw {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr const char* kDefaultCacheDomain = "ywwebrequest";
constexpr const char* kDefaultCacheUseSpace = "anonymous";
constexpr const char* kDefaultCacheItemFolder = "common";

// Request settings keys.
constexpr const char* kPostIANAName = "post_iananame";
constexpr const char* kPostFormat = "post_format";
constexpr const char* kPostParameter = "post_parameter";
constexpr const char* kPostBodyFiles = "post_body_files";
constexpr const char* kPostBodyData = "post_body_data";
constexpr const char* kAllowCompressedResponse = "allowCompressedResponse";
constexpr const char* kTimeout = "timeout";
constexpr const char* kShouldResetProgress = "shouldResetProgress";
constexpr const char* kAllowResume = "allowResumeForFileDownloads";
constexpr const char* kCookies = "cookies";
constexpr const char* kHeader = "header";
constexpr const char* kPostUUID = "post_uuid";

// Response field keys.
constexpr const char* kResCookies = "cookies";
constexpr const char* kResResponse = "response";
constexpr const char* kResHeader = "header";
constexpr const char* kResData = "data";
constexpr const char* kResError = "error";
constexpr const char* kResLocalFile = "localFile";
constexpr const char* kResMimeType = "mimetype";
constexpr const char* kResWebType = "webtype";
constexpr const char* kResIANAName = "iananame";
constexpr const char* kResDataIANAName = "data_iananame";

constexpr double kDefaultTimeout = 25.0;

std::optional<QXCookieList> cookieList(const pf::Value& v) {
    if (!v.isArray()) return std::nullopt;
    QXCookieList out;
    for (const auto& c : v.asArray())
        if (c.isDictionary()) out.push_back(c.asDictionary());
    return out;
}

pf::Value cookieValue(const QXCookieList& list) {
    pf::Array a;
    for (const auto& c : list) a.push_back(pf::Value(c));
    return pf::Value(std::move(a));
}

std::optional<std::string> stringOf(const pf::Value& v) {
    if (v.isString()) return v.asString();
    return std::nullopt;
}

// The digest of the text's UTF-8 bytes up to a first zero byte.
std::string digestOf(const std::string& text) {
    auto nul = text.find('\0');
    return MD5String(nul == std::string::npos ? std::string_view(text) : std::string_view(text).substr(0, nul));
}

void logLongName(const char* what, const std::optional<std::string>& v) {
    if (v && v->size() > 256) QXLog::file(__FILE__, __func__, __LINE__, "web url, invalid %s[[%s]]", what, v->c_str());
}

const pf::ClassSet& nestedClasses() {
    static const pf::ClassSet s = [] {
        pf::ClassSet c = pf::propertyListClasses();
        c.insert({"NSURL", "NSError", "NSHTTPURLResponse", "NSURLResponse"});
        return c;
    }();
    return s;
}

// A nested dictionary archive; none when it does not unarchive to a dictionary.
std::optional<pf::Dictionary> unarchiveDictionary(const pf::Value& bytes) {
    if (!bytes.isData()) return std::nullopt;
    pf::Value v = pf::KeyedUnarchiver::unarchivedObject(nestedClasses(), bytes.asData());
    if (!v.isDictionary()) return std::nullopt;
    return v.asDictionary();
}

pf::Data archiveDictionary(const pf::Dictionary& d) {
    std::optional<pf::Error> err;
    pf::Data out = pf::KeyedArchiver::archivedData(pf::Value(d), &err);
    if (err) {
        // Values that cannot be archived are left out rather than losing the whole record.
        pf::Dictionary kept;
        for (const auto& [k, v] : d) {
            std::optional<pf::Error> one;
            pf::KeyedArchiver::archivedData(v, &one);
            if (!one) kept.set(k, v);
        }
        out = pf::KeyedArchiver::archivedData(pf::Value(kept));
    }
    return out;
}

const pf::CodingRegistration kRecordReg(QXWebURL::kClassName, &QXWebURL::initWithCoder);
const pf::CodingRegistration kURLReg("NSURL", &QXCodingURL::initWithCoder);
const pf::CodingRegistration kErrorReg("NSError", &QXCodingError::initWithCoder);
const pf::CodingRegistration kResponseReg("NSHTTPURLResponse", &QXCodingHTTPResponse::initWithCoder);

}  // namespace

// ---------------------------------------------------------------------------
// Value helpers

pf::Value QXURLValue(const std::optional<pf::URL>& url) {
    if (!url) return pf::Value();
    return pf::Value(std::make_shared<QXCodingURL>(*url));
}

std::optional<pf::URL> QXURLFromValue(const pf::Value& value) {
    if (auto u = value.asObjectOf<pf::URLObject>()) return u->url;
    if (value.isString()) return pf::URL::parse(value.asString());
    return std::nullopt;
}

pf::Value QXErrorValue(const std::optional<pf::Error>& error) {
    if (!error) return pf::Value();
    return pf::Value(std::make_shared<QXCodingError>(*error));
}

std::optional<pf::Error> QXErrorFromValue(const pf::Value& value) {
    if (auto e = value.asObjectOf<QXCodingError>()) return e->error;
    return std::nullopt;
}

pf::Dictionary QXHeaderDictionary(const pf::HTTPHeaders& headers) {
    pf::Dictionary d;
    for (const auto& [name, value] : headers.fields()) {
        if (pf::Value* existing = d.find(name); existing && existing->isString())
            *existing = pf::Value(existing->asString() + ", " + value);
        else
            d.set(name, pf::Value(value));
    }
    return d;
}

const pf::Value& QXHeaderValue(const pf::Dictionary& headers, const std::string& name) {
    if (const pf::Value* v = headers.find(name)) return *v;
    std::string lc = asciiLower(name);
    for (const auto& [k, v] : headers)
        if (asciiLower(k) == lc) return v;
    return pf::Value::null();
}

void QXCodingURL::encodeWithCoder(pf::Coder& coder) const {
    coder.encodeObject(pf::Value(), "NS.base");
    coder.encodeString(url.absoluteString(), "NS.relative");
}

pf::ObjectPtr QXCodingURL::initWithCoder(pf::Coder& coder) {
    auto text = coder.decodeString("NS.relative");
    if (!text) return nullptr;
    auto url = pf::URL::parse(*text);
    if (!url) return nullptr;
    return std::make_shared<QXCodingURL>(*url);
}

void QXCodingError::encodeWithCoder(pf::Coder& coder) const {
    coder.encodeString(error.domain, "NSDomain");
    coder.encodeInteger(error.code, "NSCode");
    coder.encodeDictionary(error.userInfo, "NSUserInfo");
}

pf::ObjectPtr QXCodingError::initWithCoder(pf::Coder& coder) {
    pf::Error e;
    e.domain = coder.decodeString("NSDomain").value_or("");
    e.code = coder.decodeInteger("NSCode");
    e.userInfo = coder.decodeDictionaryOfObjects("NSUserInfo").value_or(pf::Dictionary());
    return std::make_shared<QXCodingError>(std::move(e));
}

void QXCodingHTTPResponse::encodeWithCoder(pf::Coder& coder) const {
    coder.encodeString(response.response.url.absoluteString(), "URL");
    coder.encodeInteger(response.response.statusCode, "statusCode");
    coder.encodeDictionary(QXHeaderDictionary(response.response.headers), "headers");
    coder.encodeInteger(response.response.expectedContentLength, "expectedContentLength");
    coder.encodeString(response.response.mimeType, "MIMEType");
    coder.encodeString(response.response.textEncodingName, "textEncodingName");
}

pf::ObjectPtr QXCodingHTTPResponse::initWithCoder(pf::Coder& coder) {
    pf::HTTPURLResponse r;
    if (auto u = pf::URL::parse(coder.decodeString("URL").value_or(""))) r.url = *u;
    r.statusCode = static_cast<int>(coder.decodeInteger("statusCode"));
    if (auto h = coder.decodeDictionaryOfObjects("headers"))
        for (const auto& [k, v] : *h)
            if (v.isString()) r.headers.append(k, v.asString());
    r.expectedContentLength = coder.decodeInteger("expectedContentLength");
    r.mimeType = coder.decodeString("MIMEType").value_or("");
    r.textEncodingName = coder.decodeString("textEncodingName").value_or("");
    return std::make_shared<QXCodingHTTPResponse>(QXURLResponse(std::move(r)));
}

// ---------------------------------------------------------------------------
// Manager

QXWebURLManager& QXWebURLManager::manager() {
    static QXWebURLManager m;
    return m;
}

QXConvertWebpToPngBlock QXWebURLManager::convertWebpToPngBlock() const {
    std::lock_guard<std::mutex> g(lock_);
    return block_;
}

void QXWebURLManager::setConvertWebpToPngBlock(QXConvertWebpToPngBlock block) {
    std::lock_guard<std::mutex> g(lock_);
    block_ = std::move(block);
}

bool QXWebURLManager::convertWebp(const std::string& source, const std::string& target) const {
    auto block = convertWebpToPngBlock();
    return block ? block(source, target) : false;
}

// ---------------------------------------------------------------------------
// Construction

QXWebURL::QXWebURL() { initCommon(); }

void QXWebURL::initCommon() {
    requestURLEncoding_ = 4;
    isUsedCacheData_ = true;
    cachePolicy_ = 2;
    cacheStoragePolicy_ = 1;
    shouldRedirect_ = true;
    redirectMax_ = 5;
    priority_ = 0.5f;
    allowCompressedRequest_ = true;
    downloadCache_ = QXWebRequestDownloadCache::shareDownloadCache();
}

QXWebURLPtr QXWebURL::initWithWebURLString(const std::optional<std::string>& text, pf::StringEncoding encoding,
                                           const QXWebURLProtocolPtr& parent) {
    if (!text) return nullptr;
    auto r = std::make_shared<QXWebURL>();
    r->setRequestURLEncoding(encoding);
    r->setUrlString(text);
    if (!r->requestUrl()) return nullptr;
    if (parent) {
        r->setCachePolicy(parent->cachePolicy());
        r->setCacheStoragePolicy(parent->cacheStoragePolicy());
        r->setCacheDomain(parent->cacheDomain());
        r->setCacheUseSpace(parent->cacheUseSpace());
        r->setCacheItemFolder(parent->cacheItemFolder());
    }
    return r;
}

QXWebURLPtr QXWebURL::initWithWebURLString(const std::optional<std::string>& text, pf::StringEncoding encoding) {
    return initWithWebURLString(text, encoding, nullptr);
}

QXWebURLPtr QXWebURL::initWithWebURLString(const std::optional<std::string>& text) {
    return initWithWebURLString(text, 4, nullptr);
}

QXWebURLPtr QXWebURL::initWithWebURL(const std::optional<pf::URL>& url) {
    if (!url) return nullptr;
    auto r = std::make_shared<QXWebURL>();
    r->setRequestURLEncoding(4);
    r->setRequestUrl(url);
    return r;
}

QXWebURLPtr QXWebURL::initWithURLRequest(const std::optional<pf::URLRequest>& request) {
    if (!request || request->url.absoluteString().empty()) return nullptr;
    return initWithWebURL(request->url);
}

QXWebURLPtr QXWebURL::WebURLFromString(const std::optional<std::string>& text) { return initWithWebURLString(text); }
QXWebURLPtr QXWebURL::WebURLFromURL(const std::optional<pf::URL>& url) { return initWithWebURL(url); }
QXWebURLPtr QXWebURL::WebURLFromString(const std::optional<std::string>& text, pf::StringEncoding encoding,
                                       const QXWebURLProtocolPtr& parent) {
    return initWithWebURLString(text, encoding, parent);
}
QXWebURLPtr QXWebURL::WebURLFromString(const std::optional<std::string>& text, const QXWebURLProtocolPtr& parent) {
    return initWithWebURLString(text, 4, parent);
}
QXWebURLPtr QXWebURL::MainWebURLFromString(const std::optional<std::string>& text) {
    return MainWebURLFromString(text, 4);
}
QXWebURLPtr QXWebURL::MainWebURLFromString(const std::optional<std::string>& text, pf::StringEncoding encoding) {
    auto r = initWithWebURLString(text, encoding, nullptr);
    if (r) r->setIsParentWeb(true);
    return r;
}

// ---------------------------------------------------------------------------
// URL, origin and identity

std::optional<std::string> QXWebURL::urlString() {
    Lock g(lock_);
    if ((!urlString_ || urlString_->empty()) && requestUrl_) {
        urlString_ = requestUrl_->absoluteString();
        mUrlID_.reset();
    }
    return urlString_;
}

void QXWebURL::setUrlString(std::optional<std::string> text) {
    Lock g(lock_);
    if (urlString_ && !urlString_->empty() && urlString_ != text && !originString())
        originString_ = urlString_;
    urlString_ = std::move(text);
    mUrlID_.reset();
}

std::optional<std::string> QXWebURL::lazyRequestUrlText() { return urlString_; }

std::optional<pf::URL> QXWebURL::requestUrl() {
    Lock g(lock_);
    if (!requestUrl_ && urlString_ && !urlString_->empty()) {
        auto parsed = pf::URL::parse(*urlString_);
        if (!parsed) parsed = URLWithString(*urlString_, requestURLEncoding_);
        if (parsed)
            requestUrl_ = parsed;
        else
            QXLog::file(__FILE__, __func__, __LINE__, "%s, request is nil, src url: %s, encode:%s", kClassName,
                        urlString_->c_str(), "(null)");
    }
    return requestUrl_;
}

void QXWebURL::setRequestUrl(std::optional<pf::URL> url) {
    Lock g(lock_);
    if (requestUrl_ && requestUrl_ != url && !originURL()) originURL_ = requestUrl_;
    requestUrl_ = std::move(url);
    urlValid_ = requestUrl_.has_value();
}

pf::StringEncoding QXWebURL::requestURLEncoding() const { Lock g(lock_); return requestURLEncoding_; }
void QXWebURL::setRequestURLEncoding(pf::StringEncoding encoding) { Lock g(lock_); requestURLEncoding_ = encoding; }

std::optional<std::string> QXWebURL::originString() {
    Lock g(lock_);
    if ((!originString_ || originString_->empty()) && originURL_) {
        originString_ = originURL_->absoluteString();
        mOriginUrlID_.reset();
    }
    if (originString_ && originString_->empty()) return std::nullopt;
    return originString_;
}

void QXWebURL::setOriginString(std::optional<std::string> text) {
    Lock g(lock_);
    originString_ = std::move(text);
    mOriginUrlID_.reset();
}

std::optional<pf::URL> QXWebURL::originURL() {
    Lock g(lock_);
    if (!originURL_ && originString_ && !originString_->empty()) {
        auto parsed = URLWithCommonString(*originString_);
        if (!parsed) parsed = pf::URL::parse(*originString_);
        if (!parsed) parsed = URLWithString(*originString_, requestURLEncoding_);
        if (parsed)
            originURL_ = parsed;
        else
            QXLog::file(__FILE__, __func__, __LINE__, "%s, request is nil, src url: %s, encode:%s", kClassName,
                        originString_->c_str(), "(null)");
    }
    return originURL_;
}

void QXWebURL::setOriginURL(std::optional<pf::URL> url) { Lock g(lock_); originURL_ = std::move(url); }

std::optional<std::string> QXWebURL::mUrlID() {
    Lock g(lock_);
    if (!mUrlID_ || mUrlID_->size() < 2) {
        auto text = urlString();
        if (text && !text->empty())
            mUrlID_ = digestOf(*text);
        else
            mUrlID_.reset();
    }
    return mUrlID_;
}

void QXWebURL::setMUrlID(std::optional<std::string> id) { Lock g(lock_); mUrlID_ = std::move(id); }

std::optional<std::string> QXWebURL::mOriginUrlID() {
    Lock g(lock_);
    if (!mOriginUrlID_ || mOriginUrlID_->size() < 2) {
        auto text = originString();
        if (text && !text->empty())
            mOriginUrlID_ = digestOf(*text);
        else
            mOriginUrlID_.reset();
    }
    return mOriginUrlID_;
}

void QXWebURL::setMOriginUrlID(std::optional<std::string> id) { Lock g(lock_); mOriginUrlID_ = std::move(id); }

pf::Value QXWebURL::reqID() const { Lock g(lock_); return reqID_; }
void QXWebURL::setReqID(pf::Value id) { Lock g(lock_); reqID_ = std::move(id); }
pf::Value QXWebURL::requestID() const { return reqID(); }
void QXWebURL::setRequestID(pf::Value id) { setReqID(std::move(id)); }

bool QXWebURL::urlValid() {
    Lock g(lock_);
    urlValid_ = requestUrl().has_value();
    return urlValid_;
}

void QXWebURL::setUrlValid(bool valid) { Lock g(lock_); urlValid_ = valid; }

void QXWebURL::setURL(std::optional<pf::URL> url, pf::StringEncoding encoding) {
    Lock g(lock_);
    setRequestURLEncoding(encoding);
    setRequestUrl(url);
    setUrlString(url ? std::optional<std::string>(url->absoluteString()) : std::nullopt);
}

void QXWebURL::setURL(std::optional<pf::URL> url) { setURL(std::move(url), 4); }
std::optional<pf::URL> QXWebURL::url() { return requestUrl(); }

void QXWebURL::setRequestLastError(std::int64_t code, const pf::Dictionary& userInfo) {
    setError(pf::Error(kQXWebURLNetworkRequestErrorDomain, code, userInfo));
}

std::optional<std::string> QXWebURL::HTTPMethodString() const {
    switch (httpMethod()) {
        case 0: return std::string("GET");
        case 1: return std::string("POST");
        default: return std::nullopt;
    }
}

std::int64_t QXWebURL::requestCachePolicy() const { return cachePolicy(); }

std::string QXWebURL::description() {
    auto err = responseError();
    auto u = requestUrl();
    auto full = cacheFullPath();
    auto origin = cacheOriginFullPath();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%" PRId64, responseStatusCode());
    return "[" + className() + "] status code:[" + buf + "] error:" +
           (err ? err->localizedDescription() : std::string("(null)")) +
           " url:" + (u ? u->absoluteString() : std::string("(null)")) +
           ",cacheFullPath:" + full.value_or("(null)") + ",cacheOriginFullPath:" + origin.value_or("(null)");
}

// ---------------------------------------------------------------------------
// Plain fields

#define QX_FIELD(Type, getter, setter, member)                     \
    Type QXWebURL::getter() const { Lock g(lock_); return member; } \
    void QXWebURL::setter(Type v) { Lock g(lock_); member = v; }

QX_FIELD(bool, isNeedPaser, setIsNeedPaser, isNeedPaser_)
QX_FIELD(bool, isUsedCacheData, setIsUsedCacheData, isUsedCacheData_)
QX_FIELD(std::int64_t, httpMethod, setHttpMethod, httpMethod_)
QX_FIELD(std::int64_t, cachePolicy, setCachePolicy, cachePolicy_)
QX_FIELD(std::int64_t, cacheStoragePolicy, setCacheStoragePolicy, cacheStoragePolicy_)
QX_FIELD(bool, shouldRedirect, setShouldRedirect, shouldRedirect_)
QX_FIELD(std::uint64_t, redirectCount, setRedirectCount, redirectCount_)
QX_FIELD(std::uint64_t, redirectMax, setRedirectMax, redirectMax_)
QX_FIELD(bool, showAccurateProgress, setShowAccurateProgress, showAccurateProgress_)
QX_FIELD(bool, shouldAttemptPersistentConnection, setShouldAttemptPersistentConnection,
         shouldAttemptPersistentConnection_)
QX_FIELD(float, priority, setPriority, priority_)
QX_FIELD(std::int64_t, responseStatusCode, setResponseStatusCode, responseStatusCode_)
QX_FIELD(bool, allowCompressedRequest, setAllowCompressedRequest, allowCompressedRequest_)
QX_FIELD(bool, complete, setComplete, complete_)
#undef QX_FIELD

bool QXWebURL::isParentWeb() const { Lock g(lock_); return isParentWeb_; }
void QXWebURL::setIsParentWeb(bool v) {
    Lock g(lock_);
    isParentWeb_ = v;
    if (v) isNeedPaser_ = true;
}

std::string QXWebURL::cacheDomain() const {
    Lock g(lock_);
    logLongName("_cacheDomain", cacheDomain_);
    return cacheDomain_.value_or(kDefaultCacheDomain);
}
void QXWebURL::setCacheDomain(std::optional<std::string> v) { Lock g(lock_); cacheDomain_ = std::move(v); }
std::string QXWebURL::cacheUseSpace() const {
    Lock g(lock_);
    logLongName("_cacheUseSpace", cacheUseSpace_);
    return cacheUseSpace_.value_or(kDefaultCacheUseSpace);
}
void QXWebURL::setCacheUseSpace(std::optional<std::string> v) { Lock g(lock_); cacheUseSpace_ = std::move(v); }
std::string QXWebURL::cacheItemFolder() const {
    Lock g(lock_);
    logLongName("_cacheItemFolder", cacheItemFolder_);
    return cacheItemFolder_.value_or(kDefaultCacheItemFolder);
}
void QXWebURL::setCacheItemFolder(std::optional<std::string> v) { Lock g(lock_); cacheItemFolder_ = std::move(v); }

std::optional<pf::Dictionary> QXWebURL::useInfo() const { Lock g(lock_); return useInfo_; }
void QXWebURL::setUseInfo(std::optional<pf::Dictionary> v) { Lock g(lock_); useInfo_ = std::move(v); }

bool QXWebURL::redirctUseLatestCookie() {
    Lock g(lock_);
    if (redirctUseLatestCookie_) return true;
    if (urlRequestConfigure_.contains(kCookies)) {
        redirctUseLatestCookie_ = true;
        return true;
    }
    return false;
}
void QXWebURL::setRedirctUseLatestCookie(bool v) { Lock g(lock_); redirctUseLatestCookie_ = v; }

std::optional<pf::URL> QXWebURL::redirectURL() const { Lock g(lock_); return redirectURL_; }
void QXWebURL::setRedirectURL(std::optional<pf::URL> v) { Lock g(lock_); redirectURL_ = std::move(v); }
std::optional<pf::Error> QXWebURL::error() const { Lock g(lock_); return error_; }
void QXWebURL::setError(std::optional<pf::Error> v) { Lock g(lock_); error_ = std::move(v); }
QXWebRequestDownloadCachePtr QXWebURL::downloadCache() const { Lock g(lock_); return downloadCache_; }
void QXWebURL::setDownloadCache(QXWebRequestDownloadCachePtr cache) { Lock g(lock_); downloadCache_ = std::move(cache); }
std::optional<std::string> QXWebURL::customResponseEncode() const { Lock g(lock_); return customResponseEncode_; }
void QXWebURL::setCustomResponseEncode(std::optional<std::string> v) { Lock g(lock_); customResponseEncode_ = std::move(v); }
std::optional<pf::URLRequest> QXWebURL::currentRequest() const { Lock g(lock_); return currentRequest_; }
void QXWebURL::setCurrentRequest(std::optional<pf::URLRequest> v) { Lock g(lock_); currentRequest_ = std::move(v); }
std::optional<std::string> QXWebURL::innerRequestCookiesString() const { Lock g(lock_); return innerRequestCookiesString_; }
void QXWebURL::setInnerRequestCookiesString(std::optional<std::string> v) {
    Lock g(lock_);
    innerRequestCookiesString_ = std::move(v);
}
QXConvertWebpToPngBlock QXWebURL::convertWebpToPngBlock() const { Lock g(lock_); return convertWebpToPngBlock_; }
void QXWebURL::setConvertWebpToPngBlock(QXConvertWebpToPngBlock block) {
    Lock g(lock_);
    convertWebpToPngBlock_ = std::move(block);
}

// ---------------------------------------------------------------------------
// Request settings

pf::Dictionary QXWebURL::urlRequestConfigure() const { Lock g(lock_); return urlRequestConfigure_; }
void QXWebURL::setUrlRequestConfigure(pf::Dictionary v) { Lock g(lock_); urlRequestConfigure_ = std::move(v); }
pf::Value QXWebURL::urlRequestConfigureForKey(const std::string& key) const {
    Lock g(lock_);
    return urlRequestConfigure_.get(key);
}

pf::StringEncoding QXWebURL::postBodyEncoding() const {
    auto name = stringOf(urlRequestConfigureForKey(kPostIANAName));
    if (!name) return 4;
    pf::StringEncoding e = QXInUtils::QXNSEncodingValueFromName(name);
    return e == pf::kStringEncodingInvalid ? 4 : e;
}

void QXWebURL::setPostBodyEncoding(std::optional<std::string> ianaName) {
    Lock g(lock_);
    if (ianaName)
        urlRequestConfigure_.set(kPostIANAName, pf::Value(*ianaName));
    else
        urlRequestConfigure_.remove(kPostIANAName);
}

std::int32_t QXWebURL::postformat() const {
    pf::Value v = urlRequestConfigureForKey(kPostFormat);
    return v.isNumber() ? static_cast<std::int32_t>(v.integerValue()) : 1;
}
void QXWebURL::setPostFormat(std::int64_t format) { Lock g(lock_); urlRequestConfigure_.set(kPostFormat, pf::Value(format)); }

std::optional<pf::Dictionary> QXWebURL::postValueKeys() const {
    pf::Value v = urlRequestConfigureForKey(kPostParameter);
    if (!v.isDictionary()) return std::nullopt;
    return v.asDictionary();
}
void QXWebURL::setPostValuKeys(std::optional<pf::Dictionary> v) {
    if (!v) return;
    Lock g(lock_);
    urlRequestConfigure_.set(kPostParameter, pf::Value(*v));
}

std::optional<pf::Array> QXWebURL::postFileAndKeys() const {
    pf::Value v = urlRequestConfigureForKey(kPostBodyFiles);
    if (!v.isArray()) return std::nullopt;
    return v.asArray();
}
void QXWebURL::setPostFilesAndKeys(std::optional<pf::Array> v) {
    if (!v) return;
    Lock g(lock_);
    urlRequestConfigure_.set(kPostBodyFiles, pf::Value(*v));
}

std::optional<pf::Array> QXWebURL::postDataAndKeys() const {
    pf::Value v = urlRequestConfigureForKey(kPostBodyData);
    if (!v.isArray()) return std::nullopt;
    return v.asArray();
}
void QXWebURL::setPostDataAndKeys(std::optional<pf::Array> v) {
    if (!v) return;
    Lock g(lock_);
    urlRequestConfigure_.set(kPostBodyData, pf::Value(*v));
}

void QXWebURL::setPostBody(std::optional<pf::Data> body) {
    if (!body) return;
    pf::Dictionary item{{"key", pf::Value("")}, {"data", pf::Value(*body)}};
    setPostDataAndKeys(pf::Array{pf::Value(item)});
}

bool QXWebURL::allowCompressedResponse() const {
    pf::Value v = urlRequestConfigureForKey(kAllowCompressedResponse);
    return v.isNumber() ? v.boolValue() : false;
}
void QXWebURL::setAllowCompressedResponse(bool v) {
    Lock g(lock_);
    urlRequestConfigure_.set(kAllowCompressedResponse, pf::Value(v));
}

double QXWebURL::requestTimeOut() const {
    pf::Value v = urlRequestConfigureForKey(kTimeout);
    if (!v.isNumber()) return kDefaultTimeout;
    double d = static_cast<double>(static_cast<float>(v.doubleValue()));
    return d <= 0 ? kDefaultTimeout : d;
}
void QXWebURL::setRequestTimeOut(double seconds) {
    float stored = seconds < 1 ? static_cast<float>(kDefaultTimeout) : static_cast<float>(seconds);
    Lock g(lock_);
    urlRequestConfigure_.set(kTimeout, pf::Value(stored));
}

bool QXWebURL::shouldResetProgress() const {
    pf::Value v = urlRequestConfigureForKey(kShouldResetProgress);
    return v.isNumber() ? v.boolValue() : true;
}
void QXWebURL::setShouldResetProgress(bool v) { Lock g(lock_); urlRequestConfigure_.set(kShouldResetProgress, pf::Value(v)); }

bool QXWebURL::allowResumeForFileDownloads() const {
    pf::Value v = urlRequestConfigureForKey(kAllowResume);
    return v.isNumber() ? v.boolValue() : false;
}
void QXWebURL::setAllowResumeForFileDownloads(bool v) { Lock g(lock_); urlRequestConfigure_.set(kAllowResume, pf::Value(v)); }

std::optional<QXCookieList> QXWebURL::requestCookies() const { return cookieList(urlRequestConfigureForKey(kCookies)); }

void QXWebURL::setRequestCookies(std::optional<QXCookieList> cookies) {
    if (!cookies) return;
    Lock g(lock_);
    urlRequestConfigure_.set(kCookies, cookieValue(*cookies));
    if (shouldRedirect_) redirctUseLatestCookie_ = true;
}

std::optional<pf::Dictionary> QXWebURL::requestHeader() {
    pf::Value v = urlRequestConfigureForKey(kHeader);
    if (!v.isDictionary()) return std::nullopt;
    pf::Dictionary out = v.asDictionary();
    if (auto cookie = requestCookiesString(); cookie && !cookie->empty()) out.set("Cookie", pf::Value(*cookie));
    return out;
}

void QXWebURL::setRequestHeader(std::optional<pf::Dictionary> header) {
    if (!header) return;
    Lock g(lock_);
    urlRequestConfigure_.set(kHeader, pf::Value(*header));
}

std::optional<std::string> QXWebURL::postUUID() const { return stringOf(urlRequestConfigureForKey(kPostUUID)); }
void QXWebURL::setPostUUID(std::optional<std::string> uuid) {
    if (!uuid) return;
    Lock g(lock_);
    urlRequestConfigure_.set(kPostUUID, pf::Value(*uuid));
}

std::optional<std::string> QXWebURL::requestCookiesString() {
    return QXInUtils::HeaderCookies(requestCookies(), requestUrl());
}

std::optional<QXCookieList> QXWebURL::cookiesForUrl(const std::optional<std::string>& host) const {
    auto list = requestCookies();
    if (!list) return std::nullopt;
    return QXInUtils::cookiesChosenForHost(*list, host, "3");
}

std::optional<QXCookieList> QXWebURL::allCookiesForUrl(const std::optional<std::string>&) const { return requestCookies(); }
bool QXWebURL::useCookiePersistence() const { return !requestCookies().has_value(); }

// ---------------------------------------------------------------------------
// Response

pf::Dictionary QXWebURL::mResponseResult() const { Lock g(lock_); return mResponseResult_; }
void QXWebURL::setMResponseResult(pf::Dictionary v) { Lock g(lock_); mResponseResult_ = std::move(v); }

std::optional<QXCookieList> QXWebURL::responseCookies() const {
    Lock g(lock_);
    return cookieList(mResponseResult_.get(kResCookies));
}
void QXWebURL::setResponseCookies(std::optional<QXCookieList> v) {
    Lock g(lock_);
    if (v) mResponseResult_.set(kResCookies, cookieValue(*v)); else mResponseResult_.remove(kResCookies);
}

std::optional<QXURLResponse> QXWebURL::responseObject() const {
    Lock g(lock_);
    if (auto r = mResponseResult_.get(kResResponse).asObjectOf<QXCodingHTTPResponse>()) return r->response;
    return std::nullopt;
}
void QXWebURL::setResponseObject(std::optional<QXURLResponse> v) {
    Lock g(lock_);
    if (v)
        mResponseResult_.set(kResResponse, pf::Value(std::make_shared<QXCodingHTTPResponse>(*v)));
    else
        mResponseResult_.remove(kResResponse);
}

std::optional<pf::Dictionary> QXWebURL::responseHeader() const {
    Lock g(lock_);
    const pf::Value& v = mResponseResult_.get(kResHeader);
    if (!v.isDictionary()) return std::nullopt;
    return v.asDictionary();
}
std::optional<pf::Dictionary> QXWebURL::responseHeaders() const { return responseHeader(); }
void QXWebURL::setResponseHeader(std::optional<pf::Dictionary> v) {
    Lock g(lock_);
    if (v) mResponseResult_.set(kResHeader, pf::Value(*v)); else mResponseResult_.remove(kResHeader);
}

std::optional<pf::Data> QXWebURL::responseData() const {
    Lock g(lock_);
    const pf::Value& v = mResponseResult_.get(kResData);
    if (!v.isData()) return std::nullopt;
    return v.asData();
}
void QXWebURL::setResponseData(std::optional<pf::Data> v) {
    Lock g(lock_);
    if (v) mResponseResult_.set(kResData, pf::Value(*v)); else mResponseResult_.remove(kResData);
}

std::optional<pf::Error> QXWebURL::responseError() const {
    Lock g(lock_);
    if (auto e = QXErrorFromValue(mResponseResult_.get(kResError))) return e;
    return error_;
}
void QXWebURL::setResponseError(std::optional<pf::Error> v) {
    Lock g(lock_);
    if (v) mResponseResult_.set(kResError, QXErrorValue(v)); else mResponseResult_.remove(kResError);
}

std::optional<std::string> QXWebURL::destinationDownloadPath() const {
    Lock g(lock_);
    return stringOf(mResponseResult_.get(kResLocalFile));
}
void QXWebURL::setDestinationDownloadPath(std::optional<std::string> v) {
    Lock g(lock_);
    if (v) mResponseResult_.set(kResLocalFile, pf::Value(*v)); else mResponseResult_.remove(kResLocalFile);
}

std::optional<std::string> QXWebURL::responseMimeType() const {
    Lock g(lock_);
    return stringOf(mResponseResult_.get(kResMimeType));
}
void QXWebURL::setResponseMimeType(std::optional<std::string> v) {
    Lock g(lock_);
    if (v) mResponseResult_.set(kResMimeType, pf::Value(*v)); else mResponseResult_.remove(kResMimeType);
}

std::int64_t QXWebURL::responseWebType() const {
    Lock g(lock_);
    const pf::Value& v = mResponseResult_.get(kResWebType);
    return v.isNumber() ? v.integerValue() : -1;
}
void QXWebURL::setResponseWebType(std::optional<std::int64_t> v) {
    Lock g(lock_);
    if (v) mResponseResult_.set(kResWebType, pf::Value(*v)); else mResponseResult_.remove(kResWebType);
}

std::optional<std::string> QXWebURL::responseEncodingIANAName() const {
    Lock g(lock_);
    if (auto s = stringOf(mResponseResult_.get(kResIANAName))) return s;
    return customResponseEncode_;
}
void QXWebURL::setResponseEncodingIANAName(std::optional<std::string> v) {
    if (!v) return;
    Lock g(lock_);
    mResponseResult_.set(kResIANAName, pf::Value(*v));
}

std::optional<std::string> QXWebURL::responseDataEncodingIANAName() const {
    Lock g(lock_);
    return stringOf(mResponseResult_.get(kResDataIANAName));
}
void QXWebURL::setResponseDataEncodingIANAName(std::optional<std::string> v) {
    if (!v) return;
    Lock g(lock_);
    mResponseResult_.set(kResDataIANAName, pf::Value(*v));
}

void QXWebURL::clearResponseResult() {
    Lock g(lock_);
    mResponseResult_.clear();
    responseStatusCode_ = 0;
}

void QXWebURL::setURLResponse(const std::optional<QXURLResponse>& response) {
    if (!response) return;
    Lock g(lock_);
    setResponseStatusCode(response->statusCode());
    setResponseHeader(QXHeaderDictionary(response->headers()));
    setResponseMimeType(response->response.mimeType.empty() ? std::nullopt
                                                            : std::optional<std::string>(response->response.mimeType));
    if (!response->response.textEncodingName.empty()) setResponseEncodingIANAName(response->response.textEncodingName);
    setResponseObject(*response);
    if (auto cookies = resCookiesForURL(*response, response->url())) {
        QXCookieList list;
        for (const auto& c : *cookies) {
            QXCookie d{{kQXCookieName, pf::Value(c.name)},
                       {kQXCookieValue, pf::Value(c.value)},
                       {kQXCookieDomain, pf::Value(c.domain)},
                       {kQXCookiePath, pf::Value(c.path)},
                       {kQXCookieSecure, pf::Value(c.secure)}};
            if (c.expiresDate) d.set(kQXCookieExpires, pf::Value(*c.expiresDate));
            list.push_back(std::move(d));
        }
        setResponseCookies(list);
    }
}

bool QXWebURL::isResponseCompressed() const {
    auto h = responseHeader();
    if (!h) return false;
    const pf::Value& v = QXHeaderValue(*h, "Content-Encoding");
    return v.isString() && v.asString().find("gzip") != std::string::npos;
}

std::optional<pf::Data> QXWebURL::responseAbleData() const {
    if (auto d = responseData()) return d;
    if (auto path = destinationDownloadPath(); path && QXFileUtil::isFileExist(*path))
        return pf::FileManager::defaultManager().contentsAtPath(*path);
    return std::nullopt;
}

std::optional<std::string> QXWebURL::responseAbleString() const {
    auto data = responseAbleData();
    if (!data) return std::nullopt;
    pf::StringEncoding enc = QXInUtils::QXNSEncodingValueFromName(responseEncodingIANAName());
    if (enc == pf::kStringEncodingInvalid) enc = 4;
    return pf::charset::decodeWithStringEncoding(data->view(), enc);
}

void QXWebURL::fillRequest(const std::optional<pf::URLRequest>& request, const std::optional<QXURLResponse>& response,
                           const pf::Value&, const std::optional<pf::Error>& err) {
    Lock g(lock_);
    setURLResponse(response);
    setError(err);
    setResponseError(err);
    if (request && url() != request->url) setRedirectURL(request->url);
}

void QXWebURL::fillRequest(const std::optional<pf::URLRequest>&, const std::optional<pf::Dictionary>& header,
                           const pf::Value& responseObject, std::int64_t statusCode,
                           const std::optional<std::string>& mimeType, const std::optional<std::string>& encoding,
                           const std::optional<pf::Error>& err) {
    Lock g(lock_);
    if (header) setResponseHeader(*header);
    setResponseStatusCode(statusCode);
    setResponseMimeType(mimeType);
    setResponseEncodingIANAName(encoding);
    if (responseObject.isData()) setResponseData(responseObject.asData());
    setResponseError(err);
}

void QXWebURL::fillRequestWithCacheHeader(const std::optional<pf::URLRequest>& request,
                                          const std::optional<pf::Dictionary>& cacheHeader,
                                          const pf::Value& responseObject, const std::optional<pf::Error>& err) {
    std::int64_t status = 0;
    std::optional<std::string> mime, name;
    if (cacheHeader) {
        status = cacheHeader->get(kQXCacheStatusCodeKey).integerValue();
        const pf::Value& ct = QXHeaderValue(*cacheHeader, "Content-Type");
        QXInUtils::parseMimeType(&mime, nullptr, &name, stringOf(ct));
    }
    fillRequest(request, cacheHeader, responseObject, status, mime, name, err);
}

std::int64_t QXWebContentKind(const std::optional<std::string>& type,
                              std::initializer_list<std::string_view> textMarkers) {
    if (!type || type->empty()) return kQXWebContentNone;
    for (std::string_view t : textMarkers)
        if (type->find(t) != std::string::npos) return kQXWebContentText;
    if (*type == "pdf") return kQXWebContentPDF;
    if (*type == "audio") return kQXWebContentAudio;
    if (*type == "video") return kQXWebContentVideo;
    if (*type == "image") return kQXWebContentImage;
    return kQXWebContentOther;
}

std::int64_t QXWebURL::HandleWebContentType(const std::optional<std::string>& type) {
    return QXWebContentKind(type, {"text", "application/xhtml+xml", "jsp", "php", "html", "htm", "asp", "txt", "js"});
}

std::int64_t QXWebURL::handleWebContentType(const std::optional<std::string>& type) const {
    return HandleWebContentType(type);
}
std::int64_t QXWebURL::responseWebContentType() const { return HandleWebContentType(responseMimeType()); }

// ---------------------------------------------------------------------------
// Copying

QXWebURLProtocolPtr QXWebURL::copyWithZone() {
    Lock g(lock_);
    auto c = std::make_shared<QXWebURL>();
    c->setUrlRequestConfigure(urlRequestConfigure_);
    c->setMResponseResult(mResponseResult_);
    c->setUseInfo(useInfo_);
    c->setMUrlID(mUrlID());
    c->setMOriginUrlID(mOriginUrlID());
    c->setUrlString(urlString());
    c->setRequestUrl(requestUrl_);
    c->setCacheDomain(cacheDomain());
    c->setCacheUseSpace(cacheUseSpace());
    c->setCacheItemFolder(cacheItemFolder());
    c->setRedirectURL(redirectURL_);
    c->setOriginString(originString());
    c->setOriginURL(originURL_);
    c->setError(error_);
    c->setCustomResponseEncode(customResponseEncode_);
    c->setReqID(reqID_);
    c->setDownloadCache(downloadCache_);
    c->setInnerRequestCookiesString(innerRequestCookiesString_);
    c->setUrlValid(urlValid_);
    c->setIsUsedCacheData(isUsedCacheData_);
    c->setIsNeedPaser(isNeedPaser_);
    c->isParentWeb_ = isParentWeb_;
    c->setHttpMethod(httpMethod_);
    c->setCachePolicy(cachePolicy_);
    c->setCacheStoragePolicy(cacheStoragePolicy_);
    c->setShouldRedirect(shouldRedirect_);
    c->setRedirectCount(redirectCount_);
    c->setRedirectMax(redirectMax_);
    c->setRequestURLEncoding(requestURLEncoding_);
    c->setShowAccurateProgress(showAccurateProgress_);
    c->setPriority(priority_);
    c->setRedirctUseLatestCookie(redirctUseLatestCookie());
    c->setResponseStatusCode(responseStatusCode_);
    c->setShouldAttemptPersistentConnection(shouldAttemptPersistentConnection_);
    c->setComplete(complete_);
    return c;
}

// ---------------------------------------------------------------------------
// Archiving

const pf::ClassSet& QXWebURL::archiveClasses() {
    static const pf::ClassSet s = [] {
        pf::ClassSet c = nestedClasses();
        c.insert(kClassName);
        return c;
    }();
    return s;
}

void QXWebURL::encodeWithCoder(pf::Coder& coder) const {
    auto self = const_cast<QXWebURL*>(this);  // the getters derive lazy values
    Lock g(lock_);
    // The archiver tells objects apart by address, so the URL and error
    // objects made here must all stay alive until the record is written.
    const pf::Value requestUrl = QXURLValue(requestUrl_);
    const pf::Value redirectURL = QXURLValue(redirectURL_);
    const pf::Value originURL = QXURLValue(originURL_);
    const pf::Value error = QXErrorValue(error_);
    coder.encodeData(archiveDictionary(urlRequestConfigure_), "urlRequestConfigure");
    coder.encodeObject(requestUrl, "requestUrl");
    auto str = [](const std::optional<std::string>& s) { return s ? pf::Value(*s) : pf::Value(); };
    coder.encodeObject(str(self->urlString()), "urlString");
    coder.encodeObject(str(self->mUrlID()), "mUrlID");
    coder.encodeObject(str(self->mOriginUrlID()), "mOriginUrlID");
    coder.encodeString(cacheDomain(), "cacheDomain");
    coder.encodeString(cacheUseSpace(), "cacheUseSpace");
    coder.encodeString(cacheItemFolder(), "cacheItemFolder");
    coder.encodeObject(reqID_, "reqID");
    coder.encodeBool(self->urlValid(), "urlValid");
    coder.encodeBool(isUsedCacheData_, "isUseCachedData");
    coder.encodeBool(isNeedPaser_, "isNeedPaser");
    coder.encodeBool(isParentWeb_, "isParentWeb");
    coder.encodeBool(self->redirctUseLatestCookie(), "redirctUseLatestCookie");
    coder.encodeBool(shouldAttemptPersistentConnection_, "shouldAttemptPersistentConnection");
    coder.encodeInteger(httpMethod_, "httpMethod");
    coder.encodeInteger(cachePolicy_, "cachePolicy");
    coder.encodeInteger(cacheStoragePolicy_, "cacheStoragePolicy");
    coder.encodeData(archiveDictionary(mResponseResult_), "mResponseResult");
    // No free information archives as an archive of nothing, which reads back as none.
    coder.encodeData(useInfo_ ? archiveDictionary(*useInfo_) : pf::KeyedArchiver::archivedData(pf::Value()), "useInfo");
    coder.encodeBool(shouldRedirect_, "shouldRedirect");
    coder.encodeInteger(static_cast<std::int64_t>(redirectCount_), "redirectCount");
    coder.encodeInteger(static_cast<std::int64_t>(redirectMax_), "redirectMax");
    coder.encodeObject(redirectURL, "redirectURL");
    coder.encodeObject(pf::Value(static_cast<std::uint64_t>(requestURLEncoding_)), "requestURLEncoding");
    coder.encodeBool(showAccurateProgress_, "showAccurateProgress");
    coder.encodeObject(str(self->originString()), "originString");
    coder.encodeObject(originURL, "originURL");
    coder.encodeInteger(static_cast<std::int64_t>(priority_), "priority");
    coder.encodeObject(error, "error");
    coder.encodeInteger(responseStatusCode_, "responseStatusCode");
    coder.encodeObject(str(customResponseEncode_), "customResponseEncode");
    coder.encodeBool(complete_, "complete");
}

pf::ObjectPtr QXWebURL::initWithCoder(pf::Coder& coder) {
    auto r = std::make_shared<QXWebURL>();
    const pf::ClassSet& classes = nestedClasses();
    r->requestUrl_ = QXURLFromValue(coder.decodeObjectOfClasses(classes, "requestUrl"));
    if (auto d = unarchiveDictionary(coder.decodeObjectOfClasses(classes, "urlRequestConfigure")))
        for (const auto& [k, v] : *d) r->urlRequestConfigure_.set(k, v);
    r->urlString_ = coder.decodeString("urlString");
    r->mUrlID_ = coder.decodeString("mUrlID");
    r->mOriginUrlID_ = coder.decodeString("mOriginUrlID");
    r->cacheDomain_ = coder.decodeString("cacheDomain");
    r->cacheUseSpace_ = coder.decodeString("cacheUseSpace");
    r->cacheItemFolder_ = coder.decodeString("cacheItemFolder");
    r->reqID_ = coder.decodeObjectOfClasses(classes, "reqID");
    r->urlValid_ = coder.decodeBool("urlValid");
    r->redirctUseLatestCookie_ = coder.decodeBool("redirctUseLatestCookie");
    r->isUsedCacheData_ = coder.decodeBool("isUseCachedData");
    r->isNeedPaser_ = coder.decodeBool("isNeedPaser");
    r->isParentWeb_ = coder.decodeBool("isParentWeb");
    r->shouldAttemptPersistentConnection_ = coder.decodeBool("shouldAttemptPersistentConnection");
    r->httpMethod_ = coder.decodeInteger("httpMethod");
    r->cachePolicy_ = coder.decodeInteger("cachePolicy");
    r->cacheStoragePolicy_ = coder.decodeInteger("cacheStoragePolicy");
    if (auto d = unarchiveDictionary(coder.decodeObjectOfClasses(classes, "mResponseResult")))
        for (const auto& [k, v] : *d) r->mResponseResult_.set(k, v);
    pf::Value useInfo = coder.decodeObjectOfClasses(classes, "useInfo");
    if (useInfo.isData()) r->useInfo_ = unarchiveDictionary(useInfo);
    r->redirectCount_ = static_cast<std::uint64_t>(coder.decodeInteger("redirectCount"));
    r->redirectURL_ = QXURLFromValue(coder.decodeObjectOfClasses(classes, "redirectURL"));
    if (coder.containsValueForKey("redirectMax"))
        r->redirectMax_ = static_cast<std::uint64_t>(coder.decodeInteger("redirectMax"));
    pf::Value enc = coder.decodeObjectOfClasses(classes, "requestURLEncoding");
    if (enc.isNumber()) r->requestURLEncoding_ = static_cast<pf::StringEncoding>(enc.integerValue());
    r->shouldRedirect_ = coder.decodeBool("shouldRedirect");
    r->showAccurateProgress_ = coder.decodeBool("showAccurateProgress");
    r->setOriginString(coder.decodeString("originString"));
    r->originURL_ = QXURLFromValue(coder.decodeObjectOfClasses(classes, "originURL"));
    r->priority_ = static_cast<float>(coder.decodeInteger("priority"));
    r->error_ = QXErrorFromValue(coder.decodeObjectOfClasses(classes, "error"));
    r->responseStatusCode_ = coder.decodeInteger("responseStatusCode");
    if (coder.containsValueForKey("customResponseEncode")) r->customResponseEncode_ = coder.decodeString("customResponseEncode");
    if (coder.containsValueForKey("complete")) r->complete_ = coder.decodeBool("complete");
    if (coder.containsValueForKey("innerRequestCookiesString"))
        r->innerRequestCookiesString_ = coder.decodeString("innerRequestCookiesString");
    return r;
}

}  // namespace yw
