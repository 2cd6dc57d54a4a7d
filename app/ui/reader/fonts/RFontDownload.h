#pragma once
// RFontDownload: one download of a catalogue font's archive through the
// plug-in centre's file download, installed with the checked install.
// State -1 not started (or unable to start), 1 downloading, 0 finished
// either way; a finished download may start again. Blocks arrive on the
// main queue. Start and cancel on the main thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "YWKit/Network/QXAURLBaseRequest.h"
#include "app/ui/reader/fonts/RFont.h"

namespace lunvex::reader {

class RFontDownload : public ui::RFontDownload, public std::enable_shared_from_this<RFontDownload> {
public:
    explicit RFontDownload(RFontPtr font = nullptr) : font(std::move(font)) {}
    RFontPtr font;

    int state() const override { return state_.load(); }
    std::optional<pf::Error> error() const override { return std::nullopt; }
    bool isDownloading() const override;
    bool isSuspended() const override;
    void resume() override;
    void startDownload() override { (void)startDownload(font); }
    // Whether a request was started.
    bool startDownload(const RFontPtr& font);
    // Stops the transfer and drops the request.
    void cancelDownload();
    yw::QXAURLBaseRequestPtr request() const;

private:
    void finish(bool success);

    std::atomic<int> state_{-1};
    mutable std::mutex lock_;
    yw::QXAURLBaseRequestPtr request_;
};
using RFontDownloadPtr = std::shared_ptr<RFontDownload>;

}  // namespace lunvex::reader
