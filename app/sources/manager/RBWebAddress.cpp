#include "app/sources/manager/RBWebAddress.h"

#include <algorithm>
#include <cctype>

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"

namespace lunvex {

bool isWebAddress(const std::string& text) {
    auto url = yw::URLWithCommonString(text);
    if (!url || !url->scheme()) return false;
    auto scheme = *url->scheme();
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https";
}

}  // namespace lunvex
