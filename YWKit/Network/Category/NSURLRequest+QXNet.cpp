#include "YWKit/Network/Category/NSURLRequest+QXNet.h"

#include "YWKit/Network/Category/NSString+QXNetworking.h"
#include "YWKit/QXUtils/QXLog.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/value/JSON.h"

namespace yw {

std::optional<std::string> cacheKey(const pf::URLRequest& request) {
    pf::Data buffer;
    auto append = [&buffer](std::string_view bytes) { buffer.insert(buffer.end(), bytes.begin(), bytes.end()); };
    if (!request.method.empty() && !request.url.absoluteString().empty()) {
        append(request.method);
        append(request.url.absoluteString());
        if (!request.headers.fields().empty()) {
            pf::Dictionary fields;
            for (const auto& [name, value] : request.headers.fields()) fields.set(name, pf::Value(value));
            if (auto json = pf::jsonSerialize(pf::Value(fields))) {
                append(*json);
            } else {
                pf::Data archived = pf::KeyedArchiver::archivedData(pf::Value(fields));
                buffer.insert(buffer.end(), archived.begin(), archived.end());
            }
        }
        buffer.insert(buffer.end(), request.body.begin(), request.body.end());
    }
    if (buffer.empty()) {
        std::string desc = request.method + " " + request.url.absoluteString();
        QXLog::file(__FILE__, __func__, __LINE__, "[%s]cache key is nil", desc.c_str());
        return std::nullopt;
    }
    return md5StringFromData(buffer);
}

namespace {
std::optional<std::string> suffixed(const pf::URLRequest& request, const char* suffix) {
    auto key = cacheKey(request);
    if (!key) return std::nullopt;
    return *key + suffix;
}
}  // namespace

std::optional<std::string> cacheDataKey(const pf::URLRequest& request) { return suffixed(request, "_datakey"); }
std::optional<std::string> cacheHeaderKey(const pf::URLRequest& request) { return suffixed(request, "_headerkey"); }
std::optional<std::string> cacheResponseKey(const pf::URLRequest& request) { return suffixed(request, "_responseKey"); }

}  // namespace yw
