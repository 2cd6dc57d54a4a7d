#pragma once
// QXENOLTask: one row of manews_oltask, the offline task of one article: its
// page address, how much of the article is stored (level), the outcome of
// the last attempt (state) and the attempt and failure counts. A plain value
// owned by whoever holds it; handed to one content operation at a time.
#include <cstdint>
#include <optional>
#include <string>

#include "app/feeds/model/QXEModel.h"
#include "foundation/sql/Database.h"
#include "foundation/url/URL.h"
#include "foundation/value/Dictionary.h"

namespace lunvex {

// Task states (olstate).
enum QXEOLTaskState : std::int64_t {
    kOLStateNew = -1,
    kOLStateSaved = 0,
    kOLStateNoAddress = 1,
    kOLStateNotParsed = 2,
    kOLStateNoContent = 3,
    kOLStateSaveFailed = 4,
    kOLStateCancelled = -2,
    kOLStateHTTPFailed = -3,
};

class QXENOLTask {
public:
    std::optional<std::int64_t> idx;
    std::optional<double> udate;
    std::optional<double> cdate;
    std::optional<std::int64_t> mdid;
    std::optional<std::int64_t> mrid;
    std::optional<std::int64_t> contentid;
    std::int64_t state = kOLStateNew;
    std::int64_t dcount = 0;
    bool disable = false;
    std::int64_t errorCount = 0;
    std::int64_t olLevel = 1;
    std::optional<pf::URL> url;
    std::optional<pf::Dictionary> others;

    // The level from what is stored: 0 nothing to fetch, 1 no body content,
    // 2 feed content, 3 page stored, 4 page and extract stored.
    static std::int64_t OLLeveFrom(bool hasAddress, std::optional<std::int64_t> contentId,
                                   std::optional<std::int64_t> contentLen, std::optional<std::int64_t> orginalContentLen,
                                   std::optional<std::int64_t> extractContentLen);
    static std::int64_t OLLeveFromModel(const QXEModel& model);
    static QXENOLTask OLTaskFromModel(const QXEModel& model);
    static QXENOLTask _DBResultSet(const pf::sql::ResultSet& rs);
    // Brings the record up to date with the article; the changed columns.
    pf::Dictionary pv_updateOLTaskFromModel(const QXEModel& model);

    bool vallid() const { return mdid && mrid && url; }
    bool isEqual(const QXENOLTask& other) const;
};

// Only http and https pages are fetched; any other address (file://, a bare
// path, other schemes) has nothing to fetch.
bool isFetchableAddress(const std::optional<pf::URL>& url);
std::optional<pf::URL> fetchableAddress(std::string_view text);

}  // namespace lunvex
