#pragma once
// RBReadModel: what the reader is given for one news article: the article,
// the live source it came from and its body record. It loads the missing
// body parts (part 0 content with its extracted text, 1 the downloaded page,
// 2 the extracted text) on the user-initiated queue, reports each load
// through readyDataFinished, builds the page HTML from the article template,
// decides how the article opens and carries out the favourite and delete
// options. The body record is shared between the loads and the page build
// under the model's lock; the load marks are a locked map whose test and
// mark are one step, so one part never loads twice at once.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/feeds/model/QXEModelContent.h"
#include "app/shell/router/RBReadModel.h"
#include "app/sources/manager/RBSourceProtocols.h"

namespace lunvex {
class QXNewsManager;
class RBSourceManager;
}  // namespace lunvex

namespace lunvex::browser {
class QXOpenURLWebTask;
}  // namespace lunvex::browser

namespace lunvex::reader {

class RBReadModel;
using RBReadModelPtr = std::shared_ptr<RBReadModel>;

// The services a read model works with; an empty news member is the shared
// news database; without a source manager (and sharedSources off) options
// answer NO and no access is counted.
struct RBReadModelServices {
    std::shared_ptr<QXNewsManager> news;
    std::shared_ptr<RBSourceManager> sources;
    // The program's source manager, asked for when first needed.
    bool sharedSources = false;
    // Runs content extraction on the stored page of the article (fills the
    // record's extracted text) and calls back once, from any thread.
    std::function<void(const QXEModelPtr&, const QXEModelContentPtr&, const RBRssPtr& source,
                       std::function<void()> done)>
        extract;
};

class RBReadModel : public shell::RBReadModel {
public:
    // (model, data part, success, info)
    using ReadyDataFinished =
        std::function<void(const RBReadModelPtr&, std::int64_t part, bool success, const pf::Dictionary& info)>;

    static void setServices(RBReadModelServices services);
    static RBReadModelServices services();

    static RBReadModelPtr initWithPVModel(const QXEModelPtr& model, const RBRssPtr& source, const RBRssPtr& aggregate);
    static RBReadModelPtr initWithModel(const QXEModelPtr& model, const RBRssPtr& source = nullptr,
                                        const RBRssPtr& aggregate = nullptr);
    static RBReadModelPtr initWithSource(const RBRssPtr& source, const RBRssPtr& aggregate);
    // Nothing when the database holds no article with the number.
    static RBReadModelPtr initWithModelId(std::int64_t nid);

    std::string className() const override { return "RBReadModel"; }

    // ---- shell::RBReadModel
    std::string webURL() const override;
    std::int64_t webOpenType() const override;
    std::optional<std::int64_t> qxemode() const override;
    bool tempSource() const override { return tempSource_; }
    void setTempSource(bool on) { tempSource_ = on; }
    void tryAddModelAccess() override;
    // 0 remove the favourite mark, 1 set it, 2 ask for it (answered at
    // once), 3 delete; answers 1 for 0 and 1, the mark for 2, -1 otherwise.
    std::int64_t tryOptionNumber(std::int64_t option, OptionResponse response);
    void tryOption(std::int64_t option, OptionResponse response) override { tryOptionNumber(option, std::move(response)); }

    // ---- fields
    bool showAllDesc() const { return showAllDesc_; }
    void setShowAllDesc(bool on) { showAllDesc_ = on; }
    const QXEModelPtr& mode() const { return mode_; }
    const RBRssPtr& source() const { return source_; }
    const RBRssPtr& aggregate() const { return aggregate_; }
    void updateAggregateSource(const RBRssPtr& object);
    std::int64_t loadState() const { return loadState_.load(); }
    void setLoadState(std::int64_t state) { loadState_.store(state); }
    void setReadyDataFinished(ReadyDataFinished block);
    ReadyDataFinished readyDataFinished() const;
    std::int64_t lastHtmPageFillTyle() const { return lastHtmPageFillTyle_.load(); }
    // A copy of the body record as it is now (nothing without an article).
    std::optional<QXEModelContent> contentSnapshot() const;

    // ---- load bookkeeping
    // Marks the part loading unless it is: answers whether it was marked.
    bool testAndAddCommpand(std::int64_t part);
    void removeCommpand(std::int64_t part);
    bool isExeCommpand(std::int64_t part) const;

    // ---- loading
    void asynReadyData(bool asynchronous, std::int64_t part) override;
    using Completion = std::function<void(std::int64_t part, bool success, const pf::Dictionary& info)>;
    void synReadyData(bool synchronous, std::int64_t part, Completion completion);
    bool readyDataFinishedFor(std::int64_t part) const override;
    bool shouldUseOptionData(std::int64_t part) const override;

    // ---- what the page needs
    std::string siteTitle() const;
    OptText title() const;
    OptText pageHtml();
    // The sanitised extracted text to push into a loaded page; nothing while it has to be loaded.
    OptText pageExtractHtml() const;
    OptText orginalPageHtml();
    bool havePageHtml() const override;
    bool isWebHistory() const;
    bool contentInValid() const;
    void browsedSetAllowAccess() { lastHtmPageFillTyle_.store(0); }
    bool browsedSetAccess() const { return !(showAllDesc_ && lastHtmPageFillTyle_.load() == 2); }
    OptText adj_commentsUrl() const;
    std::string sourceTitle() const;
    pf::ObjectPtr sourceObject() const;
    bool currentContentValid() const;
    bool currentOrginalContentValid() const;
    bool currentExtractContentValid() const;
    bool needReloadAllDesc() const;
    bool needReloadOrginalData() const;
    bool needExtractContent() const;
    // The article is a Markdown document (its address ends in "md", any case).
    bool isMarkdownDocument() const;
    OptText author() const;
    OptText date() const;
    OptText from() const;
    OptText subfrom() const;
    OptText htmlLink() const;
    OptText rssLink() const;
    std::optional<pf::Array> getAudioList() const;
    std::optional<pf::Array> getVideoList() const;
    // Builds the page from the template for the text and fill type (0
    // content, 1 extracted text, 2 full description).
    OptText _pageHtmlForNormal(const OptText& text, std::int64_t fillType);
    // The browser task of the article's address: its stored page when the
    // offline setting asks for it (loaded later when not in memory; the task
    // is then ready on the main queue), the model under the task's "source".
    std::shared_ptr<browser::QXOpenURLWebTask> _openUrlWebTask();
    // A new dictionary holding a new browser task under "task".
    pf::Dictionary webInfo();
    // The open type with the address-only flag.
    std::int64_t webOpenOrignalUrlType() const;

    RBReadModel();

private:
    RBReadModelPtr selfPtr() { return std::static_pointer_cast<RBReadModel>(shared_from_this()); }
    std::weak_ptr<RBReadModel> weakSelf() { return selfPtr(); }
    std::int64_t openType(bool addressOnly) const;
    void autoReadyExtract(std::int64_t part, bool synchronous, Completion completion);
    void extractContentFromOrginalData(bool synchronous, std::function<void()> done);
    // Runs a database load of the kind (0 full description, 1 content, 2
    // extracted text, 3 downloaded page, 4 content and extracted text).
    bool queryContent(std::int64_t kind);
    void background(bool synchronous, std::function<void()> work);
    void reportLater(bool synchronous, std::function<void()> work);
    bool contentOfflineExtract() const;
    // The Markdown viewer page of a Markdown article; off the main thread
    // (a document on the web is fetched).
    OptText markdownPage();

    bool showAllDesc_ = false;
    bool tempSource_ = false;
    std::atomic<std::int64_t> loadState_{0};
    mutable std::mutex blockMutex_;
    ReadyDataFinished readyDataFinished_;
    RBRssPtr aggregate_;
    RBRssPtr source_;
    QXEModelPtr mode_;
    mutable std::mutex commandMutex_;
    std::map<std::int64_t, std::int64_t> commandInfos_;
    std::atomic<std::int64_t> lastHtmPageFillTyle_{0};
    // The body record; its texts only grow, under contentMutex_.
    mutable std::mutex contentMutex_;
    QXEModelContentPtr content_;
};

}  // namespace lunvex::reader
