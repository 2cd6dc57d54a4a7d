#pragma once
// QXEItem: a subscribed source as the update engine sees it. It adds to the
// stored record the source kinds, the engine object that downloads it, the
// download state with its error counters and the two gates that decide
// whether it is fetched (freshness and error back-off), the feed's cache
// validators, and the update of the record from a fetched channel.
//
// Threads: the state and queue count are guarded by the record's state lock
// and may be read anywhere; counters, dates and "downloadstate" are changed
// for one source from one engine queue at a time. Times are seconds since
// 1970 from qxUpdateNow(), so tests can move the clock.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/feeds/model/BTDBRecords.h"
#include "app/feeds/model/QXEItemChannel.h"
#include "foundation/error/Error.h"
#include "foundation/value/Date.h"

namespace lunvex {

class DUZRequest;
class QXEObject;
class QXNewsManager;
class QXEModel;
class QXEItem;
using QXEItemPtr = std::shared_ptr<QXEItem>;

// Site patches (kinds 12 and 13) are loaded by the site plug-in centre. The
// update engine reaches it through this interface; until one is installed,
// patch sources report a failed check and are not fetched.
class QXESitePatchProvider {
public:
    virtual ~QXESitePatchProvider() = default;
    // Reports (loading, success) for the source's patch.
    virtual void checkPatch(QXEItem& item, std::function<void(bool loading, bool success)> done) = 0;
    // The engine object of a patch source whose patch is loaded, or null.
    virtual std::shared_ptr<QXEObject> objectForPatch(QXEItem& item) = 0;
    // Loads the source's patch again (the record has checked that it may): (busy, success).
    virtual void reloadPatch(QXEItem&, std::function<void(bool busy, bool success)> done) {
        if (done) done(false, false);
    }
    // Whether the source's patch failed to load.
    virtual bool scriptError(const QXEItem&) { return false; }
    // Lets go of what is kept for the source's patch.
    virtual void dropPatch(const QXEItem&) {}
};
void setQXESitePatchProvider(std::shared_ptr<QXESitePatchProvider> provider);
// The news database records save through when no caller hands one (the
// update engine sets its own); none by default.
void setQXEItemNewsManager(const std::shared_ptr<QXNewsManager>& news);
std::shared_ptr<QXNewsManager> qxeItemNewsManager();

class QXEItem : public BTDBItem {
public:
    static constexpr const char* kClassName = "QXEItem";
    std::string className() const override { return kClassName; }
    std::vector<std::string> archiveSuperclasses() const override { return {"BTDBItem", "BTDBBase"}; }

    // A feed document source for the address (kind 10).
    static QXEItemPtr RSSItemWithUrlString(const std::string& url);

    // ---- kinds
    bool isRSSFeed() const { return conftype && *conftype == 10; }
    bool isAppParserFeed() const { return conftype && *conftype == 11; }
    bool isSitePatch() const { return conftype && *conftype == 12; }
    bool isUserPatch() const { return conftype && *conftype == 13; }

    // ---- site information ("defaultSiteInfo" of others)
    std::optional<pf::Dictionary> defaultSiteInfo() const;
    OptText siteInfoText(const std::string& key) const;
    OptText siteRange() const { return siteInfoText("range"); }
    OptText DSIParserConditionName() const { return siteInfoText("parser"); }
    OptText DSIParserType() const { return siteInfoText("parsertype"); }
    OptText DSIParserPatch() const { return siteInfoText("patch"); }
    OptText DSIRequestUA() const { return siteInfoText("ua"); }
    // The site information, made (with others) when missing.
    pf::Dictionary& autoDefaultSiteInfo();
    OptText siteContentDes() const { return siteInfoText("content_desc"); }
    OptText siteDes() const { return siteInfoText("desc"); }
    OptText siteUrl() const { return siteInfoText("url"); }
    OptText siteLink() const { return siteInfoText("link"); }
    OptText siteChannel() const { return siteInfoText("channel"); }
    OptText siteChannelTitle() const { return siteInfoText("channeltitle"); }
    OptText siteLanguage() const { return siteInfoText("language"); }
    OptText siteUpdateUrl() const { return siteInfoText("updateUrl"); }
    OptText siteFeedUrl() const { return siteInfoText("feed"); }
    OptText siteName() const { return siteInfoText("name"); }
    OptInt siteContentPermaLink() const { return siteInfoNumber("perma"); }
    OptInt siteCheckUpdateContentItem() const { return siteInfoNumber("checkContent"); }
    // The icon as an absolute address: a URL as given, else the text percent-encoded; none otherwise.
    OptText siteIcon() const;
    OptText DSIRequestName() const { return siteInfoText("requestName"); }
    // content_type, else "sitetype" of the site information, else 3.
    std::int64_t DSIContentType() const;
    // The site type the patch registers under: 20 site patch, 21 user patch, else 999.
    std::int64_t DSIScriptType() const;
    // Each stores its key (nil removes it) and signals its getter's name.
    void setDSIContentType(OptInt type);
    void setDSIParserConditionName(OptText name);
    void setDSIParserType(OptText name);
    void setDSIParserPatch(OptText name);
    void setDSIRequestName(OptText name);
    void setDSIRequestUA(OptText agent);
    // False when the agent is the stored one; else sets it and saves others.
    bool updateRequestUA(QXNewsManager& news, const OptText& agent);
    // Store and save only a changed value.
    void setSiteContentPermaLink(QXNewsManager& news, OptInt value);
    void setSiteCheckUpdateContentItem(QXNewsManager& news, OptInt value);
    // Merges into the site information, then fills a missing "icon" and "link".
    void addDefaultSiteInfo(const pf::Dictionary& info);
    // Patch kinds only (12, 13).
    bool bindToPatch(const OptText& patch);
    // Built-in parser and patch kinds only (11, 12, 13).
    bool bindToParserConditionName(const OptText& name);
    bool bindToParserType(std::int64_t type);
    // The local file of the named patch, none without a name.
    OptText patchPathURL() const;
    OptText othersIconUrl() const;
    void setOthersIconUrl(const OptText& address);
    bool isAtom() const;
    OptText othersForItemLastPublicDateStr() const;
    bool othersForItemLastReverseOrder() const;
    void setOthersForItemLastPublicDateStr(const OptText& text);
    void setOthersForItemLastPublicDate(const OptReal& seconds);
    void setOthersForItemLastReverseOrder(bool reverse);
    // The base record's equality, else the same kind and the same feed address.
    bool isEqual(const pf::Object* other) const override;
    // The base record's update date, else the newest item date of the last channel.
    OptDateValue uDate() const override;

    // ---- persistence, one call of the news database each
    bool saveOthersToDb(QXNewsManager& news);
    bool saveToDb(QXNewsManager& news);
    bool saveLLmaxidToDb(QXNewsManager& news);
    bool saveNextCountToDb(QXNewsManager& news);
    // True at once when the id is the stored first id.
    bool saveListFirstModelId(QXNewsManager& news, const OptInt& id);
    bool saveUpdateInfoToDB(QXNewsManager& news, const pf::Dictionary& info);
    bool convertUserPatchToSitePatch(QXNewsManager& news);

    // ---- a sample article (the extraction test's first page)
    // The article at the list's max id (else first id), else another article of the source.
    OptText randomAricleUrl(QXNewsManager& news);
    std::shared_ptr<QXEModel> randomAricleModel(QXNewsManager& news);
    // {"url", and "data" (the page as downloaded) when stored}; none without an address.
    std::optional<pf::Dictionary> randomAricleInfo(QXNewsManager& news);

    // Article addresses of this source expire ("perma" -1).
    bool isExpirableContentUrl() const;
    bool isPVExpirableContentUrl() const { return isExpirableContentUrl(); }
    bool isCheckUpdateContentItem() const;

    // ---- the engine object
    // Built on first use (defaultObject) under the record's lock.
    std::shared_ptr<QXEObject> object();
    bool objectExist() const;
    // Takes an engine object made elsewhere (a topic of the application site).
    void setObject(std::shared_ptr<QXEObject> object);
    void cleanQXEObject();
    virtual std::shared_ptr<QXEObject> defaultObject();
    // Applied to the request of every download of the object.
    std::function<void(const std::shared_ptr<DUZRequest>&)> configQXEobjectDownloadRequest;
    void allowsCellularAccessChanged() override;

    // ---- patch check: (source, loading, success)
    using PatchBlock = std::function<void(QXEItem& item, bool loading, bool success)>;
    // Checks on the calling thread; a patch that has to load loads there.
    void checkPatch(const PatchBlock& block);
    // asyn: a source that needs no patch answers from the task queue.
    void checkPatch(const PatchBlock& block, bool asyn);
    void synCheckPatch(const PatchBlock& block) { checkPatch(block, false); }
    // The whole check on the task queue.
    void asynCheckPatch(const PatchBlock& block);
    std::atomic<bool> reloadingPatch{false};
    // Patch kinds only, never while a reload runs or the source is queued, requesting or received.
    bool canReloadPatch() const;
    // (busy, success) on the main queue; (true, false) when a reload may not run.
    using ReloadBlock = std::function<void(bool busy, bool success)>;
    void reloadPatch(ReloadBlock block);
    // The patch of a patch source failed to load.
    bool scriptError() const;
    // Drops the engine object and what is kept of the patch.
    void cleanPatch();
    // Saves a changed next count on a background queue, unless it changed again meanwhile.
    void nextCountChangeTo(const OptInt& count) override;

    // ---- download state
    std::int64_t downloadState() const;
    void setDownloadState(std::int64_t state);
    std::int64_t inDownloadQueueCount() const;
    void setInDownloadQueueCount(std::int64_t count);
    // One step under the state lock each, so runs on other queues never lose a count.
    void incrementInDownloadQueueCount();
    void decrementInDownloadQueueCount();
    OptInt downloadAddResult() const;
    void setDownloadAddResult(OptInt result);

    // ---- errors and counters ("downloadstate" of others)
    std::optional<pf::Error> lastError() const { return lastError_; }
    void setLastError(const std::optional<pf::Error>& error);
    std::int64_t downloadConnectTimeout() const { return connectTimeout_; }
    std::int64_t downloadConnectInvalid() const { return connectInvalid_; }
    std::int64_t downloadRCodeInvalid() const { return rcodeInvalid_; }
    std::int64_t downloadDataInvalidCount() const { return dataInvalid_; }
    std::int64_t downloadMimtypeInvalidCount() const { return mimeInvalid_; }
    void setDownloadConnectTimeout(std::int64_t v);
    void setDownloadConnectInvalid(std::int64_t v);
    void setDownloadRCodeInvalid(std::int64_t v);
    void setDownloadDataInvalidCount(std::int64_t v);
    void setDownloadMimtypeInvalidCount(std::int64_t v);
    std::optional<pf::Date> lastDownloadDate() const { return lastDownloadDate_; }
    std::optional<pf::Date> lastSaveDownloadDate() const { return lastSaveDownloadDate_; }
    void setLastDownloadDate(const std::optional<pf::Date>& date);
    void setLastSaveDownloadDate(const std::optional<pf::Date>& date);
    void reloadLastSaveDownloadDate();
    // The stored dictionary, made when missing.
    pf::Dictionary& downloadOthers();
    void otherChanged() override;

    // Records one fetch; each counter flag: < 0 keep, 0 reset, > 0 add one.
    // Answers {"others": JSON text} when the stored extras changed.
    std::optional<pf::Dictionary> updateDownloadOtherState(std::int64_t connect, std::int64_t timeout,
                                                           std::int64_t rcode, std::int64_t dataInvalid,
                                                           const std::optional<pf::Error>& error,
                                                           std::int64_t statusCode, const OptText& mimeType,
                                                           const OptText& ianaName,
                                                           const std::optional<pf::Dictionary>& headers, bool haveNet);
    void resetDownloadError();
    void updateDownloadDateRepeat(std::int64_t n);
    std::int64_t downloadResultRepeatCount() const { return repeatCount_; }
    std::int64_t downloadPriority() const;
    std::uint64_t errorCheckCount() const { return errorCheckCount_; }
    bool ignoreDownloadError = false;
    bool downloadAbleInvalid() const { return !ignoreDownloadError; }
    std::int64_t totalModels = 0;
    std::int64_t notAccessModels = 0;
    pf::Dictionary subUpdateDeletedArticles(std::int64_t, std::int64_t remaining, std::int64_t unread,
                                            std::int64_t unaccess, std::int64_t) override;

    // True when the time is missing, before 2001, or at least `seconds` old.
    static bool dateTimeout(const std::optional<pf::Date>& date, double seconds);
    static bool dateNumberTimeout(const std::optional<double>& seconds1970, double seconds);
    // The freshness gate (the argument is not used).
    bool shouldDownload(std::int64_t unused = 0);
    // The error back-off gate: type 0 one source, 1 all sources, 2 an aggregate's.
    bool shouldBackgroundDownload(std::int64_t downloadType, bool manual);

    // ---- cache validators of the last saved fetch ("downloadstate")
    OptText validatorETag();
    OptText validatorLastModified();
    // Answers whether they changed.
    bool setValidators(const OptText& etag, const OptText& lastModified);

    // ---- channel updates
    // The changed columns, also set on the record.
    pf::Dictionary updateInfoFromChannel(QXEItemChannel& channel);
    bool contentChangedFromChannel(QXEItemChannel& channel);
    OptReal othersForItemLastPublicDate() const;
    QXEItemChannelPtr channelItem;

    // A title that is only the feed's address is replaced by the source's
    // name; the row is written on a background queue, then the record changes.
    // `done` (optional) runs after the write with whether it happened.
    void fixedTitleEqualUrl(const std::shared_ptr<QXNewsManager>& news, std::function<void(bool)> done = nullptr);

    // ---- address prefixes (kinds 10, 12 and 13), written through the news database
    bool isSuppertFeedUrlPrefixReplace() const { return isRSSFeed() || isSitePatch() || isUserPatch(); }
    // The number of values replaced, or -1 for prefixes that cannot be used.
    std::int64_t replaceUrlPrefix(QXNewsManager& news, const std::string& prefix, const std::string& replacement,
                                  bool feed, bool info, bool article);
    std::int64_t _replaceUrlPrefix(QXNewsManager& news, const std::string& prefix, const std::string& replacement,
                                   bool url, bool all);
    std::int64_t _replaceChannelUrlPrefix(QXNewsManager& news, const std::string& prefix,
                                          const std::string& replacement, bool all);
    void urlChanged() { setChangedSelectorStr(std::string("urlChanged")); }

    // JSON text of others, none when it has none.
    OptText othersJSONString() const;

private:
    OptInt siteInfoNumber(const std::string& key) const;
    void setSiteInfoValue(const char* key, const pf::Value& value, const char* signal);
    std::optional<pf::Date> errorDate(const char* key);
    void storeCounter(std::int64_t& field, const char* key, std::int64_t value);

    mutable std::mutex objectLock_;
    std::shared_ptr<QXEObject> object_;
    mutable std::mutex stateLock_;
    std::int64_t downloadState_ = 0;
    std::int64_t inDownloadQueueCount_ = 0;
    OptInt downloadAddResult_;
    std::optional<pf::Error> lastError_;
    std::int64_t connectTimeout_ = 0, connectInvalid_ = 0, rcodeInvalid_ = 0, dataInvalid_ = 0, mimeInvalid_ = 0;
    std::optional<pf::Date> lastDownloadDate_, lastSaveDownloadDate_;
    std::int64_t repeatCount_ = 0;
    std::uint64_t errorCheckCount_ = 0;
    std::atomic<std::uint64_t> nextCountSerial_{0};
    std::mutex nextCountSaveLock_;
};

}  // namespace lunvex
