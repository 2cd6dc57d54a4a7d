#pragma once
// QXHTTPCacheItem: one cached response (header and data) under its key, with
// the time either was last set. Archivable; copies copy all four values.
#include <string>

#include "foundation/archive/Coder.h"
#include "foundation/http/HTTPURLResponse.h"
#include "foundation/value/Date.h"

namespace lunvex {

class QXHTTPCacheItem : public pf::Object, public pf::Coding {
public:
    std::string className() const override { return "QXHTTPCacheItem"; }
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    std::shared_ptr<QXHTTPCacheItem> copy() const;

    std::string key;
    pf::Value header;
    pf::Value data;
    pf::Value date;  // a date, or null before the first set
};
using QXHTTPCacheItemPtr = std::shared_ptr<QXHTTPCacheItem>;

// An archivable URL response (plain or HTTP) for the response cache.
class QXURLResponseObject : public pf::Object, public pf::Coding {
public:
    explicit QXURLResponseObject(pf::HTTPURLResponse response = {}) : response(std::move(response)) {}
    std::string className() const override { return "NSHTTPURLResponse"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"NSURLResponse"}; }
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

    pf::HTTPURLResponse response;
};
using QXURLResponseObjectPtr = std::shared_ptr<QXURLResponseObject>;

}  // namespace lunvex
