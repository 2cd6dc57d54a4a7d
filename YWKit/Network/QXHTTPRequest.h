#pragma once
// QXHTTPRequest: the request object callers create. It adds nothing to
// QXAURLBaseRequest; the page downloader derives from it.
#include <memory>

#include "YWKit/Network/QXAURLBaseRequest.h"

namespace yw {

class QXHTTPRequest : public QXAURLBaseRequest {
public:
    explicit QXHTTPRequest(std::optional<pf::URL> url = std::nullopt, std::uint64_t cachePolicy = 0,
                           std::int64_t httpMethod = 0)
        : QXAURLBaseRequest(std::move(url), cachePolicy, httpMethod) {}

    static std::shared_ptr<QXHTTPRequest> create(std::optional<pf::URL> url = std::nullopt,
                                                 std::uint64_t cachePolicy = 0, std::int64_t httpMethod = 0) {
        return std::make_shared<QXHTTPRequest>(std::move(url), cachePolicy, httpMethod);
    }
    static std::shared_ptr<QXHTTPRequest> requestWithURL(std::optional<pf::URL> url) { return create(std::move(url)); }

    std::string className() const override { return "QXHTTPRequest"; }
};
using QXHTTPRequestPtr = std::shared_ptr<QXHTTPRequest>;

}  // namespace yw
