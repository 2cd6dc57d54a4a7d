#pragma once
// RBFeedSpecifier: one feed candidate (title, URL, where it was found) with
// a score, and the choice of the best of several. Plain values.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lunvex {

class RBFeedSpecifierSource {
public:
    // A smaller value is the better source.
    static RBFeedSpecifierSource UserEntered() { return RBFeedSpecifierSource(0); }
    static RBFeedSpecifierSource HTMLHead() { return RBFeedSpecifierSource(1); }
    static RBFeedSpecifierSource HTMLLink() { return RBFeedSpecifierSource(2); }
    explicit RBFeedSpecifierSource(std::int64_t rawValue = 0) : rawValue(rawValue) {}
    bool equalToOrBetterThan(const RBFeedSpecifierSource& other) const { return other.rawValue >= rawValue; }
    std::int64_t rawValue;
};

class RBFeedSpecifier;
using RBFeedSpecifierPtr = std::shared_ptr<RBFeedSpecifier>;

class RBFeedSpecifier {
public:
    using Text = std::optional<std::string>;
    // Without a source the candidate counts as user entered.
    RBFeedSpecifier(Text title, Text urlString, std::optional<RBFeedSpecifierSource> source = std::nullopt)
        : title(std::move(title)), urlString(std::move(urlString)), source_(source) {}

    RBFeedSpecifierSource source() const { return source_.value_or(RBFeedSpecifierSource::UserEntered()); }
    void setSource(RBFeedSpecifierSource s) { source_ = s; }
    std::int64_t score() const;
    // The receiver's URL; its title unless it has none; the better source.
    RBFeedSpecifier feedSpecifierByMerging(const RBFeedSpecifier& other) const;
    // None for no candidates, the one for one, else the first with the highest
    // score above 0 (none when no candidate scores above 0).
    static RBFeedSpecifierPtr bestFeed(const std::vector<RBFeedSpecifierPtr>& candidates);

    Text title;
    Text urlString;

private:
    std::optional<RBFeedSpecifierSource> source_;
};

}  // namespace lunvex
