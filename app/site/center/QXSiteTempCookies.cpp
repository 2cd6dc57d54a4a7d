// A loaded site's temporary cookie jar. It is stored between runs in the plug
// data cache, archived and enciphered with the install's own key; a stored jar
// that does not decipher or decode is replaced by an empty one.
#include "app/site/center/DUZCenter.h"
#include "app/site/center/DUZSiteCookieKey.h"
#include "app/site/center/QXSite.h"
#include "app/site/download/DUZCookies.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace lunvex {

namespace {
namespace site_temp_cookies_detail {

constexpr const char* kTempCookiesName = "temp_cookies";

const pf::CodingRegistration cookiesRegistration("DUZCookies", [](pf::Coder& coder) -> pf::ObjectPtr {
    return DUZCookies::initWithCoder(coder);
});

std::shared_ptr<DUZCookies> storedJar(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    auto data = DUZCenter::shared().plugCacheNSData(kTempCookiesName, *id);
    if (!data || data->empty()) return nullptr;
    auto key = DUZSiteCookieKey::key();
    if (!key) return nullptr;
    auto plain = pf::aes256CbcDecrypt(*data, *key);
    if (!plain) return nullptr;
    pf::Value value = pf::KeyedUnarchiver::unarchivedObject({"DUZCookies"}, *plain);
    return value.isObject() ? value.asObjectOf<DUZCookies>() : nullptr;
}

std::shared_ptr<DUZCookies> newChangedJar() {
    auto jar = std::make_shared<DUZCookies>();
    jar->setCookiesChanged(true);
    return jar;
}

QXCookieList cookieList(const pf::Array& cookies) {
    QXCookieList list;
    for (const auto& c : cookies)
        if (c.isDictionary()) list.push_back(c.asDictionary());
    return list;
}

pf::Array toArray(const std::optional<QXCookieList>& list) {
    pf::Array out;
    if (list)
        for (const auto& c : *list) out.push_back(pf::Value(c));
    return out;
}

}  // namespace site_temp_cookies_detail
}  // namespace

using namespace site_temp_cookies_detail;

std::shared_ptr<DUZCookies> QXSite::tmpCookies() {
    std::lock_guard lock(cookieMutex_);
    if (!tmpCookies_) {
        tmpCookies_ = storedJar(siteIdentifier());
        if (!tmpCookies_) tmpCookies_ = newChangedJar();
    }
    return tmpCookies_;
}

void QXSite::loadTempCookies() {
    std::lock_guard lock(cookieMutex_);
    if (tmpCookies_) tmpCookies_->removeAllObjects();
    if (auto stored = storedJar(siteIdentifier())) tmpCookies_ = stored;
    else if (!tmpCookies_) tmpCookies_ = newChangedJar();
}

void QXSite::saveTempCookies() {
    std::shared_ptr<DUZCookies> jar;
    {
        std::lock_guard lock(cookieMutex_);
        jar = tmpCookies_;
    }
    auto id = siteIdentifier();
    if (!jar || !jar->cookiesChanged() || !id) return;
    auto key = DUZSiteCookieKey::key();
    if (!key) return;
    pf::Data archive = pf::KeyedArchiver::archivedData(pf::Value(std::static_pointer_cast<pf::Object>(jar)));
    auto enciphered = pf::aes256CbcEncrypt(archive, *key);
    if (!enciphered) return;
    if (DUZCenter::shared().savePlugCacheData(pf::Value(*enciphered), kTempCookiesName, *id)) jar->setCookiesChanged(false);
}

void QXSite::loadWebSite(const pf::Array& storedCookies) {
    loadTempCookies();
    addTempCookie(storedCookies);
}

pf::Array QXSite::getTempCookie() { return toArray(tmpCookies()->sessionCookies()); }

pf::Dictionary QXSite::tmpCookie() { return tmpCookies()->cookiesKeyValue(); }

pf::Dictionary QXSite::fullTempCookie() { return tmpCookies()->cookiesAllKeyValue(); }

pf::Array QXSite::getNewTempCookie() {
    DUZCookies detached;
    if (auto cookies = tmpCookies()->sessionCookies()) detached.addSessionCookies(*cookies);
    return toArray(detached.sessionCookies());
}

void QXSite::addTempCookie(const pf::Array& cookies) {
    if (cookies.empty()) return;
    tmpCookies()->addSessionCookies(cookieList(cookies));
    saveTempCookies();
}

void QXSite::removeFromTempCookie(const pf::Array& cookies) {
    if (cookies.empty()) return;
    tmpCookies()->removeSessionCookies(cookieList(cookies));
    saveTempCookies();
}

void QXSite::clearTempCookie() {
    auto jar = tmpCookies();
    jar->removeAllObjects();
    jar->setCookiesChanged(true);
    saveTempCookies();
}

void QXSite::setTempCookie(pf::Array cookies) {
    auto jar = tmpCookies();
    jar->loadCookiesProperties(pf::Value(std::move(cookies)));
    jar->setCookiesChanged(true);
}

}  // namespace lunvex
