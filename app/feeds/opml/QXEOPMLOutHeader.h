#pragma once
// QXEOPMLOutHeader: the "head" of an OPML document.
#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/xml/XMLNode.h"

namespace lunvex {

class QXEOPMLOutHeader {
public:
    QXEOPMLOutHeader() = default;
    // Fields from the children of a "head" element, trimmed; anything that is
    // not an element gives a header with every field empty.
    static std::shared_ptr<QXEOPMLOutHeader> initWithElement(const pf::xml::NodePtr& element);

    OptText title, dateCreated, dateModified, ownerName, ownerId, ownerEmail, docs, desc, createdBy, link;
};
using QXEOPMLOutHeaderPtr = std::shared_ptr<QXEOPMLOutHeader>;

}  // namespace lunvex
