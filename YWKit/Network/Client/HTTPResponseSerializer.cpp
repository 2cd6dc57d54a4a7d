#include "YWKit/Network/Client/HTTPResponseSerializer.h"

#include <map>

#include "foundation/http/URLError.h"
#include "foundation/value/JSON.h"

namespace yw {

std::string localizedStringForHTTPStatusCode(int statusCode) {
    static const std::map<int, const char*> phrases = {
        {100, "continue"}, {101, "switching protocols"}, {200, "no error"}, {201, "created"}, {202, "accepted"},
        {203, "non-authoritative information"}, {204, "no content"}, {205, "reset content"},
        {206, "partial content"}, {300, "multiple choices"}, {301, "moved permanently"}, {302, "found"},
        {303, "see other"}, {304, "not modified"}, {305, "needs proxy"}, {307, "temporarily redirected"},
        {308, "permanent redirect"}, {400, "bad request"}, {401, "unauthorized"}, {402, "payment required"},
        {403, "forbidden"}, {404, "not found"}, {405, "method not allowed"}, {406, "unacceptable"},
        {407, "proxy authentication required"}, {408, "request timed out"}, {409, "conflict"}, {410, "no longer exists"},
        {411, "length required"}, {412, "precondition failed"}, {413, "request too large"},
        {414, "requested URL too long"}, {415, "unsupported media type"}, {416, "requested range not satisfiable"},
        {417, "expectation failed"}, {429, "too many requests"}, {500, "internal server error"},
        {501, "unimplemented"}, {502, "bad gateway"}, {503, "service unavailable"}, {504, "gateway timed out"},
        {505, "unsupported version"}};
    auto it = phrases.find(statusCode);
    if (it != phrases.end()) return it->second;
    if (statusCode >= 100 && statusCode < 200) return "informational";
    if (statusCode >= 200 && statusCode < 300) return "success";
    if (statusCode >= 300 && statusCode < 400) return "redirected";
    if (statusCode >= 400 && statusCode < 500) return "client error";
    if (statusCode >= 500 && statusCode < 600) return "server error";
    return "server error";
}

HTTPResponseSerializer::HTTPResponseSerializer() {
    for (int c = 200; c < 300; ++c) acceptableStatusCodes.insert(c);
}

pf::Error HTTPResponseSerializer::rejectionError(const pf::HTTPURLResponse& response, const pf::Data* data,
                                                 const std::string& description) {
    pf::Dictionary info;
    info.set(pf::kLocalizedDescriptionKey, pf::Value(description));
    info.set(kHTTPClientFailingURLKey, pf::Value(response.url.absoluteString()));
    info.set(pf::kURLErrorFailingURLStringKey, pf::Value(response.url.absoluteString()));
    info.set(kHTTPClientNetworkingOperationFailingURLResponseErrorKey,
             pf::Value(pf::Dictionary{{"statusCode", pf::Value(response.statusCode)},
                                      {"URL", pf::Value(response.url.absoluteString())}}));
    if (data) info.set(kHTTPClientNetworkingOperationFailingURLResponseDataErrorKey, pf::Value(*data));
    return pf::Error(kHTTPClientURLResponseSerializationErrorDomain, kHTTPClientBadServerResponse, std::move(info));
}

bool HTTPResponseSerializer::validateResponse(const HTTPResponsePtr& response, const pf::Data* data,
                                              pf::ErrorOut error) const {
    if (!response) return true;
    if (acceptableContentTypes && data && !data->empty() && !response->url.absoluteString().empty() &&
        !acceptableContentTypes->count(response->mimeType)) {
        if (error)
            *error = rejectionError(*response, data, "Request failed: unacceptable content-type: " + response->mimeType);
        return false;
    }
    if (acceptableStatusCodes.empty() || acceptableStatusCodes.count(response->statusCode)) return true;
    if (response->url.absoluteString().empty()) return true;
    if (error)
        *error = rejectionError(*response, data,
                                "Request failed: " + localizedStringForHTTPStatusCode(response->statusCode) + " (" +
                                    std::to_string(response->statusCode) + ")");
    return false;
}

pf::Value HTTPResponseSerializer::responseObjectForResponse(const HTTPResponsePtr& response, const pf::Data* data,
                                                            pf::ErrorOut error) const {
    validateResponse(response, data, error);
    return data ? pf::Value(*data) : pf::Value();
}

JSONResponseSerializer::JSONResponseSerializer() {
    acceptableContentTypes = std::set<std::string>{"application/json", "text/json", "text/javascript"};
}

pf::Value JSONResponseSerializer::responseObjectForResponse(const HTTPResponsePtr& response, const pf::Data* data,
                                                            pf::ErrorOut error) const {
    std::optional<pf::Error> validation;
    if (!validateResponse(response, data, &validation)) {
        if (error) *error = validation;
        return pf::Value();
    }
    if (!data) return pf::Value();
    std::string_view text = data->view();
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return pf::Value();
    std::optional<pf::Error> parseError;
    auto value = pf::jsonParse(text, &parseError);
    if (!value) {
        if (error) *error = parseError;
        return pf::Value();
    }
    return *value;
}

}  // namespace yw
