#include "app/feeds/model/QXEItemSetProtocol.h"

#include <algorithm>

namespace lunvex::item_tags {

OptText tagString(const TagList& tags) {
    if (!tags) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < tags->size(); ++i) {
        if (i) out += "    ";
        out += (*tags)[i];
    }
    return out;
}

bool setTagString(TagList& tags, const OptText& tag) {
    if (tag) {
        if (tags && tags->size() < 2 && std::find(tags->begin(), tags->end(), *tag) != tags->end()) return false;
        if (!tags) tags = std::make_shared<std::vector<std::string>>();
        tags->clear();
        tags->push_back(*tag);
        return true;
    }
    if (!tags || tags->empty()) return false;
    tags->clear();
    return true;
}

bool containTagString(const TagList& tags, const OptText& tag) {
    return tag && tags && std::find(tags->begin(), tags->end(), *tag) != tags->end();
}

bool addTagString(TagList& tags, const OptText& tag) {
    if (!tag || containTagString(tags, tag)) return false;
    if (!tags) tags = std::make_shared<std::vector<std::string>>();
    tags->push_back(*tag);
    return true;
}

bool removeTagString(TagList& tags, const OptText& tag) {
    if (!containTagString(tags, tag)) return false;
    tags->erase(std::find(tags->begin(), tags->end(), *tag));
    return true;
}

bool replaceTagString(TagList& tags, const OptText& from, const OptText& to) {
    if (!from || !to || !containTagString(tags, from)) return false;
    *std::find(tags->begin(), tags->end(), *from) = *to;
    return true;
}

}  // namespace lunvex::item_tags
