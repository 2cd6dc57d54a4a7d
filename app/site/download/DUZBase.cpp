#include "app/site/download/DUZBase.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "YWKit/Category/NS_Category/NSString+QXURL.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "YWKit/Network/QXInUtils.h"
#include "YWKit/Network/QXResponseDecoding.h"
#include "YWKit/Network/QXWebRequest.h"
#include "YWKit/Network/QXWebRequestDownloadCache.h"
#include "YWKit/Network/QXWebURL.h"
#include "app/site/center/QXSite.h"
#include "app/site/rules/DUZRequest.h"
#include "foundation/files/Bundle.h"
#include "foundation/http/URLError.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace fs = std::filesystem;

namespace {
namespace duz_base_detail {

std::string dbLower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}
std::string dbUpper(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

std::string dbHostOf(const yw::QXWebURLProtocolPtr& w) {
    auto url = w ? w->url() : std::nullopt;
    return url ? url->host().value_or("") : std::string{};
}

std::optional<pf::Data> dbNonEmpty(const std::optional<pf::Data>& data) {
    if (!data || data->empty()) return std::nullopt;
    return pf::Data(*data);
}

// The body of an answer: in memory, or in the page cache's file.
std::optional<pf::Data> dbBodyOf(const yw::QXWebURLProtocolPtr& w) {
    if (auto data = w->responseData(); data && !data->empty()) return data;
    auto path = w->destinationDownloadPath();
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    return pf::Data(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The answer as UTF-8 by its declared, detected or (with force) any Chinese charset.
std::optional<pf::Data> dbUTF8Of(const yw::QXWebURLProtocolPtr& w, const std::optional<pf::Data>& body, bool force) {
    if (!body || body->empty()) return std::nullopt;
    yw::QXResponseFacts facts = yw::QXResponseFacts::fromResponse(w->responseHeader().value_or(pf::Dictionary{}), body);
    pf::StringEncoding custom = pf::kStringEncodingInvalid;
    if (auto name = w->customResponseEncode()) custom = yw::QXInUtils::QXNSEncodingValueFromName(name);
    yw::QXResponseDecoding decoding;
    auto out = dbNonEmpty(decoding.responseUTF8Data(facts, custom, force, false, nullptr, [] { return false; }));
    // Last, a lenient reading: an answer without a text type is taken as it is.
    if (!out && force) out = body;
    return out;
}

// Waits for one downloader run on the calling worker.
class DUZSyncWaiter : public yw::QXWebDownloadDelegate {
public:
    std::optional<pf::Data> data;

    void webRequestFinished(const std::shared_ptr<yw::QXWebRequest>& downloader) override {
        auto w = downloader->mainUrl();
        std::optional<pf::Data> text = dbNonEmpty(downloader->responseUTF8Data(true, nullptr));
        if (!text && w) text = dbUTF8Of(w, dbBodyOf(w), true);
        std::lock_guard g(m_);
        data = std::move(text);
        done_ = true;
        cv_.notify_all();
    }
    void webRequestCanceled(const std::shared_ptr<yw::QXWebRequest>&) override {
        std::lock_guard g(m_);
        done_ = true;
        cv_.notify_all();
    }
    // False when the limit ran out or the download base was cancelled first.
    bool wait(double seconds, const std::atomic<bool>& cancelled) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        std::unique_lock lk(m_);
        while (!done_ && !cancelled && Clock::now() < until) {
            // Short steps, so a cancel ends the wait soon.
            cv_.wait_for(lk, std::chrono::milliseconds(250));
        }
        return done_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
};

std::mutex& dbJarsLock() {
    static std::mutex m;
    return m;
}
std::map<std::string, DUZCookiesPtr>& dbJars() {
    static std::map<std::string, DUZCookiesPtr> m;
    return m;
}

}  // namespace duz_base_detail
}  // namespace

using namespace duz_base_detail;

DUZCookiesPtr siteCookieJar(const QXSite& site) {
    std::string key = site.siteid.empty() ? site.plugIdentifier().value_or("") : site.siteid;
    std::lock_guard g(dbJarsLock());
    auto& jar = dbJars()[key];
    if (!jar) jar = std::make_shared<DUZCookies>();
    return jar;
}

DUZBase::~DUZBase() {
    forceCancel_ = true;
    std::shared_ptr<yw::QXWebRequest> d;
    {
        std::lock_guard g(lock_);
        completeBlock_ = nullptr;
        itemCompleteBlock_ = nullptr;
        d = std::move(downloader_);
    }
    if (d) {
        d->setDelegate(nullptr);
        d->cancel();
    }
}

void DUZBase::setRequestCustomCookies(CustomCookiesBlock block) {
    std::lock_guard g(lock_);
    requestCustomCookies_ = std::move(block);
}

pf::Dictionary& DUZBase::userInfo() {
    std::lock_guard g(lock_);
    if (!userInfo_) userInfo_ = pf::Dictionary{};
    return *userInfo_;
}

void DUZBase::siteChangedTo(const std::shared_ptr<QXSite>& site) {
    if (request) request->setSite(site);
}

// --- Page address ----------------------------------------------------------------

std::string DUZBase::urlEscape(const std::string& text) {
    static const std::string reserved = "!*'\"();:@&=+$,/?%#[] ";
    std::string out;
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (reserved.find(static_cast<char>(c)) != std::string::npos) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<std::string> DUZBase::addQueryStringToUrl(const std::optional<std::string>& url, const pf::Dictionary& params) {
    if (!url) return std::nullopt;
    std::string out = *url;
    for (const auto& [key, value] : params) {
        std::string v = value.isString() ? value.asString() : value.description();
        out += (out.find('?') == std::string::npos ? "?" : "&") + urlEscape(key) + "=" + urlEscape(v);
    }
    return out;
}

std::optional<std::string> DUZBase::getUrl() const {
    if (!request) return std::nullopt;
    auto link = request->link();
    std::string text = link.value_or("");
    if (isFunctionString(pf::Value(text))) {
        text = request->url().value_or("");
        auto b = text.find_first_not_of(" \t\r\n");
        auto e = text.find_last_not_of(" \t\r\n");
        text = b == std::string::npos ? std::string{} : text.substr(b, e - b + 1);
    }
    if (text.rfind("http", 0) != 0) return std::nullopt;
    return text;
}

double DUZBase::getTime() { return pf::Date::now().secondsSince1970 * 1000.0; }

QXCookieList DUZBase::cookiesFor(const std::shared_ptr<DUZRequest>& req, const yw::QXWebURLProtocolPtr& webURL) {
    QXCookieList list;
    auto s = site();
    auto url = webURL->url();
    if (s && (req->cookieType == 0 || req->cookieType == 1)) {
        // Only what the page may receive by host, path and scheme.
        auto jar = siteCookieJar(*s);
        if (req->cookieType == 1) jar = jar->copyJar();
        if (auto own = jar->sessionCookiesForUrl(url)) list = *own;
        CustomCookiesBlock block;
        {
            std::lock_guard g(lock_);
            block = requestCustomCookies_;
        }
        if (block) {
            auto extra = block(self(), req, webURL);
            list.insert(list.end(), extra.begin(), extra.end());
        }
        if (auto siteBlock = s->siteRequestCustomCookies()) {
            auto extra = siteBlock(s, self(), req, webURL);
            list.insert(list.end(), extra.begin(), extra.end());
        }
    }
    for (const pf::Value& v : req->getRequestHeaderCookies()) {
        if (!v.isDictionary()) continue;
        QXCookie entry = v.asDictionary();
        const pf::Value& nameValue = entry.get(yw::kQXCookieName);
        if (!nameValue.isString() || nameValue.asString().empty()) continue;
        std::int64_t mode = entry.get("replace").integerValue();
        entry.remove("replace");
        const std::string entryName = nameValue.asString();
        if (mode <= 0) {
            list.push_back(entry);
            continue;
        }
        if (mode > 8) continue;
        std::int64_t test = mode > 4 ? mode - 4 : mode;
        auto matches = [&](const QXCookie& c) {
            std::string n = c.get(yw::kQXCookieName).isString() ? c.get(yw::kQXCookieName).asString() : "";
            switch (test) {
                case 1: return n == entryName;
                case 2: return dbLower(n) == dbLower(entryName);
                case 3: return n.find(entryName) != std::string::npos;
                default: return dbLower(n).find(dbLower(entryName)) != std::string::npos;
            }
        };
        auto it = std::find_if(list.begin(), list.end(), matches);
        if (it != list.end()) {
            QXCookie replacement = *it;
            for (const auto& [k, val] : entry) replacement.set(k, val);
            list.erase(it);
            list.push_back(std::move(replacement));
        } else if (mode <= 4) {
            list.push_back(entry);
        }
    }
    return list;
}

yw::QXWebURLProtocolPtr DUZBase::getWebURL(const std::shared_ptr<DUZRequest>& req) {
    if (!req) return nullptr;
    auto s = site();
    if (s) req->setSite(s);
    pf::StringEncoding encoding = 4;
    if (req->urlcharset) {
        pf::StringEncoding e = yw::QXInUtils::QXNSEncodingValueFromName(req->urlcharset);
        if (e != pf::kStringEncodingInvalid && e != 0) encoding = e;
    }
    std::optional<std::string> text = req->url();
    bool post = req->method && dbLower(*req->method) == "post";
    pf::Dictionary params = req->getRequestParams();
    if (!post) text = addQueryStringToUrl(text, params);
    yw::QXWebURLProtocolPtr w = yw::QXWebURL::WebURLFromString(text, encoding, nullptr);
    if (!w || !w->url()) return nullptr;
    w->setCacheStoragePolicy(0);
    w->setIsNeedPaser(true);
    w->setIsParentWeb(true);
    w->setRequestHeader(req->getRequestHeaders());
    if (req->resultCharset) w->setCustomResponseEncode(req->resultCharset);
    if (s) w->setCacheDomain(s->siteid);
    if (post) {
        w->setHttpMethod(1);
        w->setPostFormat(!req->format || std::atoll(req->format->c_str()) != 0 ? 1 : 0);
        if (auto cs = req->charset()) {
            w->setPostBodyEncoding(cs);
        } else if (s && s->siteEncode) {
            w->setPostBodyEncoding(s->siteEncode);
        }
        w->setPostValuKeys(params);
        if (auto body = req->getRequestData()) w->setPostBody(body);
    }
    if (req->forward) w->setRedirctUseLatestCookie(true);
    if (req->redirect > 0) w->setShouldRedirect(false);
    w->setRedirectMax(static_cast<std::uint64_t>(std::max<std::int64_t>(0, req->redirectMax)));
    w->setRequestCookies(cookiesFor(req, w));
    w->setRequestTimeOut(req->timeout);
    w->setAllowCompressedRequest(req->shouldCompressRequestBody);
    if (auto files = req->getPostFilesAndKeys(); files && !files->empty()) w->setPostFilesAndKeys(files);
    return w;
}

// --- Script cookies ----------------------------------------------------------------

std::optional<QXCookieList> DUZBase::cookieFromJScriptContentParser(const std::string& script, pf::Dictionary* outUserInfo) {
    if (script.empty() || script.find("cookie") == std::string::npos) return std::nullopt;
    auto clean = [](std::string s) {
        s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\t' || c == '\n'; }), s.end());
        auto b = s.find_first_not_of(" \x0b\x0c");
        auto e = s.find_last_not_of(" \x0b\x0c");
        return b == std::string::npos ? std::string{} : s.substr(b, e - b + 1);
    };
    auto split = [](const std::string& s, const std::string& sep) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t at; (at = s.find(sep, start)) != std::string::npos; start = at + sep.size()) {
            out.push_back(s.substr(start, at - start));
        }
        out.push_back(s.substr(start));
        return out;
    };
    pf::Dictionary info;
    QXCookieList cookies;
    const double now = pf::Date::now().secondsSince1970;
    for (std::string assignment : split(script, "document.cookie=")) {
        assignment = clean(assignment);
        assignment.erase(std::remove(assignment.begin(), assignment.end(), '\''), assignment.end());
        if (assignment.find('=') == std::string::npos || assignment.find(';') == std::string::npos) continue;
        std::optional<std::string> name, value, path, domain;
        std::optional<double> expires;
        for (std::string attr : split(assignment, ";")) {
            auto eq = attr.find('=');
            if (eq == std::string::npos) continue;
            attr = clean(attr);
            eq = attr.find('=');
            if (eq == std::string::npos) continue;
            std::string key = clean(attr.substr(0, eq));
            std::string val = attr.substr(eq + 1);
            std::string k = dbLower(key);
            if (k == "expires") {
                // Thirty days from now, whatever the script says; but a date
                // already past stays past, so an expired cookie is not revived.
                if (!expires) {
                    auto written = yw::QXWebRequestDownloadCache::dateFromRFC1123String(val);
                    expires = written && written->secondsSince1970 < now ? written->secondsSince1970 : now + 2592000;
                }
            } else if (k == "path") {
                if (!path) path = val;
            } else if (k == "domain") {
                if (!domain) domain = val;
            } else if (!name) {
                name = key;
                value = val;
                if (dbLower(key) == "user" || key.find("temp") != std::string::npos) {
                    for (const std::string& part : split(val, "&")) {
                        auto fields = split(part, "=");
                        if (fields.size() < 2) continue;
                        std::string pk = dbLower(fields[0]);
                        if (pk == "w" || pk == "id" || pk == "k") info.set(fields[0], fields[1]);
                    }
                }
            }
        }
        if (!name || name->empty() || !value) continue;
        QXCookie c;
        c.set(yw::kQXCookieName, *name);
        c.set(yw::kQXCookieValue, *value);
        if (path) c.set(yw::kQXCookiePath, *path);
        if (domain) c.set(yw::kQXCookieDomain, domain->empty() || domain->front() == '.' ? *domain : "." + *domain);
        if (expires) c.set(yw::kQXCookieExpires, pf::Date{*expires});
        cookies.push_back(std::move(c));
    }
    if (outUserInfo) *outUserInfo = info;
    return cookies;
}

// --- Local files --------------------------------------------------------------------

std::optional<std::string> DUZBase::localFilePath(const std::string& urlPath) {
    std::error_code ec;
    fs::path root = fs::path(pf::Bundle::main().resourcePath()) / kDUZLocalFolder;
    fs::path realRoot = fs::canonical(root, ec);
    if (ec) return std::nullopt;
    std::string decoded = yw::URLAutoReplacingPercentEscapesString(urlPath).value_or(urlPath);
    if (decoded.find('\0') != std::string::npos) return std::nullopt;
    fs::path rel = fs::path(decoded).relative_path();
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    fs::path real = fs::weakly_canonical(realRoot / rel, ec);
    if (ec) return std::nullopt;
    auto [rootEnd, _] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
    if (rootEnd != realRoot.end()) return std::nullopt;
    return real.string();
}

bool DUZBase::customLoad(const yw::QXWebURLProtocolPtr& webURL) {
    if (dbUpper(dbHostOf(webURL)) != kDUZLocalHost) return false;
    std::weak_ptr<DUZBase> weak = self();
    pf::DispatchQueue::global(pf::QoS::Utility)->async([weak, webURL] {
        auto me = weak.lock();
        if (!me) return;
        std::string path = webURL->url() ? webURL->url()->encodedPath() : std::string{};
        auto file = localFilePath(path);
        if (!file) {
            me->reportComplete(std::nullopt, webURL, false, yw::localized(kDUZMsgCannotRequest));
            return;
        }
        std::optional<pf::Data> bytes;
        std::ifstream in(*file, std::ios::binary);
        if (in && fs::is_regular_file(*file)) bytes = pf::Data(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        webURL->setResponseMimeType(std::string("text/html"));
        webURL->setResponseWebType(yw::QXWebURL::HandleWebContentType(std::string("text/html")));
        webURL->setResponseStatusCode(200);
        webURL->setResponseEncodingIANAName(std::string("utf-8"));
        webURL->setResponseDataEncodingIANAName(std::string("utf-8"));
        webURL->setResponseData(bytes);
        me->reportComplete(bytes, webURL, true, std::nullopt);
    });
    return true;
}

// --- Reporting ----------------------------------------------------------------------

DUZBase::CompleteBlock DUZBase::completeBlock() const {
    std::lock_guard g(lock_);
    return completeBlock_;
}

void DUZBase::reportComplete(const std::optional<pf::Data>& data, const yw::QXWebURLProtocolPtr& webURL, bool ok,
                             const std::optional<std::string>& message) {
    if (webURL) lastStatusCode_ = webURL->responseStatusCode();
    std::weak_ptr<DUZBase> weak = self();
    auto run = [weak, data, webURL, ok, message] {
        auto me = weak.lock();
        if (!me) return;
        if (auto block = me->completeBlock()) block(me, data, webURL, ok, message);
    };
    auto queue = resultHandleQueue();
    if (!queue || pf::DispatchQueue::current() == queue.get()) {
        run();
    } else {
        queue->async(run);
    }
}

std::string DUZBase::messageForErrorCode(std::int64_t code) {
    switch (code) {
        case pf::URLErrorCannotFindHost:
        case pf::URLErrorUnsupportedURL: return kDUZMsgCreateFailed;
        case pf::URLErrorTimedOut: return kDUZMsgTimedOut;
        case -1009: return kDUZMsgNoConnection;
        default: return kDUZMsgDownloadError;
    }
}

// --- Asynchronous download ------------------------------------------------------------

void DUZBase::download(CompleteBlock complete, ItemCompleteBlock item) {
    forceCancel_ = false;
    download(std::move(complete), std::move(item), false);
}

void DUZBase::download(CompleteBlock complete, ItemCompleteBlock item, bool force) {
    forceCancel_ = false;
    if (request && request->prepareRequest) {
        bool ok = false;
        std::optional<std::string> message;
        downloadSync([&](const Ptr&, const std::optional<pf::Data>&, const yw::QXWebURLProtocolPtr&, bool result,
                         const std::optional<std::string>& text) {
            ok = result;
            message = text;
            return pf::Value();
        }, true, request->prepareRequest);
        if (!ok) {
            if (complete) complete(self(), std::nullopt, nullptr, false, message);
            return;
        }
    }
    {
        std::lock_guard g(lock_);
        completeBlock_ = std::move(complete);
        itemCompleteBlock_ = std::move(item);
    }
    forceFlag_ = force;
    doDownload(force);
}

void DUZBase::refresh() {
    CompleteBlock complete;
    ItemCompleteBlock item;
    {
        std::lock_guard g(lock_);
        complete = completeBlock_;
        item = itemCompleteBlock_;
    }
    download(std::move(complete), std::move(item), true);
}

void DUZBase::doDownload(bool force) {
    forceCancel_ = false;
    clearDownloader();
    auto w = getWebURL();
    if (!w) {
        reportComplete(std::nullopt, nullptr, false, yw::localized(kDUZMsgCannotRequest));
        return;
    }
    w->setCachePolicy(force ? 1 : 0);
    if (customLoad(w)) return;
    if (request->useSpecifiedResponse(*w)) {
        std::optional<pf::Data> data = w->responseData();
        if (!data && request->responseStr) data = pf::Data(request->responseStr->begin(), request->responseStr->end());
        std::weak_ptr<DUZBase> weak = self();
        pf::DispatchQueue::main()->after(1.0, [weak, data, w] {
            if (auto me = weak.lock()) me->reportComplete(data, w, true, std::nullopt);
        });
        return;
    }
    auto downloader = yw::QXWebRequestDownloadCache::addRequestQXWebURL(w);
    if (!downloader) {
        reportComplete(std::nullopt, w, false, yw::localized(kDUZMsgCannotDownload));
        return;
    }
    downloader->setMaxConcurrentOperationCount(4);
    {
        std::lock_guard g(lock_);
        downloader_ = downloader;
    }
    downloader->setDelegate(std::static_pointer_cast<yw::QXWebDownloadDelegate>(self()));
    if (request->delay > 0) {
        // The rule's delay waits on a timer, never on the caller's thread.
        std::weak_ptr<DUZBase> weak = self();
        pf::DispatchQueue::global(pf::QoS::Default)->after(static_cast<double>(request->delay) / 1e6, [weak, downloader] {
            if (auto me = weak.lock()) me->startDownloader(downloader);
        });
        return;
    }
    startDownloader(downloader);
}

void DUZBase::startDownloader(const std::shared_ptr<yw::QXWebRequest>& downloader) {
    {
        std::lock_guard g(lock_);
        if (downloader_ != downloader) return;
    }
    if (!downloader->start()) reportComplete(std::nullopt, downloader->mainUrl(), false, yw::localized(kDUZMsgCannotDownload));
}

void DUZBase::setFinalURLFrom(const std::shared_ptr<DUZRequest>& req, const yw::QXWebURLProtocolPtr& w) {
    if (!req || !w) return;
    if (req->redirect == 1) {
        if (auto headers = w->responseHeader()) {
            for (const auto& [k, v] : *headers) {
                if (dbLower(k) != "location" || !v.isString()) continue;
                if (auto u = yw::UTF8URLWithString(v.asString())) {
                    // A relative Location is resolved against the page.
                    auto base = w->url();
                    auto resolved = base ? pf::URL::parse(v.asString(), *base) : std::nullopt;
                    req->setFinalURL(resolved ? resolved->absoluteString() : u->absoluteString());
                }
                break;
            }
        }
        return;
    }
    req->setFinalURL(w->urlString());
}

void DUZBase::runAfterRequest(const std::shared_ptr<DUZRequest>& req) {
    if (!req || !req->afterRequest) return;
    downloadSync([](const Ptr&, const std::optional<pf::Data>&, const yw::QXWebURLProtocolPtr&, bool,
                    const std::optional<std::string>&) { return pf::Value(); },
                 true, req->afterRequest);
}

void DUZBase::handleResponse(const std::shared_ptr<yw::QXWebRequest>& downloader, const std::optional<pf::Data>& utf8,
                             const std::optional<pf::Data>& forced, const std::optional<pf::Data>& raw) {
    auto w = downloader->mainUrl();
    setFinalURLFrom(request, w);
    QXCookieList cookies = w->responseCookies().value_or(QXCookieList{});
    if (!cookies.empty()) {
        DUZCookies finals;
        QXCookieList stored;
        if (request->finalCookies) {
            for (const pf::Value& v : *request->finalCookies) {
                if (v.isDictionary()) stored.push_back(v.asDictionary());
            }
        }
        finals.setSessionCookies(stored);
        finals.addSessionCookies(cookies);
        request->finalCookies = finals.outCookiesProperties();
        if (auto s = site()) siteCookieJar(*s)->addSessionCookies(cookies);
    }
    if (!completeBlock()) return;
    std::optional<pf::Data> data = utf8;
    if (data) {
        w->setResponseEncodingIANAName(std::string("utf-8"));
    } else {
        if (!ignoreNonUTF8Data) data = forced;
        std::int64_t status = w->responseStatusCode();
        if (!data && status >= 200 && status <= 399) data = raw ? raw : w->responseData();
    }
    runAfterRequest(request);
    reportComplete(data, w, true, std::nullopt);
}

void DUZBase::webRequestFinished(const std::shared_ptr<yw::QXWebRequest>& downloader) {
    {
        std::lock_guard g(lock_);
        if (!downloader || downloader != downloader_) return;
    }
    if (auto error = downloader->error()) {
        // An HTTP error answer is still an answer: its status goes to the caller.
        std::int64_t status = downloader->mainUrl() ? downloader->mainUrl()->responseStatusCode() : 0;
        if (status < 400 || status > 599) {
            reportComplete(std::nullopt, downloader->mainUrl(), false, messageForErrorCode(error->code));
            return;
        }
    }
    Decoded d;
    {
        std::lock_guard g(lock_);
        d = decoded_;
    }
    if (!d.utf8 && !d.forced) {
        // A body streamed into the page cache is read back from its file.
        auto w = downloader->mainUrl();
        auto body = dbBodyOf(w);
        d.utf8 = dbUTF8Of(w, body, false);
        if (!d.utf8 && !ignoreNonUTF8Data) d.forced = dbUTF8Of(w, body, true);
        if (!d.raw || d.raw->empty()) d.raw = body;
    }
    handleResponse(downloader, d.utf8, d.forced, d.raw);
}

void DUZBase::webRequestDidHandleResponseUTF8Data(const std::shared_ptr<yw::QXWebRequest>& downloader,
                                                  const std::optional<pf::Data>& data) {
    {
        std::lock_guard g(lock_);
        if (!downloader || downloader != downloader_) return;
    }
    Decoded d;
    d.seen = true;
    d.utf8 = dbNonEmpty(data);
    if (!d.utf8 && !ignoreNonUTF8Data) d.forced = dbNonEmpty(downloader->responseUTF8Data(true, nullptr));
    d.raw = dbNonEmpty(downloader->responseAbleData());
    std::lock_guard g(lock_);
    decoded_ = std::move(d);
}

void DUZBase::webRequestCanceled(const std::shared_ptr<yw::QXWebRequest>& downloader) {
    {
        std::lock_guard g(lock_);
        if (!downloader || downloader != downloader_) return;
    }
    pf::log::write("cancelled");
    reportComplete(std::nullopt, downloader->mainUrl(), false, std::string(kDUZMsgCancelled));
}

void DUZBase::webSubRequestFinished(const std::shared_ptr<yw::QXWebRequest>& downloader, const yw::QXWebURLProtocolPtr& record) {
    ItemCompleteBlock item;
    {
        std::lock_guard g(lock_);
        if (!downloader_ || downloader_ != downloader) return;
        item = itemCompleteBlock_;
    }
    if (item) item(record);
}

void DUZBase::webSubRequestFailed(const std::shared_ptr<yw::QXWebRequest>& downloader, const yw::QXWebURLProtocolPtr& record,
                                  const pf::Error&) {
    webSubRequestFinished(downloader, record);
}

// --- Synchronous download --------------------------------------------------------------

void DUZBase::downloadSync(const CompleteBlock& complete, bool force, const std::shared_ptr<DUZRequest>& req) {
    if (!complete) return;
    forceCancel_ = false;
    if (pf::DispatchQueue::isMainThread()) {
        // Waiting here would stall every screen: the main thread never blocks.
        complete(self(), std::nullopt, nullptr, false, std::string(kDUZMsgSyncCannotDownload));
        return;
    }
    if (req && req->prepareRequest) {
        bool ok = false;
        downloadSync([&](const Ptr&, const std::optional<pf::Data>&, const yw::QXWebURLProtocolPtr&, bool result,
                         const std::optional<std::string>&) {
            ok = result;
            return pf::Value();
        }, force, req->prepareRequest);
        if (!ok) {
            complete(self(), std::nullopt, nullptr, false, std::nullopt);
            return;
        }
    }
    auto w = getWebURL(req);
    if (!w) {
        complete(self(), std::nullopt, nullptr, false, std::string(kDUZMsgCannotRequest));
        return;
    }
    if (force) w->setCachePolicy(0);
    auto downloader = yw::QXWebRequestDownloadCache::addRequestQXWebURL(w);
    if (!downloader) {
        complete(self(), std::nullopt, w, false, std::string(kDUZMsgSyncCannotDownload));
        return;
    }
    downloader->setMaxConcurrentOperationCount(4);
    if (req->delay > 0) std::this_thread::sleep_for(std::chrono::microseconds(req->delay));
    // The worker waits on a condition variable for the downloader's end, at
    // most twice the request's time-out; the answer is read when it is whole.
    auto waiter = std::make_shared<DUZSyncWaiter>();
    downloader->setDelegate(waiter);
    if (!downloader->start()) {
        downloader->setDelegate(nullptr);
        downloader->cancel();
        complete(self(), std::nullopt, w, false, std::string(kDUZMsgSyncCannotDownload));
        return;
    }
    const double limit = std::max(1.0, 2.0 * static_cast<double>(req->timeout)) + 5.0;
    bool finished = waiter->wait(limit, forceCancel_);
    downloader->setDelegate(nullptr);
    auto result = downloader->mainUrl();
    if (!finished) {
        downloader->cancel();
        complete(self(), std::nullopt, result, false, std::string(forceCancel_ ? kDUZMsgCancelled : kDUZMsgTimedOut));
        return;
    }
    std::int64_t status = result ? result->responseStatusCode() : 0;
    if (auto error = downloader->error(); error && (status < 400 || status > 599)) {
        downloader->cancel();
        complete(self(), std::nullopt, result, false, messageForErrorCode(error->code));
        return;
    }
    setFinalURLFrom(req, result);
    QXCookieList cookies = result->responseCookies().value_or(QXCookieList{});
    if (auto s = site(); s && !cookies.empty()) siteCookieJar(*s)->addSessionCookies(cookies);
    std::optional<pf::Data> data = waiter->data;
    if (downloader->cancelled()) data.reset();
    runAfterRequest(req);
    downloader->cancel();
    lastStatusCode_ = status;
    complete(self(), data, result, true, std::nullopt);
}

// --- Cancel -------------------------------------------------------------------------

void DUZBase::clearDownloader() {
    std::shared_ptr<yw::QXWebRequest> d;
    {
        std::lock_guard g(lock_);
        d = std::move(downloader_);
        downloader_.reset();
        decoded_ = Decoded{};
    }
    if (!d) return;
    d->setDelegate(nullptr);
    d->cancel();
}

void DUZBase::cancelDownload() {
    forceCancel_ = true;
    {
        std::lock_guard g(lock_);
        completeBlock_ = nullptr;
        itemCompleteBlock_ = nullptr;
        if (userInfo_) userInfo_->clear();
    }
    clearDownloader();
    resultHandleQueue_.reset();
}

bool DUZBase::isDownloading() const {
    std::lock_guard g(lock_);
    return downloader_ && downloader_->isDownloading();
}

}  // namespace lunvex
