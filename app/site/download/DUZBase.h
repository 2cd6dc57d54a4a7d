#pragma once
// DUZBase: downloads the page of one request element. It builds the kit's
// page address from the request (URL and query, method and body, headers,
// charsets, cookies from the site jar, redirects, time-out) and fetches it
// through the kit's page request, from a preset response, or from the
// "EGFiles" resource folder for the "QXLOCAL.QX" host. Completions run on the
// result queue when one is set, else on the reporting thread.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "YWKit/Network/QXWebDownloadDelegate.h"
#include "YWKit/Network/QXWebURLProtocol.h"
#include "app/site/download/DUZCookies.h"
#include "app/site/rules/DUZBaseRoot.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/value/Data.h"

namespace yw {
class QXWebRequest;
}

namespace lunvex {

class DUZRequest;
class QXSite;

// Failure texts reported to the completion.
inline constexpr const char* kDUZMsgCannotRequest = "无法请求链接";
inline constexpr const char* kDUZMsgCannotDownload = "无法下载数据";
inline constexpr const char* kDUZMsgCreateFailed = "创建网络请求失败，请重新尝试！";
inline constexpr const char* kDUZMsgTimedOut = "网络请求超时，请检查您的网络是否可达，重新尝试！";
inline constexpr const char* kDUZMsgNoConnection = "创建网络连接失败，请重新尝试！";
inline constexpr const char* kDUZMsgDownloadError = "下载内容出错";
inline constexpr const char* kDUZMsgCancelled = "下载取消";
inline constexpr const char* kDUZMsgSyncCannotDownload = "无法下载内容";
inline constexpr const char* kDUZLocalHost = "QXLOCAL.QX";
inline constexpr const char* kDUZLocalFolder = "EGFiles";

// The site's own cookie jar, made on first use and shared by every download of the site.
DUZCookiesPtr siteCookieJar(const QXSite& site);

class DUZBase : public DUZBaseRoot, public yw::QXWebDownloadDelegate {
public:
    using Ptr = std::shared_ptr<DUZBase>;
    // (download base, data, page address, result, message) -> object (dropped)
    using CompleteBlock = std::function<pf::Value(const Ptr&, const std::optional<pf::Data>&,
                                                  const yw::QXWebURLProtocolPtr&, bool, const std::optional<std::string>&)>;
    using ItemCompleteBlock = std::function<void(const yw::QXWebURLProtocolPtr&)>;
    using CustomCookiesBlock =
        std::function<QXCookieList(const Ptr&, const std::shared_ptr<DUZRequest>&, const yw::QXWebURLProtocolPtr&)>;

    DUZBase() = default;
    ~DUZBase() override;
    std::string className() const override { return "DUZBase"; }
    static Ptr create() { return std::make_shared<DUZBase>(); }

    std::shared_ptr<DUZRequest> request;
    std::string objName;
    std::int64_t loadingpage = 0;
    std::int64_t child_loadingpage = 0;
    std::optional<std::string> orginalUrl, name, cacheDomain;
    bool ignoreNonUTF8Data = false;

    void setResultHandleQueue(const pf::DispatchQueuePtr& queue) { resultHandleQueue_ = queue; }
    pf::DispatchQueuePtr resultHandleQueue() const { return resultHandleQueue_.lock(); }
    void setRequestCustomCookies(CustomCookiesBlock block);
    pf::Dictionary& userInfo();

    // --- Page address -----------------------------------------------------------
    yw::QXWebURLProtocolPtr getWebURL(const std::shared_ptr<DUZRequest>& request);
    yw::QXWebURLProtocolPtr getWebURL() { return getWebURL(request); }
    static std::string urlEscape(const std::string& text);
    static std::optional<std::string> addQueryStringToUrl(const std::optional<std::string>& url, const pf::Dictionary& params);
    std::optional<std::string> getUrl() const;
    static double getTime();
    // Cookie assignments of page-script text; user-info entries go to `outUserInfo`.
    static std::optional<QXCookieList> cookieFromJScriptContentParser(const std::string& script,
                                                                      pf::Dictionary* outUserInfo = nullptr);
    // The file of a "QXLOCAL.QX" address inside the "EGFiles" folder; none when
    // the path leads outside it (by "..", escapes or a symbolic link).
    static std::optional<std::string> localFilePath(const std::string& urlPath);

    // --- Downloading --------------------------------------------------------------
    void download(CompleteBlock complete, ItemCompleteBlock item = {});
    void download(CompleteBlock complete, ItemCompleteBlock item, bool force);
    void refresh();
    // Blocks the calling worker until the answer or the request's time-out;
    // on the main thread it refuses at once (no nested main loops).
    void downloadSync(const CompleteBlock& complete, bool force, const std::shared_ptr<DUZRequest>& req);
    void downloadSync(const CompleteBlock& complete, bool force) { downloadSync(complete, force, request); }
    void cancelDownload();
    void clearDownloader();
    bool isCanceled() const { return forceCancel_; }
    bool isDownloading() const;
    // The HTTP status of the last answer (0 before any); 400 to 599 are not
    // success for the statistics even though the download reports YES.
    std::int64_t lastStatusCode() const { return lastStatusCode_; }

    // --- The page request's delegate ---------------------------------------------
    void webRequestFinished(const std::shared_ptr<yw::QXWebRequest>& downloader) override;
    void webRequestCanceled(const std::shared_ptr<yw::QXWebRequest>& downloader) override;
    void webRequestDidHandleResponseUTF8Data(const std::shared_ptr<yw::QXWebRequest>& downloader,
                                             const std::optional<pf::Data>& data) override;
    void webSubRequestFinished(const std::shared_ptr<yw::QXWebRequest>&, const yw::QXWebURLProtocolPtr& record) override;
    void webSubRequestFailed(const std::shared_ptr<yw::QXWebRequest>&, const yw::QXWebURLProtocolPtr& record,
                             const pf::Error&) override;

    // The message of a failed download by its URL error code.
    static std::string messageForErrorCode(std::int64_t code);

protected:
    void siteChangedTo(const std::shared_ptr<QXSite>& site) override;

private:
    Ptr self() { return std::static_pointer_cast<DUZBase>(shared_from_this()); }
    void doDownload(bool force);
    void startDownloader(const std::shared_ptr<yw::QXWebRequest>& downloader);
    bool customLoad(const yw::QXWebURLProtocolPtr& webURL);
    void reportComplete(const std::optional<pf::Data>& data, const yw::QXWebURLProtocolPtr& webURL, bool ok,
                        const std::optional<std::string>& message);
    void handleResponse(const std::shared_ptr<yw::QXWebRequest>& downloader, const std::optional<pf::Data>& utf8,
                        const std::optional<pf::Data>& forced, const std::optional<pf::Data>& raw);
    void setFinalURLFrom(const std::shared_ptr<DUZRequest>& req, const yw::QXWebURLProtocolPtr& webURL);
    void runAfterRequest(const std::shared_ptr<DUZRequest>& req);
    QXCookieList cookiesFor(const std::shared_ptr<DUZRequest>& req, const yw::QXWebURLProtocolPtr& webURL);
    CompleteBlock completeBlock() const;

    mutable std::mutex lock_;
    CompleteBlock completeBlock_;
    ItemCompleteBlock itemCompleteBlock_;
    CustomCookiesBlock requestCustomCookies_;
    std::shared_ptr<yw::QXWebRequest> downloader_;
    // The answer as the downloader decoded it when the body was complete.
    struct Decoded {
        std::optional<pf::Data> utf8, forced, raw;
        bool seen = false;
    } decoded_;
    std::weak_ptr<pf::DispatchQueue> resultHandleQueue_;
    std::optional<pf::Dictionary> userInfo_;
    std::atomic<bool> forceCancel_{false};
    std::atomic<bool> forceFlag_{false};
    std::atomic<std::int64_t> lastStatusCode_{0};
};

}  // namespace lunvex
