#include "app/accounts/store/model/RBWebFeedMetadata.h"

#include "foundation/archive/KeyedUnarchiver.h"

namespace lunvex {

namespace rb_web_feed_metadata_detail {
const pf::CodingRegistration kMetadataRegistration(RBWebFeedMetadata::kClassName, &RBWebFeedMetadata::initWithCoder);
const pf::CodingRegistration kConditionalGetRegistration(RBHTTPConditionalGetInfo::kClassName,
                                                         &RBHTTPConditionalGetInfo::initWithCoder);
const pf::ClassSet& allowed() {
    static const pf::ClassSet s{RBWebFeedMetadata::kClassName, RBHTTPConditionalGetInfo::kClassName,
                                RBAuthor::kClassName, "NSArray", "NSDictionary", "NSString"};
    return s;
}
}  // namespace rb_web_feed_metadata_detail

void RBHTTPConditionalGetInfo::encodeWithCoder(pf::Coder& c) const {
    if (lastModified) c.encodeString(*lastModified, "lastModified");
    if (etag) c.encodeString(*etag, "etag");
}

pf::ObjectPtr RBHTTPConditionalGetInfo::initWithCoder(pf::Coder& c) {
    return std::make_shared<RBHTTPConditionalGetInfo>(c.decodeString("lastModified"), c.decodeString("etag"));
}

void RBWebFeedMetadata::setAuthors(std::optional<RBAuthors> v) {
    if (authors_.has_value() == v.has_value() && (!v || *authors_ == *v)) return;
    authors_ = std::move(v);
    valueDidChange("authors");
}

void RBWebFeedMetadata::setConditionalGetInfo(RBHTTPConditionalGetInfoPtr v) {
    bool same = (!v && !conditionalGetInfo_) || (v && conditionalGetInfo_ && v->isEqual(*conditionalGetInfo_));
    if (same) return;
    conditionalGetInfo_ = std::move(v);
    valueDidChange("conditionalGetInfo");
}

void RBWebFeedMetadata::valueDidChange(const std::string& key) {
    if (auto d = delegate_.lock()) d->webFeedMetadata(*this, key);
}

void RBWebFeedMetadata::encodeWithCoder(pf::Coder& c) const {
    auto text = [&](const Text& v, const char* key) {
        if (v) c.encodeString(*v, key);
    };
    text(webFeedID_, "feedID");
    text(homePageURL_, "homePageURL");
    text(iconURL_, "iconURL");
    text(faviconURL_, "faviconURL");
    text(editedName_, "editedName");
    if (authors_) {
        pf::Array list;
        for (const auto& a : *authors_) list.emplace_back(a);
        c.encodeArray(list, "authors");
    }
    text(contentHash_, "contentHash");
    c.encodeBool(isNotifyAboutNewArticles_, "isNotifyAboutNewArticles");
    c.encodeBool(isArticleExtractorAlwaysOn_, "isArticleExtractorAlwaysOn");
    if (conditionalGetInfo_) c.encodeObject(conditionalGetInfo_, "conditionalGetInfo");
    text(sinceToken_, "sinceToken");
    text(externalID_, "externalID");
    if (folderRelationship_) {
        pf::Dictionary d;
        for (const auto& [k, v] : *folderRelationship_) d.set(k, pf::Value(v));
        c.encodeDictionary(d, "folderRelationship");
    }
}

pf::ObjectPtr RBWebFeedMetadata::initWithCoder(pf::Coder& c) {
    auto m = std::make_shared<RBWebFeedMetadata>();
    m->webFeedID_ = c.decodeString("feedID");
    m->homePageURL_ = c.decodeString("homePageURL");
    m->iconURL_ = c.decodeString("iconURL");
    m->faviconURL_ = c.decodeString("faviconURL");
    m->editedName_ = c.decodeString("editedName");
    pf::Value authors = c.decodeObjectOfClasses({"NSArray", RBAuthor::kClassName}, "authors");
    if (authors.isArray()) {
        RBAuthors list;
        for (const auto& v : authors.asArray())
            if (auto a = v.isObject() ? v.asObjectOf<RBAuthor>() : nullptr) list.push_back(a);
        m->authors_ = list;
    }
    m->contentHash_ = c.decodeString("contentHash");
    m->isNotifyAboutNewArticles_ = c.decodeBool("isNotifyAboutNewArticles");
    m->isArticleExtractorAlwaysOn_ = c.decodeBool("isArticleExtractorAlwaysOn");
    pf::Value info = c.decodeObjectOfClasses({RBHTTPConditionalGetInfo::kClassName}, "conditionalGetInfo");
    if (info.isObject()) m->conditionalGetInfo_ = info.asObjectOf<RBHTTPConditionalGetInfo>();
    m->sinceToken_ = c.decodeString("sinceToken");
    m->externalID_ = c.decodeString("externalID");
    if (auto d = c.decodeDictionaryOfObjects("folderRelationship")) {
        std::map<std::string, std::string> rel;
        for (const auto& [k, v] : *d)
            if (v.isString()) rel[k] = v.asString();
        m->folderRelationship_ = rel;
    }
    return m;
}

RBWebFeedMetadataPtr unarchivedWebFeedMetadata(const pf::Data& data, pf::ErrorOut error) {
    return pf::KeyedUnarchiver::unarchivedObjectOfClass<RBWebFeedMetadata>(rb_web_feed_metadata_detail::allowed(), data,
                                                                           error);
}

}  // namespace lunvex
