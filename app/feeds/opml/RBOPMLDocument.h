#pragma once
// RBOPMLDocument: the root of an OPML tree read by the account layer; its
// children are the top-level outlines.
#include "app/feeds/opml/RBOPMLItem.h"

namespace lunvex {

class RBOPMLDocument : public RBOPMLItem {
public:
    std::optional<std::string> title;
    // The address the data came from.
    std::optional<std::string> url;
};
using RBOPMLDocumentPtr = std::shared_ptr<RBOPMLDocument>;

}  // namespace lunvex
