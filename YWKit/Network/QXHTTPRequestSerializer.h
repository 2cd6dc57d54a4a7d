#pragma once
// QXHTTPRequestSerializer: the request serializer of the kit's session
// manager: the request object's user agent (cached on first use) and gzip
// compression of request bodies.
#include <memory>
#include <optional>
#include <string>

#include "YWKit/Network/Client/HTTPRequestSerializer.h"

namespace yw {

class QXHTTPRequestSerializer : public HTTPRequestSerializer {
public:
    static std::shared_ptr<QXHTTPRequestSerializer> create();
    std::string className() const override { return "QXHTTPRequestSerializer"; }

    // The registry's agent for the request object, fixed by the first call.
    std::optional<std::string> defaultUserAgent() const override;

    // Gzips the body unless there is none or Content-Encoding is gzip already
    // (then the error is cleared). On failure the request is unchanged and the
    // error says why.
    pf::URLRequest& compressRequest(pf::URLRequest& request, pf::ErrorOut error = nullptr) const;
};
using QXHTTPRequestSerializerPtr = std::shared_ptr<QXHTTPRequestSerializer>;

}  // namespace yw
