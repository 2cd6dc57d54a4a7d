#pragma once
// QXFRegexFiler: one URL filter of a site plug-in. It answers whether a URL
// about to load while a page of the site is shown is caught by the site's
// rules: by literal prefix (type 0), by expression (1), or by expression
// only on main pages whose host matches (2) or does not match (3). Patterns
// are kept as text and compiled on each test. Built once, then only read.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"
#include "foundation/url/URL.h"
#include "foundation/value/Value.h"

namespace lunvex {

class QXFRegexFiler : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "QXFRegexFiler";
    std::string className() const override { return kClassName; }

    std::int64_t rfType = 0;
    std::optional<std::string> domainRegx;
    // Created empty on first read.
    pf::Array& furlRegxs();
    pf::Array& domainRegxs();
    void setFurlRegxs(pf::Array list) { furlRegxs_ = std::move(list); }
    void setDomainRegxs(pf::Array list) { domainRegxs_ = std::move(list); }

    bool filerUrl(const std::optional<pf::URL>& url, const std::optional<pf::URL>& mainURL);
    // Keys in sorted order, so a digest of its JSON text is stable.
    pf::Dictionary jsonDict() const;

    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

private:
    bool anyURLExpression(const std::string& url);
    std::optional<pf::Array> furlRegxs_, domainRegxs_;
};

}  // namespace lunvex
