#include "app/accounts/account/RBOPMLWriter.h"

namespace lunvex::accounts {

namespace rb_opml_writer_detail {
void appendFeed(std::string& out, const RBOPMLFeedLine& feed) {
    std::string title = opmlEscape(feed.editedName ? *feed.editedName : feed.name.value_or(""));
    out += "<outline text=\"" + title + "\" title=\"" + title +
           "\" description=\"\" type=\"rss\" version=\"RSS\" htmlUrl=\"" + opmlEscape(feed.homePageURL.value_or("")) +
           "\" xmlUrl=\"" + opmlEscape(feed.url.value_or("")) + "\"/>\n";
}
}  // namespace rb_opml_writer_detail

std::string opmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#x27;"; break;
        case '>': out += "&gt;"; break;
        case '<': out += "&lt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string subscriptionsOPMLString(const std::string& displayName, const std::vector<RBOPMLFeedLine>& topLevelFeeds,
                                    const std::vector<RBOPMLFolderBlock>& folders) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><opml version=\"1.1\"><head><title>";
    out += opmlEscape(displayName);
    out += "</title></head><body>";
    for (const auto& feed : topLevelFeeds) rb_opml_writer_detail::appendFeed(out, feed);
    for (const auto& folder : folders) {
        std::string name = opmlEscape(folder.name.value_or("Untitled"));
        // The attribute part starts with a blank and the template puts one before it.
        std::string attributes = folder.externalID ? " zav_externalID=\"" + opmlEscape(*folder.externalID) + "\"" : "";
        if (folder.feeds.empty()) {
            out += "<outline text=\"" + name + "\" title=\"" + name + "\" " + attributes + " />\n";
            continue;
        }
        out += "<outline text=\"" + name + "\" title=\"" + name + "\" " + attributes + ">\n";
        for (const auto& feed : folder.feeds) rb_opml_writer_detail::appendFeed(out, feed);
        out += "</outline>\n";
    }
    out += "</body></opml>";
    return out;
}

}  // namespace lunvex::accounts
