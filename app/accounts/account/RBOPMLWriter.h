#pragma once
// The text of an account's "Subscriptions.opml": its top-level feeds, then
// its folders with their feeds.
#include <optional>
#include <string>
#include <vector>

namespace lunvex::accounts {

struct RBOPMLFeedLine {
    std::optional<std::string> editedName, name, homePageURL, url;
};

struct RBOPMLFolderBlock {
    std::optional<std::string> name, externalID;
    std::vector<RBOPMLFeedLine> feeds;
};

// & " ' > < replaced, in that order.
std::string opmlEscape(const std::string& text);
std::string subscriptionsOPMLString(const std::string& displayName, const std::vector<RBOPMLFeedLine>& topLevelFeeds,
                                    const std::vector<RBOPMLFolderBlock>& folders);

}  // namespace lunvex::accounts
