#include "app/feeds/opml/QXEOPMLOutHeader.h"

#include "YWKit/Category/NS_Category/NSString+QXCore.h"

namespace lunvex {

QXEOPMLOutHeaderPtr QXEOPMLOutHeader::initWithElement(const pf::xml::NodePtr& node) {
    auto header = std::make_shared<QXEOPMLOutHeader>();
    auto element = std::dynamic_pointer_cast<pf::xml::Element>(node);
    if (!element || element->kind() != pf::xml::Kind::Element) return header;
    auto field = [&](const char* name) -> OptText {
        auto found = element->elementsForName(name);
        if (found.empty()) return std::nullopt;
        return yw::trim(found.front()->stringValue());
    };
    header->title = field("title");
    header->dateCreated = field("dateCreated");
    header->dateModified = field("dateModified");
    header->ownerName = field("ownerName");
    header->ownerId = field("ownerId");
    header->ownerEmail = field("ownerEmail");
    header->docs = field("docs");
    header->desc = field("description");
    header->createdBy = field("createdBy");
    header->link = field("link");
    return header;
}

}  // namespace lunvex
