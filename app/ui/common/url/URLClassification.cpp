#include "app/ui/common/url/URLClassification.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "foundation/files/Bundle.h"

namespace lunvex {

namespace url_classification_detail {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

std::mutex& configMutex() {
    static std::mutex m;
    return m;
}
StoreLinkConfig& config() {
    static StoreLinkConfig c;
    return c;
}

std::mutex& prefixMutex() {
    static std::mutex m;
    return m;
}

std::string& prefix() {
    static std::string p = "https://news.lunvex.app/simulate/";
    return p;
}

const std::set<std::string>& archiveExtensions() {
    static const std::set<std::string> s{
        "7z",  "ace",  "ain",  "alz", "apz",  "ar",  "arc", "ari",  "arj",  "axx",  "bh",   "bhx", "boo", "bz",
        "bz2", "bza",  "bzip2", "car", "cbr", "cbz", "cp9", "cpgz", "cpt",  "dar",  "deb",  "dgc", "ecs", "efw",
        "exe", "f",    "fdp",  "gca", "gz",   "gzi", "gzip", "hki", "jar",  "jgz",  "kz",   "lbr", "lqr", "mpkg",
        "mzp", "pak",  "piz",  "pkg", "rpm",  "tar", "tbz2", "tgz", "xpi",  "zix",  "zz"};
    return s;
}

std::string lowerScheme(const pf::URL& url) { return lower(url.scheme().value_or("")); }

}  // namespace url_classification_detail

StoreLinkConfig storeLinkConfig() {
    std::lock_guard lk(url_classification_detail::configMutex());
    return url_classification_detail::config();
}

void setStoreLinkConfig(StoreLinkConfig config) {
    std::lock_guard lk(url_classification_detail::configMutex());
    url_classification_detail::config() = std::move(config);
}

std::vector<std::string> browser_common_scheme_whitelist() { return {"http", "https", "file", "ftp", "about"}; }
std::vector<std::string> browser_custom_scheme_whitelist() { return {"readerlunvex", "readerlunvexinner", "data"}; }
std::vector<std::string> browser_scheme_blacklist() { return {"ucbrowser", "snssdk141"}; }
std::vector<std::string> browser_scheme_disablelist() { return {"ucbrowser", "wvjbscheme", "device"}; }

std::optional<std::vector<std::string>> browser_appinfo_scheme_whitelist() {
    static std::mutex m;
    static std::optional<std::vector<std::string>> cached;
    std::lock_guard lk(m);
    if (cached) return cached;
    pf::Value v = pf::Bundle::main().objectForInfoDictionaryKey("LSApplicationQueriesSchemes");
    if (!v.isArray()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& e : v.asArray())
        if (e.isString()) out.push_back(e.asString());
    cached = out;
    return cached;
}

std::int64_t schemeType(const pf::URL& url) {
    namespace d = url_classification_detail;
    std::string s = d::lowerScheme(url);
    if (d::contains(browser_scheme_blacklist(), s)) return 303;
    if (d::contains(browser_scheme_disablelist(), s)) return 304;
    if (s == "http") return 1;
    if (s == "https") return 2;
    if (s == "file") return 3;
    if (s == "ftp") return 4;
    if (s == "feed") return 7;
    if (s == "tel") return 10;
    if (s == "sms") return 11;
    if (s == "mailto") return 12;
    if (s == "itunes" || s == "itms" || s == "itms-apps") return 100;
    if (s == "app-prefs") return 200;
    if (s == "readerlunvex") return 20;
    if (s == "readerlunvexinner") return 21;
    if (s == "data") return 6;
    if (s == "about") return 5;
    if (!s.empty()) {
        if (auto queried = browser_appinfo_scheme_whitelist(); queried && d::contains(*queried, s)) return 302;
    }
    return 0;
}

std::string qx_pathExtension(const pf::URL& url) {
    std::string last = url.lastPathComponent();
    std::size_t dot = last.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == last.size()) return "";
    return url_classification_detail::lower(last.substr(dot + 1));
}

std::string qx_resourceSpecifier(const pf::URL& url) {
    const std::string& a = url.absoluteString();
    std::size_t colon = a.find(':');
    return colon == std::string::npos ? std::string() : a.substr(colon + 1);
}

std::int64_t extensionType(const pf::URL& url) {
    static const std::vector<std::pair<const char*, std::int64_t>> named{
        {"html", 100}, {"htm", 101}, {"xml", 102}, {"jsp", 103}, {"js", 104},  {"css", 105}, {"txt", 106},
        {"text", 107}, {"lrc", 108}, {"doc", 109}, {"ppt", 110}, {"xls", 111}, {"wps", 112}, {"ipa", 200},
        {"apk", 300},  {"zip", 302}, {"rar", 303}, {"exe", 304}, {"iso", 305}, {"msi", 306}, {"gz", 307}};
    std::string e = qx_pathExtension(url);
    if (e.empty()) return 0;
    for (const auto& [name, kind] : named)
        if (e == name) return kind;
    if (url_classification_detail::archiveExtensions().count(e)) return 301;
    return 0;
}

std::optional<std::int64_t> itunsAppId(const pf::URL& url) {
    namespace d = url_classification_detail;
    std::string host = d::lower(url.host().value_or(""));
    std::string suffix = d::lower(storeLinkConfig().domainSuffix);
    if (host.empty() || suffix.empty() || host.size() < suffix.size() ||
        host.compare(host.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    std::string spec = d::lower(qx_resourceSpecifier(url));
    static const char* kPattern = "[?|/]id[=]{0,1}(\\d{7,12})";
    if (!yw::qx_isMatchedByRegex(spec, kPattern)) return std::nullopt;
    auto id = yw::qx_stringByMatching(spec, kPattern, 1);
    if (!id || id->size() < 7) return std::nullopt;
    try {
        return static_cast<std::int64_t>(std::stoll(*id));
    } catch (...) {
        return std::nullopt;
    }
}

bool isItunsAppStoreLinker(const pf::URL& url) { return itunsAppId(url).has_value(); }

std::optional<pf::URL> SafariAppiTunesUrl(const pf::Value& appId) {
    if (appId.isNull()) return std::nullopt;
    std::string id = appId.isString() ? appId.asString() : appId.description();
    return pf::URL::parse("https://" + storeLinkConfig().webHost + "/cn/app/id" + id);
}

std::int64_t pathType(const pf::URL& url) {
    std::int64_t s = schemeType(url);
    std::int64_t e = extensionType(url);
    if (s == 1 || s == 2) {
        if (isItunsAppStoreLinker(url)) return 7;
        if (e == 200) return 100;
        if (e >= 100 && e <= 199) return 1;
        if (e >= 300 && e <= 399) return 101;
        return 0;
    }
    if (s == 100) {
        if (isItunsAppStoreLinker(url)) return 7;
        if (e == 200) return 100;
        return -999;
    }
    switch (s) {
        case 3:
        case 4: return 0;
        case 5: return 104;
        case 6: return 5;
        case 7: return 6;
        case 10: return 2;
        case 11: return 3;
        case 12: return 4;
        case 20:
        case 21: return 201;
        case 200: return 200;
        case 302: return 204;
        case 303: return 205;
        case 304: return 206;
        default: return -999;
    }
}

bool isAboutBlank(const pf::URL& url) {
    return url_classification_detail::lower(url.absoluteString()) == "about:blank";
}
bool isAboutSRCDoc(const pf::URL& url) {
    return url_classification_detail::lower(url.absoluteString()) == "about:srcdoc";
}
bool isAboutScheme(const pf::URL& url) { return url_classification_detail::lowerScheme(url) == "about"; }
bool isFeedScheme(const pf::URL& url) { return url_classification_detail::lowerScheme(url).rfind("feed", 0) == 0; }
bool isHTTPUrl(const pf::URL& url) { return url_classification_detail::lowerScheme(url) == "http"; }
bool isHTTPsUrl(const pf::URL& url) { return url_classification_detail::lowerScheme(url) == "https"; }
bool isSameHTTPUrl(const pf::URL& url) { return isHTTPUrl(url) || isHTTPsUrl(url); }
bool isJSURL(const pf::URL& url) { return url_classification_detail::lowerScheme(url) == "javascript"; }
bool isOPMLFileUrl(const pf::URL& url) { return qx_pathExtension(url) == "opml"; }
bool isXMLUrl(const pf::URL& url) { return qx_pathExtension(url) == "xml"; }
bool isMDUrl(const pf::URL& url) { return qx_pathExtension(url) == "md"; }

std::optional<std::string> p_host(const pf::URL& url) {
    if (auto h = url.host(); h && !h->empty()) return h;
    const std::string& a = url.absoluteString();
    std::size_t colon = a.find(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string rest = a.substr(colon + 1);
    if (rest.rfind("//", 0) == 0) rest = rest.substr(2);
    std::size_t slash = rest.find('/');
    if (slash != std::string::npos) rest = rest.substr(0, slash);
    return rest;
}

std::string p_hostDefault(const pf::URL& url) { return p_host(url).value_or(url.absoluteString()); }
std::string telephoneStr(const pf::URL& url) { return p_hostDefault(url); }
std::string mailStr(const pf::URL& url) { return p_hostDefault(url); }
std::string smsStr(const pf::URL& url) { return p_hostDefault(url); }

std::string SimulateNewsURLPrefix() {
    std::lock_guard lk(url_classification_detail::prefixMutex());
    return url_classification_detail::prefix();
}

void setSimulateNewsURLPrefix(std::string prefix) {
    std::lock_guard lk(url_classification_detail::prefixMutex());
    url_classification_detail::prefix() = std::move(prefix);
}

// An empty prefix (switched off in the settings) marks no URL as simulated.
bool isSimulateNewsURL(const pf::URL& url) {
    const std::string prefix = SimulateNewsURLPrefix();
    return !prefix.empty() && url.absoluteString().rfind(prefix, 0) == 0;
}

}  // namespace lunvex
