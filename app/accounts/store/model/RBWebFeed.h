#pragma once
// RBWebFeed: one subscribed feed of a sync account: its URL, its own title
// and the metadata record that holds its identity and settings; it writes
// its account OPML line. RBFolder: a folder (for the sync service, a tag) of
// web feeds, with a process-wide folder number and its OPML outline.
// Account-backed operations live with the account. Used from the main thread.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/accounts/store/model/RBWebFeedMetadata.h"

namespace lunvex {

class RBWebFeed;
using RBWebFeedPtr = std::shared_ptr<RBWebFeed>;

class RBWebFeed {
public:
    using Text = std::optional<std::string>;
    RBWebFeed(std::string accountID, Text url, RBWebFeedMetadataPtr metadata)
        : accountID(std::move(accountID)), url(std::move(url)), metadata(std::move(metadata)) {}

    const Text& webFeedID() const { return metadata->webFeedID(); }
    const Text& homePageURL() const { return metadata->homePageURL(); }
    const Text& editedName() const { return metadata->editedName(); }
    const Text& externalID() const { return metadata->externalID(); }
    // editedName, else name, else "Untitled" (as localised).
    std::string nameForDisplay() const;
    // One self-closing outline line and a line feed; no indentation.
    std::string OPMLString(int indentLevel, bool allowCustomAttributes) const;
    // Same web feed ID and account ID.
    bool isEqual(const RBWebFeed& other) const {
        return webFeedID() == other.webFeedID() && accountID == other.accountID;
    }

    std::string accountID;
    Text url;
    Text name;
    RBWebFeedMetadataPtr metadata;
};

// Ordered by display name (file-browser order), ties by URL.
std::vector<RBWebFeedPtr> webFeedSorted(const std::vector<RBWebFeedPtr>& feeds);

class RBFolder;
using RBFolderPtr = std::shared_ptr<RBFolder>;

class RBFolder {
public:
    using Text = std::optional<std::string>;
    explicit RBFolder(Text name = std::nullopt);
    // The name, else "Untitled" (as localised).
    std::string nameForDisplay() const;
    // The opening line, the feeds' lines in display-name order and the closing
    // line; a folder without feeds writes one self-closing line. The
    // "zav_externalID" attribute is written only when custom attributes are allowed.
    std::string OPMLString(int indentLevel, bool allowCustomAttributes) const;
    std::int64_t folderID() const { return folderID_; }
    bool isEqual(const RBFolder& other) const { return folderID_ == other.folderID_; }

    Text name;
    Text externalID;
    std::vector<RBWebFeedPtr> topLevelWebFeeds;

private:
    std::int64_t folderID_;
};

}  // namespace lunvex
