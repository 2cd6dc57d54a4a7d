#include "app/site/center/QXFRegexFiler.h"

#include "YWKit/Category/NS_Category/NSCoder+QXArchive.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"

namespace lunvex {

namespace {
namespace regex_filer_detail {

const pf::CodingRegistration registration(QXFRegexFiler::kClassName, &QXFRegexFiler::initWithCoder);

bool matches(const std::optional<std::string>& text, const pf::Value& pattern) {
    return text && pattern.isString() && yw::qx_isMatchedByRegex(*text, pattern.asString());
}

}  // namespace regex_filer_detail
}  // namespace

using namespace regex_filer_detail;

pf::Array& QXFRegexFiler::furlRegxs() {
    if (!furlRegxs_) furlRegxs_.emplace();
    return *furlRegxs_;
}

pf::Array& QXFRegexFiler::domainRegxs() {
    if (!domainRegxs_) domainRegxs_.emplace();
    return *domainRegxs_;
}

bool QXFRegexFiler::anyURLExpression(const std::string& url) {
    for (const auto& pattern : furlRegxs())
        if (matches(url, pattern)) return true;
    return false;
}

bool QXFRegexFiler::filerUrl(const std::optional<pf::URL>& url, const std::optional<pf::URL>& mainURL) {
    if (!url) return false;
    const std::string& text = url->absoluteString();
    switch (rfType) {
    case 0:
        for (const auto& entry : furlRegxs()) {
            if (!entry.isString() || entry.asString().empty()) continue;
            if (text.compare(0, entry.asString().size(), entry.asString()) == 0) return true;
        }
        return false;
    case 1:
        return anyURLExpression(text);
    case 2:
    case 3: {
        if (!mainURL) return false;
        const std::optional<std::string> host = mainURL->host();
        bool hostMatched = false;
        if (domainRegx) {
            hostMatched = matches(host, pf::Value(*domainRegx));
        } else {
            if (domainRegxs().empty()) return false;
            for (const auto& pattern : domainRegxs())
                if (matches(host, pattern)) {
                    hostMatched = true;
                    break;
                }
        }
        const bool tryURL = rfType == 2 ? hostMatched : !hostMatched;
        return tryURL && anyURLExpression(text);
    }
    default:
        return false;
    }
}

pf::Dictionary QXFRegexFiler::jsonDict() const {
    pf::Dictionary d;
    if (domainRegx) d.set("domainRegx", pf::Value(*domainRegx));
    if (domainRegxs_) d.set("domainRegxs", pf::Value(*domainRegxs_));
    if (furlRegxs_) d.set("furlRegxs", pf::Value(*furlRegxs_));
    d.set("rfType", pf::Value(rfType));
    return d;
}

void QXFRegexFiler::encodeWithCoder(pf::Coder& c) const {
    c.encodeInteger(rfType, "rfType");
    if (domainRegx) c.encodeString(*domainRegx, "domainRegx");
    yw::encodeArray(c, furlRegxs_.value_or(pf::Array()), "furlRegxs");
    yw::encodeArray(c, domainRegxs_.value_or(pf::Array()), "domainRegxs");
}

pf::ObjectPtr QXFRegexFiler::initWithCoder(pf::Coder& c) {
    auto f = std::make_shared<QXFRegexFiler>();
    f->rfType = c.decodeInteger("rfType");
    f->domainRegx = c.decodeString("domainRegx");
    if (auto list = yw::decodeArrayForKey(c, "furlRegxs"))
        for (const auto& v : *list) f->furlRegxs().push_back(v);
    if (auto list = yw::decodeArrayForKey(c, "domainRegxs"))
        for (const auto& v : *list) f->domainRegxs().push_back(v);
    return f;
}

}  // namespace lunvex
