#pragma once
// RBWebFeedMetadata: the archived identity and settings of one web feed, and
// RBHTTPConditionalGetInfo, the Last-Modified and ETag of its last response.
// Setters compare first; every effective change is reported once, with its
// archive key, to the delegate (the account). Used from the main thread.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/accounts/store/model/RBAuthor.h"

namespace lunvex {

class RBHTTPConditionalGetInfo : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "RBHTTPConditionalGetInfo";
    using Text = std::optional<std::string>;
    RBHTTPConditionalGetInfo(Text lastModified, Text etag) : lastModified(std::move(lastModified)), etag(std::move(etag)) {}
    bool isEqual(const RBHTTPConditionalGetInfo& o) const { return lastModified == o.lastModified && etag == o.etag; }
    std::string className() const override { return kClassName; }
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    Text lastModified, etag;
};
using RBHTTPConditionalGetInfoPtr = std::shared_ptr<RBHTTPConditionalGetInfo>;

class RBWebFeedMetadata;
using RBWebFeedMetadataPtr = std::shared_ptr<RBWebFeedMetadata>;

class RBWebFeedMetadataDelegate {
public:
    virtual ~RBWebFeedMetadataDelegate() = default;
    virtual void webFeedMetadata(RBWebFeedMetadata& metadata, const std::string& changedKey) = 0;
};

class RBWebFeedMetadata : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "RBWebFeedMetadata";
    using Text = std::optional<std::string>;
    explicit RBWebFeedMetadata(Text webFeedID = std::nullopt) : webFeedID_(std::move(webFeedID)) {}

    const Text& webFeedID() const { return webFeedID_; }
    const Text& homePageURL() const { return homePageURL_; }
    const Text& iconURL() const { return iconURL_; }
    const Text& faviconURL() const { return faviconURL_; }
    const Text& editedName() const { return editedName_; }
    const std::optional<RBAuthors>& authors() const { return authors_; }
    const Text& contentHash() const { return contentHash_; }
    bool isNotifyAboutNewArticles() const { return isNotifyAboutNewArticles_; }
    bool isArticleExtractorAlwaysOn() const { return isArticleExtractorAlwaysOn_; }
    const RBHTTPConditionalGetInfoPtr& conditionalGetInfo() const { return conditionalGetInfo_; }
    const Text& sinceToken() const { return sinceToken_; }
    const Text& externalID() const { return externalID_; }
    const std::optional<std::map<std::string, std::string>>& folderRelationship() const { return folderRelationship_; }

    void setWebFeedID(Text v) { set(webFeedID_, std::move(v), "feedID"); }
    void setHomePageURL(Text v) { set(homePageURL_, std::move(v), "homePageURL"); }
    void setIconURL(Text v) { set(iconURL_, std::move(v), "iconURL"); }
    void setFaviconURL(Text v) { set(faviconURL_, std::move(v), "faviconURL"); }
    void setEditedName(Text v) { set(editedName_, std::move(v), "editedName"); }
    void setAuthors(std::optional<RBAuthors> v);
    void setContentHash(Text v) { set(contentHash_, std::move(v), "contentHash"); }
    void setIsNotifyAboutNewArticles(bool v) { set(isNotifyAboutNewArticles_, v, "isNotifyAboutNewArticles"); }
    void setIsArticleExtractorAlwaysOn(bool v) { set(isArticleExtractorAlwaysOn_, v, "isArticleExtractorAlwaysOn"); }
    void setConditionalGetInfo(RBHTTPConditionalGetInfoPtr v);
    void setSinceToken(Text v) { set(sinceToken_, std::move(v), "sinceToken"); }
    void setExternalID(Text v) { set(externalID_, std::move(v), "externalID"); }
    void setFolderRelationship(std::optional<std::map<std::string, std::string>> v) {
        set(folderRelationship_, std::move(v), "folderRelationship");
    }

    void setDelegate(std::weak_ptr<RBWebFeedMetadataDelegate> delegate) { delegate_ = std::move(delegate); }
    std::string className() const override { return kClassName; }
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    static bool supportsSecureCoding() { return true; }

private:
    template <class T>
    void set(T& field, T value, const char* key) {
        if (field == value) return;
        field = std::move(value);
        valueDidChange(key);
    }
    void valueDidChange(const std::string& key);

    Text webFeedID_, homePageURL_, iconURL_, faviconURL_, editedName_;
    std::optional<RBAuthors> authors_;
    Text contentHash_;
    bool isNotifyAboutNewArticles_ = false;
    bool isArticleExtractorAlwaysOn_ = false;
    RBHTTPConditionalGetInfoPtr conditionalGetInfo_;
    Text sinceToken_, externalID_;
    std::optional<std::map<std::string, std::string>> folderRelationship_;
    std::weak_ptr<RBWebFeedMetadataDelegate> delegate_;
};

// Decodes an archived metadata record; only the metadata's own classes are accepted.
RBWebFeedMetadataPtr unarchivedWebFeedMetadata(const pf::Data& data, pf::ErrorOut error = nullptr);

}  // namespace lunvex
