#include "app/offline/ops/QXEPageRequest.h"

#include "YWKit/Utils/UCSD/NSData+UCD.h"
#include "app/offline/ops/QXEgceContentOperation.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

namespace {
constexpr const char* kPageAccept = " text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
}

QXEPageRequest QXEPageRequest::make(const pf::URL& url, std::optional<double> timeout, const pf::Dictionary& header) {
    QXEPageRequest page;
    auto request = yw::QXHTTPRequest::create(url, 1, 0);
    request->timeoutInterval = timeout && *timeout > 5 ? *timeout : kPageTimeout;
    request->shouldHandleCookies = true;
    request->shouldUsePipelining = true;
    request->redirectMax = kPageRedirectCap;
    request->setRequestHeader(std::string("Referer"), url.absoluteString());
    request->setRequestHeader(std::string("Accept"), std::string(kPageAccept));
    for (const auto& [name, value] : header)
        if (value.isString()) request->setRequestHeader(name, value.asString());
    auto over = page.tooLarge;
    auto received = std::make_shared<std::atomic<std::size_t>>(0);
    request->allowReceiveResponseBlock = [over](const auto&, const yw::QXURLResponse& response) {
        if (response.response.expectedContentLength > static_cast<std::int64_t>(kPageByteCap)) {
            over->store(true);
            return false;
        }
        return true;
    };
    request->didReceiveResponseDataBlock = [received, over](const auto& r, const pf::Data& chunk) {
        if (received->fetch_add(chunk.size()) + chunk.size() > kPageByteCap && !over->exchange(true)) r->cancel();
    };
    page.request = request;
    return page;
}

std::optional<std::string> pageTextByDetection(const pf::Data& data) {
    bool lossy = false;
    auto text = yw::YWUSDUTF8Block(data, [&](bool l, pf::StringEncoding, const std::optional<std::string>&) { lossy = l; });
    if (lossy) return pf::text::repairUtf8(data.view());
    return text;
}

}  // namespace lunvex
