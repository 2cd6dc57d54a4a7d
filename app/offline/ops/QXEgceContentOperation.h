#pragma once
// QXEgceContentOperation: downloads one article page (or takes page data
// already in hand), decodes it, builds an HTML document and runs the content
// extraction. The work runs synchronously on the thread that calls main();
// cancel() may come from any thread and cancels the running download. Every
// operation that runs reports exactly once through opfinished and once
// through opfinishedToQueue. Results are written by the working thread before
// opfinished is called.
//
// Only http and https pages are fetched; a page is capped at kPageByteCap
// and kPageRedirectCap redirects. Errors: domain "QXEgceContentOperation",
// the description under "desc".
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/offline/ops/QXEOfflineSource.h"
#include "app/offline/tasks/QXENOLTask.h"
#include "foundation/error/Error.h"
#include "foundation/url/URL.h"
#include "foundation/value/Data.h"
#include "foundation/value/Dictionary.h"

namespace yw {
class QXHTTPRequest;
class YWHTMLDocument;
}

namespace lunvex {

inline constexpr const char* kContentOperationErrorDomain = "QXEgceContentOperation";
inline constexpr std::size_t kPageByteCap = std::size_t{8} << 20;
inline constexpr std::int64_t kPageRedirectCap = 10;
inline constexpr double kPageTimeout = 25.0;
inline constexpr std::int64_t kFinishCancelled = -999;

// Operation types: 0 round-robin line, 1 priority line, 2 reader article, 3 reader address.
enum class QXEOperationState : std::int64_t { Made = 0, Queued = 1, Started = 2, Running = 3, Cancelled = 4, Ended = 5 };

class QXEgceContentOperation;
using QXEgceContentOperationPtr = std::shared_ptr<QXEgceContentOperation>;

class QXEgceContentOperation : public std::enable_shared_from_this<QXEgceContentOperation> {
public:
    using WillStartBlock = std::function<bool(const QXEgceContentOperationPtr&)>;
    using FinishedBlock = std::function<void(const QXEgceContentOperationPtr&, const std::optional<pf::Data>& page,
                                             const std::optional<std::string>& html,
                                             const std::optional<std::string>& text, std::int64_t code)>;
    using ToQueueBlock = std::function<void(const QXEgceContentOperationPtr&)>;
    using ReadyFilterBlock = std::function<bool(const std::string&)>;
    using FilterUrlBlock = std::function<void(const std::string&)>;

    static QXEgceContentOperationPtr COPURL(std::optional<pf::URL> url, std::optional<pf::Data> data,
                                            QXEOfflineSourcePtr source, std::optional<QXENOLTask> task,
                                            std::int64_t type, std::optional<QXEOfflineParam> param);
    static QXEgceContentOperationPtr COPURL(std::optional<pf::URL> url, QXEOfflineSourcePtr source,
                                            std::optional<QXENOLTask> task, std::int64_t type,
                                            std::optional<QXEOfflineParam> param) {
        return COPURL(std::move(url), std::nullopt, std::move(source), std::move(task), type, std::move(param));
    }
    ~QXEgceContentOperation();

    bool validOP() const { return url_.has_value() || odata_.has_value(); }
    std::string queueKey();

    // The work (state Started required); run by the queue's worker.
    void main();
    void cancel();
    void toQueue() { state_ = static_cast<std::int64_t>(QXEOperationState::Queued); }
    void start();
    bool isCancelled() const { return cancelled_.load(); }
    bool isFinished() const;
    QXEOperationState state() const { return static_cast<QXEOperationState>(state_.load()); }

    const std::optional<pf::URL>& url() const { return url_; }
    const QXEOfflineSourcePtr& source() const { return source_; }
    const std::optional<QXENOLTask>& olTask() const { return olTask_; }
    std::int64_t olTaskType() const { return olTaskType_; }
    const std::optional<QXEOfflineParam>& param() const { return param_; }
    std::int64_t workModel() const { return workModel_.load(); }

    std::atomic<bool> bContentExtract{true};
    // Results, valid once opfinished was called.
    const std::optional<pf::Data>& odata() const { return odata_; }
    const std::optional<std::string>& extractContent() const { return extractContent_; }
    const std::optional<std::string>& extractTextContent() const { return extractTextContent_; }
    const std::vector<std::string>& extractImages() const { return extractImages_; }
    const pf::Dictionary& resultOthers() const { return resultOthers_; }
    const std::optional<pf::Error>& error() const { return error_; }

    void setOpWillStartToQueue(WillStartBlock b);
    void setOpWillStart(WillStartBlock b);
    void setOpfinished(FinishedBlock b);
    void setOpfinishedToQueue(ToQueueBlock b);
    void setReadyFilterImageUrl(ReadyFilterBlock b);
    void setFilterImageUrl(FilterUrlBlock b);

    // The document of page data: decoded text, else the bytes as UTF-8, else GBK.
    static std::shared_ptr<yw::YWHTMLDocument> documentFromData(const pf::Data& data, const std::optional<pf::URL>& url,
                                                                std::optional<std::string>* text = nullptr);

private:
    QXEgceContentOperation() = default;
    void doAnyThing();
    void doAnyThing_DownloadAndParser();
    void doanything_OnlyParser();
    // Answers the finished request, or nullptr when none was made.
    std::shared_ptr<yw::QXHTTPRequest> _pv_syn_download(bool* tooLarge);
    void gceParser(const std::shared_ptr<yw::YWHTMLDocument>& doc, const std::optional<pf::URL>& base);
    void fail(std::int64_t code, const char* desc);
    void report(const std::optional<pf::Data>& page, const std::optional<std::string>& html,
                const std::optional<std::string>& text, std::int64_t code);
    void reportToQueue();
    std::int64_t finishCode() const;

    std::optional<pf::URL> url_;
    std::optional<pf::Data> odata_;
    QXEOfflineSourcePtr source_;
    std::optional<QXENOLTask> olTask_;
    std::int64_t olTaskType_ = 0;
    std::optional<QXEOfflineParam> param_;
    std::atomic<std::int64_t> workModel_{0};
    std::atomic<std::int64_t> state_{0};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> reported_{false};
    std::atomic<bool> reportedToQueue_{false};
    std::optional<std::string> qkey_;

    std::optional<std::string> extractContent_, extractTextContent_;
    std::vector<std::string> extractImages_;
    pf::Dictionary resultOthers_;
    std::optional<pf::Error> error_;

    mutable std::mutex mutex_;  // guards the request and the blocks
    std::shared_ptr<yw::QXHTTPRequest> request_;
    WillStartBlock opWillStartToQueue_, opWillStart_;
    FinishedBlock opfinished_;
    ToQueueBlock opfinishedToQueue_;
    ReadyFilterBlock readyFilterImageUrl_;
    FilterUrlBlock filterImageUrl_;
};

}  // namespace lunvex
