#include "YWKit/Network/Client/HTTPRequestSerializer.h"

#include <glib.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>

#include "YWKit/Network/NetworkText.h"
#include "foundation/files/Bundle.h"
#include "foundation/http/URLError.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/value/JSON.h"
#include "YWKit/Network/NSString+HttpUserAgent.h"
#include "YWKit/Network/QXHttpUserAgent.h"
#include "YWKit/Network/QXQueryStringPair.h"

namespace yw {

namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

bool isASCII(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c < 128; });
}

std::string transliteratedToASCII(const std::string& agent) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
        "Any-Latin; Latin-ASCII; [:^ASCII:] Remove", UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !t) return agent;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(agent);
    t->transliterate(text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The agent a serializer starts with when it names none itself.
std::string fallbackUserAgent() {
    const pf::Bundle& bundle = pf::Bundle::main();
    pf::Value exe = bundle.objectForInfoDictionaryKey("CFBundleExecutable");
    std::string name = exe.isString() && !exe.asString().empty() ? exe.asString() : bundle.bundleIdentifier();
    pf::Value shortVersion = bundle.objectForInfoDictionaryKey("CFBundleShortVersionString");
    pf::Value build = bundle.objectForInfoDictionaryKey("CFBundleVersion");
    std::string version = shortVersion.isString() ? shortVersion.asString() : build.isString() ? build.asString() : "";
    char scale[16];
    std::snprintf(scale, sizeof scale, "%0.2f", 1.0);
    return name + "/" + version + " (" + pf::system::modelName() + "; iOS " + pf::system::osVersion() + "; Scale/" + scale + ")";
}

}  // namespace

std::string acceptLanguageHeaderValue() {
    std::vector<std::string> languages;
    for (const gchar* const* n = g_get_language_names(); n && *n; ++n) {
        std::string name = *n;
        if (name == "C" || name == "POSIX" || name.find_first_of(".@") != std::string::npos) continue;
        std::replace(name.begin(), name.end(), '_', '-');
        if (std::find(languages.begin(), languages.end(), name) == languages.end()) languages.push_back(name);
    }
    if (languages.empty()) languages.push_back("en");
    std::string out;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        double q = 1.0 - 0.1 * static_cast<double>(i);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0.1g", q);
        if (!out.empty()) out += ", ";
        out += languages[i] + ";q=" + buf;
        if (q <= 0.5 + 1e-9) break;
    }
    return out;
}

HTTPRequestSerializer::HTTPRequestSerializer() = default;
HTTPRequestSerializer::~HTTPRequestSerializer() = default;

std::shared_ptr<HTTPRequestSerializer> HTTPRequestSerializer::create() {
    auto s = std::make_shared<HTTPRequestSerializer>();
    s->setUpDefaultHeaders();
    return s;
}

void HTTPRequestSerializer::setUpDefaultHeaders() {
    setValue(acceptLanguageHeaderValue(), "Accept-Language");
    std::string agent;
    if (auto own = defaultUserAgent()) {
        agent = *own;
    } else {
        agent = fallbackUserAgent();
        agent = addUserAgentSuffix_AF(agent).value_or(agent);
    }
    if (!isASCII(agent)) agent = transliteratedToASCII(agent);
    setValue(agent, "User-Agent");
}

std::optional<std::string> HTTPRequestSerializer::defaultUserAgent() const {
    return QXHttpUserAgent::shareAppUserAgent()->appWebClientModalUseragent();
}

#define YW_SETTING(setter, field, key)             \
    void HTTPRequestSerializer::setter(decltype(field) v) { \
        std::lock_guard lk(mutex_);                \
        field = v;                                 \
        changed_.insert(key);                      \
    }
YW_SETTING(setAllowsCellularAccess, allowsCellularAccess_, "allowsCellularAccess")
YW_SETTING(setCachePolicy, cachePolicy_, "cachePolicy")
YW_SETTING(setHTTPShouldHandleCookies, shouldHandleCookies_, "HTTPShouldHandleCookies")
YW_SETTING(setHTTPShouldUsePipelining, shouldUsePipelining_, "HTTPShouldUsePipelining")
YW_SETTING(setNetworkServiceType, networkServiceType_, "networkServiceType")
YW_SETTING(setTimeoutInterval, timeoutInterval_, "timeoutInterval")
#undef YW_SETTING

pf::HTTPHeaders HTTPRequestSerializer::HTTPRequestHeaders() const {
    std::lock_guard lk(mutex_);
    return headers_;
}

void HTTPRequestSerializer::setValue(const std::optional<std::string>& value, const std::string& field) {
    std::lock_guard lk(mutex_);
    headers_.set(field, value);
}

std::optional<std::string> HTTPRequestSerializer::valueForHTTPHeaderField(const std::string& field) const {
    std::lock_guard lk(mutex_);
    return headers_.value(field);
}

void HTTPRequestSerializer::setAuthorizationHeaderFieldWithUsername(const std::string& user,
                                                                    const std::string& password) {
    setValue("Basic " + base64Line(user + ":" + password), "Authorization");
}

void HTTPRequestSerializer::clearAuthorizationHeader() { setValue(std::nullopt, "Authorization"); }

void HTTPRequestSerializer::setDefaultHeaderRequest(pf::URLRequest& request) const {
    pf::HTTPHeaders defaults = HTTPRequestHeaders();
    for (const auto& [name, value] : defaults.fields())
        if (!request.valueForHTTPHeaderField(name)) request.setValue(value, name);
}

void HTTPRequestSerializer::setCommonHeaderRequest(pf::URLRequest& request) const {
    std::lock_guard lk(mutex_);
    if (changed_.count("cachePolicy")) request.cachePolicy = cachePolicy_;
    if (changed_.count("HTTPShouldHandleCookies")) request.shouldHandleCookies = shouldHandleCookies_;
    if (changed_.count("timeoutInterval")) request.timeoutInterval = timeoutInterval_;
    // Cellular access, pipelining and the service type have no counterpart in pf::URLRequest.
}

pf::URLRequest& HTTPRequestSerializer::multipartFormRequest(pf::URLRequest& request, pf::StringEncoding encoding,
                                                            const MultipartBodyBlock& block) const {
    MultipartFormData form(encoding);
    if (block) block(form);
    form.finishRequest(request);
    return request;
}

std::optional<pf::URLRequest> HTTPRequestSerializer::requestWithMethod(const std::string& method,
                                                                       const std::string& URLString,
                                                                       const pf::Value& parameters,
                                                                       pf::ErrorOut error) const {
    auto url = pf::URL::parse(URLString);
    if (!url || !url->hasScheme()) {
        if (error) *error = pf::makeURLError(pf::URLErrorBadURL, "unsupported URL", URLString);
        return std::nullopt;
    }
    pf::URLRequest request(*url);
    request.method = method;
    setCommonHeaderRequest(request);
    return requestBySerializingRequest(request, parameters, error);
}

std::optional<pf::URLRequest> HTTPRequestSerializer::multipartFormRequestWithMethod(
    const std::string& method, const std::string& URLString, const pf::Value& parameters,
    const MultipartBodyBlock& block, pf::ErrorOut error) const {
    auto request = requestWithMethod(method, URLString, pf::Value(), error);
    if (!request) return std::nullopt;
    MultipartFormData form(stringEncoding);
    if (parameters.isDictionary() || parameters.isArray()) {
        for (const auto& pair : QXQueryStringPairsFromKeyAndValue(std::nullopt, parameters, stringEncoding)) {
            std::string value = pair.value.isData() ? pair.value.asData().toString() : QXQueryStringTextForm(pair.value);
            form.appendPartWithFormData(pf::Data(value), QXQueryStringTextForm(pair.field));
        }
    }
    if (block) block(form);
    if (!form.finishRequest(*request, error)) return std::nullopt;
    return request;
}

std::optional<pf::URLRequest> HTTPRequestSerializer::requestBySerializingRequest(const pf::URLRequest& source,
                                                                                 const pf::Value& parameters,
                                                                                 pf::ErrorOut) const {
    pf::URLRequest request = source;
    setDefaultHeaderRequest(request);
    std::optional<std::string> query;
    if (!parameters.isNull()) query = QXQueryStringFromParameters(parameters, stringEncoding);
    if (HTTPMethodsEncodingParametersInURI.count(upper(request.method))) {
        if (query && !query->empty()) {
            std::string text = request.url.absoluteString() + (request.url.query() ? "&" : "?") + *query;
            if (auto url = pf::URL::parse(text)) request.url = *url;
        }
    } else {
        std::string body = query.value_or("");
        if (!request.valueForHTTPHeaderField("Content-Type"))
            request.setValue("application/x-www-form-urlencoded", "Content-Type");
        request.body = pf::Data(body);
    }
    return request;
}

std::shared_ptr<JSONRequestSerializer> JSONRequestSerializer::create() {
    auto s = std::make_shared<JSONRequestSerializer>();
    s->setUpDefaultHeaders();
    return s;
}

std::optional<pf::URLRequest> JSONRequestSerializer::requestBySerializingRequest(const pf::URLRequest& source,
                                                                                 const pf::Value& parameters,
                                                                                 pf::ErrorOut error) const {
    if (HTTPMethodsEncodingParametersInURI.count(upper(source.method)))
        return HTTPRequestSerializer::requestBySerializingRequest(source, parameters, error);
    pf::URLRequest request = source;
    setDefaultHeaderRequest(request);
    if (!parameters.isNull()) {
        auto json = pf::jsonSerialize(parameters, {}, error);
        if (!json) return std::nullopt;
        if (!request.valueForHTTPHeaderField("Content-Type")) request.setValue("application/json", "Content-Type");
        request.body = pf::Data(*json);
    }
    return request;
}

}  // namespace yw
