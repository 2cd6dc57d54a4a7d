#pragma once
// RBParsedFeed: one parsed feed document (header fields and items), as the
// account's update from a parsed feed reads it. A plain record.
#include <optional>
#include <set>
#include <string>

#include "app/accounts/store/model/RBParsedItem.h"

namespace lunvex {

struct RBParsedFeed {
    using Text = std::optional<std::string>;
    std::int64_t type = 0;
    Text title, homePageURL, feedURL, language, feedDescription, nextURL, iconURL, faviconURL;
    std::vector<RBParsedAuthorPtr> authors;
    bool expired = false;
    std::set<std::string> hubs;
    RBParsedItems items;
};

}  // namespace lunvex
