// The article's readings of feed-specific extra fields: the podcast episode,
// categories, content base, local dates and enclosures.
#include <algorithm>
#include <cmath>

#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEPodcast.h"
#include "app/feeds/model/QXEValueUpdate.h"

namespace lunvex {

namespace {
const char kPodcastItemKey = 0;  // address key of the attached episode

using text::lower;
using text::pathExtension;

// The enclosure dictionaries of `list` that `keep` accepts, given the lower-cased
// extension of their address and their type as written.
template <typename Keep>
std::optional<pf::Array> filterEnclosures(const std::optional<pf::Array>& list, Keep keep) {
    if (!list) return std::nullopt;
    pf::Array out;
    for (const pf::Value& e : *list) {
        if (!e.isDictionary()) continue;
        const pf::Dictionary& d = e.asDictionary();
        std::string ext = d.get("url").isString() ? pathExtension(lower(d.get("url").asString())) : std::string();
        std::string type = d.get("type").isString() ? d.get("type").asString() : std::string();
        if (keep(ext, type)) out.push_back(e);
    }
    return out;
}

// Relative time from now, in whole units.
std::string relativeText(double seconds) {
    double delta = pf::Date::now().secondsSince1970 - seconds;
    bool future = delta < 0;
    double a = std::fabs(delta);
    struct Unit { double size; const char* name; };
    static const Unit kUnits[] = {{31536000, "year"}, {2592000, "month"}, {604800, "week"},
                                  {86400, "day"},     {3600, "hour"},     {60, "minute"}};
    for (const Unit& u : kUnits) {
        if (a >= u.size) {
            long n = static_cast<long>(a / u.size);
            std::string text = std::to_string(n) + " " + u.name + (n == 1 ? "" : "s");
            return future ? "in " + text : text + " ago";
        }
    }
    return "now";
}

constexpr double kEarliestLocalDate = 1368275200;

OptText localDate(const pf::Dictionary* o, const char* key) {
    if (!o) return std::nullopt;
    const pf::Value& v = o->get(key);
    if (!v.isNumber() || v.isBool() || v.doubleValue() < kEarliestLocalDate) return std::nullopt;
    return relativeText(v.doubleValue());
}
}  // namespace

QXEPodcastItemPtr QXEModel::podcastItem() const {
    if (auto attached = attachedValue(&kPodcastItemKey).asObjectOf<QXEPodcastItem>()) return attached;
    const pf::Dictionary* o = rowOthers();
    if (!o) return nullptr;
    const pf::Value& d = o->get(EX_OBJ_PODCASTITEM);
    if (!d.isDictionary() || d.asDictionary().empty()) return nullptr;
    return QXEPodcastItem::initWithDictionary(d.asDictionary());
}

void QXEModel::setPodcastItem(const QXEPodcastItemPtr& item) {
    auto present = podcastItem();
    if (!item || (present && present->isEqual(item.get()))) return;
    if (cacheDBObject_) cacheDBObject_->others().set(EX_OBJ_PODCASTITEM, item->outDict());
    setAttachedValue(&kPodcastItemKey, pf::Value(item));
}

std::optional<pf::Array> QXEModel::otherMDCategorys(const std::string& key) const {
    const pf::Dictionary* o = rowOthers();
    if (!o) return std::nullopt;
    const pf::Value& v = o->get(key);
    if (!v.isArray()) return std::nullopt;
    return v.asArray();
}

std::optional<pf::Dictionary> QXEModel::otherMDFirstCategory(const std::string& key) const {
    auto list = otherMDCategorys(key);
    if (!list || list->empty() || !(*list)[0].isDictionary()) return std::nullopt;
    return (*list)[0].asDictionary();
}

std::optional<pf::Value> QXEModel::otherAMDCategory(const std::string& key, const std::string& subKey) const {
    auto list = otherMDCategorys(key);
    if (!list) return std::nullopt;
    for (const pf::Value& e : *list) {
        if (!e.isDictionary()) continue;
        if (const pf::Value* v = e.asDictionary().find(subKey)) return *v;
    }
    return std::nullopt;
}

OptText QXEModel::firstCategory() const {
    auto d = otherMDFirstCategory("category");
    if (!d || !d->get("text").isString()) return std::nullopt;
    return d->get("text").asString();
}

OptText QXEModel::firstDcCategory() const {
    auto d = otherMDFirstCategory("dc:category");
    if (!d || !d->get("text").isString()) return std::nullopt;
    return d->get("text").asString();
}

OptText QXEModel::oCategory() const {
    if (auto c = firstCategory()) return c;
    if (auto c = firstDcCategory()) return c;
    const pf::Dictionary* o = rowOthers();
    if (o && o->get("category_title").isString()) return o->get("category_title").asString();
    return std::nullopt;
}

OptText QXEModel::contentBaseUrl() const {
    auto v = otherAMDCategory("content", "xml:base");
    if (!v || !v->isString() || v->asString().rfind("http", 0) != 0) return std::nullopt;
    return v->asString();
}

OptText QXEModel::otherLocalPubDate() const { return localDate(rowOthers(), "pubDateTime"); }
OptText QXEModel::otherLocalUpdateDate() const { return localDate(rowOthers(), "updatedTime"); }

std::optional<pf::Array> QXEModel::otherEnclosureList() const {
    const pf::Dictionary* o = rowOthers();
    if (!o) return std::nullopt;
    const pf::Value& v = o->get("enclosure");
    if (!v.isArray() || v.asArray().empty()) return std::nullopt;
    return v.asArray();
}

std::optional<pf::Array> QXEModel::otherAudioEnclosureList() const {
    return filterEnclosures(otherEnclosureList(), [](const std::string& ext, const std::string& type) {
        return ext.find("mp3") != std::string::npos || type.find("audio") != std::string::npos;
    });
}

std::optional<pf::Array> QXEModel::otherVideoEnclosureList() const {
    return filterEnclosures(otherEnclosureList(), [](const std::string& ext, const std::string& rawType) {
        if (ext.find("mp4") != std::string::npos) return true;
        std::string type = lower(rawType);
        for (const char* k : {"quicktime", "mov", "m4v", "m4a", "movie", "mp4", "video"})
            if (type.find(k) != std::string::npos) return true;
        return false;
    });
}

}  // namespace lunvex
