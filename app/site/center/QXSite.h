#pragma once
// QXSite: the loaded site plug-in: bound to its entry (SiteItem) and, once the
// centre registers it, to its plug-in, whose document it takes over; what the
// rule language reads (functions, expressions, parsers, request settings), the
// web rules of its pages and its temporary cookie jar. The web-rule caches are
// built and cleared under the site's own lock; the other fields are plain and
// set by the thread that registers or configures the site.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/Network/QXRequestCookies.h"
#include "app/site/plugins/DUZBasesSite.h"
#include "app/webview/QXWContentRuleList.h"
#include "foundation/object/Object.h"
#include "foundation/url/URL.h"
#include "foundation/value/Value.h"
#include "foundation/xml/XMLNode.h"
#include "graphics/Image.h"

namespace yw {
class QXWebURLProtocol;
}

namespace lunvex {

class DUZBase;
class DUZCommonParser;
class DUZCookies;
class DUZData;
class QXFRegexFiler;
class SiteItem;
class DUZFunction;
class DUZExpression;
class DUZRequest;
class QXEObject;
class QXEXMLInline;
class QXESuperGlobalVariables;

class QXSite : public DUZBasesSite {
public:
    QXSite();
    ~QXSite() override;
    std::string className() const override { return "QXSite"; }

    // A new site of the class bound to the entry (null for none); not yet registered.
    template <class T = QXSite>
    static std::shared_ptr<T> siteWithItem(const std::shared_ptr<SiteItem>& item) {
        if (!item) return nullptr;
        auto site = std::make_shared<T>();
        site->setSiteItem(item);
        site->loadSite();
        return site;
    }
    virtual void loadSite() {}

    // ---- binding to the entry: the site holds one registration hold on it
    std::shared_ptr<SiteItem> siteItemEntry() const;
    DUZSitePlugPtr siteItem() const override;
    void setSiteItem(const std::shared_ptr<SiteItem>& item);
    void updateSitemItemKeep();
    // The entry's identity, kept for when there is no entry. siteid is the site id
    // taken over (in_plugId); in_plugIdentifier stands in for sites without a plug-in name.
    std::string siteid;
    std::string in_plugName;
    std::int64_t in_plugType = 0;
    std::string in_plugIdentifier;
    std::optional<std::string> serverUrl;
    std::string runnamespace;
    std::string plugName() const override;
    std::int64_t plugType() const override;
    std::optional<std::string> plugId() const override;
    std::optional<std::string> plugServerUrl() const override { return serverUrl; }
    std::optional<std::string> plugIdentifier() const override;
    pf::xml::DocumentPtr siteDocument() const override;
    bool hasValidParser() const { return siteDoc != nullptr; }
    std::optional<pf::URL> URL() const;
    // What the entry says of the site (nothing without an entry).
    std::optional<std::string> name() const;
    std::optional<std::string> url() const;
    std::optional<std::string> iconUrl() const;
    std::optional<std::string> siteDomain() const;
    std::optional<std::string> siteAllHost() const;
    // The entry's host; a site without an entry answers the one set here.
    std::optional<std::string> siteHost() const;
    void setSiteHost(std::optional<std::string> host) { siteHost_ = std::move(host); }
    std::int64_t state() const;
    // Written to the entry only when it differs.
    void setState(std::int64_t state);
    std::optional<pf::graphics::Image> getIcon() const;
    std::optional<std::string> getCacheDirectory() const { return siteDomain(); }
    virtual void resetGlobalVariables() {}

    // ---- registration with the plug-in
    void registerToPlug() override;
    void unRegisterToPlug() override { removePlugXMLMessage(); }
    bool canUnRigesterFromPlug(bool) override { return true; }
    // Gives up one hold; unregisters the site through the centre when none is left.
    bool autoUnregister() override;
    void siteXMLDocChanged(const std::shared_ptr<QXSiteXMLInfo>& plug) override;
    void siteXMLVersionChanged(const std::shared_ptr<QXSiteXMLInfo>& plug, const pf::Value& version) override;
    // (site, the plug-in holds a document); at once with NO without a plug-bound entry.
    using SiteLoadBlock = std::function<void(const std::shared_ptr<QXSite>&, bool)>;
    void synLoadXMInfo(SiteLoadBlock completion);
    void updateSitePlugFromNet(SiteLoadBlock completion);
    bool shouldLoadingInfo = true;
    bool shouldLoadingRule = false;
    bool useRule = false;
    bool autoLoadAdRuleList = false, autoLoadLayoutRuleList = false;
    virtual bool registerShouldLoadRules() const { return true; }

    // ---- content rule lists. In custom mode an automatic load waits (marked)
    // until the owner starts it with customAsynLoadSiteRules.
    std::atomic<bool> customLoadRule{false};
    std::atomic<bool> shounldCustomLoadRule{false};
    std::atomic<bool> rulesLoading{false};
    std::atomic<bool> shouldReload{false};
    void setCustomLoadRule(bool on) { customLoadRule = on; }
    void setUseRule(bool on) { useRule = on; }
    // The identifiers a load asks for: the ad-block list's, then the layout list's, as wanted.
    virtual std::vector<std::string> needLoadSiteRuleIds() const;
    // The rule text of a set (0 ad-block, else layout) written again, when it is a non-empty JSON array.
    std::optional<std::string> ruleJSONStringFromType(std::int64_t type) const;
    // The rule text of the set an identifier names; nothing for any other identifier.
    virtual std::optional<std::string> ruleJSONStringForId(const std::string& identifier) const;
    // A load (compile: new lists may be compiled) through the installed rule list
    // store; one at a time per site, and nothing unless the site loads rule lists.
    virtual void autoLoadSiteRules(bool compile);
    // The automatic start: a load with useRule, or, in custom mode, one marked for the owner.
    void private_autoLoadSiteRules();
    // Runs a marked load on the background queue; nothing without one.
    void customAsynLoadSiteRules();
    // Takes a load's records: a record that differs from the held list replaces it.
    virtual void handleIds(const std::vector<std::string>& identifiers,
                           const std::map<std::string, QXWContentRuleListPtr>& results);
    // The store drops a list: its record, or a compiled list alone (kept under the identifier).
    virtual void ruleListWillRemove(const std::string& identifier, const QXWContentRuleListPtr& record,
                                    const pf::web::ContentFilterPtr& list);
    QXWContentRuleListPtr adRuleList() const;
    QXWContentRuleListPtr layoutRuleList() const;
    // (site, ad-block list or null unless wanted, replaced ad-block list, layout
    // list or null unless wanted, replaced layout list); after every load that reached the store.
    using RuleListReadyBlock = std::function<void(const std::shared_ptr<QXSite>&, const QXWContentRuleListPtr&,
                                                  const QXWContentRuleListPtr&, const QXWContentRuleListPtr&,
                                                  const QXWContentRuleListPtr&)>;
    RuleListReadyBlock ruleListReadyOn() const;
    void setRuleListReadyOn(RuleListReadyBlock block);
    // The notification posted with a dropped list (its record, or the compiled list as an object).
    static constexpr const char* kRuleListRemoveNotification = "_RSTORE_REMOVE_RULELIST_";

    // ---- copies: never registered, no plug, no entry-side hold of their own counting
    std::shared_ptr<QXSite> copy() const;
    std::shared_ptr<QXSite> easyCopy() const;
    bool isEasyObject() const override { return easyObject_; }
    bool isCopyObject() const override { return copyFlag_; }
    bool ismain() const { return false; }
    bool isDUZSite() const { return plugType() == 0; }
    bool isBookSite() const { return plugType() == 2; }
    bool isAppSite() const { return plugType() == 10; }
    bool isPatchSite() const { return plugType() == 20; }
    bool isUserPatchSite() const { return plugType() == 21; }
    pf::xml::DocumentPtr siteDoc;
    // The site's request variables: the one shared DUZVariable of every site.
    pf::ObjectPtr variables;
    // What requests read of the site: its charset, user-agent kind and flags.
    std::optional<std::string> siteEncode;
    std::int32_t useragent = 1;
    bool useWKUA = false;
    bool webEncode = false;
    // Whether the site numbers its pages from 0 (else from 1).
    bool pageFromZero = false;
    bool pageStartFromZero() const { return pageFromZero; }
    // ---- the rule document and its configuration
    std::optional<std::string> siteDocHash;
    std::optional<float> plugVersion;
    std::optional<std::string> xmlVersion;
    // The charsets page decoding tries, in order.
    std::vector<std::string> charsets{"gb2312", "gbk"};
    bool isSetChareset = false;
    bool shouldResetWebPhoto = true;
    pf::Array webPluginRules;
    pf::Dictionary others;
    // Takes a new document unless its hash is the one held (no hash always differs),
    // drops what was derived from the old one and reads the configuration again.
    void updateDoc(pf::xml::DocumentPtr doc, std::optional<std::string> hash, std::optional<float> version) override;
    virtual void loadSiteConfigure();
    std::optional<pf::Dictionary> siteAttributes() const;
    bool siteCacheAttribute() const { return attributeBool("cache", true); }
    bool siteAudioAttribute() const { return attributeBool("audio", false); }
    bool siteIgnoreContentError() const { return attributeBool("ignoreError", false); }
    bool siteDownloadContent() const { return attributeBool("download", false); }
    // How many times a document was taken (tests see that a same hash changes nothing).
    std::int64_t configureCount() const { return configureCount_; }

    // ---- web rules of the site's pages (cached per document)
    std::optional<std::string> web_css();
    std::optional<std::string> web_nightcss();
    std::optional<std::string> web_js();
    std::string layoutCss() const;
    std::optional<std::string> layoutScript() const;
    using FilterList = std::vector<std::shared_ptr<QXFRegexFiler>>;
    std::optional<FilterList> web_filter_regexs();
    std::optional<FilterList> web_go_filter_regexs();
    std::optional<pf::Dictionary> pluginWithUrlString(const std::string& url) const;
    std::optional<pf::Dictionary> pluginWithURL(const pf::URL& url) const { return pluginWithUrlString(url.absoluteString()); }
    std::optional<pf::Array> photoModal();
    bool canShowPhotoPlug() { return photoModal().has_value(); }
    bool webPhotoValid(const std::string& imageURL, const pf::Dictionary& param);
    static bool isMatchTo(const pf::Value& list, const std::optional<std::string>& text);
    static std::int64_t isMatchToClude(const pf::Value& matchSet, const std::optional<std::string>& text);
    pf::Array getBinds(const std::string& feature, const std::string& controller, const std::string& objName) const;

    // ---- the temporary cookie jar, kept enciphered in the plug data cache under
    // "temp_cookies" and the site identifier
    std::shared_ptr<DUZCookies> tmpCookies();
    void loadTempCookies();
    void saveTempCookies();
    void loadWebSite(const pf::Array& storedCookies = {});
    void unLoadWebSite() { saveTempCookies(); }
    // The jar's cookies (cookie property dictionaries).
    pf::Array getTempCookie();
    pf::Array currentCookies() { return getTempCookie(); }
    pf::Dictionary tmpCookie();
    pf::Dictionary fullTempCookie();
    pf::Array getNewTempCookie();
    void addTempCookie(const pf::Array& cookies);
    void removeFromTempCookie(const pf::Array& cookies);
    void clearTempCookie();
    // Replaces the jar's cookies (tests, stored sessions).
    void setTempCookie(pf::Array cookies);
    // Cookies the download base adds to each request of the site: (site, download
    // base, rule request, request being built) → cookies. Any thread.
    using RequestCookiesBlock = std::function<yw::QXCookieList(
        const std::shared_ptr<QXSite>&, const std::shared_ptr<DUZBase>&, const std::shared_ptr<DUZRequest>&,
        const std::shared_ptr<yw::QXWebURLProtocol>&)>;
    RequestCookiesBlock siteRequestCustomCookies() const;
    void setSiteRequestCustomCookies(RequestCookiesBlock block);

    // A new function from "./functions/function[@name=...]", with this site as its site.
    std::shared_ptr<DUZFunction> getFunctionWithName(const std::string& name);
    // A new expression from "./expresses/express[@name=...]", without a site.
    std::shared_ptr<DUZExpression> getExpressWithName(const std::string& name) const;

    // Run-global variables of a name space (made on first use) and the stored
    // object of a site id in a name space (null when nothing is stored).
    std::shared_ptr<QXESuperGlobalVariables> runGlobalObject(const std::string& nameSpace);
    pf::Value getGlobalStorageObject(const std::string& siteId, const std::string& nameSpace) const;
    void setGlobalStorageObject(const std::string& siteId, const std::string& nameSpace, pf::Value value);

    // ---- features: engine objects made from the feature definitions, new on
    // every call; nothing without a document. A missing feature name is the unnamed feature.
    using ObjectList = std::vector<std::shared_ptr<QXEObject>>;
    std::optional<ObjectList> getFeaturesRecommendObjects(const std::optional<std::string>& feature, std::uint64_t type);
    std::optional<ObjectList> getFeaturesRecommendObjects(const std::optional<std::string>& feature);
    std::optional<ObjectList> getFeaturesChannelObjects(const std::optional<std::string>& feature);
    std::optional<ObjectList> getFeaturesShortLinkObjects();
    std::shared_ptr<QXEObject> getFeaturesSearchObject(const std::optional<std::string>& feature);
    std::shared_ptr<QXEObject> getFeaturesChannelSearch() { return getFeaturesSearchObject(std::string("channel")); }
    // The topic parser conditions (one-entry dictionaries from a type word to its names).
    std::optional<pf::Array> getTopicParsers() const;
    std::shared_ptr<DUZRequest> getFeatureTopicRequest(const std::optional<std::string>& alias);
    std::optional<std::vector<std::string>> getFeatureTopicRequestAlias();
    // The inline definitions of the names ("a|b"): the first one found with the
    // outputs of the later ones appended; null when none is found.
    std::shared_ptr<QXEXMLInline> getSiteInline(const std::string& names);

    // The rule parser for an object's page by its request's type: 1 JSON,
    // 2 or 3 XML, else HTML; null without a request or object name.
    std::shared_ptr<DUZCommonParser> getParserVObject(const std::shared_ptr<QXEObject>& object, DUZData& data);

    pf::Value valueForKey(const std::string& key) const override;

protected:
    // A new, empty site of this site's own class, for the copies.
    virtual std::shared_ptr<QXSite> newSiteOfSameClass() const { return std::make_shared<QXSite>(); }

private:
    void copyInto(QXSite& other, bool full) const;
    std::optional<ObjectList> featureObjects(const std::vector<pf::xml::ElementPtr>& definitions, std::uint64_t type);
    std::optional<FilterList> buildFilters(const char* name, bool splitHosts) const;
    bool attributeBool(const std::string& key, bool fallback) const;
    std::shared_ptr<SiteItem> siteItem_;
    std::optional<std::string> siteHost_;
    bool keepSiteItemFlag_ = false;
    bool easyObject_ = false;
    bool copyFlag_ = false;
    mutable std::mutex webMutex_;
    std::optional<std::string> cacheWebCss_, cacheWebNightCss_, cacheWebJS_;
    std::optional<FilterList> cacheWebURLRegexFilters_, cacheWebURLGoRegexFilters_;
    std::optional<pf::Array> webPhoto_;
    std::mutex cookieMutex_;
    mutable std::mutex blockMutex_;
    RequestCookiesBlock siteRequestCustomCookies_;
    std::shared_ptr<DUZCookies> tmpCookies_;
    std::int64_t configureCount_ = 0;
    mutable std::mutex ruleLock_;
    QXWContentRuleListPtr adRuleList_, layoutRuleList_;
    RuleListReadyBlock ruleListReadyOn_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<QXESuperGlobalVariables>> runGlobals_;
    std::map<std::pair<std::string, std::string>, pf::Value> storage_;
};

}  // namespace lunvex
