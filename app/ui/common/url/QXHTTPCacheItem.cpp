#include "app/ui/common/url/QXHTTPCacheItem.h"

namespace lunvex {

namespace qx_http_cache_item_detail {
const pf::CodingRegistration itemRegistration("QXHTTPCacheItem", &QXHTTPCacheItem::initWithCoder);
const pf::CodingRegistration responseRegistration("NSHTTPURLResponse", &QXURLResponseObject::initWithCoder);
}  // namespace qx_http_cache_item_detail

void QXHTTPCacheItem::encodeWithCoder(pf::Coder& coder) const {
    coder.encodeObject(data, "data");
    coder.encodeObject(date, "date");
    coder.encodeObject(header, "header");
    coder.encodeObject(pf::Value(key), "key");
}

pf::ObjectPtr QXHTTPCacheItem::initWithCoder(pf::Coder& coder) {
    auto item = std::make_shared<QXHTTPCacheItem>();
    item->data = coder.decodeObject("data");
    item->date = coder.decodeObject("date");
    item->header = coder.decodeObject("header");
    item->key = coder.decodeString("key").value_or("");
    return item;
}

std::shared_ptr<QXHTTPCacheItem> QXHTTPCacheItem::copy() const {
    // Values are copied by value already; object handles inside stay shared,
    // as the values they stand for are immutable here.
    auto item = std::make_shared<QXHTTPCacheItem>();
    item->key = key;
    item->header = header;
    item->data = data;
    item->date = date;
    return item;
}

void QXURLResponseObject::encodeWithCoder(pf::Coder& coder) const {
    coder.encodeString(response.url.absoluteString(), "url");
    coder.encodeInteger(response.statusCode, "statusCode");
    coder.encodeInteger(response.expectedContentLength, "expectedContentLength");
    coder.encodeString(response.mimeType, "mimeType");
    coder.encodeString(response.textEncodingName, "textEncodingName");
    pf::Array fields;
    for (const auto& field : response.headers.fields()) {
        pf::Array pair;
        pair.emplace_back(field.first);
        pair.emplace_back(field.second);
        fields.emplace_back(std::move(pair));
    }
    coder.encodeArray(fields, "headers");
}

pf::ObjectPtr QXURLResponseObject::initWithCoder(pf::Coder& coder) {
    auto out = std::make_shared<QXURLResponseObject>();
    if (auto u = pf::URL::parse(coder.decodeString("url").value_or(""))) out->response.url = *u;
    out->response.statusCode = coder.decodeInt("statusCode");
    out->response.expectedContentLength = coder.decodeInteger("expectedContentLength");
    out->response.mimeType = coder.decodeString("mimeType").value_or("");
    out->response.textEncodingName = coder.decodeString("textEncodingName").value_or("");
    if (auto fields = coder.decodeArrayOfObjects("headers")) {
        for (const auto& f : *fields) {
            if (!f.isArray() || f.asArray().size() != 2) continue;
            const auto& pair = f.asArray();
            if (pair[0].isString() && pair[1].isString())
                out->response.headers.append(pair[0].asString(), pair[1].asString());
        }
    }
    return out;
}

}  // namespace lunvex
