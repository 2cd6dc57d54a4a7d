#pragma once
// The state of one feed-reading call and of one item being built, shared by
// the channel, item and extension parts of BBSXMLParser.
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/parser/BBSXMLParser.h"

namespace lunvex {

struct BBSXMLParser::Context {
    pf::xml::NodePtr channelElement;
    bool rss = false;
    bool podcast = false;
    std::optional<std::string> finalURL;
    std::optional<std::string> feedLink;
    std::optional<std::string> homeLink;
    std::optional<std::string> linkBase;
    std::optional<pf::Date> pubDate, updatedDate;
    pf::Dictionary extra;
    bool cancelled = false;
    std::int64_t itemCount = -1;
    std::vector<std::string> rejectedThumbnails;
    std::optional<std::string> channelTitle;
    // The display text of the last date shown (items often repeat a date).
    std::optional<double> shownSeconds;
    std::string shownText;
    // The first list label of the channel title, worked out once per call.
    bool des1Known = false;
    std::optional<std::string> des1Label;
};

struct BBSXMLParser::ItemState {
    QXEModelPtr model;
    QXEModelDbPtr row;
    QXEPodcastItemPtr podcastItem;
    pf::Dictionary contentExtra;
    std::optional<pf::Date> pubDate, updatedDate;
    std::vector<std::string> images;
    int layoutHint = 0;
    // The address of the item's first enclosure that is a web address.
    std::optional<std::string> firstEnclosure;

    pf::Dictionary& others() { return row->others(); }
    void addImage(const std::string& url) {
        for (const auto& u : images)
            if (u == url) return;
        images.push_back(url);
    }
    bool hasImage(const std::string& url) const {
        for (const auto& u : images)
            if (u == url) return true;
        return false;
    }
};

// The extra-field list operations; nothing happens for an absent value.
namespace feedlists {
// A value for entryKey in the last dictionary of the list under listKey, or a new dictionary.
void addKeyed(pf::Dictionary& d, const std::string& listKey, const std::string& entryKey, const pf::Value& value);
// Appends a dictionary, duplicates allowed.
void addDict(pf::Dictionary& d, const std::string& listKey, const pf::Dictionary& entry);
// Appends unless an equal value is already there.
void addUnique(pf::Dictionary& d, const std::string& listKey, const pf::Value& value);
}  // namespace feedlists

}  // namespace lunvex
