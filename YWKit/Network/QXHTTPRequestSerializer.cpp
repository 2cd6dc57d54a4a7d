#include "YWKit/Network/QXHTTPRequestSerializer.h"

#include <algorithm>
#include <mutex>

#include "foundation/crypto/Gzip.h"
#include "YWKit/Network/NetworkText.h"
#include "YWKit/Network/QXHttpUserAgent.h"

namespace yw {

std::shared_ptr<QXHTTPRequestSerializer> QXHTTPRequestSerializer::create() {
    auto s = std::make_shared<QXHTTPRequestSerializer>();
    s->setUpDefaultHeaders();
    return s;
}

std::optional<std::string> QXHTTPRequestSerializer::defaultUserAgent() const {
    // Fixed by the first call: agents the registry learns later do not change it.
    // Never destroyed: a request started on a worker during exit still reads it.
    static const auto* agent = new std::string(QXHttpUserAgent::shareAppUserAgent()->appQXHTTPModalUseragent());
    return *agent;
}

pf::URLRequest& QXHTTPRequestSerializer::compressRequest(pf::URLRequest& request, pf::ErrorOut error) const {
    if (error) error->reset();
    if (request.body.empty()) return request;
    std::string encoding = asciiLower(request.valueForHTTPHeaderField("Content-Encoding").value_or(""));
    if (encoding == "gzip") return request;
    std::optional<pf::Error> failure;
    auto gz = pf::gzipCompress(request.body, -1, pf::kGzipWindowBits, 8, 0, &failure);
    if (!gz) {
        if (error) *error = failure ? failure : pf::Error::make("QXGzipErrorDomain", -1, "gzip failed");
        return request;
    }
    request.body = std::move(*gz);
    request.setValue("gzip", "Content-Encoding");
    return request;
}

}  // namespace yw
