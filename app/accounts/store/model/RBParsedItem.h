#pragma once
// RBParsedItem: one article as it arrives from a feed or the sync service,
// before it becomes an account article. Plain value; its article ID decides
// whether an incoming article is new or an update of a stored one.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/accounts/store/model/RBAuthor.h"
#include "foundation/value/Date.h"

namespace lunvex {

class RBParsedItem {
public:
    using Text = std::optional<std::string>;
    RBParsedItem() = default;
    RBParsedItem(Text syncServiceID, Text uniqueID, Text feedURL, Text url, Text title, Text language, Text contentHTML,
                 Text contentText, Text summary, Text imageURL, Text bannerImageURL,
                 std::optional<pf::Date> datePublished, std::optional<pf::Date> dateModified,
                 std::vector<RBParsedAuthorPtr> authors, std::set<std::string> tags);

    // The non-empty sync-service ID, else the MD5 of the feed URL and the unique ID.
    std::string articleID() const;
    bool isEqual(const RBParsedItem& other) const;

    Text syncServiceID, uniqueID, feedURL, url, externalURL, title, language, contentHTML, contentText, summary,
        imageURL, bannerImageURL;
    std::optional<pf::Date> datePublished, dateModified;
    std::vector<RBParsedAuthorPtr> authors;
    std::set<std::string> tags;
};
using RBParsedItemPtr = std::shared_ptr<RBParsedItem>;
using RBParsedItems = std::vector<RBParsedItemPtr>;

}  // namespace lunvex
