#include "app/site/center/DUZCenter.h"
#include "app/site/center/QXSite.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/QXEBase.h"
#include "app/site/rules/QXEXMLObject.h"
#include "app/site/rules/SiteDocument.h"
#include "app/site/text/ValueMatching.h"

namespace lunvex {

std::optional<QXSite::ObjectList> QXSite::featureObjects(const std::vector<pf::xml::ElementPtr>& definitions,
                                                        std::uint64_t type) {
    auto self = std::static_pointer_cast<QXSite>(shared_from_this());
    ObjectList out;
    for (const auto& element : definitions) {
        auto definition = QXEXMLObject::QXEObjectWithElement(element, self);
        if (!definition) continue;
        auto object = DUZCenter::shared().plugObjClassForObjName(definition->objName.value_or(""), type, true);
        if (object && object->setXMLObject(definition, self)) out.push_back(object);
    }
    return out;
}

namespace {
namespace qx_site_features {

std::vector<pf::xml::ElementPtr> defaultElements(const pf::xml::Document& doc, const std::optional<std::string>& feature,
                                                 const std::string& kind) {
    std::vector<pf::xml::ElementPtr> out;
    getDefault(doc, feature, kind, [&](const pf::xml::ElementPtr& e, bool&) { out.push_back(e); });
    return out;
}

}  // namespace qx_site_features
}  // namespace

std::optional<QXSite::ObjectList> QXSite::getFeaturesRecommendObjects(const std::optional<std::string>& feature,
                                                                     std::uint64_t type) {
    if (!siteDoc) return std::nullopt;
    return featureObjects(qx_site_features::defaultElements(*siteDoc, feature, "recommend"), type);
}

std::optional<QXSite::ObjectList> QXSite::getFeaturesRecommendObjects(const std::optional<std::string>& feature) {
    return getFeaturesRecommendObjects(feature, static_cast<std::uint64_t>(plugType()));
}

std::optional<QXSite::ObjectList> QXSite::getFeaturesChannelObjects(const std::optional<std::string>& feature) {
    if (!siteDoc) return std::nullopt;
    return featureObjects(qx_site_features::defaultElements(*siteDoc, feature, "channels"),
                          static_cast<std::uint64_t>(plugType()));
}

std::optional<QXSite::ObjectList> QXSite::getFeaturesShortLinkObjects() {
    if (!siteDoc) return std::nullopt;
    return featureObjects(shortLinkElements(*siteDoc), static_cast<std::uint64_t>(plugType()));
}

std::shared_ptr<QXEObject> QXSite::getFeaturesSearchObject(const std::optional<std::string>& feature) {
    if (!siteDoc) return nullptr;
    // The search feature has one definition: the first that builds.
    auto self = std::static_pointer_cast<QXSite>(shared_from_this());
    std::shared_ptr<QXEXMLObject> definition;
    getDefault(*siteDoc, feature, "search", [&](const pf::xml::ElementPtr& e, bool& stop) {
        definition = QXEXMLObject::QXEObjectWithElement(e, self);
        stop = definition != nullptr;
    });
    if (!definition) return nullptr;
    auto object = DUZCenter::shared().plugObjClassForObjName(definition->objName.value_or(""),
                                                             static_cast<std::uint64_t>(plugType()), true);
    return object && object->setXMLObject(definition, self) ? object : nullptr;
}

std::optional<pf::Array> QXSite::getTopicParsers() const {
    if (!siteDoc) return std::nullopt;
    return getTopicConditonParsers(*siteDoc);
}

std::shared_ptr<DUZRequest> QXSite::getFeatureTopicRequest(const std::optional<std::string>& alias) {
    // A patch site may carry no document of its own: its plug's serves.
    auto doc = siteDocument();
    if (!doc || !alias) return nullptr;
    auto element = topicRequestElement(*doc, alias);
    if (!element) return nullptr;
    return DUZRequest::requestWithElement(element, std::static_pointer_cast<QXSite>(shared_from_this()));
}

std::optional<std::vector<std::string>> QXSite::getFeatureTopicRequestAlias() {
    if (!siteDoc) return std::nullopt;
    auto self = std::static_pointer_cast<QXSite>(shared_from_this());
    std::vector<std::string> out;
    for (const auto& element : topicRequestElements(*siteDoc))
        if (auto request = DUZRequest::requestWithElement(element, self); request && request->alias)
            out.push_back(*request->alias);
    return out;
}

std::shared_ptr<QXEXMLInline> QXSite::getSiteInline(const std::string& names) {
    if (!siteDoc) return nullptr;
    auto self = std::static_pointer_cast<QXSite>(shared_from_this());
    std::shared_ptr<QXEXMLInline> first;
    for (const auto& name : qxAndList(names)) {
        auto element = getSiteInlineElement(*siteDoc, name);
        auto definition = element ? QXEXMLInline::QXEObjectWithElement(element, self) : nullptr;
        if (!definition) continue;
        if (!first) first = definition;
        else first->appendInline(definition);
    }
    return first;
}

}  // namespace lunvex
