#pragma once
// The bookkeeping of a download run: what one source's download did
// (QXEDownloadItemInfo), what a category's did (QXEDownloadCateInfo), what the
// whole run did (QXEDownloadListInfo), the response record the feed download
// hands back (QXWebURL) and the run's hook set (QXEDownloadBlock).
//
// Threads: an item record is written by the run's queue and then by the save
// queue, one after the other; the category and run totals are added to from
// both and are guarded by their own locks.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXECateInfo.h"
#include "app/feeds/model/QXECateListInfo.h"
#include "app/feeds/model/QXEItemChannel.h"
#include "app/feeds/model/QXEItemInfo.h"
#include "app/feeds/model/QXEModel.h"
#include "foundation/error/Error.h"
#include "foundation/value/Dictionary.h"

namespace lunvex {

class QXEItem;
class QXEObject;
using QXEItemPtr = std::shared_ptr<QXEItem>;

// The response of one feed download.
struct QXWebURL {
    std::int64_t responseStatusCode = 0;  // 0 without a response
    std::optional<std::string> responseMimeType;
    std::optional<std::string> responseEncodingIANAName;
    std::optional<pf::Dictionary> responseHeader;
    std::optional<pf::Error> error;
    // The host asked for a pause (429, 503) before this request could start.
    bool hostPaused = false;
    std::optional<std::string> header(const std::string& name) const;
};

struct QXEDownloadItemInfo : QXEItemInfo {
    OptInt rid;
    OptInt conf;
    OptText lasturl;
    std::int64_t saveCount = 0;
    std::int64_t outExistCount = 0;
    bool saveSuccess = false;
    bool responseCodeOk = false;
    bool responseDataValid = false;
    bool cancelled = false;
    bool resulstIgnore = false;
    QXEItemChannelPtr resultChannel;
    std::optional<std::vector<QXEModelPtr>> results;
    std::optional<std::vector<QXEModelPtr>> addResults;

    // Any sign that the download worked: a good answer, counted, stored or
    // saved articles, or a result the engine chose to ignore.
    bool resultSuccess() const;
    // The eight statistics the hooks are given: five flags and three counts.
    pf::Dictionary exportInformation() const;
};
using QXEDownloadItemInfoPtr = std::shared_ptr<QXEDownloadItemInfo>;

struct QXEDownloadCateInfo : QXECateInfo {
    std::optional<pf::Date> finishedLoadDate;
    void addCount(std::int64_t n);
    void addOutCount(std::int64_t n);
    std::int64_t countValue() const;
    std::int64_t outCountValue() const;
    void addURL(std::vector<std::string>& list, const std::string& url);
    // Appends the record unless that very record is already there.
    void addItemInfo(const QXEDownloadItemInfoPtr& info);
    void removeItemInfo(const QXEDownloadItemInfoPtr& info);
    void removeAllItemInfo();
    std::vector<QXEDownloadItemInfoPtr> infoList() const;
    // The first source record that worked, walked under the list's lock.
    bool resultSuccess() const;
    // The counts, dates and lists of a new category pass; the records emptied.
    void reset();

private:
    mutable std::mutex lock_;
    std::vector<QXEDownloadItemInfoPtr> infoList_;
};
using QXEDownloadCateInfoPtr = std::shared_ptr<QXEDownloadCateInfo>;

class QXEDownloadListInfo : public QXECateListInfo {
public:
    void addCounts(std::int64_t count, std::int64_t outCount, std::int64_t validCategory, std::int64_t outCategory,
                   std::int64_t category);
    std::int64_t countValue() const;
    std::int64_t outCountValue() const;
    void addDownloadCateInfo(const QXEDownloadCateInfoPtr& info);
    std::vector<QXEDownloadCateInfoPtr> downloadCateInfos() const;
    void upLastOutModel(const QXEModelPtr& model);
    QXEModelPtr lastOutModel() const;
    // Any article counted or stored, or a category with a source that worked.
    bool resultSuccess() const;
    // Removes a source record from every category of the run.
    void removeItemInfo(const QXEDownloadItemInfoPtr& info);
    void resultOutSuccessInfos(const std::function<void(const QXEDownloadItemInfoPtr&)>& block) const;
    void setEndLoadDateIfMissing(const pf::Date& date);

private:
    mutable std::mutex lock_;
    std::vector<QXEDownloadCateInfoPtr> cates_;
    QXEModelPtr lastOutModel_;
};
using QXEDownloadListInfoPtr = std::shared_ptr<QXEDownloadListInfo>;

// What the save hook did with a source's articles.
struct QXESaveResult {
    std::vector<QXEModelPtr> result;  // the newly stored articles
    std::int64_t save = 0, success = 0, failure = 0, exist = 0;
};

// The hook set of a run; any hook may be absent.
struct QXEDownloadBlock {
    using Models = std::vector<QXEModelPtr>;
    using ObjectPtr = std::shared_ptr<QXEObject>;
    std::function<bool(const QXEItemPtr&)> downloadItemDelFlagIgnore;
    std::function<bool(const QXEItemPtr&, const QXEModelPtr&)> downloadDiscoveryItem;
    std::function<bool(const QXEItemPtr&, const ObjectPtr&, const QXEItemChannelPtr&)> downloadDiscoveryTopic;
    std::function<void(const QXEItemPtr&, const ObjectPtr&, const QXEItemChannelPtr&)> saveDownloadDiscoveryTopic;
    std::function<bool(const QXEItemPtr&, const pf::Dictionary&)> updateDownloadSourceItem;
    std::function<void(const QXEItemPtr&, const QXEItemChannelPtr&, const Models&)> parserDownloadModelItems;
    std::function<QXESaveResult(const QXEItemPtr&, const Models&, std::uint64_t location, std::uint64_t length,
                                bool fillExist)>
        saveDownloadItems;
    std::function<void(const QXEItemPtr&, const Models& parsed, const Models& added, const pf::Dictionary& exportInfo)>
        downloadAddedItems;
    std::function<void(const QXEDownloadCateInfoPtr&, const QXEDownloadItemInfoPtr&)> updateCateInfo;
};
using QXEDownloadBlockPtr = std::shared_ptr<QXEDownloadBlock>;

}  // namespace lunvex
