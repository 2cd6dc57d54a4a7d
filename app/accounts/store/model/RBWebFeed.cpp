#include "app/accounts/store/model/RBWebFeed.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+HTML.h"
#include "app/accounts/store/model/LocalizedCompare.h"

namespace lunvex {

namespace rb_web_feed_detail {

std::atomic<std::int64_t> g_nextFolderID{0};

std::string untitled() { return "Untitled"; }

std::string escaped(const std::optional<std::string>& s) { return s ? yw::xmlSimpleEscapeString(*s) : std::string(); }

}  // namespace rb_web_feed_detail

std::string RBWebFeed::nameForDisplay() const {
    if (editedName() && !editedName()->empty()) return *editedName();
    if (name && !name->empty()) return *name;
    return rb_web_feed_detail::untitled();
}

std::string RBWebFeed::OPMLString(int, bool) const {
    const std::string t = rb_web_feed_detail::escaped(editedName() ? editedName() : name);
    return "<outline text=\"" + t + "\" title=\"" + t + "\" description=\"\" type=\"rss\" version=\"RSS\" htmlUrl=\"" +
           rb_web_feed_detail::escaped(homePageURL()) + "\" xmlUrl=\"" + rb_web_feed_detail::escaped(url) + "\"/>\n";
}

std::vector<RBWebFeedPtr> webFeedSorted(const std::vector<RBWebFeedPtr>& feeds) {
    std::vector<RBWebFeedPtr> out;
    for (const auto& f : feeds)
        if (f) out.push_back(f);
    std::stable_sort(out.begin(), out.end(), [](const RBWebFeedPtr& a, const RBWebFeedPtr& b) {
        int c = localizedStandardCompare(a->nameForDisplay(), b->nameForDisplay());
        if (c != 0) return c < 0;
        return a->url.value_or("") < b->url.value_or("");
    });
    return out;
}

RBFolder::RBFolder(Text name) : name(std::move(name)), folderID_(rb_web_feed_detail::g_nextFolderID++) {}

std::string RBFolder::nameForDisplay() const {
    if (name && !name->empty()) return *name;
    return rb_web_feed_detail::untitled();
}

std::string RBFolder::OPMLString(int indentLevel, bool allowCustomAttributes) const {
    std::string extra;
    if (allowCustomAttributes && externalID)
        extra = " zav_externalID=\"" + yw::xmlSimpleEscapeString(*externalID) + "\"";
    const std::string n = yw::xmlSimpleEscapeString(nameForDisplay());
    if (topLevelWebFeeds.empty()) return "<outline text=\"" + n + "\" title=\"" + n + "\" " + extra + " />\n";
    std::string out = "<outline text=\"" + n + "\" title=\"" + n + "\" " + extra + ">\n";
    std::vector<RBWebFeedPtr> sorted = topLevelWebFeeds;
    std::stable_sort(sorted.begin(), sorted.end(), [](const RBWebFeedPtr& a, const RBWebFeedPtr& b) {
        return localizedStandardCompare(a->nameForDisplay(), b->nameForDisplay()) < 0;
    });
    for (const auto& f : sorted) out += f->OPMLString(indentLevel + 1, allowCustomAttributes);
    return out + "</outline>\n";
}

}  // namespace lunvex
