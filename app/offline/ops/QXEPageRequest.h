#pragma once
// QXEPageRequest: the request of an article page for offline reading and the
// extraction test: GET, local cache ignored, Referer and Accept, the given
// header fields on top, 25 s unless a time-out above 5 s is given, at most
// kPageRedirectCap redirects and kPageByteCap bytes (a declared length over
// it is refused before the body, a streamed body is cancelled past it).
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "YWKit/Network/QXHTTPRequest.h"
#include "foundation/url/URL.h"
#include "foundation/value/Dictionary.h"

namespace lunvex {

struct QXEPageRequest {
    std::shared_ptr<yw::QXHTTPRequest> request;
    std::shared_ptr<std::atomic<bool>> tooLarge = std::make_shared<std::atomic<bool>>(false);

    static QXEPageRequest make(const pf::URL& url, std::optional<double> timeout, const pf::Dictionary& header);
};

// Page bytes decoded by the detected charset; a lossy decoding gives the
// bytes repaired as UTF-8 instead.
std::optional<std::string> pageTextByDetection(const pf::Data& data);

}  // namespace lunvex
