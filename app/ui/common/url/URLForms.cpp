#include "app/ui/common/url/URLForms.h"

#include <algorithm>
#include <mutex>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/ui/common/foundation/DataDigest.h"
#include "app/ui/common/url/URLClassification.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/Folders.h"
#include "foundation/text/Utf16.h"
#include "foundation/url/PercentEncoding.h"

namespace lunvex {

namespace url_forms_detail {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string lowerHost(const pf::URL& url) { return lower(url.host().value_or("")); }

bool pathBeginsWith(const pf::URL& url, const std::string& folder) {
    if (!url.isFileURL() || folder.empty()) return false;
    std::string path = url.path();
    std::string base = folder;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return path == base || path.rfind(base + "/", 0) == 0;
}

const char* kBrowserImagePrefix = "readerlunvex://img.qx/";

}  // namespace url_forms_detail

std::optional<pf::Dictionary> dataURLInfo(const pf::URL& url) {
    if (url_forms_detail::lower(url.scheme().value_or("")) != "data") return std::nullopt;
    const std::string& a = url.absoluteString();
    static const char* kPattern = "data:([^;]+);\\s*([^,]+),(.*)";
    if (!yw::qx_isMatchedByRegex(a, kPattern)) return std::nullopt;
    auto mime = yw::qx_stringByMatching(a, kPattern, 1);
    auto option = yw::qx_stringByMatching(a, kPattern, 2);
    auto content = yw::qx_stringByMatching(a, kPattern, 3);
    if (!mime || mime->empty() || !option || option->empty() || !content || content->empty()) return std::nullopt;
    pf::Dictionary d;
    d.set("scheme", pf::Value("data"));
    d.set("mimtype", pf::Value(*mime));
    d.set("option", pf::Value(*option));
    d.set("content", pf::Value(*content));
    return d;
}

bool isDataApplicationURL(const pf::URL& url) {
    return url_forms_detail::lower(url.absoluteString()).rfind("data:application", 0) == 0;
}

std::optional<std::pair<pf::graphics::Image, pf::Data>> base64ImageInfo(const pf::URL& url, bool* isDataImage) {
    const std::string& a = url.absoluteString();
    if (a.rfind("data:image/", 0) != 0 || a.find(";base64,") == std::string::npos) return std::nullopt;
    if (isDataImage) *isDataImage = true;
    std::size_t at = url_forms_detail::lower(a).find(";base64,");
    auto bytes = w_d64d(pf::Data::fromString(a.substr(at + 8)));
    if (!bytes || bytes->empty()) return std::nullopt;
    std::optional<pf::Error> error;
    pf::graphics::Image image = pf::graphics::Image::decode(*bytes, 1.0, &error);
    if (image.isNull()) return std::nullopt;
    return std::make_pair(image, *bytes);
}

bool isRSSVFeed(const pf::URL& url) { return url_forms_detail::lowerHost(url) == "rss"; }
bool isAppVFeed(const pf::URL& url) { return url_forms_detail::lowerHost(url) == "app"; }
bool isLocalVFeed(const pf::URL& url) { return url_forms_detail::lowerHost(url) == "local"; }
bool isServerVFeed(const pf::URL& url) { return url_forms_detail::lowerHost(url) == "server"; }
bool isDScriptVFeed(const pf::URL& url) { return url_forms_detail::lowerHost(url) == "dscript"; }
bool isOLScriptVFeed(const pf::URL& url) { return url_forms_detail::lowerHost(url) == "olscript"; }

pf::Dictionary vfeed_querys(const pf::URL& url) {
    pf::Dictionary out;
    auto q = url.query();
    if (!q) return out;
    std::size_t start = 0;
    while (start <= q->size()) {
        std::size_t amp = q->find('&', start);
        std::string item = q->substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        std::size_t eq = item.find('=');
        if (eq != std::string::npos) {
            auto name = pf::url::removingPercentEncoding(item.substr(0, eq));
            auto value = pf::url::removingPercentEncoding(item.substr(eq + 1));
            if (name && value) out.set(*name, pf::Value(*value));
        }
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return out;
}

std::optional<pf::URL> URLSimulateNewsFrom(const std::string& text) {
    return pf::URL::parse(SimulateNewsURLPrefix() + _ml_md5String(text));
}

std::string CustomVisibleMark() { return "?visible"; }
bool isVisibleFileUrl(const std::string& s) { return url_forms_detail::endsWith(s, CustomVisibleMark()); }
std::string fileUrlToVisibleUrl(const std::string& s) { return isVisibleFileUrl(s) ? s : s + CustomVisibleMark(); }
std::string visibleToStandFileUrl(const std::string& s) {
    return isVisibleFileUrl(s) ? s.substr(0, s.size() - CustomVisibleMark().size()) : s;
}

bool isVisibleFileURL(const pf::URL& url) {
    return url.isFileURL() && url_forms_detail::endsWith(url.absoluteString(), CustomVisibleMark());
}

pf::URL fileURLToVisibleURL(const pf::URL& url) {
    if (!url.isFileURL() || isVisibleFileURL(url)) return url;
    auto marked = pf::URL::parse(url.absoluteString() + CustomVisibleMark());
    return marked.value_or(url);
}

pf::URL visibleToStandFileURL(const pf::URL& url) {
    if (!url.isFileURL()) return url;
    return pf::URL::fileURLWithPath(url.path());
}

pf::URL AppResourceURL() { return pf::URL::fileURLWithPath(pf::Bundle::main().resourcePath()); }
bool isAppResourceURL(const pf::URL& url) { return url == AppResourceURL(); }
bool isSameAppResourceURL(const pf::URL& url) {
    return url_forms_detail::pathBeginsWith(url, pf::Bundle::main().resourcePath());
}
bool isSameAppTmpResourceURL(const pf::URL& url) {
    return url_forms_detail::pathBeginsWith(url, pf::folders::tmpDir());
}
bool isAppDocFileUrl(const pf::URL& url) { return url_forms_detail::pathBeginsWith(url, pf::folders::documentsDir()); }

bool qx_browserImageURL(const std::string& text) {
    return text.rfind(url_forms_detail::kBrowserImagePrefix, 0) == 0 &&
           text.size() > std::string(url_forms_detail::kBrowserImagePrefix).size();
}

std::optional<std::string> qx_browserURLImageURLString(const std::string& text) {
    if (!qx_browserImageURL(text)) return std::nullopt;
    return text.substr(std::string(url_forms_detail::kBrowserImagePrefix).size());
}

bool isBrowserImageURL(const pf::URL& url) { return qx_browserImageURL(url.absoluteString()); }

std::optional<pf::URL> qx_browserURLImageURL(const pf::URL& url) {
    auto embedded = qx_browserURLImageURLString(url.absoluteString());
    if (!embedded) return std::nullopt;
    return yw::URLWithCommonString(*embedded);
}

std::optional<pf::URL> feedURL(const pf::URL& url) {
    if (isFeedScheme(url)) return url;
    if (isSameHTTPUrl(url)) return pf::URL::parse("feed:" + url.absoluteString());
    return std::nullopt;
}

std::optional<pf::URL> httpURL(const pf::URL& url) {
    if (isFeedScheme(url)) {
        const std::string& a = url.absoluteString();
        if (a.size() < 5) return std::nullopt;
        std::string rest = a.substr(5);
        if (rest.rfind("//", 0) == 0) rest = rest.substr(2);
        auto u = pf::URL::parse(rest);
        if (u && isSameHTTPUrl(*u)) return u;
        return std::nullopt;
    }
    if (isSameHTTPUrl(url)) return url;
    return std::nullopt;
}

std::optional<pf::URL> WebJSURLForString(const std::string& text) {
    if (auto u = pf::URL::parse(text)) return u;
    return yw::URLWithCommonString(text);
}

std::optional<std::string> decodeAbsoluteString(const pf::URL& url) {
    return pf::url::removingPercentEncoding(url.absoluteString());
}

std::optional<std::string> decodeAbsoluteStringMaxChar(const pf::URL& url) {
    auto d = decodeAbsoluteString(url);
    if (!d) return d;
    if (pf::text::length(*d) > 256) return pf::text::substringTo(*d, 256);
    return d;
}

std::string absoluteStringMaxChar(const pf::URL& url) {
    const std::string& a = url.absoluteString();
    if (pf::text::length(a) > 256) return pf::text::substringTo(a, 256);
    return a;
}

std::string rb_normalizedURL(const std::string& text) {
    std::string s = yw::trim(text);
    if (s.rfind("//", 0) == 0) s = url_forms_detail::lower(s.substr(2));
    std::string l = url_forms_detail::lower(s);
    // "feed:"/"feeds:" typed before an address: the word and its colon go.
    if (l.rfind("feeds", 0) == 0 || l.rfind("feed", 0) == 0) {
        bool secure = l.rfind("feeds", 0) == 0;
        s = s.substr(secure ? 5 : 4);
        if (!s.empty() && s.front() == ':') s = s.substr(1);
        if (s.rfind("//", 0) == 0) s = s.substr(2);
        if (url_forms_detail::lower(s).rfind("http", 0) != 0) s = (secure ? "https://" : "http://") + s;
    }
    if (url_forms_detail::lower(s).rfind("http", 0) != 0) s = "http://" + s;
    if (std::count(s.begin(), s.end(), '/') == 2) s += "/";
    return s;
}

}  // namespace lunvex
