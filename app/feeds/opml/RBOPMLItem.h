#pragma once
// RBOPMLItem: one outline of an OPML document as the account layer reads it:
// its attributes, its child outlines and the feed it names.
#include <memory>
#include <optional>
#include <vector>

#include "app/feeds/opml/RBOPMLFeedSpecifier.h"
#include "foundation/value/Value.h"

namespace lunvex {

class RBOPMLItem;
using RBOPMLItemPtr = std::shared_ptr<RBOPMLItem>;

class RBOPMLItem {
public:
    RBOPMLItem() = default;
    explicit RBOPMLItem(pf::Dictionary attributes) : attributes(std::move(attributes)) {}
    virtual ~RBOPMLItem() = default;

    // A copy of the children; empty when there are none.
    std::vector<RBOPMLItemPtr> children() const { return mutableChildren.value_or(std::vector<RBOPMLItemPtr>{}); }
    void setChildren(const std::vector<RBOPMLItemPtr>& children) { mutableChildren = children; }
    void addChild(const RBOPMLItemPtr& item);
    bool isFolder() const { return mutableChildren && !mutableChildren->empty(); }
    // "title", else "text".
    std::optional<std::string> titleFromAttributes() const;
    // Made on first use from a non-empty "xmlUrl" and kept.
    RBOPMLFeedSpecifierPtr feedSpecifier();

    pf::Dictionary attributes;
    std::optional<std::vector<RBOPMLItemPtr>> mutableChildren;

private:
    RBOPMLFeedSpecifierPtr feedSpecifier_;
};

}  // namespace lunvex
