// The option objects of a style dictionary's offline and filter parts.
#include "app/feeds/model/QXEItStyles.h"

namespace lunvex {

QXEItOfflineStylePtr QXEItStyles::offlineStyle() const {
    auto d = offlineStyleDictionary();
    return d ? QXEItOfflineStyle::initWithStyleDictionary(*d) : nullptr;
}

QXEFilterStylePtr QXEItStyles::filterStyle() const {
    auto d = filterStyleDictionary();
    return d ? QXEFilterStyle::initWithStyleDictionary(*d) : nullptr;
}

}  // namespace lunvex
