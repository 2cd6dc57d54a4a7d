#pragma once
// RSpotlightCenter: the desktop search index of sources and articles. This
// desktop has none, so every request answers "unavailable"; the sources'
// indexing switches are still stored. Thread-safe; never destroyed.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/error/Error.h"

namespace lunvex {

inline constexpr const char* kRSpotlightErrorDomain = "RSpotlightCenter";
inline constexpr std::int64_t kRSpotlightUnavailable = -1;

class RSpotlightCenter {
public:
    static RSpotlightCenter& Center();
    bool available() const { return false; }
    // Answers whether the source was indexed.
    bool addRssSourceToCSSearch(const std::string& sid, const std::string& title, const std::string& description);
    void removeRssSourceFromCSSearch(const std::string& sid, const std::function<void(const pf::Error&)>& completion);
    // The handler gets the error code (kRSpotlightUnavailable here).
    void removeRssAllModelsFromCSSearch(const std::string& sid, const std::function<void(std::int64_t)>& handler);
    static pf::Error unavailableError();
};

}  // namespace lunvex
