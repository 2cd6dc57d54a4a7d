#include "app/feeds/opml/RBOPMLNormalizer.h"

#include "app/feeds/model/QXEOPMLOutline.h"
#include "app/feeds/opml/RBOPMLAttributes.h"

namespace lunvex {

namespace {
bool hasTitle(const RBOPMLItem& item) {
    return fp_objectForCaseInsensitiveKey(item.attributes, opml_keys::title) ||
           fp_objectForCaseInsensitiveKey(item.attributes, opml_keys::text);
}

bool holdsFeedURL(const std::vector<RBOPMLItemPtr>& items, const std::optional<std::string>& url) {
    for (const auto& i : items) {
        if (!i) continue;
        auto spec = i->feedSpecifier();
        if (spec && spec->feedURL() == url) return true;
    }
    return false;
}
}  // namespace

std::vector<RBOPMLItemPtr> RBOPMLNormalizer::normalizeFromItems(const std::vector<RBOPMLItemPtr>& items) {
    RBOPMLNormalizer normalizer;
    normalizer.normalize(items);
    return normalizer.normalizedOPMLItems;
}

void RBOPMLNormalizer::normalize(const std::vector<RBOPMLItemPtr>& items, const RBOPMLItemPtr& parentFolder) {
    normalize(items, parentFolder, 0);
}

void RBOPMLNormalizer::normalize(const std::vector<RBOPMLItemPtr>& items, const RBOPMLItemPtr& parentFolder,
                                 int level) {
    // Trees built by hand may nest without the parser's cap; stay within it here too.
    if (level > kQXEOPMLMaxDepth) return;
    std::vector<RBOPMLItemPtr> local;
    for (const auto& item : items) {
        if (!item) continue;
        if (auto spec = item->feedSpecifier()) {
            if (!holdsFeedURL(local, spec->feedURL())) local.push_back(item);
        } else if (hasTitle(*item)) {
            local.push_back(item);
            if (item->isFolder()) normalize(item->children(), parentFolder ? parentFolder : item, level + 1);
        } else if (item->isFolder()) {
            normalize(item->children(), parentFolder, level + 1);
        }
    }
    if (!parentFolder) {
        normalizedOPMLItems.insert(normalizedOPMLItems.end(), local.begin(), local.end());
        return;
    }
    for (const auto& entry : local) {
        auto spec = entry->feedSpecifier();
        if (!spec) continue;
        if (!holdsFeedURL(parentFolder->children(), spec->feedURL())) parentFolder->addChild(entry);
    }
}

}  // namespace lunvex
