// A loaded site taking a new rule document: what it derived from the old one
// goes, and its configuration is read again from the new one.
#include <algorithm>

#include "YWKit/Network/QXHttpUserAgent.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "app/site/center/QXSite.h"

#include "corvik/QXDispatch.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/rules/SiteDocument.h"

namespace lunvex {

namespace {
namespace site_configure_detail {

std::optional<std::string> nodeText(const pf::xml::Element& root, const char* xpath) {
    auto node = elementForXPath(root, xpath);
    if (!node) return std::nullopt;
    return node->stringValue();
}

// Each named charset moves to the front, in order, so the last named ends first.
void frontCharsets(std::vector<std::string>& charsets, const std::string& text) {
    std::size_t start = 0;
    for (;;) {
        auto bar = text.find('|', start);
        std::string piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        charsets.erase(std::remove(charsets.begin(), charsets.end(), piece), charsets.end());
        charsets.insert(charsets.begin(), piece);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
}

}  // namespace site_configure_detail
}  // namespace

using namespace site_configure_detail;

void QXSite::updateDoc(pf::xml::DocumentPtr doc, std::optional<std::string> hash, std::optional<float> version) {
    if (hash && siteDocHash && *hash == *siteDocHash) return;
    siteDocHash = std::move(hash);
    siteDoc = std::move(doc);
    plugVersion = version;
    shouldResetWebPhoto = true;
    if (siteDoc) xmlVersion = site_version(*siteDoc);
    {
        // What the web rules derived from the old document goes with it.
        std::lock_guard lock(webMutex_);
        cacheWebCss_.reset();
        cacheWebNightCss_.reset();
        cacheWebJS_.reset();
        cacheWebURLRegexFilters_.reset();
        cacheWebURLGoRegexFilters_.reset();
        webPhoto_.reset();
    }
    loadSiteConfigure();
    ++configureCount_;
    if (!shouldLoadingInfo) return;
    if (rulesLoading.load()) {
        shouldReload = true;
        // A load that ended meanwhile has not seen the mark: start here instead.
        if (rulesLoading.load() || !shouldReload.exchange(false)) return;
    }
    std::weak_ptr<QXSite> weak = std::dynamic_pointer_cast<QXSite>(weak_from_this().lock());
    if (weak.expired()) return;
    corvik::QXDispatch::ASYN_Task([weak] {
        if (auto site = weak.lock()) site->private_autoLoadSiteRules();
    });
}

void QXSite::loadSiteConfigure() {
    if (!siteDoc) return;
    auto root = siteDoc->rootElement();
    if (!root) return;
    if (auto text = nodeText(*root, "//configure/pagefromzero")) pageFromZero = rules::ruleBool(*text);
    if (auto text = nodeText(*root, "//configure/useragent"))
        useragent = yw::QXHttpUserAgent::shareAppUserAgent()->useragentTypeDefaulForAgentName(*text);
    if (auto text = nodeText(*root, "//configure/charset")) siteEncode = *text;
    if (auto text = nodeText(*root, "//configure/charsets")) {
        std::string names = yw::filterControlString(*text);
        if (!names.empty()) {
            frontCharsets(charsets, names);
            isSetChareset = true;
        }
    }
    if (auto text = nodeText(*root, "//configure/webEncode")) webEncode = rules::ruleBool(*text);
    if (auto text = nodeText(*root, "//rule/plugin"); text && text->find('{') != std::string::npos &&
                                                      text->find('}') != std::string::npos) {
        webPluginRules.clear();
        for (auto& rule : DUZUtils::RulesFromJSONString(*text)) webPluginRules.push_back(pf::Value(std::move(rule)));
    }
    if (auto element = elementForXPath(*root, "//configure/others")) {
        pf::Dictionary attributes;
        for (const auto& attribute : element->attributes()) attributes.set(attribute->name(), pf::Value(attribute->stringValue()));
        others.set("attributes", pf::Value(std::move(attributes)));
    }
}

std::optional<pf::Dictionary> QXSite::siteAttributes() const {
    const auto& attributes = others.get("attributes");
    if (!attributes.isDictionary()) return std::nullopt;
    return attributes.asDictionary();
}

bool QXSite::attributeBool(const std::string& key, bool fallback) const {
    const auto& attributes = others.get("attributes");
    if (!attributes.isDictionary()) return fallback;
    const auto* value = attributes.asDictionary().find(key);
    if (!value) return fallback;
    return value->isString() ? rules::ruleBool(value->asString()) : value->boolValue();
}

}  // namespace lunvex
