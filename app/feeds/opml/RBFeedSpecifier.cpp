#include "app/feeds/opml/RBFeedSpecifier.h"

#include <algorithm>
#include <cctype>

namespace lunvex {

namespace rb_feed_specifier_detail {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace rb_feed_specifier_detail

std::int64_t RBFeedSpecifier::score() const {
    namespace d = rb_feed_specifier_detail;
    const auto src = source().rawValue;
    if (src == 0) return 1000;
    std::int64_t s = src == 1 ? 50 : 0;
    if (urlString) {
        const std::string u = d::lower(*urlString);
        if (d::contains(u, "comments")) s -= 10;
        if (d::contains(u, "podcast")) s -= 10;
        if (d::contains(u, "rss")) s += 5;
        if (d::endsWith(u, "/feed/")) s += 5;
        if (d::endsWith(u, "/feed")) s += 4;
        if (d::contains(u, "/json")) s += 6;
    }
    if (title) {
        const std::string t = d::lower(*title);
        if (d::contains(t, "/comments")) s -= 10;
        if (d::contains(t, "/json")) s += 1;
    }
    return s;
}

RBFeedSpecifier RBFeedSpecifier::feedSpecifierByMerging(const RBFeedSpecifier& other) const {
    Text t = title ? title : other.title;
    RBFeedSpecifierSource s = source().equalToOrBetterThan(other.source()) ? source() : other.source();
    return RBFeedSpecifier(t, urlString, s);
}

RBFeedSpecifierPtr RBFeedSpecifier::bestFeed(const std::vector<RBFeedSpecifierPtr>& candidates) {
    if (candidates.empty()) return nullptr;
    if (candidates.size() == 1) return candidates.front();
    RBFeedSpecifierPtr best;
    std::int64_t bestScore = 0;
    for (const auto& c : candidates) {
        if (!c) continue;
        const std::int64_t s = c->score();
        if (s > bestScore) {
            bestScore = s;
            best = c;
        }
    }
    return best;
}

}  // namespace lunvex
