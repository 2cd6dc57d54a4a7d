#pragma once
// RBOPMLFeedSpecifier: the feed named by one outline of an account's OPML.
#include <memory>
#include <optional>
#include <string>

namespace lunvex {

class RBOPMLFeedSpecifier {
public:
    using Text = std::optional<std::string>;
    RBOPMLFeedSpecifier(Text title, Text feedDescription, Text homePageURL, Text feedURL)
        : title_(std::move(title)), feedDescription_(std::move(feedDescription)),
          homePageURL_(std::move(homePageURL)), feedURL_(std::move(feedURL)) {}
    static std::shared_ptr<RBOPMLFeedSpecifier> initWithTitle(Text title, Text feedDescription, Text homePageURL,
                                                              Text feedURL) {
        return std::make_shared<RBOPMLFeedSpecifier>(std::move(title), std::move(feedDescription),
                                                     std::move(homePageURL), std::move(feedURL));
    }

    const Text& title() const { return title_; }
    const Text& feedDescription() const { return feedDescription_; }
    const Text& homePageURL() const { return homePageURL_; }
    // The address as written in the file.
    const Text& feedURL() const { return feedURL_; }
    // The feed address only when it is http or https: anything else is kept
    // as text but is never fetched or opened.
    Text fetchableFeedURL() const;

private:
    Text title_, feedDescription_, homePageURL_, feedURL_;
};
using RBOPMLFeedSpecifierPtr = std::shared_ptr<RBOPMLFeedSpecifier>;

}  // namespace lunvex
