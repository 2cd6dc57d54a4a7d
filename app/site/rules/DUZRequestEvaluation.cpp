// Binding a request to its site, owner and run variables, and evaluating it
// into URL, headers, user agent, parameters, body and uploads.
#include <algorithm>

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "YWKit/Network/QXHttpUserAgent.h"
#include "YWKit/Text/QXCharsetConvert.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/center/QXSite.h"
#include "app/site/rules/DUZCondition.h"
#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/rules/DUZInput.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/log/Log.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace {
namespace duz_request_eval_detail {
template <class F>
void eachChildRequest(const DUZRequest& r, F&& f) {
    for (auto* c : {&r.prepareRequest, &r.afterRequest, &r.getVcRequest, &r.submitVcRequest, &r.checkVcRequest})
        if (*c) f(**c);
}
template <class F>
void eachBound(const DUZRequest& r, F&& f) {
    for (auto* list : {&r.inputs, &r.headers})
        if (*list)
            for (auto& in : **list)
                if (in) f(*in);
    if (r.javascript)
        for (auto& p : *r.javascript)
            if (p) f(*p);
}
std::optional<std::string> evaluated(const DUZRequest& r, const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    if (DUZBaseRoot::isFunctionString(pf::Value(*text))) return rules::textOf(r.functionValueForString(*text));
    return text;
}
bool nonEmptyText(const std::optional<std::string>& t) { return t && !t->empty(); }
}  // namespace duz_request_eval_detail
}  // namespace

// ---- binding -----------------------------------------------------------------

void DUZRequest::siteChangedTo(const std::shared_ptr<QXSite>&) {}

void DUZRequest::siteSetTo(const std::shared_ptr<QXSite>& site) {
    DUZPath::siteSetTo(site);
    duz_request_eval_detail::eachChildRequest(*this, [&](DUZRequest& c) { c.setSite(site); });
    if (!resultCharset && site) resultCharset = site->siteEncode;
    duz_request_eval_detail::eachBound(*this, [&](DUZBaseRoot& n) { n.setSite(site); });
}

void DUZRequest::setBeto(const pf::ObjectPtr& beto) {
    DUZPath::setBeto(beto);
    duz_request_eval_detail::eachChildRequest(*this, [&](DUZRequest& c) { c.setBeto(beto); });
    duz_request_eval_detail::eachBound(*this, [&](DUZBaseRoot& n) { n.setBeto(beto); });
}

void DUZRequest::thisBetoSetTo(const pf::ObjectPtr&) {
    // A request is always its own this-node.
    auto self = std::const_pointer_cast<pf::Object>(weak_from_this().lock());
    if (self) d_setThisBeto(self);
    DUZPath::thisBetoSetTo(self);
    duz_request_eval_detail::eachBound(*this, [&](DUZBaseRoot& n) { n.setThisBeto(self); });
    duz_request_eval_detail::eachChildRequest(*this, [&](DUZRequest& c) { c.setThisBeto(nullptr); });
}

void DUZRequest::resetPathVariables(const pf::Dictionary& variables) {
    DUZPath::resetPathVariables(variables);
    if (beforeCondition) beforeCondition->setRunVariables(variables);
    if (resultCondition) resultCondition->setRunVariables(variables);
    duz_request_eval_detail::eachChildRequest(*this, [&](DUZRequest& c) { c.setRunVariables(variables); });
    if (message) message->setRunVariables(variables);
    if (prepareExpress) prepareExpress->setRunVariables(variables);
}

void DUZRequest::bindInput(DUZBaseRoot* node) const { updateFunctionParam(node); }

std::shared_ptr<DUZRequest> DUZRequest::groupRequest() const {
    pf::Value group = groupValue();
    if (group.isNull()) return nullptr;
    auto c = copyRequest();
    if (!c->url() && c->xpath()) c->urlText = rules::textOf(group);
    c->setBeto(beto());
    c->setSite(site());
    c->setThisBeto(nullptr);
    return c;
}

// ---- URL ---------------------------------------------------------------------

std::optional<std::string> DUZRequest::url() const {
    using duz_request_eval_detail::evaluated;
    pf::Value v;
    if (function) {
        if (!function->site()) function->setSite(site());
        function->setRunVariables(runVariables().snapshot());
        v = function->run();
    } else if (value_ && isFunctionString(pf::Value(*value_))) {
        v = pathValueForString(pf::Value(*value_));
    } else if (urlText && isFunctionString(pf::Value(*urlText))) {
        v = functionValueForString(*urlText);
    } else if (value_) {
        v = pf::Value(*value_);
    } else if (urlText) {
        v = pf::Value(*urlText);
    }
    auto text = rules::textOf(v);
    if (!text) text = rules::textOf(getPathDefaultValue());
    if (!text) return std::nullopt;
    return rules::trimmed(*text);
}

std::optional<std::string> DUZRequest::finalURL() const {
    if (finalURL_) return finalURL_;
    bool dynamic = function || (value_ && isFunctionString(pf::Value(*value_))) || (urlText && isFunctionString(pf::Value(*urlText)));
    if (dynamic) return std::nullopt;
    return value_ ? value_ : urlText;
}

void DUZRequest::setFinalURL(const std::optional<std::string>& url) {
    if (url != finalURL_) finalURL_ = url;
}

std::optional<std::string> DUZRequest::link() const { return link_ ? link_ : urlText; }

void DUZRequest::setLink(const std::optional<std::string>& l) {
    if (l != link_) link_ = l;
}

std::optional<std::string> DUZRequest::outResultURLString() const {
    if (auto f = finalURL()) return f;
    if (auto u = url()) return u;
    return link();
}

std::optional<pf::URL> DUZRequest::URLForString(const std::optional<std::string>& text) const {
    if (!text) return std::nullopt;
    pf::StringEncoding enc = pf::kUTF8StringEncoding;
    if (urlcharset) {
        auto e = yw::QXCharsetConvert::QXNSEncodingValueFromName(*urlcharset);
        if (!yw::QXCharsetConvert::NSStringEncodingInvalidId(e) && e != 0) enc = e;
    }
    return yw::URLWithString(*text, enc);
}

std::optional<std::string> DUZRequest::clickurl() const {
    if (isPost()) return duz_request_eval_detail::evaluated(*this, clickurlText);
    return url();
}
std::optional<std::string> DUZRequest::curl() const { return duz_request_eval_detail::evaluated(*this, curlText); }
std::optional<std::string> DUZRequest::charset() const { return duz_request_eval_detail::evaluated(*this, charsetText); }

bool DUZRequest::isGet() const { return !method || rules::contains(rules::lowered(*method), "get"); }
bool DUZRequest::isPost() const { return method && rules::contains(rules::lowered(*method), "post"); }

// ---- headers and user agent ---------------------------------------------------

pf::Dictionary DUZRequest::getRequestHeaders() const {
    pf::Dictionary out;
    if (headers)
        for (auto& h : *headers) {
            if (!h) continue;
            bindInput(h.get());
            auto v = rules::textOf(h->value());
            auto n = h->name();
            if (duz_request_eval_detail::nonEmptyText(v) && duz_request_eval_detail::nonEmptyText(n)) out.set(*n, pf::Value(*v));
        }
    if (refURL && !out.contains("Referer")) out.set("Referer", pf::Value(*refURL));
    std::string ua = agentString();
    if (!ua.empty()) out.set("User-Agent", pf::Value(ua));
    return out;
}

std::string DUZRequest::srcAgentString() const {
    if (inAgentString) return *inAgentString;
    auto registry = yw::QXHttpUserAgent::shareAppUserAgent();
    std::optional<std::string> ua;
    if (agent) {
        ua = registry->useragentValueForAgentName(*agent);
        if (!ua) {
            std::string n = rules::lowered(*agent);
            std::int32_t t = 1;
            if (n == "3g") t = DUZCenter::shared().isiPad() ? 204 : 306;
            else if (rules::contains(n, "ipad")) t = 204;
            else if (rules::contains(n, "iphone")) t = 306;
            ua = registry->userAgentValueDefaultForAgentType(t);
        }
    } else {
        auto s = site();
        ua = registry->userAgentValueDefaultForAgentType(s ? s->useragent : 1);
    }
    inAgentString = ua.value_or("");
    return *inAgentString;
}

std::string DUZRequest::agentString() const {
    std::string src = srcAgentString();
    if (src.empty()) return src;
    auto s = site();
    auto out = s && s->useWKUA ? yw::QXHttpUserAgent::webkit_addDravon_useragent_suffix(src)
                               : yw::QXHttpUserAgent::duz_engine_addDravon_useragent_suffix(src);
    return out.value_or(src);
}

std::int32_t DUZRequest::agentType() const {
    if (!agent || agent->empty()) return 1;
    std::string n = rules::lowered(*agent);
    if (n == "3g" || n == "ipad" || n == "iphone") {
        if (DUZCenter::shared().isiPad()) return 204;
        return rules::contains(n, "ipad") ? 204 : 306;
    }
    if (n == "chrome") return 1;
    std::int32_t t = yw::QXHttpUserAgent::shareAppUserAgent()->useragentTypeForAgentName(*agent);
    return t > 0 ? t : 1;
}

// ---- parameters and body -------------------------------------------------------

pf::Dictionary DUZRequest::getRequestParams() const {
    pf::Dictionary out;
    if (!inputs) return out;
    for (auto& in : *inputs) {
        if (!in) continue;
        bindInput(in.get());
        auto n = in->name();
        if (!n) continue;
        pf::Value v = in->value();
        if (!v.isNull()) out.set(*n, v);
        else if (in->force) out.set(*n, pf::Value(std::string()));
    }
    return out;
}

pf::Dictionary DUZRequest::prepareRequestData(const pf::Dictionary& tree) const {
    pf::Dictionary out;
    for (const auto& [key, v] : tree) {
        if (v.isDictionary()) {
            out.set(key, pf::Value(prepareRequestData(v.asDictionary())));
        } else if (auto in = v.asObjectOf<DUZInput>()) {
            // Body inputs see the request's site only, as they were read.
            pf::Value value = in->value();
            if (!value.isNull()) out.set(key, value);
            else if (in->force) out.set(key, pf::Value(std::string()));
            else out.set(key, v);
        } else {
            out.set(key, v);
        }
    }
    return out;
}

std::optional<pf::Data> DUZRequest::getRequestData(pf::ErrorOut error) const {
    // A refused upload stops the whole body.
    std::optional<pf::Error> uploadError;
    collectUploads(&uploadError);
    if (uploadError) {
        if (error) *error = uploadError;
        return std::nullopt;
    }
    if (!data) return std::nullopt;
    pf::Dictionary filled = prepareRequestData(*data);
    if (datatype == 2) {
        std::optional<pf::Error> e;
        pf::Data bytes = pf::KeyedArchiver::archivedData(pf::Value(filled), &e);
        if (e) return std::nullopt;
        return bytes;
    }
    if (datatype == 0) {
        if (!pf::jsonIsValidObject(pf::Value(filled))) {
            pf::log::write("getRequestData  exception");
            return std::nullopt;
        }
        for (pf::JSONWriteOptions o : {pf::JSONWriteOptions{false, false}, pf::JSONWriteOptions{true, false},
                                       pf::JSONWriteOptions{false, true}})
            if (auto text = pf::jsonSerialize(pf::Value(filled), o)) return pf::Data(text->begin(), text->end());
        return std::nullopt;
    }
    return std::nullopt;
}

// ---- uploads -------------------------------------------------------------------

void DUZRequest::addPostFile(const std::string& path, const std::string& key) {
    if (!fileList) fileList.emplace();
    pf::Dictionary e;
    e.set("filepath", pf::Value(path));
    e.set("key", pf::Value(key));
    e.set("add", pf::Value(true));
    fileList->emplace_back(e);
}

std::optional<pf::Array> DUZRequest::getPostFilesAndKeys(pf::ErrorOut error) {
    std::optional<pf::Error> refused;
    auto list = collectUploads(&refused);
    if (refused) {
        if (error) *error = refused;
        return std::nullopt;
    }
    if (list && !list->empty()) fileList = list;
    return fileList;
}

std::optional<pf::Array> DUZRequest::collectUploads(pf::ErrorOut error) const {
    std::optional<pf::Array> collected = fileList;
    auto add = [&](const std::string& path, const std::string& key) {
        if (!collected) collected.emplace();
        pf::Dictionary e;
        e.set("filepath", pf::Value(path));
        e.set("key", pf::Value(key));
        e.set("add", pf::Value(true));
        collected->emplace_back(e);
    };
    if ((!fileList || fileList->empty()) && files) {
        for (const auto& [listKey, list] : *files) {
            (void)listKey;
            if (!list.isArray()) continue;
            for (const auto& one : list.asArray()) {
                if (!one.isDictionary()) continue;
                for (const auto& [key, v] : one.asDictionary()) {
                    auto in = v.asObjectOf<DUZInput>();
                    if (!in) continue;
                    bindInput(in.get());
                    if (auto path = rules::textOf(in->value())) add(*path, key);
                }
            }
        }
    }
    if (!collected) return std::nullopt;
    // Rules may name only files of the upload folder or files the user picked.
    for (const auto& e : *collected) {
        std::string path = e.isDictionary() ? rules::textOf(e.asDictionary().get("filepath")).value_or("") : "";
        if (!DUZCenter::shared().checkedUploadPath(path, error)) return std::nullopt;
    }
    return collected;
}

void DUZRequest::clearPostFiles() {
    if (fileList) fileList->clear();
    if (prepareRequest) prepareRequest->clearPostFiles();
    if (afterRequest) afterRequest->clearPostFiles();
}

// ---- ranges and words -----------------------------------------------------------

std::pair<std::uint64_t, std::uint64_t> DUZRequest::rangeFromString(const std::optional<std::string>& text) {
    if (text) {
        auto a = rx_stringByMatching(*text, "\\{\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\}", 1);
        auto b = rx_stringByMatching(*text, "\\{\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\}", 2);
        if (a && b) return {std::strtoull(a->c_str(), nullptr, 10), std::strtoull(b->c_str(), nullptr, 10)};
    }
    return {0, 999999};
}

std::optional<std::string> DUZRequest::dictString() const {
    if (!dict) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < dict->size(); ++i) out += (i ? "|" : "") + (*dict)[i];
    return out;
}

}  // namespace lunvex
