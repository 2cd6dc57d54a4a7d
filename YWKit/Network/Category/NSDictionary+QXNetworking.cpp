#include "YWKit/Network/Category/NSDictionary+QXNetworking.h"

#include <strings.h>

#include "YWKit/Network/Category/NSString+QXNetworking.h"
#include "YWKit/QXUtils/QXLog.h"
#include "foundation/value/JSON.h"
#include "foundation/value/PropertyList.h"

namespace yw {

namespace {

bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

void logEncodingError(const std::optional<pf::Error>& error) {
    std::string text = error ? error->localizedDescription() : std::string("(null)");
    QXLog::file(__FILE__, __func__, __LINE__, "JSON Parsing Error: %s", text.c_str());
}

}  // namespace

const pf::Value* objectForCaseInsensitiveKey(const pf::Dictionary& dict, const std::string& key) {
    for (const auto& [k, v] : dict)
        if (equalsNoCase(k, key)) return &v;
    return nullptr;
}

void setObjectForCaseInsensitiveKey(pf::Dictionary& dict, pf::Value object, const std::string& key) {
    for (const auto& [k, v] : dict) {
        if (equalsNoCase(k, key)) {
            std::string existing = k;
            dict.set(existing, std::move(object));
            return;
        }
    }
    dict.set(key, std::move(object));
}

std::string urlEncodedKeyValueString(const pf::Dictionary& dict) {
    std::string out;
    for (const auto& [k, v] : dict) {
        out += mk_urlEncodedString(k);
        out += '=';
        out += v.isString() ? mk_urlEncodedString(v.asString()) : v.description();
        out += '&';
    }
    if (!out.empty()) out.pop_back();
    return out;
}

std::optional<std::string> jsonEncodedKeyValueString(const pf::Dictionary& dict) {
    std::optional<pf::Error> error;
    auto text = pf::jsonSerialize(pf::Value(dict), {}, &error);
    if (!text) logEncodingError(error);
    return text;
}

std::optional<std::string> plistEncodedKeyValueString(const pf::Dictionary& dict) {
    std::optional<pf::Error> error;
    auto data = pf::plistSerialize(pf::Value(dict), pf::PropertyListFormat::XML, &error);
    if (!data) {
        logEncodingError(error);
        return std::nullopt;
    }
    return data->toString();
}

}  // namespace yw
