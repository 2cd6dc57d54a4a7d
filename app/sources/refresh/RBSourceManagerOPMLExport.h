#pragma once
// OPML export of sources: a list of live sources, one folder's members, the
// home sessions, or every subscription with its folders. Each source is
// written from its stored record (sources without one are skipped). Without
// a URL the file goes to the offline page folder under a name holding the
// date. The asynchronous forms collect the sources on a background queue;
// every completion runs on the main queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sources/manager/RBSourceManager.h"
#include "foundation/value/Date.h"

namespace lunvex {

inline constexpr const char* kRBOPMLExportTitle = "RSS Zaraza Lunvex for iOS";
inline constexpr const char* kRBOPMLExportName = "LVX-export-%@.opml";
inline constexpr const char* kRBOPMLAllName = "LVX-ALL-%@.opml";
inline constexpr const char* kRBOPMLSessionName = "LVX-SESSION-%@.opml";

// (file URL, saved, feed outlines written)
using RBOPMLExportCompletion = std::function<void(const std::string& url, bool ok, std::int64_t count)>;
using RBOPMLAggregateExportCompletion =
    std::function<void(const RBSourceAggregateItemPtr& aggregate, const std::string& url, bool ok, std::int64_t count)>;

// A date text for file names: local time, no path separator.
std::string opmlExportDateText(const pf::Date& date);
// The file URL of a name pattern ("%@" is the date) in the offline page folder.
std::string opmlExportFileURL(const std::string& pattern, const pf::Date& date = pf::Date::now());

void exportItems(RBSourceManager& manager, const std::vector<RBRssPtr>& sources, const std::string& title,
                 const std::optional<std::string>& url, RBOPMLExportCompletion completion);
// A folder that is the in-app news or has no members writes nothing: (aggregate, url, false, 0).
void exportAggregate(RBSourceManager& manager, const RBSourceAggregateItemPtr& aggregate,
                     const std::optional<std::string>& url, RBOPMLAggregateExportCompletion completion);
void asynExportAggregateTo(const std::shared_ptr<RBSourceManager>& manager, const RBSourceAggregateItemPtr& aggregate,
                           const std::optional<std::string>& url, RBOPMLAggregateExportCompletion completion);
// The home sessions in display order, a folder contributing its members (flat).
void asynExportAllSessionSourceToOPMLUrl(const std::shared_ptr<RBSourceManager>& manager,
                                         const std::optional<std::string>& url, RBOPMLExportCompletion completion);
// Every subscribed feed: each interest folder with members becomes a folder
// outline of its members in order; feeds in no folder follow at the top level.
void asynExportAllSubscribeSourceToOPMLUrl(const std::shared_ptr<RBSourceManager>& manager,
                                           const std::optional<std::string>& url, RBOPMLExportCompletion completion);

}  // namespace lunvex
