#include "app/ui/common/url/URLDomain.h"

#include <algorithm>
#include <set>

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/ui/common/url/URLClassification.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace url_domain_detail {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::vector<std::string> labels(const std::string& host) {
    std::vector<std::string> out;
    if (host.empty()) return out;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = host.find('.', start);
        out.push_back(host.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return out;
}

std::string join(const std::vector<std::string>& parts, std::size_t from, std::size_t to, const char* sep = ".") {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += (i == from ? "" : sep) + parts[i];
    return out;
}

bool isGeneric(const std::string& label) { return IsTopDomainSuffix(label); }

std::size_t suffixLength(const std::vector<std::string>& l) {
    std::size_t n = l.size();
    if (n >= 2 && !isGeneric(l[n - 1]) && isGeneric(l[n - 2])) return 2;
    return 1;
}

std::size_t rootDomainLength(const std::vector<std::string>& l) {
    std::size_t n = l.size();
    if (n >= 1 && isGeneric(l[n - 1])) return 2;
    if (n >= 2 && isGeneric(l[n - 2])) return 3;
    return 2;
}

bool compareSites(const pf::URL& a, const pf::URL& b, bool loose) {
    std::string ha = lower(a.host().value_or("")), hb = lower(b.host().value_or(""));
    if (ha == hb && !ha.empty()) return true;
    auto la = labels(ha), lb = labels(hb);
    if (la.empty() || lb.empty()) return false;
    std::size_t m = 0;
    bool secondGeneric = false;
    std::size_t ia = la.size(), ib = lb.size();
    while (ia > 0 && ib > 0) {
        const std::string& x = la[ia - 1];
        const std::string& y = lb[ib - 1];
        if (x == y) {
            ++m;
            if (m == 2) secondGeneric = isGeneric(x);
            --ia;
            --ib;
            continue;
        }
        if (loose && m >= 1 && !x.empty() && !y.empty() && (x.rfind(y, 0) == 0 || y.rfind(x, 0) == 0)) ++m;
        break;
    }
    return m >= 3 || (m >= 2 && !secondGeneric);
}

}  // namespace url_domain_detail

bool IsTopDomainSuffix(const std::optional<std::string>& label) {
    static const std::set<std::string> generic{"com", "edu", "gov", "int", "mil",    "net",  "org",  "biz",
                                               "info", "pro", "name", "museum", "coop", "aero", "xxx", "idv"};
    return label && generic.count(*label);
}

bool IsCountryDomainSuffix(const std::optional<std::string>& label) {
    static const std::set<std::string> country{
        "ac", "ad", "ae", "af", "ag", "ai", "al", "am", "an", "ao", "aq", "ar", "as", "at", "au", "aw", "az", "ba", "bb",
        "bd", "be", "bf", "bg", "bh", "bi", "bj", "bm", "bn", "bo", "br", "bs", "bt", "bv", "bw", "by", "bz", "ca", "cc",
        "cd", "cf", "cg", "ch", "ci", "ck", "cl", "cm", "cn", "co", "cr", "cu", "cv", "cx", "cy", "cz", "de", "dj", "dk",
        "dm", "do", "dz", "ec", "ee", "eg", "eh", "er", "es", "et", "eu", "fi", "fj", "fk", "fm", "fo", "fr", "ga", "gd",
        "ge", "gf", "gg", "gh", "gi", "gl", "gm", "gn", "gp", "gq", "gr", "gs", "gt", "gu", "gw", "gy", "hk", "hm", "hn",
        "hr", "ht", "hu", "id", "ie", "il", "im", "in", "io", "iq", "ir", "is", "it", "je", "jm", "jo", "jp", "ke", "kg",
        "kh", "ki", "km", "kn", "kp", "kr", "kw", "ky", "kz", "la", "lb", "lc", "li", "lk", "lr", "ls", "lt", "lu", "lv",
        "ly", "ma", "mc", "md", "mg", "mh", "mk", "ml", "mm", "mn", "mo", "mp", "mq", "mr", "ms", "mt", "mu", "mv", "mw",
        "mx", "my", "mz", "na", "nc", "ne", "nf", "ng", "ni", "nl", "no", "np", "nr", "nu", "nz", "om", "pa", "pe", "pf",
        "pg", "ph", "pk", "pl", "pm", "pn", "pr", "ps", "pt", "pw", "py", "qa", "re", "ro", "ru", "rw", "sa", "sb", "sc",
        "sd", "se", "sg", "sh", "si", "sj", "sk", "sl", "sm", "sn", "so", "sr", "st", "sv", "sy", "sz", "tc", "td", "tf",
        "tg", "th", "tj", "tk", "tl", "tm", "tn", "to", "tr", "tt", "tv", "tw", "tz", "ua", "ug", "uk", "um", "us", "uy",
        "uz", "va", "vc", "ve", "vg", "vi", "vn", "vu", "wf", "ws", "ye", "yt", "yu", "za", "zm", "zw"};
    return label && country.count(*label);
}

bool sameHostDomain(const pf::URL& url, const pf::URL& other) {
    return url_domain_detail::compareSites(url, other, false);
}

bool ableSameDomain(const pf::URL& url, const pf::URL& other) {
    return url_domain_detail::compareSites(url, other, true);
}

std::string hostMinPart(const pf::URL& url) {
    namespace d = url_domain_detail;
    std::string host = d::lower(url.host().value_or(""));
    if (host.find('.') == std::string::npos) return host;
    auto l = d::labels(host);
    if (!l.empty() && l.front() == "www") l.erase(l.begin());
    if (l.size() == 1) return l.front();
    if (l.empty()) return host;
    if (d::isGeneric(l[l.size() - 2])) {
        bool more = l.size() > 2;
        l.pop_back();
        if (more) l.pop_back();
        return l.back();
    }
    l.pop_back();
    return l.back();
}

std::string hostMinGoupPart(const pf::URL& url) {
    namespace d = url_domain_detail;
    std::string host = d::lower(url.host().value_or(""));
    if (host.find('.') == std::string::npos) return host;
    auto l = d::labels(host);
    if (!l.empty() && l.front() == "www") l.erase(l.begin());
    if (l.size() == 1) return l.front();
    if (l.empty()) return host;
    if (d::isGeneric(l[l.size() - 2])) {
        if (l.size() == 2) return l.front();
        l.pop_back();
        l.pop_back();
        return l.back();
    }
    l.pop_back();
    return d::join(l, 0, l.size());
}

void Test_HostMinGoupPart() {
    static const char* samples[] = {"https://www.example.com/",   "https://news.example.com/",
                                    "https://a.b.example.com.cn/", "https://example.com.cn/",
                                    "https://www.example.co.uk/",  "https://localhost/",
                                    "https://a.example.org/x",     "https://m.news.example.net/"};
    pf::log::write("Test_HostMinGoupPart__start");
    for (const char* s : samples)
        if (auto u = pf::URL::parse(s)) pf::log::write(hostMinGoupPart(*u));
    pf::log::write("Test_HostMinGoupPart__end");
}

std::vector<std::string> _componts(const std::string& host, const URLGroupItemBlock& itemBlock, bool sort) {
    namespace d = url_domain_detail;
    std::vector<std::string> out;
    auto add = [&](const std::string& h) {
        if (std::find(out.begin(), out.end(), h) != out.end()) return false;
        out.push_back(h);
        return itemBlock && itemBlock(h);
    };
    auto l = d::labels(host);
    if (host.find('.') == std::string::npos || l.size() <= 2) {
        if (add(host)) return out;
    }
    std::size_t n = l.size();
    std::size_t s = d::suffixLength(l);
    if (n <= s) return out;
    if (sort) {
        for (std::size_t k = n; k >= s + 1; --k)
            if (add(d::join(l, n - k, n))) return out;
    } else {
        for (std::size_t k = s + 1; k <= n; ++k)
            if (add(d::join(l, n - k, n))) return out;
    }
    return out;
}

std::optional<std::vector<std::string>> ableHosts(const pf::URL& url, const URLGroupItemBlock& itemBlock, bool sort) {
    if (url.isFileURL() || !url.host() || url.host()->empty()) return std::nullopt;
    return _componts(url_domain_detail::lower(*url.host()), itemBlock, sort);
}

std::optional<std::vector<std::string>> allGroupList(const pf::URL& url, bool withScheme, bool makeHttps,
                                                     const URLGroupItemBlock& itemBlock) {
    if (url.isFileURL() || !url.host() || url.host()->empty()) return std::nullopt;
    std::string prefix;
    if (withScheme) prefix = (makeHttps ? std::string("https") : url.scheme().value_or("http")) + ":";
    std::string port = url.port() ? ":" + std::to_string(*url.port()) : "";
    std::vector<std::string> out;
    auto add = [&](const std::string& item) {
        if (std::find(out.begin(), out.end(), item) != out.end()) return false;
        out.push_back(item);
        return itemBlock && itemBlock(item);
    };
    std::string spec = qx_resourceSpecifier(url);
    if (!spec.empty() && spec.back() == '/') spec.pop_back();
    if (add(prefix + spec)) return out;
    const std::string path = url.path();
    if (path.find('/') == std::string::npos) return out;
    std::string site = prefix + "//" + *url.host() + port;
    if (path == "/") {
        add(site);
        return out;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (std::size_t j = parts.size(); j >= 1; --j)
        if (add(site + url_domain_detail::join(parts, 0, j, "/"))) return out;
    return out;
}

std::optional<std::vector<std::string>> allGroupList(const pf::URL& url, bool withScheme, bool makeHttps) {
    return allGroupList(url, withScheme, makeHttps, nullptr);
}

std::optional<std::vector<std::string>> allGroupList(const pf::URL& url) { return allGroupList(url, false, false); }

std::optional<std::string> baseSiteURL(const pf::URL& url, bool withPort, const std::optional<std::string>& path,
                                       bool withScheme, bool rootDomain) {
    namespace d = url_domain_detail;
    if (url.isFileURL() || !url.host() || url.host()->empty()) return std::nullopt;
    std::string host = *url.host();
    if (rootDomain) {
        auto l = d::labels(host);
        std::size_t keep = d::rootDomainLength(l);
        if (l.size() > keep) host = d::join(l, l.size() - keep, l.size());
    }
    std::string out;
    if (withScheme) out = url.scheme().value_or("") + "://";
    out += host;
    if (withPort && url.port()) out += ":" + std::to_string(*url.port());
    if (path) out += (path->rfind("/", 0) == 0) ? *path : "/" + *path;
    return out;
}

std::optional<pf::URL> baseSiteURL(const pf::URL& url, bool withPort, const std::optional<std::string>& path) {
    auto text = baseSiteURL(url, withPort, path, true, false);
    if (!text) return std::nullopt;
    return yw::UTF8CommonURLWithString(*text);
}

std::optional<pf::URL> baseSiteURL(const pf::URL& url, bool withPort) {
    return baseSiteURL(url, withPort, std::string("/"));
}

std::optional<pf::URL> baseSiteURL(const pf::URL& url) { return baseSiteURL(url, true); }

std::optional<pf::URL> baseRootSiteURL(const pf::URL& url) {
    auto text = baseSiteURL(url, true, std::string("/"), true, true);
    if (!text) return std::nullopt;
    return yw::UTF8CommonURLWithString(*text);
}

std::optional<pf::URL> pathSiteURL(const pf::URL& url) {
    auto text = baseSiteURL(url, true, url.encodedPath(), true, false);
    if (!text) return std::nullopt;
    return yw::UTF8CommonURLWithString(*text);
}

std::optional<pf::URL> defautlFaviconURL(const pf::URL& url) {
    auto base = baseSiteURL(url);
    if (!base) return std::nullopt;
    std::string text = base->absoluteString();
    if (text.empty() || text.back() != '/') text += "/";
    return pf::URL::parse(text + "favicon.ico");
}

std::optional<pf::URL> defautlFaviconHttpsURL(const pf::URL& url) {
    auto icon = defautlFaviconURL(url);
    if (!icon) return std::nullopt;
    std::string scheme = url_domain_detail::lower(icon->scheme().value_or(""));
    if (scheme.rfind("http", 0) == 0 && scheme.rfind("https", 0) != 0)
        return yw::URLWithCommonString("https" + icon->absoluteString().substr(4));
    return icon;
}

bool isEqualIgnoreFrame(const pf::URL& url, const std::optional<pf::URL>& other) {
    if (!other) return false;
    if (url == *other) return true;
    auto a = pathSiteURL(url), b = pathSiteURL(*other);
    bool sites = (!a && !b) || (a && b && *a == *b);
    return sites && url.query() == other->query();
}

bool isEqualIgnoreFrameScheme(const pf::URL& url, const std::optional<pf::URL>& other) {
    if (!other) return false;
    if (url == *other) return true;
    auto a = baseSiteURL(url, true, url.encodedPath(), false, false);
    auto b = baseSiteURL(*other, true, other->encodedPath(), false, false);
    return a == b && url.query() == other->query();
}

std::string reverseHost(const pf::URL& url) {
    auto l = url_domain_detail::labels(url.host().value_or(""));
    std::reverse(l.begin(), l.end());
    return url_domain_detail::join(l, 0, l.size());
}

}  // namespace lunvex
