#pragma once
// RBUtils: how an opened article is shown. Open types: 0 the reader loads
// the web page, 1 the reader shows the stored content, 2 the in-app
// browser, 3 the system browser.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/sources/manager/RBSourceAggregateItem.h"

namespace lunvex {

class RBUtils {
public:
    RBUtils() = delete;

    static std::int64_t _AutoCalcOpenType(std::int64_t readType, std::int64_t browserType,
                                          const std::optional<std::string>& modelUrl, std::int64_t modelContentLen,
                                          std::int64_t extractLen, std::int64_t modelContentLenMin,
                                          std::int64_t extractLenMin, bool orginal);
    // [read type, browser type] of the aggregate when given, else of the source.
    static std::array<std::int64_t, 2> _AutoCalcAggregate(const RBSourceAggregateItemPtr& aggregate,
                                                          const RBSourceItemPtr& source);
    static std::int64_t _AutoCalcAggregate(const RBSourceAggregateItemPtr& aggregate, const RBSourceItemPtr& source,
                                           const std::optional<std::string>& modelUrl, std::int64_t modelContentLen,
                                           std::int64_t extractLen, bool orginal);
    static std::int64_t _calcOpenTypeFromReadType(std::int64_t readType, std::int64_t browserType,
                                                  const std::optional<std::string>& modelUrl,
                                                  std::int64_t modelContentLen, bool orginal);
    // "in-app browser", "system browser" or "automatic".
    static std::string browserTypeText(std::int64_t browserType);
};

}  // namespace lunvex
