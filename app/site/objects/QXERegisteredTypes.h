#pragma once
// The engine object types that register with the plug-in centre's type
// registry: inline rich objects, video, news, link-page and channel types.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/site/objects/QXEDownloadableObject.h"
#include "app/site/objects/QXEKind.h"

namespace lunvex {

class DUZCenter;

// One explicit start-up call registers every type (and its archive class) once.
void registerEngineObjectTypes(DUZCenter& center);

// ---- inline rich objects
class QXEInlineObj : public QXEKind<QXEInlineObj, QXEDownloadableObject> {
public:
    static constexpr const char* kClassName = "QXEInlineObj";
    static std::string OBJName() { return "inline"; }
    static std::uint64_t SiteType() { return 99; }
    virtual std::int64_t atype() const { return -1; }
    virtual bool dependObject() const { return false; }
    virtual bool hasPrefixWrap() const { return true; }
    virtual bool hasSuffixWrap() const { return true; }
    // The attachment dictionary, or nullopt.
    virtual std::optional<pf::Dictionary> outAttachmentsInfo() const;
    // The text that takes the inline element's place, or nullopt.
    virtual std::optional<std::string> outAttachmentsString() const;
};

class QXERichFilter : public QXEKind<QXERichFilter, QXEInlineObj> {
public:
    static constexpr const char* kClassName = "QXERichFilter";
    static std::string OBJName() { return "filter"; }
    static std::uint64_t SiteType() { return 99; }
    std::int64_t atype() const override { return 99; }
    bool hasPrefixWrap() const override { return false; }
    bool hasSuffixWrap() const override { return false; }
    bool isHandle() const { return true; }
};

class QXERichImage : public QXEKind<QXERichImage, QXEInlineObj> {
public:
    static constexpr const char* kClassName = "QXERichImage";
    static std::string OBJName() { return "img"; }
    static std::uint64_t SiteType() { return 99; }
    std::int64_t atype() const override { return 0; }
    bool valid() const override;
};

class QXERichEmoji : public QXEKind<QXERichEmoji, QXEInlineObj> {
public:
    static constexpr const char* kClassName = "QXERichEmoji";
    static std::string OBJName() { return "emoji"; }
    static std::uint64_t SiteType() { return 99; }
    std::int64_t atype() const override { return 10; }
    bool hasPrefixWrap() const override { return false; }
    bool hasSuffixWrap() const override { return false; }
};

class QXERichEmojiKey : public QXEKind<QXERichEmojiKey, QXEInlineObj> {
public:
    static constexpr const char* kClassName = "QXERichEmojiKey";
    static std::string OBJName() { return "emojikey"; }
    static std::uint64_t SiteType() { return 99; }
    std::int64_t atype() const override { return 11; }
    bool hasPrefixWrap() const override { return false; }
    bool hasSuffixWrap() const override { return false; }
};

class QXERichLinker : public QXEKind<QXERichLinker, QXEInlineObj> {
public:
    static constexpr const char* kClassName = "QXERichLinker";
    static std::string OBJName() { return "linker"; }
    static std::uint64_t SiteType() { return 99; }
    std::int64_t atype() const override { return type() && *type() == "authorlinker" ? 21 : 20; }
    bool hasPrefixWrap() const override { return false; }
    bool hasSuffixWrap() const override { return false; }
    bool valid() const override;
    std::optional<pf::Dictionary> outAttachmentsInfo() const override;
};

class QXERichRText : public QXEKind<QXERichRText, QXEInlineObj> {
public:
    static constexpr const char* kClassName = "QXERichRText";
    static std::string OBJName() { return "rtext"; }
    static std::uint64_t SiteType() { return 99; }
    std::int64_t atype() const override { return 98; }
    bool hasPrefixWrap() const override { return false; }
    bool hasSuffixWrap() const override { return false; }
    bool valid() const override { return text() && !text()->empty(); }
    std::optional<pf::Dictionary> outAttachmentsInfo() const override { return std::nullopt; }
    std::optional<std::string> outAttachmentsString() const override { return text(); }
};

class QXEVideoLinker : public QXEKind<QXEVideoLinker, QXEDownloadableObject> {
public:
    static constexpr const char* kClassName = "QXEVideoLinker";
    static std::string OBJName() { return "videolinker"; }
    static std::uint64_t SiteType() { return 99; }
    bool valid() const override;
    bool isEqual(const QXEObject& other) const override;
};

class QXEStorage : public QXEKind<QXEStorage, QXEObject> {
public:
    static constexpr const char* kClassName = "QXEStorage";
    static std::string OBJName() { return "storage"; }
    static std::uint64_t SiteType() { return 99; }
};

// ---- videos
class QXEVideo : public QXEKind<QXEVideo, QXEInlineObj> {
public:
    static constexpr const char* kClassName = "QXEVideo";
    static std::string OBJName() { return "video"; }
    static std::uint64_t SiteType() { return 99; }
    std::int64_t atype() const override { return 1; }
    bool valid() const override;
};

class QXEReVideo : public QXEKind<QXEReVideo, QXEVideo> {
public:
    static constexpr const char* kClassName = "QXEReVideo";
    static std::string OBJName() { return "revideo"; }
    bool dependObject() const override { return true; }
    std::vector<std::shared_ptr<QXEVideoLinker>> videoURLDataSource;
    std::optional<std::string> normalVideoURL() const;
    std::optional<std::string> normalVideoTitle() const;
};

// ---- news
class QXENewsItem : public QXEKind<QXENewsItem, QXEObject> {
public:
    static constexpr const char* kClassName = "QXENewsItem";
    static std::uint64_t SiteType() { return 10; }
    bool valid() const override;

protected:
    // Steps shared with the patch items: a title or an oid, and an http(s) result address.
    bool hasTitleOrOid() const;
    bool hasWebAddress() const;
};
class QXENewsTopic : public QXEKind<QXENewsTopic, QXEObject> {
public:
    static constexpr const char* kClassName = "QXENewsTopic";
    static std::uint64_t SiteType() { return 10; }
};
class QXENewsPatchItem : public QXEKind<QXENewsPatchItem, QXENewsItem> {
public:
    static constexpr const char* kClassName = "QXENewsPatchItem";
    static std::uint64_t SiteType() { return 20; }
    bool valid() const override { return hasTitleOrOid() && hasWebAddress(); }
};
class QXESubscribeTopic : public QXEKind<QXESubscribeTopic, QXEObject> {
public:
    static constexpr const char* kClassName = "QXESubscribeTopic";
    static std::uint64_t SiteType() { return 20; }
};
class QXENewsUserPatchItem : public QXEKind<QXENewsUserPatchItem, QXENewsItem> {
public:
    static constexpr const char* kClassName = "QXENewsUserPatchItem";
    static std::uint64_t SiteType() { return 21; }
    bool valid() const override { return hasTitleOrOid() && hasWebAddress(); }
};
class QXEUserSubscribeTopic : public QXEKind<QXEUserSubscribeTopic, QXEObject> {
public:
    static constexpr const char* kClassName = "QXEUserSubscribeTopic";
    static std::uint64_t SiteType() { return 21; }
};

// ---- link pages
class QXEShortLink : public QXEKind<QXEShortLink, QXEDownloadableObject> {
public:
    static constexpr const char* kClassName = "QXEShortLink";
    static std::string OBJName() { return "shortlink"; }
    static std::uint64_t SiteType() { return 0; }
    virtual bool webBasePlugin() const { return false; }
    virtual pf::Dictionary pluginDict() const { return {}; }
};
class QXELoginPage : public QXEKind<QXELoginPage, QXEShortLink> {
public:
    static constexpr const char* kClassName = "QXELoginPage";
    static std::string OBJName() { return "loginpage"; }
};
class QXEFavorPage : public QXEKind<QXEFavorPage, QXEShortLink> {
public:
    static constexpr const char* kClassName = "QXEFavorPage";
    static std::string OBJName() { return "favorpage"; }
    bool webBasePlugin() const override { return true; }
    pf::Dictionary pluginDict() const override;
};
class QXEHistoryPage : public QXEKind<QXEHistoryPage, QXEShortLink> {
public:
    static constexpr const char* kClassName = "QXEHistoryPage";
    static std::string OBJName() { return "historypage"; }
    bool webBasePlugin() const override { return true; }
    pf::Dictionary pluginDict() const override;
};
class QXEPostPage : public QXEKind<QXEPostPage, QXEShortLink> {
public:
    static constexpr const char* kClassName = "QXEPostPage";
    static std::string OBJName() { return "postpage"; }
};
class QXEReply : public QXEKind<QXEReply, QXEShortLink> {
public:
    static constexpr const char* kClassName = "QXEReply";
    static std::string OBJName() { return "thread"; }
    bool webBasePlugin() const override { return true; }
    pf::Dictionary pluginDict() const override;
};

// ---- channels
class QXEChannel : public QXEKind<QXEChannel, QXEDownloadableObject> {
public:
    static constexpr const char* kClassName = "QXEChannel";
    static std::string OBJName() { return "channel"; }
    static std::uint64_t SiteType() { return 2; }
    bool isEqual(const QXEObject& other) const override;
    pf::Dictionary updateChannelInfoFromChannel(const std::shared_ptr<QXEChannel>& other, bool keepTitle);
};
class QXETitleChannel : public QXEKind<QXETitleChannel, QXEChannel> {
public:
    static constexpr const char* kClassName = "QXETitleChannel";
};

}  // namespace lunvex
