#include "app/site/rules/QXEBase.h"

#include "app/site/rules/DUZCondition.h"
#include "app/site/rules/QXEXMLPage.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/rules/SiteDocument.h"

namespace lunvex {

QXRunVariables& QXEBase::runVariables() const {
    if (!runVariables_) runVariables_ = std::make_shared<QXRunVariables>();
    return *runVariables_;
}

void QXEBase::setBeto(const pf::ObjectPtr& beto) {
    if (beto_.lock() == beto && (beto || beto_.expired())) return;
    beto_ = beto;
    updatePathBeto(beto);
}

void QXEBase::setSite(const std::shared_ptr<QXSite>& site) {
    if (site_.lock() == site && (site || site_.expired())) return;
    site_ = site;
    updatePathSite(site);
}

void QXEBase::setThisBeto(const pf::ObjectPtr& object) {
    if (thisBeto_.lock() == object && (object || thisBeto_.expired())) return;
    thisBeto_ = object;
    updatePathThisBeto(object);
}

void QXEBase::setRunVariables(const pf::Dictionary& variables) {
    if (variables.empty()) return;
    if (runVariables().merge(variables) > 0) resetPathVariables(variables);
}

void QXEBase::copyBaseInto(QXEBase& copy) const {
    copy.setBeto(beto());
    copy.setRunVariables(runVariables().snapshot());
}

std::shared_ptr<QXEBase> QXEBase::copyNode() const {
    auto c = std::make_shared<QXEBase>();
    copyBaseInto(*c);
    return c;
}

// ---- URL path -----------------------------------------------------------------

std::shared_ptr<QXEXMLSrc> QXEXMLSrc::QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    if (!element || rules::lowered(tagName(*element)) != "src") return nullptr;
    auto p = std::make_shared<QXEXMLSrc>();
    p->setSite(site);
    p->loadWithElement(element, site);
    p->isUrl = true;
    return p;
}

std::shared_ptr<DUZBaseRoot> QXEXMLSrc::copyNode() const {
    auto c = std::make_shared<QXEXMLSrc>();
    copyPathInto(*c);
    return c;
}

// ---- parser definitions -------------------------------------------------------

bool QXEXMLCommonObjects::loadFromElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    if (!element) return false;
    if (tagName(*element) != "parsers") return false;
    if (lunvex::pathName(*element).value_or("") != pathName()) return false;
    std::vector<std::shared_ptr<QXEXMLOutPaths>> outs;
    enumerateChildren(*element, [&](const pf::xml::ElementPtr& child, std::size_t, bool&) {
        if (auto o = QXEXMLOutPaths::QXEObjectWithElement(child, site)) outs.push_back(o);
    });
    if (outs.empty()) return false;
    setSite(site);
    name = lunvex::pathName(*element);
    value = rules::attr(element, "value").value_or("");
    xmlOuts = std::move(outs);
    return true;
}

void QXEXMLCommonObjects::updatePathSite(const std::shared_ptr<QXSite>& site) {
    for (auto& o : xmlOuts) o->setSite(site);
}

void QXEXMLCommonObjects::resetPathVariables(const pf::Dictionary& variables) {
    for (auto& o : xmlOuts) o->setRunVariables(variables);
}

void QXEXMLCommonObjects::copyCommonInto(QXEXMLCommonObjects& c) const {
    copyBaseInto(c);
    c.name = name;
    c.value = value;
    c.xmlOuts = xmlOuts;
}

std::shared_ptr<QXEBase> QXEXMLCommonObjects::copyNode() const {
    auto c = std::make_shared<QXEXMLCommonObjects>();
    copyCommonInto(*c);
    return c;
}

std::shared_ptr<QXEXMLInline> QXEXMLInline::QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    auto d = std::make_shared<QXEXMLInline>();
    if (!d->loadFromElement(element, site)) return nullptr;
    return d;
}

namespace {
namespace qxe_base_detail {
std::optional<std::string> conditionXPath(const QXEXMLOutPaths& out) {
    if (!out.condition || !out.condition->path) return std::nullopt;
    return out.condition->path->xpath();
}
}  // namespace qxe_base_detail
}  // namespace

bool QXEXMLInline::prepareCheckConditionXPaths(const XPathPredicate& predicate) const {
    if (!predicate) return false;
    for (auto& o : xmlOuts)
        if (auto x = qxe_base_detail::conditionXPath(*o); x && predicate(*x)) return true;
    return false;
}

std::shared_ptr<QXEXMLInline> QXEXMLInline::getPrepareCheckConditionXPaths(const XPathPredicate& predicate) const {
    if (!predicate) return nullptr;
    auto d = std::make_shared<QXEXMLInline>();
    for (auto& o : xmlOuts)
        if (auto x = qxe_base_detail::conditionXPath(*o); x && predicate(*x)) d->xmlOuts.push_back(o);
    if (d->xmlOuts.empty()) return nullptr;
    d->name = name;
    d->value = value;
    return d;
}

void QXEXMLInline::appendInline(const std::shared_ptr<QXEXMLInline>& other) {
    if (!other) return;
    auto outs = other->xmlOuts;  // appending a definition to itself doubles it once
    xmlOuts.insert(xmlOuts.end(), outs.begin(), outs.end());
}

std::shared_ptr<QXEBase> QXEXMLInline::copyNode() const {
    auto c = std::make_shared<QXEXMLInline>();
    copyCommonInto(*c);
    return c;
}

std::shared_ptr<QXEXMLGlobal> QXEXMLGlobal::QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    if (!element) return nullptr;
    std::vector<std::shared_ptr<QXEXMLOutPaths>> outs;
    enumerateChildren(*element, [&](const pf::xml::ElementPtr& child, std::size_t, bool&) {
        if (auto o = QXEXMLOutPaths::QXEObjectWithElement(child, site)) outs.push_back(o);
    });
    if (outs.empty()) return nullptr;
    auto d = std::make_shared<QXEXMLGlobal>();
    d->setSite(site);
    d->name = lunvex::pathName(*element);
    d->value = rules::attr(element, "value");
    d->xmlOuts = std::move(outs);
    return d;
}

std::shared_ptr<QXEBase> QXEXMLGlobal::copyNode() const {
    auto c = std::make_shared<QXEXMLGlobal>();
    copyCommonInto(*c);
    return c;
}

}  // namespace lunvex
