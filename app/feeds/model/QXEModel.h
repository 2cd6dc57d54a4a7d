#pragma once
// QXEModel: one article as lists, readers and engines see it. It wraps its
// stored row, answers display questions from it, keeps display caches and
// turns the row's change callback into the observable changedSelectorStr.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/feeds/model/QXEModelDb.h"
#include "app/feeds/model/QXEModelProtocol.h"

namespace lunvex {

class QXEModel;
class QXEPodcastItem;
using QXEModelPtr = std::shared_ptr<QXEModel>;

// Keys of the row's extra fields for the podcast records.
inline constexpr const char* EX_OBJ_PODCASTITEM = "EX_OBJ_PODCASTITEM";
inline constexpr const char* EX_OBJ_PODCAST = "EX_OBJ_PODCAST";

class QXEModel : public pf::Object, public pf::Coding, public QXEModelProtocol {
public:
    static constexpr const char* kClassName = "QXEModel";
    std::string className() const override { return kClassName; }

    QXEModel() = default;
    ~QXEModel() override;
    static QXEModelPtr make() { return std::make_shared<QXEModel>(); }

    // Same source type, same source and the same row (the row's callback moves to the copy).
    QXEModelPtr copy() const;

    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    pf::Data archiverData() const;

    static OptText MakeModleUUID(std::int64_t kind, const OptText& url, const OptText& title, const OptText& sourcid,
                                 const OptText& guid) {
        return QXEModelDb::MakeModleUUID(kind, url, title, sourcid, guid);
    }
    void saveToDb() {}
    bool isEqual(const pf::Object* other) const;

    // --- the row and its signal ---
    const QXEModelDbPtr& cacheDBObject() const { return cacheDBObject_; }
    void setCacheDBObject(QXEModelDbPtr row);
    OptText changedSelectorStr() const override;
    void setChangedSelectorStr(OptText name) override;
    pf::Value valueForKey(const std::string& key) const override;

    std::int64_t modelSourceType() const override { return modelSourceType_; }
    void setModelSourceType(std::int64_t t) { modelSourceType_ = t; }
    const pf::ObjectPtr& modelSource() const { return modelSource_; }
    void setModelSource(pf::ObjectPtr s) { modelSource_ = std::move(s); }
    const std::optional<std::vector<std::string>>& mExtensionImages() const { return mExtensionImages_; }
    void setMExtensionImages(std::optional<std::vector<std::string>> list) { mExtensionImages_ = std::move(list); }
    bool useExtensionImages() const { return useExtensionImages_; }
    void setUseExtensionImages(bool on) { useExtensionImages_ = on; }
    pf::Dictionary& cacheLayouts() { return cacheLayouts_; }

    // --- row views ---
    std::int64_t imageLayoutType() const override;
    OptText showTitle() const override;
    OptText showDesc() const override;
    bool shouldShowDesc() const override;
    bool browsed() const override;
    bool readed() const override;
    bool showed() const override;
    bool deleted() const override;
    bool isOnDB() const override;
    bool existenceInDb() const;
    bool recommend() const override;
    bool reportShowInfo() const override;
    bool favored() const override;
    bool subscribe() const override;
    void autoFavor() override;
    void addReveal() override;
    void addAccess() override;
    std::int64_t accessCount() const override;
    std::int64_t isPermaLink() const override;
    OptText guid() const override;
    OptText makeUUID() const override;
    std::int64_t contentLength() const override;
    std::int64_t allDescLength() const override;
    std::int64_t extractLength() const override;
    std::int64_t oContentLength() const override;
    OptText author() const override;
    bool canDBCache() const override { return true; }

    // --- display ---
    OptText showLeftLabel() override;
    OptText showMiddleLabel() override;
    OptText showRightLabel() override;
    OptURL webURL() const override;
    bool isSimulateWebURL() const override;
    bool photoModal() const override;
    OptURL imageURL() override;
    OptURL imageURL1() override;
    OptURL imageURL2() override;
    std::int64_t imageCount() override;
    OptURL imageURLAtIndex(std::int64_t index) const override;
    std::int64_t extensionImageCount() const override;
    OptURL extensionImageURLAtIndex(std::int64_t index) const override;
    OptText imageRefURLString() override;
    OptText date() const override;
    OptText adj_commentsUrl() const override;
    bool contentInDB() const override;
    bool haveDetailContent() const override;
    OptText simpleContent() const override;

    // --- feed extras over the row's extra fields ---
    OptText podcastImage() const;
    std::shared_ptr<QXEPodcastItem> podcastItem() const;
    void setPodcastItem(const std::shared_ptr<QXEPodcastItem>& item);
    std::optional<pf::Array> otherMDCategorys(const std::string& key) const;
    std::optional<pf::Dictionary> otherMDFirstCategory(const std::string& key) const;
    std::optional<pf::Value> otherAMDCategory(const std::string& key, const std::string& subKey) const;
    OptText firstCategory() const;
    OptText firstDcCategory() const;
    OptText oCategory() const;
    OptText contentBaseUrl() const;
    OptText otherLocalPubDate() const;
    OptText otherLocalUpdateDate() const;
    std::optional<pf::Array> otherEnclosureList() const;
    std::optional<pf::Array> otherAudioEnclosureList() const;
    std::optional<pf::Array> otherVideoEnclosureList() const;

    // Display caches (never stored, never cleared).
    OptURL cacheImage1, cacheImage2, cacheImage3;
    OptText cacheImageRefere;
    OptText bfcacheText1, bfcacheText2, bfcacheText3;

private:
    // The row's extra fields, or nullptr without a row.
    const pf::Dictionary* rowOthers() const;
    OptURL imageFromList(std::size_t index) const;
    OptURL extensionImage(std::size_t index) const;
    OptURL podcastImageURL() const;

    QXEModelDbPtr cacheDBObject_;
    OptText changedSelectorStr_;
    mutable std::recursive_mutex locker_;
    std::int64_t modelSourceType_ = 0;
    pf::ObjectPtr modelSource_;
    std::optional<std::vector<std::string>> mExtensionImages_;
    bool useExtensionImages_ = false;
    pf::Dictionary cacheLayouts_;
};

}  // namespace lunvex
