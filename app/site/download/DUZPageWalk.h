#pragma once
// DUZPageWalk: follows an object's next-page requests from page to page
// through a download base, on a worker. Each downloaded page goes to the
// page step, which parses it and answers the next request (or none). The walk
// stops after `maxPages` pages, or as soon as a request identifier or a final
// URL repeats one it already fetched, so a next link that points back ends it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/Network/QXWebURLProtocol.h"
#include "foundation/value/Data.h"

namespace lunvex {

class DUZRequest;
class QXSite;

inline constexpr const char* kDUZPageWalkMaxPagesDefaultsKey = "_site_page_walk_max_pages_";
inline constexpr std::int64_t kDUZPageWalkDefaultMaxPages = 1000;

class DUZPageWalk {
public:
    // (page index from 0, data, page address) -> the next page's request, or none.
    using PageStep = std::function<std::shared_ptr<DUZRequest>(std::int64_t, const std::optional<pf::Data>&,
                                                               const yw::QXWebURLProtocolPtr&)>;
    enum class End { NoNextPage, Repeat, PageLimit, Failed, Cancelled };
    struct Result {
        End end = End::NoNextPage;
        std::int64_t pages = 0;
        std::vector<std::string> urls;  // final URLs in walk order
        std::optional<std::string> message;
    };

    // The limit of pages, a setting with the default of 1,000.
    static std::int64_t maxPages();
    // Runs on the calling worker thread; the main thread is refused (Failed).
    static Result walk(const std::shared_ptr<QXSite>& site, const std::shared_ptr<DUZRequest>& first, const PageStep& step,
                       const std::function<bool()>& cancelled = {});
};

}  // namespace lunvex
