// Inline content met while a value's text is extracted: images, videos,
// emoji, links and rich runs stand in the text as attachment markers; the
// objects that need their own download travel with the value.
#include "app/site/center/QXSite.h"
#include "app/site/objects/QXEOutObject.h"
#include "app/site/objects/QXERegisteredTypes.h"
#include "app/site/parsers/DUZCommonParser.h"
#include "app/site/rules/DUZCondition.h"
#include "app/site/rules/QXEBase.h"
#include "app/site/rules/QXEXMLPage.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/rules/SiteDocument.h"
#include "app/site/text/ValueMatching.h"

namespace lunvex {

std::shared_ptr<QXEObject> DUZCommonParser::parserGroupInline(const std::shared_ptr<QXEXMLInline>& definition) {
    if (!definition) return nullptr;
    bool cancelled = cancelParser ? cancelParser() : false;
    CancelBlock check = [this, &cancelled]() {
        cancelled = cancelParser ? cancelParser() : false;
        return cancelled;
    };
    for (auto& set : definition->xmlOuts) {
        if (!set) continue;
        if (set->condition) {
            set->condition->setRunVariables(inVariables().snapshot());
            if (!set->condition->isEqual(*this)) continue;
        }
        for (auto& out : set->xmlOuts) {
            if (!out->outGroups) continue;
            for (auto& gw : *out->outGroups) {
                pf::Value r = parserUnitGroupObject(gw, out->outName, 0, check, nullptr, nullptr);
                auto group = r.isObject() ? r.asObjectOf<QXEGroupObject>() : nullptr;
                if (group && group->valid() && !group->outObjects.empty())
                    if (auto inl = std::dynamic_pointer_cast<QXEInlineObj>(group->outObjects.front())) return inl;
                if (cancelled) return nullptr;
            }
        }
    }
    return nullptr;
}

std::optional<std::string> DUZCommonParser::handleInline(const pf::Value& inlineObjects, const yw::HTMLNode& node, bool& handled, bool prepare,
                                                         pf::Array& dependList) {
    if (!inlineObjects.isString() || !site || !site->siteDoc) return std::nullopt;
    // "a|b" names several definitions: the site merges them into the first.
    auto definition = site->getSiteInline(inlineObjects.asString());
    if (!definition) return std::nullopt;
    auto here = yw::HTMLNode::initWithXMLNode(node.htmlNode());
    auto found = [&](const std::string& xpath) { return !getAllResult(false, xpath, BBSValue::ofNode(here), 0).isNull(); };
    if (prepare) {
        handled = definition->prepareCheckConditionXPaths([&](const std::string& xpath) {
            if (found(xpath)) return true;
            if (xpath.size() > 2 && rules::lowered(xpath.substr(0, 2)) == "./" &&
                !(rules::contains(xpath, "match(") && isQXESelfXpath(xpath))) return found("//" + xpath.substr(2));
            return false;
        });
        return std::nullopt;
    }
    std::string tag = node.tagName();
    if (tag == "script" || tag == "style") {
        handled = true;
        return std::nullopt;
    }
    if (tag == "text") return std::nullopt;
    auto restricted = definition->getPrepareCheckConditionXPaths(found);
    if (!restricted) return std::nullopt;
    restricted->setSite(site);
    restricted->setRunVariables(inVariables().snapshot());
    auto object = std::dynamic_pointer_cast<QXEInlineObj>(parserGroupInline(restricted));
    if (object && object->atype() == 99) {
        handled = true;
        return std::nullopt;
    }
    std::optional<std::string> text = object ? object->outAttachmentsString() : std::nullopt;
    if (!text || text->empty()) return text;
    if (object->dependObject()) {
        bool merged = false;
        for (auto& d : dependList) {
            auto other = d.asObjectOf<QXEObject>();
            if (other && other->oid() == object->oid()) {
                other->updateFromObject(object, true);
                merged = true;
                break;
            }
        }
        if (!merged) dependList.emplace_back(std::static_pointer_cast<QXEObject>(object));
    }
    handled = true;
    return text;
}

}  // namespace lunvex
