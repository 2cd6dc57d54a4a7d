#include "app/site/objects/QXEImageItem.h"

#include <cctype>

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/text/ValueMatching.h"

namespace lunvex {

namespace qxe_image_item_detail {
std::optional<pf::URL> lenientURL(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    if (auto u = yw::URLWithCommonString(*text)) return u;
    // Fall back on percent-encoding what a URL query may not hold.
    static const char* kHex = "0123456789ABCDEF";
    std::string enc;
    for (unsigned char c : *text) {
        if (std::isalnum(c) || std::string_view("-._~!$&'()*+,;=:@/?%#").find(static_cast<char>(c)) != std::string_view::npos) {
            enc += static_cast<char>(c);
        } else {
            enc += '%';
            enc += kHex[c >> 4];
            enc += kHex[c & 15];
        }
    }
    return pf::URL::parse(enc);
}
std::optional<std::string> numberOrText(const pf::Value& v) {
    if (v.isString()) return v.asString();
    if (v.isInteger()) return std::to_string(v.integerValue());
    if (v.isReal()) return v.description();
    return std::nullopt;
}
}  // namespace qxe_image_item_detail

std::optional<pf::URL> QXEImageItem::URL() const { return qxe_image_item_detail::lenientURL(src); }
std::optional<pf::URL> QXEImageItem::VideoURL() const { return qxe_image_item_detail::lenientURL(video); }

std::optional<std::string> QXEImageItem::videoId() const {
    return qxe_image_item_detail::numberOrText(others_.get("videoid"));
}

std::int64_t QXEImageItem::updateFromObject(const std::shared_ptr<QXEImageItem>& other) {
    if (!other || !isEqual(*other)) return 0;
    std::int64_t count = 0;
    for (auto [mine, theirs] : {std::make_pair(&desc, &other->desc), std::make_pair(&referer, &other->referer),
                                std::make_pair(&video, &other->video)}) {
        if (theirs->has_value() && ShouldUpdateFrom(pf::Value(**theirs), *mine)) {
            *mine = *theirs;
            ++count;
        }
    }
    if (imagelayout != other->imagelayout) {
        imagelayout = other->imagelayout;
        ++count;
    }
    if (videoObject && other->videoObject) count += videoObject->updateFromObject(other->videoObject, true);
    count += updateFromObjectOthers(other->others_);
    return count;
}

std::int64_t QXEImageItem::updateFromObjectOthers(const pf::Dictionary& d) {
    std::int64_t count = 0;
    for (const auto& [key, value] : d) {
        if (value.isNull()) continue;
        const pf::Value& old = others_.get(key);
        const bool missing = !others_.contains(key);
        std::optional<std::string> oldText = old.isString() ? std::optional<std::string>(old.asString()) : std::nullopt;
        if (missing || (!old.isString() ? false : ShouldUpdateFrom(value, oldText))) {
            others_.set(key, value);
            ++count;
        }
    }
    return count;
}

void QXEImageItem::updateSite(const std::shared_ptr<QXSite>& site) {
    if (videoObject) videoObject->updateSite(site);
}

std::shared_ptr<QXEImageItem> QXEImageItem::copyItem() const {
    auto c = std::make_shared<QXEImageItem>();
    c->src = src;
    c->desc = desc;
    c->referer = referer;
    c->imagelayout = imagelayout;
    c->others_ = others_;
    if (videoObject) c->videoObject = videoObject->copyObject();
    return c;
}

void QXEImageItem::encodeWithCoder(pf::Coder& c) const {
    if (src) c.encodeString(*src, "src");
    if (desc) c.encodeString(*desc, "desc");
    c.encodeInteger(imagelayout, "imagelayout");
    if (referer) c.encodeString(*referer, "referer");
    c.encodeDictionary(others_, "others");
    if (videoObject) c.encodeObject(videoObject, "videoObject");
}

pf::ObjectPtr QXEImageItem::initWithCoder(pf::Coder& c) {
    auto i = std::make_shared<QXEImageItem>();
    i->desc = c.decodeString("desc");
    i->src = c.decodeString("src");
    i->referer = c.decodeString("referer");
    if (c.containsValueForKey("imagelayout")) i->imagelayout = c.decodeInteger("imagelayout");
    if (auto o = c.decodeDictionaryOfObjects("others")) i->others_ = *o;
    if (c.containsValueForKey("videoObject")) i->videoObject = c.decodeObject("videoObject").asObjectOf<QXEObject>();
    return i;
}

}  // namespace lunvex
