// A loaded site's rules for its web pages: styles and script, URL filter
// lists, plug-in page rules, photo rules and plug-in screen binds, read from
// the site document on demand and kept until the next document.
#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "app/site/center/QXFRegexFiler.h"
#include "app/site/center/QXSite.h"
#include "app/site/rules/SiteDocument.h"
#include "foundation/text/StringOps.h"

namespace lunvex {

namespace {
namespace site_web_rules_detail {

std::vector<pf::xml::ElementPtr> elementsAt(const pf::xml::Element& root, const std::string& xpath) {
    return elementsForXPath(root, xpath).value_or(std::vector<pf::xml::ElementPtr>{});
}

pf::Array splitBars(const std::string& text) {
    pf::Array out;
    std::size_t start = 0;
    for (;;) {
        auto bar = text.find('|', start);
        out.push_back(pf::Value(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

bool isMatchSet(const pf::Value& v) { return v.isDictionary(); }

const pf::Value* member(const pf::Dictionary& d, const char* key) {
    const auto* v = d.find(key);
    return v && !v->isNull() ? v : nullptr;
}

}  // namespace site_web_rules_detail
}  // namespace

using namespace site_web_rules_detail;

std::optional<std::string> QXSite::web_css() {
    if (!siteDoc) return std::nullopt;
    std::lock_guard lock(webMutex_);
    if (!cacheWebCss_)
        if (auto text = textForXPath(siteDoc, "./web/css")) cacheWebCss_ = yw::filterAllWarningString(*text);
    return cacheWebCss_;
}

std::optional<std::string> QXSite::web_nightcss() {
    if (!siteDoc) return std::nullopt;
    std::lock_guard lock(webMutex_);
    if (!cacheWebNightCss_)
        if (auto text = textForXPath(siteDoc, "./web/nightcss")) cacheWebNightCss_ = yw::filterAllWarningString(*text);
    return cacheWebNightCss_;
}

std::optional<std::string> QXSite::web_js() {
    if (!siteDoc) return std::nullopt;
    std::lock_guard lock(webMutex_);
    if (!cacheWebJS_)
        if (auto text = textForXPath(siteDoc, "./web/js")) cacheWebJS_ = yw::trim(*text);
    return cacheWebJS_;
}

std::string QXSite::layoutCss() const {
    auto text = textForXPath(siteDoc, "./css");
    return text ? yw::trim(*text) : std::string();
}

std::optional<std::string> QXSite::layoutScript() const {
    if (!siteDoc) return std::nullopt;
    auto text = textForXPath(siteDoc, "./js");
    return text ? yw::trim(*text) : std::string();
}

std::optional<QXSite::FilterList> QXSite::buildFilters(const char* name, bool splitHosts) const {
    if (!siteDoc) return std::nullopt;
    auto root = siteDoc->rootElement();
    if (!root) return std::nullopt;
    FilterList list;
    std::string base = std::string("./web/path[@name='") + name + "']/";
    pf::Array prefixes;
    for (const auto& el : elementsAt(*root, base + "furls/path"))
        if (auto value = el->attributeValue("value")) prefixes.push_back(pf::Value(*value));
    if (!prefixes.empty()) {
        auto filter = std::make_shared<QXFRegexFiler>();
        filter->rfType = 0;
        filter->setFurlRegxs(std::move(prefixes));
        list.push_back(filter);
    }
    pf::Array expressions;
    for (const auto& el : elementsAt(*root, base + "path"))
        if (auto value = el->attributeValue("value"); value && !value->empty()) expressions.push_back(pf::Value(*value));
    if (!expressions.empty()) {
        auto filter = std::make_shared<QXFRegexFiler>();
        filter->rfType = 1;
        filter->setFurlRegxs(std::move(expressions));
        list.push_back(filter);
    }
    auto hostFilters = [&](const char* tag, std::int64_t type) {
        for (const auto& el : elementsAt(*root, base + tag)) {
            auto value = el->attributeValue("value");
            if (!value || value->empty() || el->childCount() == 0) continue;
            auto filter = std::make_shared<QXFRegexFiler>();
            filter->rfType = type;
            if (splitHosts && value->find('|') != std::string::npos) filter->setDomainRegxs(splitBars(*value));
            else filter->domainRegx = *value;
            for (const auto& child : el->elementsForName("path"))
                if (auto url = child->attributeValue("value"); url && !url->empty())
                    filter->furlRegxs().push_back(pf::Value(*url));
            if (!filter->furlRegxs().empty()) list.push_back(filter);
        }
    };
    hostFilters("ifdomain", 2);
    hostFilters("unlessdomain", 3);
    return list;
}

std::optional<QXSite::FilterList> QXSite::web_filter_regexs() {
    if (!siteDoc) return std::nullopt;
    std::lock_guard lock(webMutex_);
    if (!cacheWebURLRegexFilters_) cacheWebURLRegexFilters_ = buildFilters("fregexs", true);
    return cacheWebURLRegexFilters_;
}

std::optional<QXSite::FilterList> QXSite::web_go_filter_regexs() {
    if (!siteDoc) return std::nullopt;
    std::lock_guard lock(webMutex_);
    if (!cacheWebURLGoRegexFilters_) cacheWebURLGoRegexFilters_ = buildFilters("go_fregexs", false);
    return cacheWebURLGoRegexFilters_;
}

std::optional<pf::Dictionary> QXSite::pluginWithUrlString(const std::string& url) const {
    for (const auto& rule : webPluginRules) {
        if (!rule.isDictionary()) continue;
        const auto* trigger = rule.asDictionary().find("trigger");
        if (!trigger || !trigger->isArray()) continue;
        for (const auto& item : trigger->asArray()) {
            if (!item.isDictionary()) continue;
            const auto* filter = item.asDictionary().find("url-filter");
            if (filter && filter->isString() && yw::qx_isMatchedByRegex(url, filter->asString()))
                return rule.asDictionary();
        }
    }
    return std::nullopt;
}

std::optional<pf::Array> QXSite::photoModal() {
    if (!siteDoc) return std::nullopt;
    std::lock_guard lock(webMutex_);
    if (webPhoto_ || !shouldResetWebPhoto) return webPhoto_;
    shouldResetWebPhoto = false;
    auto text = textForXPath(siteDoc, "//photo");
    if (!text) return std::nullopt;
    auto json = yw::GQXJSONValue(pf::Value(*text));
    if (!json || !json->isArray() || json->asArray().empty()) return std::nullopt;
    for (const auto& rule : json->asArray()) {
        if (!rule.isDictionary()) return std::nullopt;
        const auto& d = rule.asDictionary();
        const auto* trigger = d.find("trigger");
        const auto* image = d.find("image");
        if (!trigger || !trigger->isArray() || !image || !image->isDictionary()) return std::nullopt;
        for (const char* optional : {"a", "xpath"})
            if (const auto* set = d.find(optional); set && !isMatchSet(*set)) return std::nullopt;
    }
    webPhoto_ = json->asArray();
    return webPhoto_;
}

bool QXSite::isMatchTo(const pf::Value& list, const std::optional<std::string>& text) {
    if (!text || !list.isArray()) return false;
    std::string lower = pf::text::asciiLower(*text);
    for (const auto& pattern : list.asArray())
        if (pattern.isString() && yw::qx_isMatchedByRegex(lower, pattern.asString())) return true;
    return false;
}

std::int64_t QXSite::isMatchToClude(const pf::Value& matchSet, const std::optional<std::string>& text) {
    if (!matchSet.isDictionary() || !text) return 0;
    const auto& d = matchSet.asDictionary();
    const auto* include = d.find("include");
    const auto* unclude = d.find("unclude");
    bool hasUnclude = unclude && unclude->isArray() && !unclude->asArray().empty();
    if (include && include->isArray() && !include->asArray().empty()) {
        if (isMatchTo(*include, text) && !(hasUnclude && isMatchTo(*unclude, text))) return 1;
        return -1;
    }
    return hasUnclude && isMatchTo(*unclude, text) ? -1 : 0;
}

bool QXSite::webPhotoValid(const std::string& imageURL, const pf::Dictionary& param) {
    auto rules = photoModal();
    if (!rules) return false;
    auto text = [&](const char* key) -> std::optional<std::string> {
        const auto* v = member(param, key);
        if (!v || !v->isString()) return std::nullopt;
        return v->asString();
    };
    auto betourl = text("betourl");
    bool answer = false;
    for (const auto& rule : *rules) {
        const auto& d = rule.asDictionary();
        if (!isMatchTo(d.get("trigger"), betourl)) continue;
        std::pair<const char*, std::optional<std::string>> tests[] = {
            {"image", imageURL}, {"a", text("aurl")}, {"xpath", text("xpath")}};
        for (const auto& [key, value] : tests) {
            const auto* set = d.find(key);
            auto result = set ? isMatchToClude(*set, value) : 0;
            if (result == 1) answer = true;
            else if (result == -1) return false;
        }
        if (answer) break;
    }
    return answer;
}

pf::Array QXSite::getBinds(const std::string& feature, const std::string& controller, const std::string& objName) const {
    pf::Array binds;
    if (!siteDoc) return binds;
    auto root = siteDoc->rootElement();
    if (!root) return binds;
    std::string xpath = "./uibind/" + std::string("*[name()=") + xpathLiteral("feature:" + feature) +
                        "]/controllers/controller[@name=" + xpathLiteral(controller) + "]/bind[@object=" +
                        xpathLiteral(objName) + "]/item";
    for (const auto& item : elementsAt(*root, xpath)) {
        pf::Dictionary bind;
        if (auto id = item->attributeValue("id")) bind.set("id", pf::Value(*id));
        if (auto mapto = item->attributeValue("mapto")) bind.set("mapto", pf::Value(*mapto));
        auto weight = item->attributeValue("weight");
        bind.set("weight", pf::Value(static_cast<std::int64_t>(weight ? std::atoll(weight->c_str()) : 0)));
        binds.push_back(pf::Value(std::move(bind)));
    }
    return binds;
}

}  // namespace lunvex
