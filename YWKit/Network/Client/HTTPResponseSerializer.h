#pragma once
// yw::HTTPResponseSerializer: judges a finished response (status code and
// content type) and turns its body into a response object.
// yw::JSONResponseSerializer parses the body as JSON.
//
// Responses travel through the session layer as shared handles
// (HTTPResponsePtr) so that values can be attached to one response object.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "foundation/error/Error.h"
#include "foundation/http/HTTPURLResponse.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace yw {

using HTTPResponsePtr = std::shared_ptr<pf::HTTPURLResponse>;

// The error domain and user-info keys of rejected responses.
inline constexpr const char* kHTTPClientURLResponseSerializationErrorDomain = "yw.client.error.serialization.response";
inline constexpr const char* kHTTPClientNetworkingOperationFailingURLResponseErrorKey =
    "yw.client.serialization.response.error.response";
inline constexpr const char* kHTTPClientNetworkingOperationFailingURLResponseDataErrorKey =
    "yw.client.serialization.response.error.data";
// Code of a rejected status or content type (the URL domain's bad server response).
inline constexpr std::int64_t kHTTPClientBadServerResponse = -1011;
// The value under the failing-response key: the response's status and URL.
inline constexpr const char* kHTTPClientFailingURLKey = "NSErrorFailingURLKey";

class HTTPResponseSerializer : public pf::Object {
public:
    static std::shared_ptr<HTTPResponseSerializer> create() { return std::make_shared<HTTPResponseSerializer>(); }
    std::string className() const override { return "QXClientHTTPResponseSerializer"; }

    // 200 to 299 unless a subclass says otherwise; empty means every code.
    std::set<int> acceptableStatusCodes;
    // nullopt: the content type is not examined.
    std::optional<std::set<std::string>> acceptableContentTypes;

    // True when acceptable; otherwise false and the -1011 error.
    virtual bool validateResponse(const HTTPResponsePtr& response, const pf::Data* data, pf::ErrorOut error) const;
    // The body as a data value (null without data), after validation.
    virtual pf::Value responseObjectForResponse(const HTTPResponsePtr& response, const pf::Data* data,
                                                pf::ErrorOut error) const;

    HTTPResponseSerializer();
    ~HTTPResponseSerializer() override = default;

protected:
    // The -1011 error for a response, with the failing URL, response and data.
    static pf::Error rejectionError(const pf::HTTPURLResponse& response, const pf::Data* data,
                                    const std::string& description);
};
using HTTPResponseSerializerPtr = std::shared_ptr<HTTPResponseSerializer>;

class JSONResponseSerializer : public HTTPResponseSerializer {
public:
    static std::shared_ptr<JSONResponseSerializer> create() { return std::make_shared<JSONResponseSerializer>(); }
    std::string className() const override { return "QXClientJSONResponseSerializer"; }
    JSONResponseSerializer();
    // The parsed JSON (null for an empty or blank body); a parse failure is an error.
    pf::Value responseObjectForResponse(const HTTPResponsePtr& response, const pf::Data* data,
                                        pf::ErrorOut error) const override;
};

// The platform's lower-case text for a status code ("not found").
std::string localizedStringForHTTPStatusCode(int statusCode);

}  // namespace yw
