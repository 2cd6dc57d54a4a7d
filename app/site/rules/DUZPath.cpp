#include "app/site/rules/DUZPath.h"

#include "YWKit/Category/NS_Category/NSCoder+QXArchive.h"
#include "app/site/center/QXSite.h"
#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/rules/SiteDocument.h"

namespace lunvex {

namespace {
namespace duz_path_detail {
void registerClasses() {
    static const pf::CodingRegistration a("DUZPath", &DUZPath::initWithCoder);
    static const pf::CodingRegistration b("DUZWrap", &DUZWrap::initWithCoder);
}
const bool kRegistered = (registerClasses(), true);

std::optional<std::vector<std::shared_ptr<DUZPath>>> pathsOfChildren(const pf::xml::Node& node, const std::string& kind,
                                                                     const std::shared_ptr<QXSite>& site) {
    auto list = elementsForXPath(node, "./" + kind + "/path");
    if (!list) return std::nullopt;
    std::vector<std::shared_ptr<DUZPath>> out;
    for (auto& e : *list)
        if (tagName(*e) == "path")
            if (auto p = DUZPath::QXEObjectWithElement(e, site)) out.push_back(p);
    if (out.empty()) return std::nullopt;
    return out;
}

std::shared_ptr<DUZExpression> namedExpression(const pf::xml::ElementPtr& el, const std::string& name,
                                               const std::shared_ptr<QXSite>& site) {
    if (site) return site->getExpressWithName(name);
    auto doc = el->rootDocument();
    auto root = doc ? doc->rootElement() : nullptr;
    if (!root) return nullptr;
    return DUZExpression::expressWithElement(elementForXPath(*root, "./expresses/express[@name=" + xpathLiteral(name) + "]"));
}

void putText(pf::Coder& c, const std::optional<std::string>& v, const char* key) {
    c.encodeObject(v ? pf::Value(*v) : pf::Value(), key);
}

pf::Array pathArray(const std::optional<std::vector<std::shared_ptr<DUZPath>>>& paths) {
    pf::Array a;
    if (paths)
        for (auto& p : *paths) a.emplace_back(p);
    return a;
}

std::optional<std::vector<std::shared_ptr<DUZPath>>> decodePaths(pf::Coder& c, const char* key) {
    auto list = yw::decodeMutableArrayForKey(c, key);
    if (!list) return std::nullopt;
    std::vector<std::shared_ptr<DUZPath>> out;
    for (auto& v : *list)
        if (auto p = v.asObjectOf<DUZPath>()) out.push_back(p);
    if (out.empty()) return std::nullopt;
    return out;
}
}  // namespace duz_path_detail
}  // namespace

std::shared_ptr<DUZPath> DUZPath::QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    if (!element) return nullptr;
    auto p = std::make_shared<DUZPath>();
    p->setSite(site);
    p->loadWithElement(element, site);
    return p;
}

std::shared_ptr<DUZPath> DUZPath::getPathWithName(const pf::xml::ElementPtr& element, const std::string& name,
                                                  const std::shared_ptr<QXSite>& site) {
    if (!element) return nullptr;
    return QXEObjectWithElement(subPathNode(*element, name), site);
}

std::shared_ptr<DUZWrap> DUZWrap::wrapWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    if (!element) return nullptr;
    auto w = std::make_shared<DUZWrap>();
    w->setSite(site);
    w->loadWithElement(element, site);
    return w;
}

void DUZPath::loadWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    name = pathName(*element);
    loadElementAttributes(element, site);
    if (!loadSubPaths()) return;
    excludePaths = lunvex::excludePaths(*element, site);
    operatePaths = lunvex::operatePaths(*element, site);
}

void DUZPath::loadElementAttributes(const pf::xml::ElementPtr& el, const std::shared_ptr<QXSite>& site) {
    using rules::attr;
    auto trimmedNonEmpty = [&](const char* key) -> std::optional<std::string> {
        auto v = attr(el, key);
        if (!v) return std::nullopt;
        std::string t = rules::trimmed(*v);
        if (t.empty()) return std::nullopt;
        return t;
    };
    auto nonEmpty = [&](const char* key) -> std::optional<std::string> {
        auto v = attr(el, key);
        if (!v || v->empty()) return std::nullopt;
        return v;
    };
    if (auto v = attr(el, "operate"); v && rules::lowered(*v) == "and") operate = 1;
    if (auto v = trimmedNonEmpty("charmax")) {
        std::int64_t n = rules::ruleInteger(*v);
        charMax = n < 0 ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(n);
    }
    if (auto v = trimmedNonEmpty("trim")) rh_trim = rules::ruleBool(*v);
    if (auto v = trimmedNonEmpty("plaintext")) rhPlainText_ = rules::ruleBool(*v);
    if (auto v = trimmedNonEmpty("filterctl")) rh_filter_ctl = rules::ruleBool(*v);
    alias = attr(el, "alias");
    bind = attr(el, "bind");
    base = attr(el, "base");
    scope_ = attr(el, "scope");
    needLogin = rules::ruleBool(attr(el, "logined").value_or(""));
    xpath_ = attr(el, "xpath");
    htmlxpath = attr(el, "htmlxpath");
    jsonXpath = attr(el, "jsonxpath");
    xmlXpath = attr(el, "xmlxpath");
    if (auto v = attr(el, "imagelayout")) imagelayout = rules::ruleInteger(*v);
    pid = attr(el, "id");
    sort = attr(el, "sort");
    select = attr(el, "select");
    if (auto v = attr(el, "express")) {
        expression = duz_path_detail::namedExpression(el, *v, site);
        handContextTo(expression.get());
    }
    if (auto v = attr(el, "subexpress")) {
        subExpression = duz_path_detail::namedExpression(el, *v, site);
        handContextTo(subExpression.get());
    }
    if (auto v = attr(el, "function"); v && site) {
        function = site->getFunctionWithName(*v);
        handContextTo(function.get());
    }
    if (auto v = attr(el, "keyfunction")) {
        keyfunction = site ? site->getFunctionWithName(*v) : nullptr;
        handContextTo(keyfunction.get());
    }
    value_ = attr(el, "value");
    match = attr(el, "match");
    mismatch = nonEmpty("mismatch");
    if (auto v = nonEmpty("xnn")) xpathNodesNumber = rules::ruleInteger(*v);
    if (auto v = nonEmpty("hxnn")) htmlXpathNodesNumber = rules::ruleInteger(*v);
    if (auto v = nonEmpty("force")) force = rules::ruleInteger(*v);
    if (auto v = nonEmpty("extend")) extend = rules::ruleInteger(*v);
    if (auto v = attr(el, "default")) defaultValue = v;
    if (auto v = attr(el, "param")) param = v;
    inlineName = attr(el, "inline");
}

void DUZPath::handContextTo(DUZBaseRoot* part) const {
    if (!part) return;
    part->setBeto(beto());
    part->setThisBeto(thisBeto());
    part->setRunVariables(runVariables().snapshot());
}

std::optional<std::string> DUZPath::xpath() const {
    if (xpath_ && isFunctionString(pf::Value(*xpath_))) return rules::textOf(functionValueForString(*xpath_));
    return xpath_;
}

pf::Value DUZPath::scopeValue() const {
    if (scope_ && isFunctionString(pf::Value(*scope_))) return functionValueForString(*scope_);
    return scope_ ? pf::Value(*scope_) : pf::Value();
}

std::optional<std::string> DUZPath::scope() const { return rules::textOf(scopeValue()); }

bool DUZPath::rh_plain_text() const {
    if (expression && (expression->scope == DUZExpression::Html || expression->scope == DUZExpression::Origin)) return false;
    return rhPlainText_;
}

std::optional<std::vector<std::shared_ptr<DUZPath>>> DUZPath::excludeXPaths() const {
    if (!excludePaths) return std::nullopt;
    std::vector<std::shared_ptr<DUZPath>> out;
    for (auto& p : *excludePaths)
        if (auto x = p->xpath(); x && !x->empty()) out.push_back(p);
    if (out.empty()) return std::nullopt;
    return out;
}

bool DUZPath::isHtmlScope() const { return rules::hasPrefix(scope().value_or(""), "html"); }
bool DUZPath::isJsonScope() const { return rules::hasPrefix(scope().value_or(""), "json"); }
bool DUZPath::isXmlScope() const { return rules::hasPrefix(scope().value_or(""), "xml"); }

void DUZPath::siteSetTo(const std::shared_ptr<QXSite>& site) {
    if (function) function->setSite(site);
    if (keyfunction) keyfunction->setSite(site);
}

void DUZPath::setBeto(const pf::ObjectPtr& beto) {
    DUZBaseRoot::setBeto(beto);
    for (DUZBaseRoot* part : std::initializer_list<DUZBaseRoot*>{keyfunction.get(), function.get(), subExpression.get(), expression.get()})
        if (part) part->setBeto(beto);
    for (auto* list : {&operatePaths, &excludePaths})
        if (*list)
            for (auto& p : **list) p->setBeto(beto);
}

void DUZPath::thisBetoSetTo(const pf::ObjectPtr& object) {
    for (DUZBaseRoot* part : std::initializer_list<DUZBaseRoot*>{keyfunction.get(), function.get(), subExpression.get(), expression.get()})
        if (part) part->setThisBeto(object);
    for (auto* list : {&operatePaths, &excludePaths})
        if (*list)
            for (auto& p : **list) p->setThisBeto(object);
}

void DUZPath::resetPathVariables(const pf::Dictionary& variables) {
    for (DUZBaseRoot* part : std::initializer_list<DUZBaseRoot*>{function.get(), keyfunction.get(), expression.get(), subExpression.get()})
        if (part) part->setRunVariables(variables);
    for (auto* list : {&operatePaths, &excludePaths})
        if (*list)
            for (auto& p : **list) p->setRunVariables(variables);
}

void DUZPath::copyPathInto(DUZPath& c) const {
    copyBaseInto(c);
    c.setSite(site());
    c.name = name;
    c.expression = expression ? expression->copyExpression() : nullptr;
    c.function = function ? std::static_pointer_cast<DUZFunction>(function->copyNode()) : nullptr;
    c.keyfunction = keyfunction ? std::static_pointer_cast<DUZFunction>(keyfunction->copyNode()) : nullptr;
    c.subExpression = subExpression ? subExpression->copyExpression() : nullptr;
    c.htmlxpath = htmlxpath;
    c.jsonXpath = jsonXpath;
    c.xmlXpath = xmlXpath;
    c.defaultValue = defaultValue;
    c.match = match;
    c.sort = sort;
    c.select = select;
    c.param = param;
    c.base = base;
    c.bind = bind;
    c.inlineName = inlineName;
    c.pid = pid;
    c.xpath_ = xpath();
    c.scope_ = scope();
    c.value_ = value_;
    c.xpathNodesNumber = xpathNodesNumber;
    c.htmlXpathNodesNumber = htmlXpathNodesNumber;
    c.force = force;
    c.extend = extend;
    c.imagelayout = imagelayout;
    c.operate = operate;
    c.needLogin = needLogin;
    c.isUrl = isUrl;
    c.charMax = charMax;
    c.wrapIndex = wrapIndex;
    c.rh_trim = rh_trim;
    c.rh_filter_ctl = rh_filter_ctl;
    c.rhPlainText_ = rh_plain_text();
    auto deep = [](const std::optional<std::vector<std::shared_ptr<DUZPath>>>& list) {
        std::optional<std::vector<std::shared_ptr<DUZPath>>> out;
        if (!list) return out;
        out.emplace();
        for (auto& p : *list) out->push_back(p->copyPath());
        return out;
    };
    c.operatePaths = deep(operatePaths);
    c.excludePaths = deep(excludePaths);
    c.mismatch = mismatch;
    c.alias = alias;
}

std::shared_ptr<DUZPath> DUZPath::copyPath() const { return std::static_pointer_cast<DUZPath>(copyNode()); }

std::shared_ptr<DUZBaseRoot> DUZPath::copyNode() const {
    auto c = std::make_shared<DUZPath>();
    copyPathInto(*c);
    return c;
}

std::shared_ptr<DUZBaseRoot> DUZWrap::copyNode() const {
    auto c = std::make_shared<DUZWrap>();
    copyPathInto(*c);
    return c;
}

void DUZPath::encodeWithCoder(pf::Coder& c) const {
    using duz_path_detail::putText;
    DUZBaseRoot::encodeWithCoder(c);
    putText(c, name, "name");
    c.encodeObject(expression ? pf::Value(expression) : pf::Value(), "expression");
    putText(c, xpath(), "xpath");
    c.encodeObject(function ? pf::Value(function) : pf::Value(), "function");
    c.encodeObject(keyfunction ? pf::Value(keyfunction) : pf::Value(), "keyfunction");
    putText(c, value_, "value");
    putText(c, pid, "pid");
    putText(c, htmlxpath, "htmlxpath");
    putText(c, match, "match");
    putText(c, jsonXpath, "jsonXpath");
    c.encodeInteger(xpathNodesNumber, "xpathNodesNumber");
    c.encodeInteger(htmlXpathNodesNumber, "htmlXpathNodesNumber");
    c.encodeInteger(force, "force");
    c.encodeInteger(extend, "extend");
    putText(c, defaultValue, "defaultValue");
    c.encodeBool(needLogin, "needLogin");
    putText(c, scope(), "scope");
    putText(c, sort, "sort");
    putText(c, select, "select");
    c.encodeObject(subExpression ? pf::Value(subExpression) : pf::Value(), "subExpression");
    putText(c, xmlXpath, "xmlXpath");
    c.encodeObject(pf::Value(imagelayout), "imagelayout");
    putText(c, base, "base");
    c.encodeObject(pf::Value(operate), "operate");
    yw::encodeMutableArray(c, operatePaths ? std::optional<pf::Array>(duz_path_detail::pathArray(operatePaths)) : std::nullopt,
                           "operatePaths");
    yw::encodeMutableArray(c, excludePaths ? std::optional<pf::Array>(duz_path_detail::pathArray(excludePaths)) : std::nullopt,
                           "excludePaths");
    c.encodeObject(pf::Value(isUrl), "isUrl");
    c.encodeObject(pf::Value(static_cast<std::int64_t>(charMax == std::numeric_limits<std::uint64_t>::max()
                                                           ? -1
                                                           : static_cast<std::int64_t>(charMax))),
                   "charMax");
    putText(c, bind, "bind");
    putText(c, inlineName, "inlineName");
    putText(c, mismatch, "mismatch");
    putText(c, param, "param");
    putText(c, alias, "alias");
    c.encodeObject(pf::Value(rh_plain_text()), "rh_plain_text");
    c.encodeObject(pf::Value(rh_filter_ctl), "rh_filter_ctl");
    c.encodeObject(pf::Value(rh_trim), "rh_trim");
}

void DUZPath::decodePath(pf::Coder& c) {
    decodeBase(c);
    auto has = [&](const char* k) { return c.containsValueForKey(k); };
    auto text = [&](const char* k) { return c.decodeString(k); };
    name = text("name");
    expression = c.decodeObject("expression").asObjectOf<DUZExpression>();
    xpath_ = text("xpath");
    function = c.decodeObject("function").asObjectOf<DUZFunction>();
    value_ = text("value");
    keyfunction = c.decodeObject("keyfunction").asObjectOf<DUZFunction>();
    pid = text("pid");
    if (has("htmlxpath")) htmlxpath = text("htmlxpath");
    if (has("match")) match = text("match");
    if (has("jsonXpath")) jsonXpath = text("jsonXpath");
    if (has("xpathNodesNumber")) xpathNodesNumber = c.decodeInteger("xpathNodesNumber");
    if (has("htmlXpathNodesNumber")) htmlXpathNodesNumber = c.decodeInteger("htmlXpathNodesNumber");
    if (htmlXpathNodesNumber < 0) htmlXpathNodesNumber = 1;
    if (has("force")) force = c.decodeInteger("force");
    if (has("extend")) extend = c.decodeInteger("extend");
    if (has("defaultValue")) defaultValue = text("defaultValue");
    if (has("needLogin")) needLogin = c.decodeBool("needLogin");
    if (has("scope")) scope_ = text("scope");
    if (has("sort")) sort = text("sort");
    if (has("select")) select = text("select");
    if (has("subExpression")) subExpression = c.decodeObject("subExpression").asObjectOf<DUZExpression>();
    if (has("xmlXpath")) xmlXpath = text("xmlXpath");
    if (has("imagelayout")) imagelayout = c.decodeInteger("imagelayout");
    if (has("base")) base = text("base");
    if (has("operate") && c.storedTypeForKey("operate").value_or(pf::Value::Type::Null) != pf::Value::Type::String)
        operate = c.decodeInteger("operate");
    if (auto p = duz_path_detail::decodePaths(c, "operatePaths")) operatePaths = p;
    if (auto p = duz_path_detail::decodePaths(c, "excludePaths")) excludePaths = p;
    if (has("isUrl")) isUrl = c.decodeBool("isUrl");
    if (has("charMax")) {
        std::int64_t n = c.decodeInteger("charMax");
        charMax = n < 0 ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(n);
    }
    if (has("bind")) bind = text("bind");
    if (has("inlineName")) inlineName = text("inlineName");
    if (has("mismatch")) mismatch = text("mismatch");
    if (has("param")) param = text("param");
    if (has("alias")) alias = text("alias");
    auto flag = [&](const char* k, bool& out) {
        auto t = c.storedTypeForKey(k);
        if (t && (*t == pf::Value::Type::Bool || *t == pf::Value::Type::Integer || *t == pf::Value::Type::Real)) out = c.decodeBool(k);
    };
    flag("rh_trim", rh_trim);
    flag("rh_plain_text", rhPlainText_);
    flag("rh_filter_ctl", rh_filter_ctl);
}

pf::ObjectPtr DUZPath::initWithCoder(pf::Coder& c) {
    auto p = std::make_shared<DUZPath>();
    p->decodePath(c);
    return p;
}

pf::ObjectPtr DUZWrap::initWithCoder(pf::Coder& c) {
    auto p = std::make_shared<DUZWrap>();
    p->decodePath(c);
    return p;
}

std::optional<std::vector<std::shared_ptr<DUZPath>>> excludePaths(const pf::xml::Node& node, const std::shared_ptr<QXSite>& site) {
    return duz_path_detail::pathsOfChildren(node, "exclude", site);
}
std::optional<std::vector<std::shared_ptr<DUZPath>>> operatePaths(const pf::xml::Node& node, const std::shared_ptr<QXSite>& site) {
    return duz_path_detail::pathsOfChildren(node, "operate", site);
}
std::shared_ptr<DUZPath> subPathFromName(const pf::xml::Node& node, const std::string& name, const std::shared_ptr<QXSite>& site) {
    return DUZPath::QXEObjectWithElement(subPathNode(node, name), site);
}
std::optional<std::vector<std::shared_ptr<DUZPath>>> subPathListFromName(const pf::xml::Node& node, const std::string& name,
                                                                        const std::shared_ptr<QXSite>& site) {
    std::vector<std::shared_ptr<DUZPath>> out;
    for (auto& e : subNodeList(node, "path", name, true))
        if (auto p = DUZPath::QXEObjectWithElement(e, site)) out.push_back(p);
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace lunvex
