#pragma once
// RBOPMLNormalizer: flattens a parsed OPML tree into top-level folders and
// feeds before an account imports it. Feeds nested at any depth below a
// top-level folder are gathered into that folder; untitled folders dissolve
// into their parent level.
#include <vector>

#include "app/feeds/opml/RBOPMLItem.h"

namespace lunvex {

class RBOPMLNormalizer {
public:
    static std::vector<RBOPMLItemPtr> normalizeFromItems(const std::vector<RBOPMLItemPtr>& items);

    void normalize(const std::vector<RBOPMLItemPtr>& items) { normalize(items, nullptr); }
    void normalize(const std::vector<RBOPMLItemPtr>& items, const RBOPMLItemPtr& parentFolder);

    std::vector<RBOPMLItemPtr> normalizedOPMLItems;

private:
    void normalize(const std::vector<RBOPMLItemPtr>& items, const RBOPMLItemPtr& parentFolder, int level);
};

}  // namespace lunvex
