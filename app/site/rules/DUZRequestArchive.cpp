// Request identity, equality, copies and the archive format; cookies handed
// over by web pages and the web-view options.
#include "YWKit/Category/NS_Category/NSCoder+QXArchive.h"
#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "YWKit/Network/QXWebURLProtocol.h"
#include "YWKit/QXUtils/QXFileUtil.h"

#include <fstream>
#include <iterator>
#include "app/site/center/DUZCenter.h"
#include "app/site/center/QXSite.h"
#include "app/site/rules/DUZCondition.h"
#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/rules/DUZInput.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/RuleArchive.h"
#include "app/site/rules/RuleSupport.h"
#include "foundation/log/Log.h"
#include "foundation/url/PercentEncoding.h"

namespace lunvex {

namespace {
namespace duz_request_archive_detail {
void registerClasses() {
    static const pf::CodingRegistration a("DUZRequest", &DUZRequest::initWithCoder);
    static const pf::CodingRegistration b("DUZResponseRecord", &DUZResponseRecord::initWithCoder);
}
const bool kRegistered = (registerClasses(), true);

void putText(pf::Coder& c, const std::optional<std::string>& v, const char* key) {
    c.encodeObject(v ? pf::Value(*v) : pf::Value(), key);
}
template <class T>
void putObject(pf::Coder& c, const std::shared_ptr<T>& v, const char* key) {
    c.encodeObject(v ? pf::Value(std::static_pointer_cast<pf::Object>(v)) : pf::Value(), key);
}
template <class T>
std::optional<pf::Array> asArray(const std::optional<std::vector<std::shared_ptr<T>>>& list) {
    if (!list) return std::nullopt;
    pf::Array a;
    for (auto& e : *list) a.emplace_back(std::static_pointer_cast<pf::Object>(e));
    return a;
}
std::optional<pf::Array> wordArray(const std::optional<std::vector<std::string>>& list) {
    if (!list) return std::nullopt;
    pf::Array a;
    for (auto& e : *list) a.emplace_back(e);
    return a;
}
template <class T>
std::optional<std::vector<std::shared_ptr<T>>> objectsOf(const std::optional<pf::Array>& a) {
    if (!a) return std::nullopt;
    std::vector<std::shared_ptr<T>> out;
    for (auto& v : *a)
        if (auto o = v.asObjectOf<T>()) out.push_back(o);
    return out;
}
std::optional<std::vector<std::string>> wordsOf(const std::optional<pf::Array>& a) {
    if (!a) return std::nullopt;
    std::vector<std::string> out;
    for (auto& v : *a)
        if (v.isString()) out.push_back(v.asString());
    return out;
}
std::optional<pf::Array> cookieArray(const std::optional<std::vector<DUZPathList>>& list) {
    if (!list) return std::nullopt;
    pf::Array a;
    for (auto& d : *list) a.emplace_back(*asArray(std::optional<DUZPathList>(d)));
    return a;
}
std::optional<std::vector<DUZPathList>> cookiesOf(const std::optional<pf::Array>& a) {
    if (!a) return std::nullopt;
    std::vector<DUZPathList> out;
    for (auto& v : *a)
        if (v.isArray())
            if (auto d = objectsOf<DUZPath>(std::optional<pf::Array>(v.asArray()))) out.push_back(*d);
    return out;
}
bool equalText(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a.value_or("") == b.value_or(""); }
// Query parameters in any order.
bool sameURLIgnoringQueryOrder(const pf::URL& a, const pf::URL& b) {
    if (a == b) return true;
    auto cut = [](const pf::URL& u) {
        std::string s = u.absoluteString();
        auto q = s.find('?');
        std::string head = q == std::string::npos ? s : s.substr(0, q);
        std::vector<std::string> parts;
        if (q != std::string::npos) parts = rules::splitText(s.substr(q + 1), "&");
        std::sort(parts.begin(), parts.end());
        return std::make_pair(head, parts);
    };
    return cut(a) == cut(b);
}
bool equalTrees(const pf::Value& a, const pf::Value& b);
bool equalTrees(const pf::Dictionary& a, const pf::Dictionary& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [k, v] : a) {
        const pf::Value* o = b.find(k);
        if (!o || !equalTrees(v, *o)) return false;
    }
    return true;
}
// Body and upload trees: inputs compare as inputs, lists and levels entry by entry.
bool equalTrees(const pf::Value& a, const pf::Value& b) {
    if (a.isDictionary() && b.isDictionary()) return equalTrees(a.asDictionary(), b.asDictionary());
    if (a.isArray() && b.isArray()) {
        const auto &x = a.asArray(), &y = b.asArray();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!equalTrees(x[i], y[i])) return false;
        return true;
    }
    auto ia = a.asObjectOf<DUZInput>(), ib = b.asObjectOf<DUZInput>();
    if (ia || ib) return ia && ib && ia->isEqual(*ib);
    return a == b;
}
bool equalDictionaries(const std::optional<pf::Dictionary>& a, const std::optional<pf::Dictionary>& b) {
    if (!a || !b) return !a && !b;
    return equalTrees(*a, *b);
}
}  // namespace duz_request_archive_detail
}  // namespace

// ---- response record -------------------------------------------------------------

void DUZResponseRecord::encodeWithCoder(pf::Coder& c) const {
    c.encodeInteger(statusCode, "statusCode");
    duz_request_archive_detail::putText(c, url, "URL");
    c.encodeObject(pf::Value(headers), "headers");
    duz_request_archive_detail::putText(c, mimeType, "MIMEType");
    duz_request_archive_detail::putText(c, textEncodingName, "textEncodingName");
}

pf::ObjectPtr DUZResponseRecord::initWithCoder(pf::Coder& c) {
    auto r = std::make_shared<DUZResponseRecord>();
    if (c.containsValueForKey("statusCode")) r->statusCode = c.decodeInteger("statusCode");
    r->url = c.decodeString("URL");
    if (auto h = c.decodeObject("headers"); h.isDictionary()) r->headers = h.asDictionary();
    r->mimeType = c.decodeString("MIMEType");
    r->textEncodingName = c.decodeString("textEncodingName");
    return r;
}

// ---- identity ------------------------------------------------------------------

std::optional<std::string> DUZRequest::pidMD5() const {
    if (!pid) return std::nullopt;
    return yw::md5Hash(*pid);
}

std::string DUZRequest::identifierDesc() const {
    return std::to_string(content_type) + "_" + rid.value_or("") + "_" + pidMD5().value_or("(null)") + "_" +
           (isPost() ? "POST" : "GET") + "_" + outResultURLString().value_or("(null)");
}

std::string DUZRequest::identifier() const { return yw::md5Hash(identifierDesc()); }

bool DUZRequest::isEqual(const DUZRequest& o) const {
    using namespace duz_request_archive_detail;
    if (&o == this) return true;
    if (isGet() != o.isGet() || isPost() != o.isPost()) return false;
    auto a = outURL(), b = o.outURL();
    if (!a || !b || !sameURLIgnoringQueryOrder(*a, *b)) return false;
    std::size_t hn = headers ? headers->size() : 0, ohn = o.headers ? o.headers->size() : 0;
    if (hn != ohn) return false;
    if (datatype != o.datatype || web != o.web || cookieType != o.cookieType) return false;
    for (std::size_t i = 0; i < hn; ++i)
        if (!(*headers)[i]->isEqual(*(*o.headers)[i])) return false;
    std::size_t in = inputs ? inputs->size() : 0, oin = o.inputs ? o.inputs->size() : 0;
    if (in != oin) return false;
    for (std::size_t i = 0; i < in; ++i)
        if (!(*inputs)[i]->isEqual(*(*o.inputs)[i])) return false;
    if (!equalDictionaries(data, o.data) || !equalDictionaries(files, o.files)) return false;
    if (isGet()) return true;
    return equalText(rid, o.rid);
}

// ---- copies ----------------------------------------------------------------------

void DUZRequest::copyRequestInto(DUZRequest& c) const {
    copyPathInto(c);
    c.pid = pid;
    c.subType = subType;
    c.type = type;
    c.datatype = datatype;
    c.simulate = simulate;
    c.redirect = redirect;
    c.redirectMax = redirectMax;
    c.baseurl = baseurl;
    c.timeout = timeout;
    c.web = web;
    c.cookieType = cookieType;
    c.delay = delay;
    c.anyPage = anyPage;
    c.ctx_simulate = ctx_simulate;
    c.plug_requestType = plug_requestType;
    c.useResponse = useResponse;
    c.content_type = content_type;
    c.allowsCellularAccess = allowsCellularAccess;
    c.interval = interval;
    c.shouldCompressRequestBody = shouldCompressRequestBody;
    c.forward = forward;
    c.urlText = urlText;
    c.method = method;
    c.charsetText = charsetText;
    c.agent = agent;
    c.parser = parser;
    c.format = format;
    c.refURL = refURL;
    c.resultCharset = resultCharset;
    c.urlcharset = urlcharset;
    c.inAgentString = inAgentString;
    c.onLoadScript = onLoadScript;
    c.clickurlText = clickurlText;
    c.curlText = curlText;
    c.finalURL_ = finalURL_;
    c.finalCookieString = finalCookieString;
    c.rid = rid;
    c.responseStr = responseStr;
    c.result_rangeString = result_rangeString;
    c.result_v_rangeString = result_v_rangeString;
    auto deepInputs = [](const std::optional<std::vector<std::shared_ptr<DUZInput>>>& l) {
        std::optional<std::vector<std::shared_ptr<DUZInput>>> out;
        if (!l) return out;
        out.emplace();
        for (auto& i : *l) out->push_back(i ? i->copyInput() : nullptr);
        return out;
    };
    c.inputs = deepInputs(inputs);
    c.headers = deepInputs(headers);
    if (javascript) {
        c.javascript.emplace();
        for (auto& p : *javascript) c.javascript->push_back(p ? p->copyPath() : nullptr);
    }
    c.data = data;
    c.files = files;
    c.css = css;
    c.urlfilter = urlfilter;
    c.splites = splites;
    c.deleteCookiesUrls = deleteCookiesUrls;
    c.dict = dict;
    c.fileList = fileList;
    c.customCookies = customCookies;
    for (auto [from, to] : {std::make_pair(&prepareRequest, &c.prepareRequest), std::make_pair(&afterRequest, &c.afterRequest),
                            std::make_pair(&getVcRequest, &c.getVcRequest), std::make_pair(&submitVcRequest, &c.submitVcRequest),
                            std::make_pair(&checkVcRequest, &c.checkVcRequest)})
        *to = *from ? (*from)->copyRequest() : nullptr;
    c.beforeCondition = beforeCondition ? std::static_pointer_cast<DUZCondition>(beforeCondition->copyNode()) : nullptr;
    c.resultCondition = resultCondition ? std::static_pointer_cast<DUZCondition>(resultCondition->copyNode()) : nullptr;
    c.message = message ? message->copyPath() : nullptr;
    c.prepareExpress = prepareExpress ? prepareExpress->copyExpression() : nullptr;
    c.finalCookies = finalCookies;
    if (response) c.response = std::make_shared<DUZResponseRecord>(*response);
    c.setSite(site());
}

std::shared_ptr<DUZBaseRoot> DUZRequest::copyNode() const {
    auto c = std::make_shared<DUZRequest>();
    copyRequestInto(*c);
    c->setThisBeto(nullptr);
    return c;
}

// ---- archives ------------------------------------------------------------------

void DUZRequest::encodeWithCoder(pf::Coder& c) const {
    using namespace duz_request_archive_detail;
    DUZPath::encodeWithCoder(c);
    c.encodeInteger(interval, "interval");
    putText(c, rid, "rid");
    putText(c, urlText, "url");
    putText(c, method, "method");
    yw::encodeArray(c, asArray(inputs), "inputs");
    yw::encodeArray(c, asArray(headers), "headers");
    putText(c, charsetText, "charset");
    putText(c, agent, "agent");
    c.encodeInteger(type, "type");
    putText(c, parser, "parser");
    putText(c, format, "format");
    c.encodeObject(data ? pf::Value(*data) : pf::Value(), "data");
    yw::encodeDictionary(c, files, "files");
    c.encodeInteger(datatype, "datatype");
    c.encodeBool(forward, "forward");
    c.encodeInteger(simulate, "simulate");
    c.encodeInteger(redirect, "redirect");
    c.encodeInteger(redirectMax, "redirectMax");
    putText(c, resultCharset, "resultCharset");
    putText(c, urlcharset, "urlcharset");
    putObject(c, resultCondition, "resultCondition");
    putObject(c, getVcRequest, "getVcRequest");
    putObject(c, submitVcRequest, "submitVcRequest");
    putObject(c, checkVcRequest, "checkVcRequest");
    putObject(c, beforeCondition, "beforeCondition");
    putObject(c, prepareRequest, "prepareRequest");
    putObject(c, message, "message");
    putObject(c, afterRequest, "afterRequest");
    c.encodeInteger(baseurl, "baseurl");
    yw::encodeArray(c, wordArray(splites), "splites");
    c.encodeInteger(1, "object_version");
    c.encodeFloat(timeout, "timeout");
    yw::encodeArray(c, fileList, "fileList");
    putText(c, inAgentString, "inAgentString");
    c.encodeInteger(web, "web");
    c.encodeInteger(cookieType, "cookieType");
    yw::encodeArray(c, cookieArray(customCookies), "customCookies");
    putObject(c, prepareExpress, "prepareExpress");
    c.encodeInteger(static_cast<std::int64_t>(delay), "delay");
    yw::encodeArray(c, asArray(css), "css");
    yw::encodeArray(c, asArray(javascript), "javascript");
    yw::encodeArray(c, urlfilter, "urlfilter");
    c.encodeInteger(anyPage, "anyPage");
    c.encodeInteger(ctx_simulate, "ctx_simulate");
    yw::encodeArray(c, asArray(deleteCookiesUrls), "deleteCookiesUrls");
    yw::encodeArray(c, wordArray(dict), "dict");
    putText(c, onLoadScript, "onLoadScript");
    putObject(c, response, "response");
    putText(c, responseStr, "responseStr");
    c.encodeObject(pf::Value(useResponse), "useResponse");
    c.encodeObject(pf::Value(content_type), "content_type");
    putText(c, result_rangeString, "result_rangeString");
    putText(c, result_v_rangeString, "result_v_rangeString");
    c.encodeBool(allowsCellularAccess, "allowsCellularAccess");
    c.encodeBool(shouldCompressRequestBody, "shouldCompressRequestBody");
    c.encodeObject(finalCookies ? pf::Value(*finalCookies) : pf::Value(), "finalCookies");
    putText(c, clickurlText, "clickurl");
    putText(c, curlText, "curl");
    putText(c, finalURL_, "finalURL");
    putText(c, finalCookieString, "finalCookieString");
    c.encodeObject(pf::Value(subType), "subType");
}

void DUZRequest::decodeRequest(pf::Coder& c) {
    using namespace duz_request_archive_detail;
    decodePath(c);
    auto has = [&](const char* k) { return c.containsValueForKey(k); };
    auto text = [&](const char* k) { return c.decodeString(k); };
    auto objectOf = [&](const char* k) { return c.decodeObject(k); };
    urlText = text("url");
    method = text("method");
    inputs = objectsOf<DUZInput>(yw::decodeArrayForKey(c, "inputs"));
    headers = objectsOf<DUZInput>(yw::decodeArrayForKey(c, "headers"));
    charsetText = text("charset");
    agent = text("agent");
    type = c.decodeInteger("type");
    parser = text("parser");
    format = text("format");
    if (auto d = objectOf("data"); d.isDictionary()) data = d.asDictionary();
    files = yw::decodeDictionaryForKey(c, "files");
    datatype = c.decodeInt("datatype");
    forward = c.decodeBool("forward");
    simulate = c.decodeInteger("simulate");
    if (has("subType")) subType = c.decodeInteger("subType");
    if (has("response")) {
        // Only our own response record is read; any other class is passed over.
        if (c.storedClassNameForKey("response").value_or("") == "DUZResponseRecord")
            response = c.decodeObject("response").asObjectOf<DUZResponseRecord>();
    }
    if (has("rid")) rid = text("rid");
    if (has("interval")) interval = c.decodeInteger("interval");
    if (has("responseStr")) responseStr = text("responseStr");
    if (has("useResponse")) useResponse = c.decodeBool("useResponse");
    if (has("allowsCellularAccess")) allowsCellularAccess = c.decodeBool("allowsCellularAccess");
    if (has("plug_requestType")) plug_requestType = c.decodeInteger("plug_requestType");
    if (has("redirectMax")) redirectMax = c.decodeInteger("redirectMax");
    if (has("urlcharset")) urlcharset = text("urlcharset");
    if (has("resultCondition")) resultCondition = objectOf("resultCondition").asObjectOf<DUZCondition>();
    if (has("getVcRequest")) getVcRequest = objectOf("getVcRequest").asObjectOf<DUZRequest>();
    if (has("submitVcRequest")) submitVcRequest = objectOf("submitVcRequest").asObjectOf<DUZRequest>();
    if (has("checkVcRequest")) checkVcRequest = objectOf("checkVcRequest").asObjectOf<DUZRequest>();
    if (has("beforeCondition")) beforeCondition = objectOf("beforeCondition").asObjectOf<DUZCondition>();
    if (has("prepareRequest")) prepareRequest = objectOf("prepareRequest").asObjectOf<DUZRequest>();
    if (has("message")) message = objectOf("message").asObjectOf<DUZPath>();
    if (has("afterRequest")) afterRequest = objectOf("afterRequest").asObjectOf<DUZRequest>();
    if (has("baseurl")) baseurl = c.decodeInteger("baseurl");
    if (has("splites")) splites = wordsOf(yw::decodeArrayForKey(c, "splites"));
    if (has("timeout")) timeout = c.decodeFloat("timeout");
    if (has("fileList")) fileList = yw::decodeArrayForKey(c, "fileList");
    if (has("customCookies")) customCookies = cookiesOf(yw::decodeArrayForKey(c, "customCookies"));
    if (has("inAgentString")) inAgentString = text("inAgentString");
    if (has("css")) css = objectsOf<DUZPath>(yw::decodeArrayForKey(c, "css"));
    if (has("javascript")) javascript = objectsOf<DUZPath>(yw::decodeArrayForKey(c, "javascript"));
    if (has("urlfilter")) urlfilter = yw::decodeArrayForKey(c, "urlfilter");
    if (has("anyPage")) anyPage = c.decodeInteger("anyPage");
    if (has("deleteCookiesUrls")) deleteCookiesUrls = objectsOf<DUZPath>(yw::decodeArrayForKey(c, "deleteCookiesUrls"));
    if (has("onLoadScript")) onLoadScript = text("onLoadScript");
    if (has("dict")) dict = wordsOf(yw::decodeArrayForKey(c, "dict"));
    if (has("content_type")) content_type = c.decodeInteger("content_type");
    if (has("result_rangeString")) result_rangeString = text("result_rangeString");
    if (has("result_v_rangeString")) result_v_rangeString = text("result_v_rangeString");
    if (has("shouldCompressRequestBody")) shouldCompressRequestBody = c.decodeBool("shouldCompressRequestBody");
    if (has("finalCookies"))
        if (auto f = objectOf("finalCookies"); f.isArray()) finalCookies = f.asArray();
    if (has("finalCookieString")) finalCookieString = text("finalCookieString");
    std::int64_t version = has("object_version") ? c.decodeInteger("object_version") : 0;
    if (version != 0) redirect = c.decodeInteger("redirect");
    else if (has("redirect")) redirect = c.decodeBool("redirect") ? 2 : 1;
    else redirect = 0;
    if (has("web")) web = c.decodeInteger("web");
    else if (has("isWeb") && c.decodeBool("isWeb")) web = 1;
    cookieType = c.decodeInteger("cookieType");
    std::int64_t d = c.decodeInteger("delay");
    delay = d <= 0 ? 0 : std::min<std::uint64_t>(static_cast<std::uint64_t>(d), kDUZRequestMaxDelay);
    ctx_simulate = c.decodeInteger("ctx_simulate");
    prepareExpress = objectOf("prepareExpress").asObjectOf<DUZExpression>();
    resultCharset = text("resultCharset");
    clickurlText = text("clickurl");
    curlText = text("curl");
    finalURL_ = text("finalURL");
}

pf::ObjectPtr DUZRequest::initWithCoder(pf::Coder& c) {
    auto r = std::make_shared<DUZRequest>();
    r->decodeRequest(c);
    return r;
}

std::optional<pf::Data> DUZRequest::unsafekeyArchiverData() const {
    std::optional<pf::Error> error;
    auto self = std::const_pointer_cast<pf::Object>(weak_from_this().lock());
    pf::Data bytes = self ? archiveRuleNode(self, &error) : pf::Data();
    if (!self || error || bytes.empty()) {
        pf::log::write("DUZRequest keyArchiverData  exception");
        return std::nullopt;
    }
    return bytes;
}

pf::Data DUZRequest::keyArchiverData() const { return unsafekeyArchiverData().value_or(pf::Data()); }

std::shared_ptr<DUZRequest> DUZRequest::DUZRequestFromKeyedArchiverData(const std::optional<pf::Data>& data,
                                                                       const std::shared_ptr<QXSite>& site) {
    if (!data || data->empty()) return nullptr;
    std::optional<pf::Error> error;
    pf::Value root = unarchiveRuleNode(*data, &error);
    if (error) {
        pf::log::write("DUZRequestFromKeyedArchiverData  exception");
        return nullptr;
    }
    auto r = root.asObjectOf<DUZRequest>();
    if (!r) return nullptr;
    r->setSite(site);
    return r;
}

// ---- cookies ---------------------------------------------------------------------

pf::Array DUZRequest::getRequestHeaderCookies() const {
    pf::Array out;
    if (!customCookies) return out;
    for (auto& description : *customCookies) {
        pf::Dictionary entry;
        bool named = false;
        for (auto& p : description) {
            if (!p) continue;
            bindInput(p.get());
            if (!p->name) continue;
            const std::string& n = *p->name;
            auto v = rules::textOf(p->value());
            if (!v && p->force) {
                entry.set(n, pf::Value(std::string()));
                continue;
            }
            if (n == "Name") named = true;
            if (!v) continue;
            if (n == "Value") *v = pf::url::addingPercentEncoding(*v, pf::url::AllowedSet::hostAllowed()).value_or(*v);
            if (n == "replace") entry.set(n, pf::Value(rules::ruleInteger(*v)));
            else entry.set(n, pf::Value(*v));
        }
        if (entry.size() < 2) continue;
        if (!entry.contains("replace")) entry.set("replace", pf::Value(std::int64_t{0}));
        if (named) out.emplace_back(entry);
    }
    return out;
}

void DUZRequest::setWebJSParam(const pf::Value& params) {
    if (!params.isDictionary()) return;
    const auto& d = params.asDictionary();
    if (auto r = rules::textOf(d.get("referrer"))) refURL = r;
    finalCookieString = rules::textOf(d.get("cookie"));
    if (!finalCookies) finalCookies.emplace();
    if (d.get("cookies").isArray())
        for (auto& c : d.get("cookies").asArray()) finalCookies->push_back(c);
    if (auto s = site())
        for (auto& c : s->getTempCookie()) finalCookies->push_back(c);
}

std::shared_ptr<DUZRequest> DUZRequest::requestFromWebUrl(const std::optional<std::string>& url, const pf::Value& params,
                                                          const std::shared_ptr<QXSite>& site) {
    auto r = requestFromUrl(url, std::nullopt, site);
    r->setFinalURL(url);
    r->setWebJSParam(params);
    if (!r->finalCookies) r->finalCookies.emplace();
    if (site)
        for (auto& c : site->getTempCookie()) r->finalCookies->push_back(c);
    return r;
}

void DUZRequest::cleanWebJSParam() {
    finalCookies = pf::Array();
    finalCookieString.reset();
}

// ---- preset responses ------------------------------------------------------------

bool DUZRequest::useSpecifiedResponse(yw::QXWebURLProtocol& w) const {
    if (!responseStr && !responseFileURL && !responseData && !response && !useResponse) return false;
    std::optional<pf::Data> body;
    std::optional<std::string> mime;
    if (responseData) {
        body = responseData;
    } else if (responseStr) {
        body = pf::Data(responseStr->begin(), responseStr->end());
    } else if (responseFileURL) {
        std::ifstream in(*responseFileURL, std::ios::binary);
        if (in) body = pf::Data(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        mime = yw::QXFileUtil::FileMIMEType(*responseFileURL);
    }
    if (response && response->mimeType) mime = response->mimeType;
    if (response) w.setResponseHeader(response->headers);
    w.setResponseMimeType(mime && !mime->empty() ? *mime : std::string("text/html"));
    w.setResponseData(body);
    w.setResponseEncodingIANAName(response && response->textEncodingName ? *response->textEncodingName : std::string("utf-8"));
    w.setResponseDataEncodingIANAName(std::nullopt);
    w.setResponseStatusCode(response ? response->statusCode : 200);
    return true;
}

// ---- simulation and web-view options -----------------------------------------------

bool DUZRequest::shouldSimulate() const {
    if (ctx_simulate == 2) return true;
    if (simulate < 1) return false;
    if (simulate > 1) return true;
    return !DUZCenter::shared().didSimulate(pid.value_or(""));
}

bool DUZRequest::shouldSimulateContent() const {
    if (ctx_simulate == 1) return true;
    auto s = site();
    return s && s->webEncode;
}

namespace {
namespace duz_request_archive_detail {
std::optional<std::string> joinedValues(const DUZRequest& r, const std::optional<DUZPathList>& list) {
    if (!list) return std::nullopt;
    std::string out;
    for (auto& p : *list) {
        if (!p) continue;
        r.updateFunctionParam(p.get());
        if (auto v = rules::textOf(p->value())) out += *v;
    }
    if (out.empty()) return std::nullopt;
    return out;
}
template <class F>
void eachFilterPath(const std::optional<pf::Array>& filter, F&& f) {
    if (!filter) return;
    for (auto& e : *filter) {
        if (auto p = e.asObjectOf<DUZPath>()) f(*p);
        else if (e.isArray())
            for (auto& g : e.asArray())
                if (auto gp = g.asObjectOf<DUZPath>()) f(*gp);
    }
}
std::optional<pf::Dictionary> proxyEntry(const DUZPath& p) {
    if (rules::lowered(p.name.value_or("")) != "regex") return std::nullopt;
    auto v = rules::textOf(p.value());
    if (!v || (p.extend < 3 || p.extend > 5)) return std::nullopt;
    pf::Dictionary d;
    d.set("value", pf::Value(*v));
    d.set("type", pf::Value(p.extend));
    d.set("mime", pf::Value(p.mimeTypeFromId().value_or("")));
    return d;
}
}  // namespace duz_request_archive_detail
}  // namespace

std::optional<std::string> DUZRequest::getWebRequestCSS() const { return duz_request_archive_detail::joinedValues(*this, css); }
std::optional<std::string> DUZRequest::getWebRequestJavaScript() const {
    return duz_request_archive_detail::joinedValues(*this, javascript);
}

std::optional<std::vector<std::string>> DUZRequest::getWebRequestFilterUrl() const {
    std::vector<std::string> out;
    duz_request_archive_detail::eachFilterPath(urlfilter, [&](DUZPath& p) {
        if (rules::lowered(p.name.value_or("")) != "url") return;
        if (auto v = rules::textOf(p.value())) out.push_back(*v);
    });
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::vector<std::string>> DUZRequest::getWebRequestFilterRegUrl() const {
    std::vector<std::string> out;
    duz_request_archive_detail::eachFilterPath(urlfilter, [&](DUZPath& p) {
        if (rules::lowered(p.name.value_or("")) != "regex") return;
        if (auto v = rules::textOf(p.value())) out.push_back(*v);
    });
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<pf::Array> DUZRequest::getWebViewRequestProxyFilterRegUrl() const {
    if (!urlfilter) return std::nullopt;
    pf::Array out;
    for (auto& e : *urlfilter) {
        if (auto p = e.asObjectOf<DUZPath>()) {
            if (auto d = duz_request_archive_detail::proxyEntry(*p)) out.emplace_back(*d);
        } else if (e.isArray()) {
            pf::Array group;
            for (auto& g : e.asArray())
                if (auto gp = g.asObjectOf<DUZPath>())
                    if (auto d = duz_request_archive_detail::proxyEntry(*gp)) group.emplace_back(*d);
            if (!group.empty()) out.emplace_back(group);
        }
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::vector<std::string>> DUZRequest::getWebRequestDeleteCookiesUrls() const {
    if (!deleteCookiesUrls) return std::nullopt;
    std::vector<std::string> out;
    for (auto& p : *deleteCookiesUrls)
        if (p)
            if (auto v = rules::textOf(p->value())) out.push_back(*v);
    if (out.empty()) return std::nullopt;
    return out;
}

std::string scriptStringLiteral(const std::string& text) {
    std::string out = "\"";
    for (unsigned char ch : text) {
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '<': out += "\\u003c"; break;  // no "</script>" can close the block
            default:
                if (ch < 0x20) {
                    char b[8];
                    std::snprintf(b, sizeof b, "\\u%04x", ch);
                    out += b;
                } else {
                    out += static_cast<char>(ch);
                }
        }
    }
    // U+2028 and U+2029 end lines in older script engines.
    std::string fixed;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i + 2 < out.size() && static_cast<unsigned char>(out[i]) == 0xE2 && static_cast<unsigned char>(out[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(out[i + 2]) == 0xA8 || static_cast<unsigned char>(out[i + 2]) == 0xA9)) {
            fixed += static_cast<unsigned char>(out[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            fixed += out[i];
        }
    }
    return fixed + "\"";
}

}  // namespace lunvex
