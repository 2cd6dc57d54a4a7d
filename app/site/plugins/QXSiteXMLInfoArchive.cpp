// The descriptor's keyed archive, its copy and the identity texts derived
// from its name, type and document.
#include "app/site/plugins/DUZUtils.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/rules/SiteDocument.h"

namespace lunvex {

namespace {
namespace site_xml_info_archive_detail {

void putDate(pf::Coder& c, const std::optional<pf::Date>& d, const char* key) {
    if (d) c.encodeDate(*d, key);
}
void putFloat(pf::Coder& c, const std::optional<float>& f, const char* key) {
    if (f) c.encodeFloat(*f, key);
}
void putString(pf::Coder& c, const std::optional<std::string>& s, const char* key) {
    if (s) c.encodeString(*s, key);
}
std::optional<float> getFloat(pf::Coder& c, const char* key) {
    auto v = c.decodeObject(key);
    if (!v.isNumber()) return std::nullopt;
    return static_cast<float>(v.doubleValue());
}

std::optional<std::string> firstNodeText(const pf::xml::DocumentPtr& doc, const char* xpath) {
    if (!doc || !doc->rootElement()) return std::nullopt;
    auto node = elementForXPath(*doc->rootElement(), xpath);
    if (!node) return std::nullopt;
    return node->stringValue();
}

}  // namespace site_xml_info_archive_detail
}  // namespace

using namespace site_xml_info_archive_detail;

void QXSiteXMLInfo::encodeWithCoder(pf::Coder& c) const {
    c.encodeString(name, "name");
    c.encodeInteger(type, "type");
    putDate(c, installedDate, "installedDate");
    putDate(c, updateDate, "updateDate");
    putFloat(c, plugVersion, "currentVersion");
    c.encodeInteger(from, "from");
    putString(c, appVersion, "appVersion");
    putFloat(c, bundleVersion, "bundleVersion");
    c.encodeBool(bundleChecked, "bundleChecked");
    putDate(c, lateServerCheckDate, "lateServerCheck");
    putFloat(c, serverVersion, "serverVersion");
    putDate(c, lateServerUpdateDate, "lateServerUpdateDate");
    putString(c, localUserPatchHash, "localUserPatchHash");
    putString(c, serverUrl, "serverUrl");
}

pf::ObjectPtr QXSiteXMLInfo::initWithCoder(pf::Coder& c) {
    auto info = std::make_shared<QXSiteXMLInfo>(c.decodeString("name").value_or(""), c.decodeInteger("type"), std::nullopt,
                                                nullptr);
    info->installedDate = c.decodeDate("installedDate");
    info->updateDate = c.decodeDate("updateDate");
    info->plugVersion = getFloat(c, "currentVersion");
    if (c.containsValueForKey("from")) info->from = c.decodeInteger("from");
    info->appVersion = c.decodeString("appVersion");
    info->bundleVersion = getFloat(c, "bundleVersion");
    info->bundleChecked = c.decodeBool("bundleChecked");
    info->lateServerCheckDate = c.decodeDate("lateServerCheck");
    info->serverVersion = getFloat(c, "serverVersion");
    if (c.containsValueForKey("lateServerUpdateDate")) info->lateServerUpdateDate = c.decodeDate("lateServerUpdateDate");
    if (c.containsValueForKey("localUserPatchHash")) info->localUserPatchHash = c.decodeString("localUserPatchHash");
    if (c.containsValueForKey("serverUrl")) info->serverUrl = c.decodeString("serverUrl");
    if (!info->isLocalUserPatch()) {
        // A newer shipped copy than the stored one: the next check installs it.
        float bundle = info->bundleSiteDocVersion();
        if (DUZUtils::IsValidVersion(bundle) && info->plugVersion && DUZUtils::compareVersion(bundle, *info->plugVersion) > 0) {
            info->bundleChecked = false;
            info->bundleVersion = bundle;
        }
    }
    return info;
}

std::shared_ptr<QXSiteXMLInfo> QXSiteXMLInfo::copy() const {
    auto c = std::make_shared<QXSiteXMLInfo>(name, type, serverUrl, store_);
    c->installedDate = installedDate;
    c->updateDate = updateDate;
    c->plugVersion = plugVersion;
    c->from = from;
    c->appVersion = appVersion;
    c->bundleVersion = bundleVersion;
    c->bundleChecked = bundleChecked;
    c->lateServerCheckDate = lateServerCheckDate;
    c->serverVersion = serverVersion;
    c->localUserPatchHash = localUserPatchHash;
    return c;
}

void QXSiteXMLInfo::setStore(std::shared_ptr<DUZPlugStore> store) {
    std::lock_guard lock(mutex_);
    store_ = std::move(store);
}

std::optional<std::string> QXSiteXMLInfo::cacheKey() const {
    if (name.empty()) return std::nullopt;
    return DUZUtils::CacheKeyForParser(name, type);
}

std::optional<std::string> QXSiteXMLInfo::cacheDataKey() const {
    if (name.empty()) return std::nullopt;
    return DUZUtils::CacheDataKeyForParser(name, type);
}

std::string QXSiteXMLInfo::plugInfo() const {
    std::string version = "(null)";
    if (plugVersion) {
        version = std::to_string(*plugVersion);
        version.erase(version.find_last_not_of('0') + 1);
        if (!version.empty() && version.back() == '.') version.pop_back();
    }
    return "[" + std::to_string(type) + "][" + name + "][version:" + version + "]";
}

std::optional<std::string> QXSiteXMLInfo::currentSiteDocVersion() const {
    auto doc = siteDoc();
    if (!doc) return std::nullopt;
    return site_version(*doc);
}

std::optional<std::string> QXSiteXMLInfo::adBlockRuleJSONString() const { return firstNodeText(siteDoc(), "//rule/adblock"); }

std::optional<std::string> QXSiteXMLInfo::contentBlockRuleJSONString() const {
    return firstNodeText(siteDoc(), "//rule/layout");
}

}  // namespace lunvex
