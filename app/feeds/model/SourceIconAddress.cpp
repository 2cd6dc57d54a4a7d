#include "app/feeds/model/SourceIconAddress.h"

namespace lunvex {

std::optional<std::string> sourceIconFromStoredAddress(const std::optional<std::string>& stored) {
    if (stored && *stored == kThemeFolderFaviconAddress) return std::string(kRootFaviconAddress);
    return stored;
}

}  // namespace lunvex
