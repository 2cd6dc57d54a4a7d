#include "app/sources/manager/RSpotlightCenter.h"

namespace lunvex {

RSpotlightCenter& RSpotlightCenter::Center() {
    static auto* center = new RSpotlightCenter();
    return *center;
}

pf::Error RSpotlightCenter::unavailableError() {
    return pf::Error::make(kRSpotlightErrorDomain, kRSpotlightUnavailable, "unavailable");
}

bool RSpotlightCenter::addRssSourceToCSSearch(const std::string&, const std::string&, const std::string&) {
    return false;
}

void RSpotlightCenter::removeRssSourceFromCSSearch(const std::string&,
                                                   const std::function<void(const pf::Error&)>& completion) {
    if (completion) completion(unavailableError());
}

void RSpotlightCenter::removeRssAllModelsFromCSSearch(const std::string&,
                                                      const std::function<void(std::int64_t)>& handler) {
    if (handler) handler(kRSpotlightUnavailable);
}

}  // namespace lunvex
