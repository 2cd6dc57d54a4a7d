#pragma once
// yw::HTTPRequestSerializer: turns a method, a URL and parameters into a
// pf::URLRequest with the serializer's default headers (Accept-Language,
// User-Agent) and request settings; builds multipart forms.
// yw::JSONRequestSerializer writes the parameters of body methods as JSON.
//
// Make serializers with create(): the default User-Agent comes from the
// virtual defaultUserAgent(), which a constructor could not reach.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "foundation/charset/Encoding.h"
#include "foundation/error/Error.h"
#include "foundation/http/URLRequest.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"
#include "YWKit/Network/Client/MultipartFormData.h"

namespace yw {

using MultipartBodyBlock = std::function<void(MultipartFormData& formData)>;

class HTTPRequestSerializer : public pf::Object {
public:
    static std::shared_ptr<HTTPRequestSerializer> create();
    std::string className() const override { return "QXClientHTTPRequestSerializer"; }

    pf::StringEncoding stringEncoding = 4;
    // Upper-case method names whose parameters go into the query.
    std::set<std::string> HTTPMethodsEncodingParametersInURI{"GET", "HEAD", "DELETE"};

    // Request settings; a setter marks the setting as changed, and only
    // changed ones are copied onto requests (setCommonHeaderRequest).
    bool allowsCellularAccess() const { return allowsCellularAccess_; }
    void setAllowsCellularAccess(bool v);
    pf::URLRequestCachePolicy cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(pf::URLRequestCachePolicy v);
    bool HTTPShouldHandleCookies() const { return shouldHandleCookies_; }
    void setHTTPShouldHandleCookies(bool v);
    bool HTTPShouldUsePipelining() const { return shouldUsePipelining_; }
    void setHTTPShouldUsePipelining(bool v);
    std::uint64_t networkServiceType() const { return networkServiceType_; }
    void setNetworkServiceType(std::uint64_t v);
    double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double v);

    // Default header fields (a nullopt value removes one).
    pf::HTTPHeaders HTTPRequestHeaders() const;
    void setValue(const std::optional<std::string>& value, const std::string& field);
    std::optional<std::string> valueForHTTPHeaderField(const std::string& field) const;
    void setAuthorizationHeaderFieldWithUsername(const std::string& user, const std::string& password);
    void clearAuthorizationHeader();

    // The agent this kind of serializer sends: the registry's system agent
    // with the product token of the HTTP client's engine code, asked afresh.
    virtual std::optional<std::string> defaultUserAgent() const;
    // The default User-Agent header value.
    std::optional<std::string> useragent() const { return valueForHTTPHeaderField("User-Agent"); }

    // Sets each default header the request has no value for yet.
    void setDefaultHeaderRequest(pf::URLRequest& request) const;
    // Copies the changed request settings onto the request.
    void setCommonHeaderRequest(pf::URLRequest& request) const;
    // Builds the form on the request itself (see MultipartFormData::finishRequest).
    pf::URLRequest& multipartFormRequest(pf::URLRequest& request, pf::StringEncoding encoding,
                                         const MultipartBodyBlock& block) const;

    // method + URL text + parameters -> request with settings, default headers
    // and parameters applied; nullopt (and the error) for a bad URL.
    std::optional<pf::URLRequest> requestWithMethod(const std::string& method, const std::string& URLString,
                                                    const pf::Value& parameters, pf::ErrorOut error = nullptr) const;
    // A POST-style multipart form request; parameters become form fields first.
    std::optional<pf::URLRequest> multipartFormRequestWithMethod(const std::string& method,
                                                                 const std::string& URLString,
                                                                 const pf::Value& parameters,
                                                                 const MultipartBodyBlock& block,
                                                                 pf::ErrorOut error = nullptr) const;
    // Default headers, then parameters: the query for URI methods, otherwise a
    // form body (with Content-Type when missing).
    virtual std::optional<pf::URLRequest> requestBySerializingRequest(const pf::URLRequest& request,
                                                                      const pf::Value& parameters,
                                                                      pf::ErrorOut error = nullptr) const;

    HTTPRequestSerializer();
    ~HTTPRequestSerializer() override;

protected:
    // Installs Accept-Language and the User-Agent; create() calls it.
    void setUpDefaultHeaders();

private:
    mutable std::mutex mutex_;
    pf::HTTPHeaders headers_;
    bool allowsCellularAccess_ = true;
    pf::URLRequestCachePolicy cachePolicy_ = pf::URLRequestCachePolicy::UseProtocolCachePolicy;
    bool shouldHandleCookies_ = true;
    bool shouldUsePipelining_ = false;
    std::uint64_t networkServiceType_ = 0;
    double timeoutInterval_ = 60.0;
    std::set<std::string> changed_;
};
using HTTPRequestSerializerPtr = std::shared_ptr<HTTPRequestSerializer>;

class JSONRequestSerializer : public HTTPRequestSerializer {
public:
    static std::shared_ptr<JSONRequestSerializer> create();
    std::string className() const override { return "QXClientJSONRequestSerializer"; }
    std::optional<pf::URLRequest> requestBySerializingRequest(const pf::URLRequest& request,
                                                              const pf::Value& parameters,
                                                              pf::ErrorOut error = nullptr) const override;
};

// The user's preferred languages as an Accept-Language value ("en-US;q=1, de;q=0.9").
std::string acceptLanguageHeaderValue();

}  // namespace yw
