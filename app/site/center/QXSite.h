#pragma once
// QXSite: the loaded site plug-in. This holds only what the rule language
// reads: identity, the rule document, functions and expressions by name, the
// site's request variables and the stored and run-global values of its name space.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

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
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<QXESuperGlobalVariables>> runGlobals_;
    std::map<std::pair<std::string, std::string>, pf::Value> storage_;
    pf::Array tempCookies_;
};

}  // namespace lunvex
