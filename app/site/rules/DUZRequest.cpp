#include "app/site/rules/DUZRequest.h"

#include <libxml/tree.h>

#include <cstdlib>

#include "app/site/center/QXSite.h"
#include "app/site/rules/DUZCondition.h"
#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZInput.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/rules/SiteDocument.h"

namespace lunvex {

namespace {
namespace duz_request_detail {
bool skippable(const pf::xml::Node& n) { return n.kind() == pf::xml::Kind::Comment || n.kind() == pf::xml::Kind::Namespace; }

std::string qualifiedName(const pf::xml::Node& n) {
    xmlNodePtr x = n.primitive();
    if (!x || !x->name) return n.name();
    std::string local = reinterpret_cast<const char*>(x->name);
    if (x->type == XML_ELEMENT_NODE && x->ns && x->ns->prefix) return std::string(reinterpret_cast<const char*>(x->ns->prefix)) + ":" + local;
    return local;
}

// The body tree of an element: dictionaries, leaves are inputs.
std::optional<pf::Dictionary> treeOf(const pf::xml::ElementPtr& e, const std::shared_ptr<QXSite>& site) {
    if (e->childCount() == 0) {
        auto in = DUZInput::inputWithElement(e, site);
        if (!in || !in->name()) return std::nullopt;
        pf::Dictionary d;
        d.set(*in->name(), pf::Value(in));
        return d;
    }
    pf::Dictionary d;
    for (auto& child : e->children()) {
        if (skippable(*child) || child->kind() != pf::xml::Kind::Element) continue;
        auto ce = std::static_pointer_cast<pf::xml::Element>(child);
        auto in = DUZInput::inputWithElement(ce, site);
        if (!in || !in->name()) continue;
        if (ce->childCount() > 0) {
            if (auto sub = treeOf(ce, site)) d.set(*in->name(), pf::Value(*sub));
        } else {
            d.set(*in->name(), pf::Value(in));
        }
    }
    return d;
}

std::optional<pf::Array> uploadListOf(const pf::xml::ElementPtr& f, const std::shared_ptr<QXSite>& site) {
    pf::Array list;
    auto entry = [&](const pf::xml::ElementPtr& e) {
        auto in = DUZInput::inputWithElement(e, site);
        if (!in || !in->name()) return;
        pf::Dictionary one;
        if (e->childCount() > 0) {
            auto sub = treeOf(e, site);
            if (!sub) return;
            one.set(*in->name(), pf::Value(*sub));
        } else {
            one.set(*in->name(), pf::Value(in));
        }
        list.emplace_back(one);
    };
    if (f->childCount() == 0) {
        entry(f);
        return list;
    }
    for (auto& child : f->children())
        if (!skippable(*child) && child->kind() == pf::xml::Kind::Element) entry(std::static_pointer_cast<pf::xml::Element>(child));
    return list;
}

std::vector<std::string> splitBars(const std::string& text) { return rules::splitText(text, "|"); }
}  // namespace duz_request_detail
}  // namespace

DUZRequest::DUZRequest() { isUrl = true; }

std::shared_ptr<DUZRequest> DUZRequest::requestWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    if (!element || element->kind() != pf::xml::Kind::Element) return nullptr;
    auto r = std::make_shared<DUZRequest>();
    r->setSite(site);
    r->loadWithElement(element, site);
    r->initWithElement(element);
    return r;
}

std::shared_ptr<DUZRequest> DUZRequest::getRequestWithName(const pf::xml::ElementPtr& parent, const std::string& name,
                                                           const std::shared_ptr<QXSite>& site) {
    if (!parent) return nullptr;
    return requestWithElement(subRequestNode(*parent, name), site);
}

std::shared_ptr<DUZRequest> DUZRequest::requestFromUrl(const std::optional<std::string>& url, const std::optional<std::string>& baseURL,
                                                       const std::shared_ptr<QXSite>& site) {
    auto r = std::make_shared<DUZRequest>();
    r->urlText = url;
    r->setSite(site);
    r->refURL = baseURL;
    if (site) r->resultCharset = site->siteEncode;
    return r;
}

std::int64_t DUZRequest::getParserType(const std::optional<std::string>& text) {
    std::string t = rules::lowered(text.value_or(""));
    if (t == "json") return 1;
    if (t == "xml") return 2;
    if (t == "text") return 3;
    return 0;
}

std::string DUZRequest::getElementNameSpace(const pf::xml::Node& element, const std::string& name) {
    std::string ns = duz_request_detail::qualifiedName(element) + "." + name;
    for (auto p = element.parent(); p; p = p->parent()) {
        if (p->kind() != pf::xml::Kind::Element) break;
        std::string n = duz_request_detail::qualifiedName(*p);
        if (n.empty()) break;
        ns = n + "." + ns;
    }
    return ns;
}

void DUZRequest::initWithElement(const pf::xml::ElementPtr& el) {
    using rules::attr;
    using namespace duz_request_detail;
    auto s = site();
    auto present = [&](const char* k) { return attr(el, k); };
    auto nonEmpty = [&](const char* k) -> std::optional<std::string> {
        auto v = attr(el, k);
        if (!v || v->empty()) return std::nullopt;
        return v;
    };
    alias = attr(el, "alias");
    urlText = attr(el, "value");
    method = attr(el, "method");
    format = attr(el, "format");
    forward = rules::ruleBool(attr(el, "forward").value_or(""));
    simulate = rules::ruleInteger(attr(el, "simulate").value_or(""));
    redirect = rules::ruleInteger(attr(el, "redirect").value_or(""));
    if (auto v = nonEmpty("redirectmax")) redirectMax = rules::ruleInteger(*v);
    if (auto v = nonEmpty("interval")) interval = rules::ruleInteger(*v);
    if (auto v = nonEmpty("rid")) rid = v;
    if (auto v = nonEmpty("compress")) shouldCompressRequestBody = rules::ruleBool(*v);
    pid = getElementNameSpace(*el, name.value_or(""));
    type = getParserType(attr(el, "type"));
    charsetText = attr(el, "charset");
    urlcharset = attr(el, "urlcharset");
    agent = attr(el, "agent");
    parser = attr(el, "parser");
    auto inputsOf = [&](const char* q) -> std::optional<std::vector<std::shared_ptr<DUZInput>>> {
        auto list = elementsForXPath(*el, q);
        if (!list) return std::nullopt;
        std::vector<std::shared_ptr<DUZInput>> out;
        for (auto& e : *list)
            if (auto in = DUZInput::inputWithElement(e, s)) {
                bindInput(in.get());
                out.push_back(in);
            }
        return out;
    };
    headers = inputsOf("./header");
    inputs = inputsOf("./input");
    if (auto v = present("prepare_express")) {
        if (s) {
            prepareExpress = s->getExpressWithName(*v);
        } else if (auto doc = el->rootDocument(); doc && doc->rootElement()) {
            prepareExpress = DUZExpression::expressWithElement(
                elementForXPath(*doc->rootElement(), "./expresses/express[@name=" + xpathLiteral(*v) + "]"));
        }
    }
    beforeCondition = DUZCondition::getConditionWithName(el, "before", s);
    resultCondition = DUZCondition::getConditionWithName(el, "result", s);
    prepareRequest = getRequestWithName(el, "prepare", s);
    getVcRequest = getRequestWithName(el, "getvc", s);
    checkVcRequest = getRequestWithName(el, "checkvc", s);
    submitVcRequest = getRequestWithName(el, "submitvc", s);
    message = DUZPath::getPathWithName(el, "message", s);
    afterRequest = getRequestWithName(el, "after", s);
    baseurl = rules::ruleInteger(attr(el, "baseurl").value_or(""));
    if (auto v = present("aca")) allowsCellularAccess = rules::ruleBool(*v);
    if (auto v = nonEmpty("timeout")) {
        double t = std::strtod(rules::trimmed(*v).c_str(), nullptr);
        if (t > 2 && t < 600) timeout = static_cast<float>(t);
    }
    if (auto v = present("web")) {
        if (auto digits = rx_stringByMatching(*v, "(\\d+)", 1)) web = rules::ruleInteger(*digits);
    }
    if (auto v = present("cookietype")) cookieType = rules::ruleInteger(*v);
    if (auto v = present("resultCharset")) resultCharset = v;
    if (auto v = present("delay")) {
        std::int64_t d = rules::ruleInteger(*v);
        // A rule may not hold a download back for longer than 10 s.
        delay = d <= 0 ? 0 : std::min<std::uint64_t>(static_cast<std::uint64_t>(d), kDUZRequestMaxDelay);
    }
    if (auto d = elementForXPath(*el, "./data")) {
        auto tree = treeOf(d, s);
        auto n = pathName(*d);
        if (tree && n) {
            pf::Dictionary top;
            top.set(*n, pf::Value(*tree));
            data = top;
            std::string t = rules::lowered(attr(d, "type").value_or(""));
            if (t == "json") datatype = 0;
            else if (t == "text") datatype = 1;
            else if (t == "object") datatype = 2;
        }
    }
    if (auto f = elementForXPath(*el, "./files")) {
        auto list = uploadListOf(f, s);
        auto n = pathName(*f);
        if (list && n) {
            pf::Dictionary top;
            top.set(*n, pf::Value(*list));
            files = top;
        }
    }
    auto pathList = [&](const pf::xml::ElementPtr& p, bool groups) -> std::optional<pf::Array> {
        if (!p) return std::nullopt;
        pf::Array out;
        auto one = [&](const pf::xml::ElementPtr& e) -> std::shared_ptr<DUZPath> {
            auto path = DUZPath::QXEObjectWithElement(e, s);
            if (!path || !path->name) return nullptr;
            updateFunctionParam(path.get());
            return path;
        };
        if (p->childCount() == 0) {
            if (auto own = one(p)) out.emplace_back(own);
            return out;
        }
        for (auto& c : p->children()) {
            if (skippable(*c) || c->kind() != pf::xml::Kind::Element) continue;
            auto ce = std::static_pointer_cast<pf::xml::Element>(c);
            auto inner = groups ? elementsForXPath(*ce, "./path") : std::nullopt;
            if (inner) {
                pf::Array group;
                for (auto& ge : *inner)
                    if (auto gp = one(ge)) group.emplace_back(gp);
                if (!group.empty()) out.emplace_back(group);
            } else if (auto path = one(ce)) {
                out.emplace_back(path);
            }
        }
        return out;
    };
    auto asPaths = [](const std::optional<pf::Array>& a) -> std::optional<DUZPathList> {
        if (!a) return std::nullopt;
        DUZPathList out;
        for (auto& v : *a)
            if (auto p = v.asObjectOf<DUZPath>()) out.push_back(p);
        return out;
    };
    css = asPaths(pathList(elementForXPath(*el, "./path[@name='css']"), false));
    javascript = asPaths(pathList(elementForXPath(*el, "./path[@name='javascript']"), false));
    urlfilter = pathList(elementForXPath(*el, "./path[@name='urlfilter']"), true);
    deleteCookiesUrls = asPaths(pathList(elementForXPath(*el, "./path[@name='deleteCookiesUrls']"), false));
    if (auto c = elementForXPath(*el, "./cookies")) {
        customCookies.emplace();
        for (auto& cookieNode : c->children()) {
            if (skippable(*cookieNode) || cookieNode->childCount() <= 1) continue;
            static const char* const kProps[] = {"replace", "OriginURL", "Name",    "CommentURL", "Path",  "Max-Age", "Expires",
                                                 "Port",    "Secure",    "Domain",  "Comment",    "Version", "Value", "Discard"};
            DUZPathList description;
            bool haveName = false, haveValue = false, haveReplace = false;
            std::int64_t replace = 0;
            for (auto& propNode : cookieNode->children()) {
                if (skippable(*propNode) || propNode->kind() != pf::xml::Kind::Element) continue;
                auto pe = std::static_pointer_cast<pf::xml::Element>(propNode);
                auto n = attr(pe, "name");
                if (!n) continue;
                bool known = false;
                for (const char* k : kProps) known = known || *n == k;
                if (!known) continue;
                auto path = DUZPath::QXEObjectWithElement(pe, s);
                if (!path || !path->name) continue;
                auto v = rules::textOf(path->value());
                if (*n == "Name" && v && !haveName) haveName = true;
                if (*n == "Value" && v && !haveValue) haveValue = true;
                if (*n == "replace" && !haveReplace) {
                    haveReplace = true;
                    replace = v ? rules::ruleInteger(*v) : 0;
                }
                updateFunctionParam(path.get());
                description.push_back(path);
            }
            if (description.size() <= 1) continue;
            if (replace != 0 || haveName || haveValue) customCookies->push_back(description);
        }
    }
    if (auto v = present("anypage")) anyPage = rules::ruleInteger(*v);
    if (auto v = present("ctx_simulate")) ctx_simulate = rules::ruleInteger(*v);
    if (auto v = present("splites")) splites = splitBars(*v);
    if (auto v = present("onload")) onLoadScript = v;
    if (auto v = present("dict")) dict = splitBars(*v);
    if (auto v = present("ctype")) content_type = rules::ruleInteger(*v);
    if (auto v = present("range")) result_rangeString = v;
    if (auto v = present("vrange")) result_v_rangeString = v;
    if (auto v = nonEmpty("clickurl")) clickurlText = v;
    if (auto v = nonEmpty("curl")) curlText = v;
}

}  // namespace lunvex
