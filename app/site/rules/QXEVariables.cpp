#include "app/site/rules/QXEVariables.h"

#include <cstdio>
#include <random>

#include "YWKit/Category/NS_Category/NSCoder+QXArchive.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/site/rules/RuleSupport.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace lunvex {

namespace {
namespace qxe_variables_detail {
std::uint32_t random32() {
    thread_local std::mt19937 engine{std::random_device{}()};
    return static_cast<std::uint32_t>(engine());
}
std::uint32_t rnd(std::uint32_t n) { return random32() % n; }
std::string fmt(const char* f, unsigned a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}
std::string fmt2(const char* f, unsigned a, unsigned b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}
pf::Dictionary queryPairs(const std::string& text, char separator) {
    pf::Dictionary out;
    for (const auto& piece : rules::splitText(text, std::string(1, separator))) {
        if (piece.empty()) continue;
        auto eq = piece.find('=');
        std::string k = eq == std::string::npos ? piece : piece.substr(0, eq);
        std::string v = eq == std::string::npos ? "" : piece.substr(eq + 1);
        if (!k.empty()) out.set(k, pf::Value(v));
    }
    return out;
}
void registerVariableClasses() {
    static const pf::CodingRegistration a("QXEVariables", &QXEVariables::initWithCoder);
    static const pf::CodingRegistration b("QXELocalVariables", &QXELocalVariables::initWithCoder);
    static const pf::CodingRegistration c("QXESuperGlobalVariables", &QXESuperGlobalVariables::initWithCoder);
}
const bool kVariableClassesRegistered = (registerVariableClasses(), true);
}  // namespace qxe_variables_detail
}  // namespace


QXRunVariables& QXEVariables::others() const {
    if (!others_) others_ = std::make_shared<QXRunVariables>();
    return *others_;
}

std::string QXEVariables::randomZeroToTen() const { return qxe_variables_detail::fmt("%d", qxe_variables_detail::rnd(10)); }
std::string QXEVariables::randomText() const { return qxe_variables_detail::fmt("%05u", 10000 + qxe_variables_detail::rnd(89999)); }
std::string QXEVariables::random3Text() const { return qxe_variables_detail::fmt("%03u", 100 + qxe_variables_detail::rnd(899)); }
std::string QXEVariables::randomText7() const { return qxe_variables_detail::fmt("%07u", 1000000 + qxe_variables_detail::rnd(8999999)); }
std::string QXEVariables::randomText15() const { return qxe_variables_detail::fmt2("%07u%08u", 1000000 + qxe_variables_detail::rnd(8999999), 10000000 + qxe_variables_detail::rnd(89999999)); }
std::string QXEVariables::randomText16() const { return qxe_variables_detail::fmt2("%08u%08u", 10000000 + qxe_variables_detail::rnd(89999999), 10000000 + qxe_variables_detail::rnd(89999999)); }
std::string QXEVariables::randomText20() const {
    return qxe_variables_detail::fmt2("%08u%08u", 10000000 + qxe_variables_detail::rnd(89999999), 10000000 + qxe_variables_detail::rnd(89999999)) + qxe_variables_detail::fmt("%04u", 1000 + qxe_variables_detail::rnd(8999));
}
std::string QXEVariables::datetime() const {
    return std::to_string(static_cast<unsigned long long>(pf::Date::now().secondsSince1970));
}
std::string QXEVariables::datetime12() const { return datetime() + "00"; }
std::string QXEVariables::datetime13() const { return datetime() + random3Text(); }
std::string QXEVariables::datetime10() const {
    std::string d = datetime();
    if (d.size() < 10) d = datetime13();
    if (d.size() > 10) d = d.substr(0, 10);
    return d;
}

pf::Value QXEVariables::valueForKey(const std::string& key) const {
    if (key == "randomZeroToTen") return randomZeroToTen();
    if (key == "randomText") return randomText();
    if (key == "random3Text") return random3Text();
    if (key == "randomText7") return randomText7();
    if (key == "randomText15") return randomText15();
    if (key == "randomText16") return randomText16();
    if (key == "randomText20") return randomText20();
    if (key == "datetime") return datetime();
    if (key == "datetime12") return datetime12();
    if (key == "datetime13") return datetime13();
    if (key == "datetime10") return datetime10();
    if (key == "signature") return signature;
    if (key == "others") return pf::Value(others().snapshot());
    return pf::Value();
}

void QXEVariables::encodeWithCoder(pf::Coder& coder) const {
    yw::encodeMutableDictionary(coder, others_ ? std::optional<pf::Dictionary>(others_->snapshot()) : std::nullopt, "others");
}

void QXEVariables::decodeBase(pf::Coder& coder) {
    if (auto d = yw::decodeMutableDictionaryForKey(coder, "others"); d && !d->empty()) others().merge(*d);
}

pf::ObjectPtr QXEVariables::initWithCoder(pf::Coder& coder) {
    auto v = std::make_shared<QXEVariables>();
    v->decodeBase(coder);
    return v;
}

std::shared_ptr<QXEVariables> QXEVariables::copyVariables() const {
    auto c = std::make_shared<QXEVariables>();
    if (others_) c->others().merge(others_->snapshot());
    return c;
}

// ---- run-global variables ----

QXRunVariables& QXESuperGlobalVariables::web() const {
    if (!web_) web_ = std::make_shared<QXRunVariables>();
    return *web_;
}

pf::Value QXESuperGlobalVariables::valueForKey(const std::string& key) const {
    if (key == "web") return pf::Value(web().snapshot());
    return QXEVariables::valueForKey(key);
}

void QXESuperGlobalVariables::encodeWithCoder(pf::Coder& coder) const {
    QXEVariables::encodeWithCoder(coder);
    if (web_) coder.encodeData(pf::KeyedArchiver::archivedData(pf::Value(web_->snapshot())), "web");
    else coder.encodeObject(pf::Value(), "web");
}

pf::ObjectPtr QXESuperGlobalVariables::initWithCoder(pf::Coder& coder) {
    auto v = std::make_shared<QXESuperGlobalVariables>();
    v->decodeBase(coder);
    if (auto data = coder.decodeData("web"); data && !data->empty()) {
        pf::Value d = pf::KeyedUnarchiver::unarchivedObject(pf::propertyListClasses(), *data);
        if (d.isDictionary() && !d.asDictionary().empty()) v->web().merge(d.asDictionary());
    }
    return v;
}

std::shared_ptr<QXEVariables> QXESuperGlobalVariables::copyVariables() const {
    auto c = std::make_shared<QXESuperGlobalVariables>();
    if (others_) c->others().merge(others_->snapshot());
    if (web_) c->web().merge(web_->snapshot());
    return c;
}

// ---- local variables ----

std::optional<std::string> QXELocalVariables::url() const {
    std::lock_guard<std::mutex> lock(urlMutex_);
    return url_;
}

pf::Dictionary& QXELocalVariables::urlparam() { return urlparam_; }

void QXELocalVariables::setURLV(const pf::Value& value, const std::string& key) {
    if (key.empty()) return;
    if (value.isNull()) urlparam_.remove(key);
    else if (value.isString()) urlparam_.set(key, value);
    else urlparam_.set(key, pf::Value(value.description()));
}

void QXELocalVariables::setUrl(const std::optional<std::string>& text) {
    std::lock_guard<std::mutex> lock(urlMutex_);
    if (text == url_) return;
    urlparam_.clear();
    url_ = text;
    if (!text) return;
    auto parsed = yw::URLWithCommonString(std::string_view(*text));
    if (!parsed) return;
    const pf::URL& u = *parsed;
    auto put = [&](const char* k, const std::optional<std::string>& v) {
        if (v) urlparam_.set(k, pf::Value(*v));
    };
    std::string abs = u.absoluteString();
    put("scheme", u.scheme());
    if (u.scheme()) put("resource", abs.substr(u.scheme()->size() + 1));
    put("host", u.host());
    if (u.port()) urlparam_.set("port", pf::Value(std::to_string(*u.port())));
    put("user", u.user());
    put("password", u.password());
    std::string path = u.path();
    std::string parameter;
    if (auto semi = path.rfind(';'); semi != std::string::npos && path.find('/', semi) == std::string::npos) {
        parameter = path.substr(semi + 1);
        path = path.substr(0, semi);
    }
    urlparam_.set("path", pf::Value(path));
    put("fragment", u.fragment());
    if (!parameter.empty()) urlparam_.set("parameter", pf::Value(parameter));
    put("query", u.query());
    urlparam_.set("relativepath", pf::Value(path));
    std::string last = path;
    if (auto slash = path.rfind('/'); slash != std::string::npos && path != "/") last = path.substr(slash + 1);
    std::string extension;
    if (auto dot = last.rfind('.'); dot != std::string::npos && dot > 0) extension = last.substr(dot + 1);
    urlparam_.set("extension", pf::Value(extension));
    urlparam_.set("lastpath", pf::Value(last));
    std::string noExt = abs;
    if (!extension.empty()) {
        std::string encodedPath = u.encodedPath();
        auto pos = abs.find(encodedPath);
        if (pos != std::string::npos && encodedPath.size() > extension.size() + 1 &&
            rules::hasSuffix(encodedPath, "." + extension))
            noExt = abs.substr(0, pos + encodedPath.size() - extension.size() - 1);
    }
    urlparam_.set("noextensionurl", pf::Value(noExt));
    std::string noExLast = last;
    if (!extension.empty()) noExLast = last.substr(0, last.size() - extension.size() - 1);
    urlparam_.set("noexlastpath", pf::Value(noExLast));
    urlparam_.set("isjsurl", pf::Value(rules::lowered(u.scheme().value_or("")) == "javascript" ? "1" : "0"));
    if (u.scheme() && u.host()) {
        std::string base = *u.scheme() + "://" + *u.host();
        if (u.port()) base += ":" + std::to_string(*u.port());
        urlparam_.set("baseurl", pf::Value(base + "/"));
        urlparam_.set("basepathurl", pf::Value(base + path));
    }
    // Path components: the leading "/" of an absolute path is component 0.
    std::vector<std::string> components;
    if (!path.empty() && path[0] == '/') components.push_back("/");
    for (const auto& c : rules::splitText(path, "/"))
        if (!c.empty()) components.push_back(c);
    for (std::size_t i = 0; i < components.size(); ++i)
        urlparam_.set("component_" + std::to_string(i), pf::Value(components[i]));
    if (u.query())
        for (const auto& [k, v] : qxe_variables_detail::queryPairs(rules::lowered(*u.query()), '&')) urlparam_.set("query_" + k, v);
    if (u.fragment())
        for (const auto& [k, v] : qxe_variables_detail::queryPairs(rules::lowered(*u.fragment()), '&')) urlparam_.set("fragment_" + k, v);
    if (!parameter.empty())
        for (const auto& [k, v] : qxe_variables_detail::queryPairs(rules::lowered(parameter), ';')) urlparam_.set("para_" + k, v);
}

pf::Date QXELocalVariables::date() const {
    if (!date_) date_ = pf::Date::now();
    return *date_;
}

pf::Dictionary& QXELocalVariables::jsothers() {
    if (!jsothers_) jsothers_.emplace();
    return *jsothers_;
}

std::int64_t QXELocalVariables::loadingpage() const {
    auto v = vobject.lock();
    return v ? v->valueForKey("loadingpage").integerValue() : -1;
}
std::int64_t QXELocalVariables::child_loadingpage() const {
    auto v = vobject.lock();
    return v ? v->valueForKey("child_loadingpage").integerValue() : -1;
}

pf::Value QXELocalVariables::valueForKey(const std::string& key) const {
    auto* self = const_cast<QXELocalVariables*>(this);
    if (key == "requesturl") return requesturl;
    if (key == "url") return url() ? pf::Value(*url()) : pf::Value();
    if (key == "urlparam") return pf::Value(urlparam_);
    if (key == "requestheader") return pf::Value(requestheader);
    if (key == "requestparams") return pf::Value(requestparams);
    if (key == "vobject") return pf::Value(vobject.lock());
    if (key == "cookies") return pf::Value(cookies);
    if (key == "allcookies") return pf::Value(allcookies);
    if (key == "cookie") return cookie;
    if (key == "idx") return pf::Value(static_cast<std::int64_t>(idx));
    if (key == "deep") return pf::Value(static_cast<std::int64_t>(deep));
    if (key == "date") return pf::Value(date());
    if (key == "jsothers") return pf::Value(self->jsothers());
    if (key == "storage") return storage;
    if (key == "browser") return pf::Value(browser);
    if (key == "response") return response;
    if (key == "loadingpage") return pf::Value(loadingpage());
    if (key == "child_loadingpage") return pf::Value(child_loadingpage());
    if (key == "currentsid") return pf::Value(static_cast<std::int64_t>(currentsid()));
    return QXEVariables::valueForKey(key);
}

pf::ObjectPtr QXELocalVariables::initWithCoder(pf::Coder& coder) {
    auto v = std::make_shared<QXELocalVariables>();
    v->decodeBase(coder);
    return v;
}

std::shared_ptr<QXEVariables> QXELocalVariables::copyVariables() const {
    auto c = std::make_shared<QXELocalVariables>();
    if (others_) c->others().merge(others_->snapshot());
    return c;
}

}  // namespace lunvex
