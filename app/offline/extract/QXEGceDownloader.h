#pragma once
// QXEGceDownloader: downloads one page for the extraction test, with one
// retry on HTTP status 521, byte progress, and a document built with
// charset fallbacks. The download runs on a utility worker; the progress and
// the completion are called there, the completion at most once per start
// (cancellation included). cancel() may come from any thread.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "YWKit/HTML/YWHTMLDocument.h"
#include "foundation/url/URL.h"
#include "foundation/value/Data.h"
#include "foundation/value/Dictionary.h"

namespace yw {
class QXHTTPRequest;
}

namespace lunvex {

class QXEGceDownloader : public std::enable_shared_from_this<QXEGceDownloader> {
public:
    using Progress = std::function<void(std::int64_t total, std::int64_t completed)>;
    using Completion = std::function<void(bool cancelled, bool success, const std::optional<pf::Data>& data,
                                          const std::shared_ptr<yw::YWHTMLDocument>& document)>;
    // Outcome codes of one finished request.
    enum Outcome : int { kSuccess = 0, kCancelled = -1, kFailed = -2, kNotDocument = -3, kRetry = -9 };

    static std::shared_ptr<QXEGceDownloader> create() { return std::shared_ptr<QXEGceDownloader>(new QXEGceDownloader); }
    ~QXEGceDownloader();

    void asynTryDownload(const std::optional<pf::URL>& url, std::optional<double> timeout, const pf::Dictionary& header,
                         Progress progress, Completion completion);
    void cancel();
    std::optional<pf::Data> odata() const;
    std::shared_ptr<yw::YWHTMLDocument> document() const;

    // Stored bytes as a document: detected charset, else UTF-8, else GBK.
    static std::shared_ptr<yw::YWHTMLDocument> DocumentFromData(const pf::Data& data, const std::optional<pf::URL>& url);

private:
    QXEGceDownloader() = default;
    int attempt(const pf::URL& url, std::optional<double> timeout, const pf::Dictionary& header,
                const Progress& progress, std::optional<pf::Data>* data, std::shared_ptr<yw::YWHTMLDocument>* doc);

    mutable std::mutex mutex_;
    std::shared_ptr<yw::QXHTTPRequest> downloader_;
    std::atomic<bool> cancelled_{false};
    std::optional<pf::Data> odata_;
    std::shared_ptr<yw::YWHTMLDocument> document_;
};

}  // namespace lunvex
