#include "app/ui/browser/QXEWebExternalURLManager.h"

#include <algorithm>
#include <cctype>

#include "YWKit/Category/NS_Category/FileManagerAppFolders.h"
#include "app/ui/common/url/URLClassification.h"
#include "app/ui/common/url/URLDomain.h"
#include "foundation/files/FileManager.h"
#include "foundation/value/PropertyList.h"

namespace lunvex::browser {

namespace qxe_web_external_url_manager {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool isEntryFor(const pf::Value& entry, const std::string& key) {
    return entry.isDictionary() && entry.asDictionary().get("u").isString() && entry.asDictionary().get("u").asString() == key;
}

}  // namespace qxe_web_external_url_manager

namespace qweu = qxe_web_external_url_manager;

QXEWebExternalURLManager& QXEWebExternalURLManager::mg() {
    static QXEWebExternalURLManager* manager = new QXEWebExternalURLManager();
    return *manager;
}

std::string QXEWebExternalURLManager::cachePath() {
    return yw::appLibraryConfig(pf::FileManager::defaultManager(), "allowExternalOpenURLList");
}

std::shared_ptr<yw::QXSAFEList> QXEWebExternalURLManager::getCache() {
    auto list = std::make_shared<yw::QXSAFEList>();
    auto data = pf::FileManager::defaultManager().contentsAtPath(cachePath());
    if (!data) return list;
    auto value = pf::plistParse(*data);
    if (value && value->isArray() && !value->asArray().empty()) list->setArray(value->asArray());
    return list;
}

std::shared_ptr<yw::QXSAFEList> QXEWebExternalURLManager::externalOpenURLList() {
    std::lock_guard lock(mutex_);
    if (!list_) list_ = getCache();
    return list_;
}

std::shared_ptr<yw::QXSAFEList> QXEWebExternalURLManager::loadedList() {
    std::lock_guard lock(mutex_);
    return list_;
}

void QXEWebExternalURLManager::setExternalOpenURLList(std::shared_ptr<yw::QXSAFEList> list) {
    std::lock_guard lock(mutex_);
    list_ = std::move(list);
}

bool QXEWebExternalURLManager::saveToCache() {
    auto list = loadedList();
    if (!list) return false;
    pf::Array copy;
    list->inSyn([&](pf::Array& a) { copy = a; });
    auto data = pf::plistSerialize(pf::Value(std::move(copy)), pf::PropertyListFormat::XML);
    if (!data) return false;
    return pf::FileManager::defaultManager().createFileAtPath(cachePath(), &*data);
}

bool QXEWebExternalURLManager::SaveExternalOpenURLList() { return mg().saveToCache(); }

void QXEWebExternalURLManager::cleanMemoryToCache() { setExternalOpenURLList(nullptr); }

void QXEWebExternalURLManager::ClearExternalOpenURLListMemory() { mg().cleanMemoryToCache(); }

void QXEWebExternalURLManager::RemoveExternalOpenURLString(const std::string& key) {
    auto& manager = mg();
    bool removed = false;
    manager.externalOpenURLList()->inSyn([&](pf::Array& a) {
        auto first = std::find_if(a.begin(), a.end(), [&](const pf::Value& e) { return qweu::isEntryFor(e, key); });
        if (first == a.end()) return;
        pf::Value found = *first;
        a.erase(std::remove(a.begin(), a.end(), found), a.end());
        removed = true;
    });
    if (removed) manager.saveToCache();
}

bool QXEWebExternalURLManager::qxe_setExternalOpenURLString(const std::optional<std::string>& key, long allow) {
    if (!key) return false;
    bool changed = false;
    externalOpenURLList()->inSyn([&](pf::Array& a) {
        for (auto& entry : a) {
            if (!qweu::isEntryFor(entry, *key)) continue;
            if (entry.asDictionary().get("f").integerValue() == allow && entry.asDictionary().contains("f")) return;
            pf::Dictionary updated = entry.asDictionary();
            updated.set("f", std::int64_t(allow));
            entry = pf::Value(std::move(updated));
            changed = true;
            return;
        }
        pf::Dictionary fresh;
        fresh.set("u", *key);
        fresh.set("f", std::int64_t(allow));
        a.push_back(pf::Value(std::move(fresh)));
        changed = true;
    });
    return changed;
}

bool QXEWebExternalURLManager::qxe_externalOpenURLSchemeWhiteList(const std::string& scheme) {
    for (const auto& list : {browser_common_scheme_whitelist(), browser_custom_scheme_whitelist()}) {
        if (std::find(list.begin(), list.end(), scheme) != list.end()) return true;
    }
    return false;
}

long QXEWebExternalURLManager::qxe_externalOpenURLStringFlag(const std::string& key) {
    if (qxe_externalOpenURLSchemeWhiteList(key)) return 0;
    long flag = 0;
    externalOpenURLList()->inSyn([&](pf::Array& a) {
        for (const auto& entry : a) {
            if (!qweu::isEntryFor(entry, key)) continue;
            flag = long(entry.asDictionary().get("f").integerValue());
            return;
        }
    });
    return flag;
}

bool QXEWebExternalURLManager::setExternalOpenURL(const pf::URL& url, long scope, long allow) {
    int count = 0;
    if (scope >= 0 && scope <= 2) {
        if (auto site = pathSiteURL(url); site && qxe_setExternalOpenURLString(site->absoluteString(), allow)) ++count;
    }
    if (scope == 0 || scope == 1) {
        auto scheme = url.scheme();
        if (scheme && !scheme->empty() && !qxe_externalOpenURLSchemeWhiteList(qweu::lower(*scheme)) &&
            qxe_setExternalOpenURLString(*scheme + "://", allow))
            ++count;
    }
    if (qxe_setExternalOpenURLString(url.absoluteString(), allow)) ++count;
    if (count == 0) return false;
    saveToCache();
    return true;
}

long QXEWebExternalURLManager::externalOpenURLFlag(const pf::URL& url) {
    if (long f = qxe_externalOpenURLStringFlag(url.absoluteString())) return f;
    if (auto site = pathSiteURL(url)) {
        if (long f = qxe_externalOpenURLStringFlag(site->absoluteString())) return f;
    }
    auto scheme = url.scheme();
    if (scheme && !scheme->empty() && !qxe_externalOpenURLSchemeWhiteList(qweu::lower(*scheme)))
        return qxe_externalOpenURLStringFlag(*scheme + "://");
    return 0;
}

}  // namespace lunvex::browser
