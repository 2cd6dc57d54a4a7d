#include "app/sources/manager/RBUtils.h"

namespace lunvex {

std::int64_t RBUtils::_AutoCalcOpenType(std::int64_t readType, std::int64_t browserType,
                                        const std::optional<std::string>& modelUrl, std::int64_t modelContentLen,
                                        std::int64_t extractLen, std::int64_t modelContentLenMin,
                                        std::int64_t extractLenMin, bool orginal) {
    const std::int64_t browser = browserType == 2 ? 3 : browserType == 1 ? 2 : 0;
    if (orginal || readType == 2) return browser;
    if (readType == 1) return modelContentLen > 0 ? 1 : 0;
    if (readType != 0) return 0;
    if (modelContentLen >= modelContentLenMin || extractLen >= extractLenMin) return 1;
    if (!modelUrl || modelUrl->empty()) return 0;
    return browser;
}

std::array<std::int64_t, 2> RBUtils::_AutoCalcAggregate(const RBSourceAggregateItemPtr& aggregate,
                                                        const RBSourceItemPtr& source) {
    if (aggregate) {
        if (auto a = aggregate->item()) return {a->readType(), a->browserType()};
        return {0, 0};
    }
    if (source)
        if (auto r = source->item()) return {r->readType(), r->browserType()};
    return {0, 0};
}

std::int64_t RBUtils::_AutoCalcAggregate(const RBSourceAggregateItemPtr& aggregate, const RBSourceItemPtr& source,
                                         const std::optional<std::string>& modelUrl, std::int64_t modelContentLen,
                                         std::int64_t extractLen, bool orginal) {
    auto [readType, browserType] = _AutoCalcAggregate(aggregate, source);
    return _AutoCalcOpenType(readType, browserType, modelUrl, modelContentLen, extractLen, 50, 50, orginal);
}

std::int64_t RBUtils::_calcOpenTypeFromReadType(std::int64_t readType, std::int64_t browserType,
                                                const std::optional<std::string>& modelUrl,
                                                std::int64_t modelContentLen, bool orginal) {
    return _AutoCalcOpenType(readType, browserType, modelUrl, modelContentLen, 0, 25, 25, orginal);
}

std::string RBUtils::browserTypeText(std::int64_t browserType) {
    if (browserType == 1) return "in-app browser";
    if (browserType == 2) return "system browser";
    return "automatic";
}

}  // namespace lunvex
