// Set-up, run variables and the walk over the global definition, outputs,
// group wraps and wrap lists.
#include "app/site/parsers/DUZCommonParser.h"

#include "app/site/center/DUZCenter.h"
#include "app/site/center/QXSite.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/objects/QXEObjectPage.h"
#include "app/site/objects/QXEOutObject.h"
#include "app/site/objects/QXERegisteredTypes.h"
#include "app/site/parsers/DUZData.h"
#include "app/site/rules/DUZCondition.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/QXEBase.h"
#include "app/site/rules/QXEVariables.h"
#include "app/site/rules/QXEXMLObject.h"
#include "app/site/rules/QXEXMLPage.h"
#include "app/site/rules/QXRunVariables.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/SiteDocument.h"

namespace lunvex {

namespace {
namespace duz_common_parser_detail {
// The nodes a wrap yields, one entry each; a null entry is the run-once marker.
std::vector<BBSValue> wrapItems(const BBSValue& v) {
    std::vector<BBSValue> out;
    if (v.nodes) {
        for (auto& n : *v.nodes) out.push_back(BBSValue::ofNode(n));
    } else if (v.value.isArray()) {
        for (auto& x : v.value.asArray()) out.push_back(BBSValue::ofValue(x));
    } else if (v.node) {
        out.push_back(v);
    }
    return out;
}

// A cancel check that answers the flag, else asks the outer check and latches a true answer.
DUZCommonParser::CancelBlock latching(bool& flag, const DUZCommonParser::CancelBlock& outer) {
    return [&flag, outer]() {
        if (flag) return true;
        if (outer && outer()) flag = true;
        return flag;
    };
}

void appendResult(std::vector<pf::ObjectPtr>& list, const pf::Value& r) {
    if (r.isObject()) {
        list.push_back(r.asObject());
    } else if (r.isArray()) {
        for (auto& e : r.asArray())
            if (e.isObject()) list.push_back(e.asObject());
    }
}
}  // namespace duz_common_parser_detail
}  // namespace

DUZCommonParser::DUZCommonParser() { inVariables(); }

DUZCommonParser::~DUZCommonParser() {
    if (inVariables_)
        if (auto lv = inVariables_->localVariables()) lv->vobject.reset();
}

QXRunVariables& DUZCommonParser::inVariables() {
    if (!inVariables_) inVariables_ = std::make_shared<QXRunVariables>();
    if (!inVariables_->localVariables()) {
        inVariables_->setLocalVariables(std::make_shared<QXELocalVariables>());
        _updateLocalVs();
    }
    return *inVariables_;
}

std::shared_ptr<QXELocalVariables> DUZCommonParser::localVariables() { return inVariables().localVariables(); }

std::string DUZCommonParser::objName() const {
    if (!vobject) return std::string();
    return vobject->objName();
}

void DUZCommonParser::_updateLocalVs() {
    auto lv = inVariables_ ? inVariables_->localVariables() : nullptr;
    if (!lv) return;
    if (source) {
        if (auto u = source->URL()) lv->requesturl = u->absoluteString();
        lv->requestparams = source->getRequestParams();
        lv->requestheader = source->getRequestHeaders();
        pf::Dictionary cookies, all;
        if (source->finalCookies && !source->finalCookies->empty()) {
            for (auto& c : *source->finalCookies) {
                if (!c.isDictionary()) continue;
                auto& d = c.asDictionary();
                auto name = d.get("name");
                auto value = d.get("value");
                if (name.isString()) {
                    cookies.set(name.asString(), value);
                    all.set(name.asString(), value);
                }
            }
        } else if (site) {
            for (auto& c : site->getTempCookie()) {
                if (!c.isDictionary()) continue;
                auto& d = c.asDictionary();
                auto name = d.get("name");
                if (name.isString()) {
                    cookies.set(name.asString(), d.get("value"));
                    all.set(name.asString(), d.get("value"));
                }
            }
        }
        lv->cookies = std::move(cookies);
        lv->allcookies = std::move(all);
        lv->cookie = source->finalCookieString.value_or("");
        if (source->finaljsothers) lv->jsothers() = *source->finaljsothers;
    }
    lv->setUrl(sourceFromURL);
    lv->vobject = vobject;
    lv->storage = storage ? pf::Value(storage) : pf::Value();
    if (site && !site->runnamespace.empty()) lv->browser = DUZCenter::Center().getRunGlobalObjectCache(site->runnamespace);
}

void DUZCommonParser::initParserWithVObject(const std::shared_ptr<QXEObject>& object, DUZData& data, const pf::xml::DocumentPtr& siteDoc,
                                            const std::shared_ptr<QXSite>& givenSite) {
    source = object ? object->request() : nullptr;
    vobject = object;
    site = givenSite ? givenSite : (source ? source->site() : nullptr);
    if (source) sourceFromURL = source->finalURL();
    storage = _getSiteStorage();
    _updateLocalVs();
    bool loaded = false;
    if (auto text = data.html()) loaded = setString(*text);
    if (!loaded) {
        std::optional<std::string> charset;
        if (auto bytes = data.forceData(&charset)) loadData(*bytes, charset);
    }
    if (!siteDoc) return;
    if (auto g = getGlobalElement(*siteDoc, parserTypeValue())) {
        xmlglobal = QXEXMLGlobal::QXEObjectWithElement(g, site);
        if (xmlglobal) xmlglobal->setRunVariables(inVariables().snapshot());
    }
    std::string requestParser = source && source->parser ? *source->parser : std::string();
    lunvex::parserObjectName(
        *siteDoc, objName(), requestParser, parserTypeValue(), site,
        [this](DUZCondition& c) {
            c.setRunVariables(inVariables().snapshot());
            return c.isEqual(*this);
        },
        [this](const pf::xml::ElementPtr& e) { updateParser(e, site); });
}

bool DUZCommonParser::loadData(const pf::Data& data, const std::optional<std::string>& charset) {
    return setHTMLData(data, charset ? charset->c_str() : nullptr);
}

void DUZCommonParser::updateParser(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& s) {
    if (!element) return;
    conditionName = lunvex::pathName(*element);
    parserPaths = QXEXMLOutPaths::QXEObjectWithElement(element, s);
    if (parserPaths) parserPaths->setRunVariables(inVariables().snapshot());
}

std::shared_ptr<QXEStorage> DUZCommonParser::_getSiteStorage() {
    if (!site || site->siteid.empty()) return nullptr;
    return DUZCenter::Center().getGlobalStorageObject(site->siteid, site->runnamespace);
}

void DUZCommonParser::updateSiteStorage(const std::shared_ptr<QXEStorage>& s) {
    if (!site || !s) return;
    auto kept = DUZCenter::Center().setGlobalStorageObject(s, site->siteid, site->runnamespace);
    if (!kept) return;
    storage = kept;
    if (auto lv = localVariables()) lv->storage = pf::Value(kept);
}

void DUZCommonParser::reportRuleError(const std::string& what, const DUZPath* path) {
    std::string p = path ? path->xpath().value_or(path->name.value_or("")) : std::string();
    RuleErrorScope::report(pf::Error::make(kRuleErrorDomain, kRuleErrorDocument, what + (p.empty() ? "" : " (" + p + ")")));
}

// ---- the walk -------------------------------------------------------------------

void DUZCommonParser::parser(const CancelBlock& cancel, const ObjectBlock& addObject, const GroupBlock& group, const OutBlock& out,
                             const CompletionBlock& completion) {
    using namespace duz_common_parser_detail;
    if (running_) return;  // one walk per parser at a time
    running_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};
    RuleErrorScope errorScope;
    RuleContextScope siteScope(site ? site->siteid : std::string(), std::string());
    ruleErrors.clear();
    auto flushErrors = [&] {
        ruleErrors = errorScope.errors();
        if (ruleError)
            for (auto& e : ruleErrors) ruleError(e);
    };
    if (auto lv = localVariables())
        for (auto& k : lv->others().snapshot().keys()) lv->others().remove(k);
    std::vector<std::shared_ptr<QXEOutObject>> results;
    bool cancelled = false;
    cancelParser = cancel;
    if (cancel && cancel()) {
        flushErrors();
        if (completion) completion(*this, results, true);
        return;
    }
    AddObjectBlock passObject = [&](const std::shared_ptr<QXEObject>& o) {
        if (addObject) addObject(*this, o);
    };
    if (xmlglobal) {
        auto globals = parserXMLCommonObjects(xmlglobal, passObject);
        auto take = [&](const std::shared_ptr<QXEObject>& o) {
            if (auto st = std::dynamic_pointer_cast<QXEStorage>(o)) updateSiteStorage(st);
        };
        for (auto& o : globals)
            for (auto& e : o->groups()) {
                auto g = std::dynamic_pointer_cast<QXEGroupObject>(e);
                if (!g) continue;
                for (auto& x : g->outObjects) take(x);
                for (auto& w : g->wrapOutObjects()) {
                    if (auto inner = std::dynamic_pointer_cast<QXEGroupObject>(w)) {
                        for (auto& x : inner->outObjects) take(x);
                    } else {
                        take(std::dynamic_pointer_cast<QXEObject>(w));
                    }
                }
            }
    }
    if (parserPaths) {
        for (auto& def : parserPaths->xmlOuts) {
            auto output = std::make_shared<QXEOutObject>();
            output->outName = def->outName;
            if (def->outGroups)
                for (auto& gw : *def->outGroups) {
                    auto r = parserUnitGroupObject(
                        gw, def->outName, 0, latching(cancelled, cancel),
                        [&](const std::shared_ptr<QXEGroupObject>& g, bool a, bool f) {
                            if (group) group(*this, output, g, a, f);
                        },
                        passObject);
                    appendResult(output->groups(), r);
                    if (cancelled) break;
                }
            if (!cancelled && out) out(*this, results, output);
            results.push_back(output);
            if (cancelled) break;
        }
    }
    flushErrors();
    if (!cancelled && completion) completion(*this, results, false);
}

std::vector<std::shared_ptr<QXEOutObject>> DUZCommonParser::parserXMLCommonObjects(const std::shared_ptr<QXEXMLCommonObjects>& definition,
                                                                                   const AddObjectBlock& addObject) {
    using namespace duz_common_parser_detail;
    std::vector<std::shared_ptr<QXEOutObject>> results;
    if (!definition) return results;
    for (auto& set : definition->xmlOuts) {
        if (!set) continue;
        if (set->condition) {
            set->condition->setRunVariables(inVariables().snapshot());
            if (!set->condition->isEqual(*this)) continue;
        }
        for (auto& def : set->xmlOuts) {
            auto output = std::make_shared<QXEOutObject>();
            output->outName = def->outName;
            if (def->outGroups)
                for (auto& gw : *def->outGroups)
                    appendResult(output->groups(), parserUnitGroupObject(gw, def->outName, 0, [] { return false; }, nullptr, addObject));
            results.push_back(output);
        }
    }
    return results;
}

std::shared_ptr<QXEObject> DUZCommonParser::objectOf(const std::shared_ptr<QXEXMLObject>& definition, const AddObjectBlock& addObject) {
    BBSValue keepNode = currentNodeValue();
    pf::ObjectPtr keepBeto = definition->beto();
    auto o = privateParserOfObject(definition);
    if (o) {
        if (o->page()) o->page()->cleanLocalRunVar();
        if (o->child_page()) o->child_page()->cleanLocalRunVar();
        if (addObject) addObject(o);
    }
    definition->setBeto(keepBeto);
    setCurrentNodeValue(keepNode);
    return o;
}

pf::Value DUZCommonParser::parserUnitGroupObject(const std::shared_ptr<QXEXMLGroupWrap>& wrap, const std::optional<std::string>& outName,
                                                 std::uint64_t deep, const CancelBlock& cancel, const GroupPartBlock& groupPart,
                                                 const AddObjectBlock& addObject) {
    using namespace duz_common_parser_detail;
    if (!wrap || !wrap->valid()) return pf::Value();
    if (auto lv = localVariables()) lv->deep = deep;
    auto group = std::make_shared<QXEGroupObject>();
    group->setGroupName(wrap->groupName);
    group->setOutName(outName);
    group->deep = static_cast<std::int64_t>(deep);
    bool stop = false;
    BBSValue keep = currentNodeValue();
    if (wrap->objects) {
        std::vector<std::shared_ptr<QXEObject>> list;
        for (auto& def : *wrap->objects) {
            if (auto o = objectOf(def, addObject)) list.push_back(o);
            if (!stop && cancel) stop = cancel();
            if (stop) break;
        }
        group->outObjects = std::move(list);
    }
    setCurrentNodeValue(keep);
    auto report = [&](bool finished) {
        if (groupPart) groupPart(group, true, finished);
    };
    if (wrap->isSingleObj()) {
        if (deep != 0 && !wrap->groupName) {
            pf::Array list;
            for (auto& o : group->outObjects) list.emplace_back(o);
            return pf::Value(list);
        }
        report(true);
        return pf::Value(group);
    }
    if (wrap->isGroupObj()) report(false);
    BBSValue before = currentNodeValue();
    if (wrap->oWraps)
        for (auto& list : *wrap->oWraps) {
            BBSValue k = currentNodeValue();
            auto r = parserWrapObjList(list, outName, deep, latching(stop, cancel), groupPart, addObject);
            if (r) group->addWrapOutObjects(*r);
            setCurrentNodeValue(k);
            if (stop) break;
        }
    setCurrentNodeValue(before);
    if (stop) return pf::Value();
    if (deep != 0 && wrap->isArrayObj()) {
        pf::Array list;
        for (auto& o : group->wrapOutObjects()) list.emplace_back(o);
        return pf::Value(list);
    }
    report(true);
    return pf::Value(group);
}

std::optional<std::vector<pf::ObjectPtr>> DUZCommonParser::parserWrapObjList(const std::shared_ptr<QXEXMLWrapOBJList>& wrap,
                                                                             const std::optional<std::string>& outName, std::uint64_t deep,
                                                                             const CancelBlock& cancel, const GroupPartBlock& groupPart,
                                                                             const AddObjectBlock& addObject) {
    using namespace duz_common_parser_detail;
    if (!wrap || !wrap->wrap) return std::nullopt;
    auto lv = localVariables();
    if (lv) lv->deep = deep;
    bool stop = false;
    std::vector<pf::ObjectPtr> results;
    wrap->wrap->setRunVariables(inVariables().snapshot());
    std::vector<BBSValue> items;
    getWrapArrayFromPath(*wrap->wrap, [&](const BBSValue& v) { items = wrapItems(v); }, true);
    for (std::size_t i = 0; i < items.size() && !stop; ++i) {
        const BBSValue& item = items[i];
        bool marker = item.isNull();
        BBSValue keep = currentNodeValue();
        if (!marker) setCurrentNodeValue(item);
        for (auto& element : wrap->outObjectList) {
            if (lv) lv->idx = i;
            if (auto gw = std::dynamic_pointer_cast<QXEXMLGroupWrap>(element)) {
                appendResult(results, parserUnitGroupObject(gw, outName, deep + 1, latching(stop, cancel), groupPart, addObject));
            } else if (auto def = std::dynamic_pointer_cast<QXEXMLObject>(element)) {
                if (auto o = objectOf(def, addObject)) results.push_back(o);
            } else if (auto inner = std::dynamic_pointer_cast<QXEXMLWrapOBJList>(element)) {
                BBSValue k = currentNodeValue();
                if (auto r = parserWrapObjList(inner, outName, deep + 1, latching(stop, cancel), groupPart, addObject))
                    results.insert(results.end(), r->begin(), r->end());
                setCurrentNodeValue(k);
            }
            if (!stop && cancel) stop = cancel();
            if (stop) break;
        }
        if (!marker) setCurrentNodeValue(keep);
        if (!stop && cancel) stop = cancel();
    }
    if (stop || results.empty()) return std::nullopt;
    return results;
}

}  // namespace lunvex
