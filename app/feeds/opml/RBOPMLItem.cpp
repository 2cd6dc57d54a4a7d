#include "app/feeds/opml/RBOPMLItem.h"

#include "app/feeds/opml/RBOPMLAttributes.h"

namespace lunvex {

void RBOPMLItem::addChild(const RBOPMLItemPtr& item) {
    if (!mutableChildren) mutableChildren.emplace();
    mutableChildren->push_back(item);
}

std::optional<std::string> RBOPMLItem::titleFromAttributes() const {
    if (auto t = opml_title(attributes)) return t;
    return opml_text(attributes);
}

RBOPMLFeedSpecifierPtr RBOPMLItem::feedSpecifier() {
    if (feedSpecifier_) return feedSpecifier_;
    auto url = opml_xmlUrl(attributes);
    if (!url || url->empty()) return nullptr;
    feedSpecifier_ = RBOPMLFeedSpecifier::initWithTitle(titleFromAttributes(), opml_description(attributes),
                                                        opml_htmlUrl(attributes), url);
    return feedSpecifier_;
}

}  // namespace lunvex
