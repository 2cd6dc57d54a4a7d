#include "app/site/download/DUZCookies.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "YWKit/Category/NS_Category/NSString+QXURL.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/http/PublicSuffix.h"

namespace lunvex {

namespace {
namespace duz_cookies_detail {

std::string ckProp(const QXCookie& c, const char* key) {
    const pf::Value* v = c.find(key);
    return v && v->isString() ? v->asString() : std::string{};
}

std::string ckLower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

std::optional<double> ckExpiry(const QXCookie& c) {
    const pf::Value* v = c.find(yw::kQXCookieExpires);
    if (!v) return std::nullopt;
    if (v->isDate()) return v->asDate().secondsSince1970;
    if (v->isNumber()) return v->doubleValue();
    return std::nullopt;
}

std::string ckDecoded(const std::string& s) { return yw::URLAutoReplacingPercentEscapesString(s).value_or(s); }

bool ckIsAddress(const std::string& host) {
    if (host.find(':') != std::string::npos) return true;
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) { return std::isdigit(c) || c == '.'; });
}

bool ckSecure(const QXCookie& c) {
    const pf::Value* v = c.find(yw::kQXCookieSecure);
    if (!v) return false;
    if (v->isString()) return ckLower(v->asString()) == "true" || v->asString() == "1";
    return v->isNumber() && v->boolValue();
}

bool ckSameCookieObject(const QXCookie& a, const QXCookie& b) { return a == b; }

}  // namespace duz_cookies_detail
}  // namespace

using namespace duz_cookies_detail;

bool DUZCookies::needDelete(const QXCookie& c) { return ckLower(ckProp(c, yw::kQXCookieValue)) == "deleted"; }

bool DUZCookies::isExpires(const QXCookie& c) {
    auto at = ckExpiry(c);
    return at && *at < pf::Date::now().secondsSince1970;
}

bool DUZCookies::isSameName(const QXCookie& stored, const QXCookie& other) {
    for (const char* key : {yw::kQXCookieDomain, yw::kQXCookieName, yw::kQXCookiePath}) {
        std::string mine = ckProp(stored, key);
        if (mine.empty()) continue;
        std::string theirs = ckProp(other, key);
        if (key == yw::kQXCookieDomain ? ckLower(mine) != ckLower(theirs) : mine != theirs) return false;
    }
    return true;
}

bool DUZCookies::isSameValue(const QXCookie& stored, const QXCookie& other) {
    std::string mine = ckProp(stored, yw::kQXCookieValue);
    if (mine.empty()) return true;
    return ckDecoded(mine) == ckDecoded(ckProp(other, yw::kQXCookieValue));
}

bool DUZCookies::needReplaceExpiresDate(const QXCookie& stored, const QXCookie& incoming) {
    auto in = ckExpiry(incoming);
    if (!in) return false;
    auto old = ckExpiry(stored);
    return !old || *old < *in;
}

bool DUZCookies::isRefusedDomain(const QXCookie& c) {
    std::string domain = ckLower(ckProp(c, yw::kQXCookieDomain));
    bool domainCookie = !domain.empty() && domain.front() == '.';
    while (!domain.empty() && domain.front() == '.') domain.erase(0, 1);
    if (domain.empty() || ckIsAddress(domain)) return false;
    // A host-only cookie of a host that is itself a suffix ("localhost") is
    // allowed; a domain cookie there, or any cookie for a listed suffix, is not.
    if (pf::http::isListedPublicSuffix(domain)) return true;
    return domainCookie && pf::http::isPublicSuffix(domain);
}

bool DUZCookies::domainMatches(const QXCookie& c, const std::string& hostIn) {
    std::string host = ckLower(hostIn);
    std::string domain = ckLower(ckProp(c, yw::kQXCookieDomain));
    if (host.empty() || domain.empty()) return false;
    if (domain.front() != '.') return host == domain;
    domain.erase(0, 1);
    if (host == domain) return true;
    if (ckIsAddress(host) || host.size() <= domain.size() + 1) return false;
    return host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
           host[host.size() - domain.size() - 1] == '.';
}

bool DUZCookies::pathMatches(const std::string& requestPathIn, const std::string& cookiePath) {
    std::string requestPath = requestPathIn;
    if (requestPath.empty() || requestPath.front() != '/') requestPath.insert(0, "/");
    if (cookiePath.empty() || cookiePath == "/") return true;
    if (requestPath == cookiePath) return true;
    if (requestPath.compare(0, cookiePath.size(), cookiePath) != 0) return false;
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

// --- Merge and removal ------------------------------------------------------

std::int64_t DUZCookies::unsafe_addSessionCookies(const QXCookieList& incoming, QXCookieList& list) {
    std::int64_t changes = 0;
    for (const QXCookie& c : incoming) {
        if (isRefusedDomain(c) || ckProp(c, yw::kQXCookieName).empty()) continue;
        bool add = true;
        if (!list.empty()) {
            for (std::size_t i = 0; i < list.size();) {
                if (needDelete(list[i])) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    ++changes;
                    continue;
                }
                bool same = isSameName(list[i], c);
                bool removed = false;
                if (same) {
                    if (needDelete(c)) {
                        removed = true;
                        add = false;
                    } else if (!isSameValue(list[i], c) || needReplaceExpiresDate(list[i], c)) {
                        removed = true;
                    } else {
                        add = false;
                    }
                }
                if (!removed && isExpires(list[i])) removed = true;
                if (removed) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    ++changes;
                } else {
                    ++i;
                }
                if (same) break;
            }
        }
        if (add && !needDelete(c) && !isExpires(c)) {
            list.push_back(c);
            ++changes;
        }
    }
    return changes;
}

bool DUZCookies::unsafe_removeCookies(const QXCookieList& remove, QXCookieList& list) {
    if (remove.empty() || list.empty()) return false;
    bool any = false;
    for (const QXCookie& r : remove) {
        auto end = std::remove_if(list.begin(), list.end(), [&](const QXCookie& e) {
            return ckSameCookieObject(e, r) || (isSameName(r, e) && isSameValue(r, e));
        });
        if (end != list.end()) any = true;
        list.erase(end, list.end());
    }
    return any;
}

QXCookieList DUZCookies::unsafe_sessionCookies(const QXCookieList& list, const std::string& host,
                                               const std::string& path, bool secureChannel) {
    QXCookieList out;
    for (const QXCookie& c : list) {
        if (isExpires(c) || needDelete(c)) continue;
        if (ckSecure(c) && !secureChannel) continue;
        if (!domainMatches(c, host) || !pathMatches(path, ckProp(c, yw::kQXCookiePath))) continue;
        out.push_back(c);
    }
    return out;
}

// --- Locked operations ------------------------------------------------------

bool DUZCookies::addSessionCookies(const QXCookieList& cookies) {
    if (cookies.empty()) return false;
    std::lock_guard g(lock_);
    bool changed = unsafe_addSessionCookies(cookies, mCookies_) > 0;
    if (changed) cookiesChanged_ = true;
    return changed;
}

void DUZCookies::setSessionCookies(const std::optional<QXCookieList>& cookies) {
    if (!cookies) return;
    std::lock_guard g(lock_);
    bool had = !mCookies_.empty();
    mCookies_.clear();
    if (unsafe_addSessionCookies(*cookies, mCookies_) > 0 || had) cookiesChanged_ = true;
}

void DUZCookies::removeSessionCookies(const QXCookieList& cookies) {
    std::lock_guard g(lock_);
    if (unsafe_removeCookies(cookies, mCookies_)) cookiesChanged_ = true;
}

void DUZCookies::removeDUZCookie(const DUZCookies& other) {
    if (&other == this) {
        removeAllObjects();
        return;
    }
    removeSessionCookies(other.sessionCookies().value_or(QXCookieList{}));
}

void DUZCookies::removeAllObjects() {
    std::lock_guard g(lock_);
    if (mCookies_.empty()) return;
    mCookies_.clear();
    cookiesChanged_ = true;
}

void DUZCookies::setCookies(const DUZCookies& other) {
    QXCookieList theirs = other.sessionCookies().value_or(QXCookieList{});
    clear();
    addSessionCookies(theirs);
}

void DUZCookies::addObject(const QXCookie& cookie) {
    std::lock_guard g(lock_);
    if (std::find(mCookies_.begin(), mCookies_.end(), cookie) != mCookies_.end()) return;
    mCookies_.push_back(cookie);
    cookiesChanged_ = true;
}

void DUZCookies::loadCookiesProperties(const pf::Value& list) {
    removeAllObjects();
    if (!list.isArray()) return;
    for (const pf::Value& entry : list.asArray()) {
        if (!entry.isDictionary()) continue;
        const QXCookie& c = entry.asDictionary();
        if (ckProp(c, yw::kQXCookieName).empty() || isExpires(c) || isRefusedDomain(c)) continue;
        addObject(c);
    }
}

void DUZCookies::modifyCookieExpiresDateTo(const std::string& name, const pf::Date& date) {
    if (name.empty()) return;
    std::lock_guard g(lock_);
    for (QXCookie& c : mCookies_) {
        if (ckProp(c, yw::kQXCookieName) == name) c.set(yw::kQXCookieExpires, date);
    }
}

std::optional<QXCookieList> DUZCookies::sessionCookies() const {
    std::lock_guard g(lock_);
    if (mCookies_.empty()) return std::nullopt;
    return mCookies_;
}

std::optional<QXCookieList> DUZCookies::sessionCookiesForHost(const std::optional<std::string>& host) const {
    if (!host || host->empty()) return std::nullopt;
    std::lock_guard g(lock_);
    QXCookieList out;
    for (const QXCookie& c : mCookies_) {
        if (domainMatches(c, *host)) out.push_back(c);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<QXCookieList> DUZCookies::sessionCookiesForUrl(const std::optional<pf::URL>& url) const {
    if (!url || url->host().value_or("").empty()) return std::nullopt;
    std::string path = url->encodedPath();
    if (auto q = path.find('?'); q != std::string::npos) path.resize(q);
    bool https = ckLower(url->scheme().value_or("")) == "https";
    std::lock_guard g(lock_);
    QXCookieList out = unsafe_sessionCookies(mCookies_, *url->host(), path, https);
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<QXCookie> DUZCookies::cookieForName(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    std::lock_guard g(lock_);
    for (const QXCookie& c : mCookies_) {
        if (ckProp(c, yw::kQXCookieName) == name) return c;
    }
    return std::nullopt;
}

std::size_t DUZCookies::count() const {
    std::lock_guard g(lock_);
    return mCookies_.size();
}

void DUZCookies::clearExpiresCookie() {
    std::lock_guard g(lock_);
    auto end = std::remove_if(mCookies_.begin(), mCookies_.end(), [](const QXCookie& c) { return isExpires(c); });
    if (end != mCookies_.end()) cookiesChanged_ = true;
    mCookies_.erase(end, mCookies_.end());
}

std::optional<std::string> DUZCookies::HTTPCookieStringFromNSHTTPCookies(const std::optional<QXCookieList>& cookies) {
    if (!cookies || cookies->empty()) return std::nullopt;
    std::string out;
    for (const QXCookie& c : *cookies) {
        if (!out.empty()) out += "; ";
        out += ckProp(c, yw::kQXCookieName) + "=" + ckProp(c, yw::kQXCookieValue);
    }
    return out;
}

std::optional<std::string> DUZCookies::sessionCookiesString() const {
    return HTTPCookieStringFromNSHTTPCookies(sessionCookies());
}

pf::Dictionary DUZCookies::cookiesKeyValue() const {
    pf::Dictionary out;
    for (const QXCookie& c : sessionCookies().value_or(QXCookieList{})) {
        std::string name = ckProp(c, yw::kQXCookieName), value = ckProp(c, yw::kQXCookieValue);
        if (name.empty() || value.empty()) continue;
        out.set(ckDecoded(name), ckDecoded(value));
    }
    return out;
}

pf::Dictionary DUZCookies::cookiesAllKeyValue() const {
    pf::Dictionary out;
    for (const QXCookie& c : sessionCookies().value_or(QXCookieList{})) {
        std::string domain = ckProp(c, yw::kQXCookieDomain);
        if (domain.empty()) continue;
        std::replace(domain.begin(), domain.end(), '.', '_');
        pf::Value& group = out[domain];
        if (!group.isDictionary()) group = pf::Dictionary{};
        std::string name = ckProp(c, yw::kQXCookieName), value = ckProp(c, yw::kQXCookieValue);
        if (name.empty() || value.empty()) continue;
        group.mutableDictionary().set(ckDecoded(name), ckDecoded(value));
    }
    return out;
}

pf::Array DUZCookies::outCookiesProperties() const {
    pf::Array out;
    for (const QXCookie& c : sessionCookies().value_or(QXCookieList{})) {
        if (!c.empty()) out.push_back(c);
    }
    return out;
}

std::optional<QXCookieList> DUZCookies::modifyCookieDomain(const std::optional<QXCookieList>& cookies,
                                                           const std::optional<std::string>& domain) {
    if (!cookies || !domain) return std::nullopt;
    QXCookieList out;
    for (QXCookie c : *cookies) {
        if (c.empty()) continue;
        c.set(yw::kQXCookieDomain, *domain);
        out.push_back(std::move(c));
    }
    return out;
}

std::string DUZCookies::cookieDescription(const QXCookie& c) {
    auto field = [&](const char* key) {
        const pf::Value* v = c.find(key);
        return v ? v->description() : std::string("(null)");
    };
    auto exp = ckExpiry(c);
    std::string out = "[NSHTTPCookie]\n";
    out += "  name            = " + ckDecoded(ckProp(c, yw::kQXCookieName)) + "\n";
    out += "  value           = " + ckDecoded(ckProp(c, yw::kQXCookieValue)) + "\n";
    out += "  domain          = " + ckProp(c, yw::kQXCookieDomain) + "\n";
    out += "  path            = " + ckProp(c, yw::kQXCookiePath) + "\n";
    out += "  expiresDate     = " + (exp ? std::to_string(static_cast<long long>(*exp)) : std::string("(null)")) + "\n";
    out += "  sessionOnly     = " + std::string(exp ? "0" : "1") + "\n";
    out += "  secure          = " + std::string(ckSecure(c) ? "1" : "0") + "\n";
    out += "  comment         = " + field("Comment") + "\n";
    out += "  commentURL      = " + field("CommentURL") + "\n";
    out += "  version         = " + std::to_string(c.get("Version").integerValue()) + "\n";
    return out;
}

std::string DUZCookies::description() const {
    std::string out = "<DUZCookies>";
    for (const QXCookie& c : sessionCookies().value_or(QXCookieList{})) out += cookieDescription(c);
    return out;
}

void DUZCookies::encodeWithCoder(pf::Coder& coder) const {
    coder.encodeData(pf::KeyedArchiver::archivedData(pf::Value(outCookiesProperties())), "_mCookies");
}

std::shared_ptr<DUZCookies> DUZCookies::initWithCoder(pf::Coder& coder) {
    auto jar = std::make_shared<DUZCookies>();
    auto data = coder.decodeData("_mCookies");
    if (!data || data->empty()) return jar;
    pf::Value list = pf::KeyedUnarchiver::unarchivedObject(pf::propertyListClasses(), *data);
    jar->loadCookiesProperties(list);
    return jar;
}

std::shared_ptr<DUZCookies> DUZCookies::copyJar() const {
    auto jar = std::make_shared<DUZCookies>();
    jar->setCookies(*this);
    jar->cookiesChanged_ = cookiesChanged_.load();
    return jar;
}

}  // namespace lunvex
