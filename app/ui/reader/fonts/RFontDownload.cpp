#include "app/ui/reader/fonts/RFontDownload.h"

#include <filesystem>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "YWKit/Network/Client/Progress.h"
#include "app/site/center/DUZCenterDownload.h"
#include "app/ui/reader/fonts/RFontInstall.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"

namespace lunvex::reader {

namespace fs = std::filesystem;

bool RFontDownload::isDownloading() const {
    auto r = request();
    return r && r->isDownloading();
}

bool RFontDownload::isSuspended() const {
    auto r = request();
    return r && r->isSuspended();
}

void RFontDownload::resume() {
    if (auto r = request()) r->resume();
}

yw::QXAURLBaseRequestPtr RFontDownload::request() const {
    std::lock_guard<std::mutex> hold(lock_);
    return request_;
}

void RFontDownload::cancelDownload() {
    yw::QXAURLBaseRequestPtr r;
    {
        std::lock_guard<std::mutex> hold(lock_);
        r.swap(request_);
    }
    if (r) DUZCenterDownload::shared()->removeRequest(r, true);
}

bool RFontDownload::startDownload(const RFontPtr& target) {
    if (!target || !target->shouldHaveFile()) return false;
    const auto path = target->filePath();
    if (!path) return false;
    std::error_code ec;
    if (fs::exists(*path, ec)) {
        if (target->fontFileValid()) return false;
        if (!fs::remove(*path, ec)) return false;
    }
    const auto url = target->fontDownloadURL();
    if (!url) return false;
    if (!RFontDownloadAddressAllowed(*url)) {
        pf::log::write("font download refused (not https): " + *url);
        return false;
    }
    font = target;
    state_ = 1;
    std::weak_ptr<RFontDownload> weak = weak_from_this();
    const std::string zipPath = *path + ".temp.zip";
    auto r = DUZCenterDownload::shared()->downloadCommonFileWithURL(
        pf::URL::parse(*url), 60,
        [zipPath](const std::string&, const std::string&, const std::optional<std::string>&) -> std::optional<std::string> {
            return zipPath;
        },
        [weak](const yw::QXAURLBaseRequestPtr&, const yw::ProgressPtr& progress) {
            const float fraction = progress ? static_cast<float>(progress->fractionCompleted()) : 0.f;
            corvik::QXDispatch::ASYN_Main([weak, fraction] {
                auto self = weak.lock();
                if (self && self->progress) self->progress(*self, fraction);
            });
        },
        [weak, target](const yw::QXAURLBaseRequestPtr&, const std::optional<std::string>& file, bool ok,
                       const std::optional<pf::Error>&) {
            // The archive's file work stays off the main thread.
            corvik::QXDispatch::ASYN_Task([weak, target, file, ok] {
                bool success = ok && !file;
                if (ok && file) {
                    auto installed = RFontInstallFromZip(*target, *file);
                    if (!installed.success) pf::log::write("font install failed: " + installed.failure);
                    success = installed.success;
                }
                corvik::QXDispatch::ASYN_Main([weak, success] {
                    if (auto self = weak.lock()) self->finish(success);
                });
            });
        });
    {
        std::lock_guard<std::mutex> hold(lock_);
        request_ = r;
    }
    if (willStart) willStart(*this);
    if (!r) state_ = -1;
    return r != nullptr;
}

void RFontDownload::finish(bool success) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        request_.reset();
    }
    state_ = 0;
    if (finished) finished(*this, success, yw::localized(success ? "成功" : "失败"));
}

}  // namespace lunvex::reader
