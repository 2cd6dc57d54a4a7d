#pragma once
// QXSite: the loaded site plug-in. This holds only what the rule language
// reads: identity, the rule document, functions and expressions by name, the
// site's request variables and the stored and run-global values of its name space.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/object/Object.h"
#include "foundation/value/Value.h"
#include "foundation/xml/XMLNode.h"

namespace lunvex {

class DUZCommonParser;
class DUZData;
class DUZFunction;
class DUZExpression;
class QXEObject;
class QXESuperGlobalVariables;

class QXSite : public pf::Object {
public:
    QXSite();
    std::string className() const override { return "QXSite"; }

    std::string siteid;
    std::int64_t plugType = 0;
    std::string plugIdentifier;
    std::string runnamespace;
    pf::xml::DocumentPtr siteDoc;
    // The site's request variables: the one shared DUZVariable of every site.
    pf::ObjectPtr variables;
    // What requests read of the site: its charset, host, user-agent kind and flags.
    std::optional<std::string> siteEncode;
    std::optional<std::string> siteHost;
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
    void updateDoc(pf::xml::DocumentPtr doc, std::optional<std::string> hash, std::optional<float> version);
    void loadSiteConfigure();
    bool siteCacheAttribute() const { return attributeBool("cache", true); }
    bool siteAudioAttribute() const { return attributeBool("audio", false); }
    bool siteIgnoreContentError() const { return attributeBool("ignoreError", false); }
    bool siteDownloadContent() const { return attributeBool("download", false); }
    // How many times a document was taken (tests see that a same hash changes nothing).
    std::int64_t configureCount() const { return configureCount_; }

    // The site's temporary cookies (cookie property dictionaries).
    pf::Array getTempCookie() const;
    void setTempCookie(pf::Array cookies);

    // A new function from "./functions/function[@name=...]", with this site as its site.
    std::shared_ptr<DUZFunction> getFunctionWithName(const std::string& name);
    // A new expression from "./expresses/express[@name=...]", without a site.
    std::shared_ptr<DUZExpression> getExpressWithName(const std::string& name) const;

    // Run-global variables of a name space (made on first use) and the stored
    // object of a site id in a name space (null when nothing is stored).
    std::shared_ptr<QXESuperGlobalVariables> runGlobalObject(const std::string& nameSpace);
    pf::Value getGlobalStorageObject(const std::string& siteId, const std::string& nameSpace) const;
    void setGlobalStorageObject(const std::string& siteId, const std::string& nameSpace, pf::Value value);

    // The rule parser for an object's page by its request's type: 1 JSON,
    // 2 or 3 XML, else HTML; null without a request or object name.
    std::shared_ptr<DUZCommonParser> getParserVObject(const std::shared_ptr<QXEObject>& object, DUZData& data);

    pf::Value valueForKey(const std::string& key) const override;

private:
    bool attributeBool(const std::string& key, bool fallback) const;
    std::int64_t configureCount_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<QXESuperGlobalVariables>> runGlobals_;
    std::map<std::pair<std::string, std::string>, pf::Value> storage_;
    pf::Array tempCookies_;
};

}  // namespace lunvex
