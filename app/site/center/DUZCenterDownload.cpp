#include "app/site/center/DUZCenterDownload.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "app/site/download/SiteZip.h"

namespace lunvex {

namespace fs = std::filesystem;

std::shared_ptr<DUZCenterDownload> DUZCenterDownload::shared() {
    // Never destroyed: workers may still reach it during exit.
    static auto* center = new std::shared_ptr<DUZCenterDownload>(std::make_shared<DUZCenterDownload>());
    return *center;
}

void DUZCenterDownload::manage(const RequestPtr& request) {
    std::lock_guard g(lock_);
    synContainerArray_.push_back(request);
}

bool DUZCenterDownload::unmanage(const RequestPtr& request) {
    std::lock_guard g(lock_);
    auto it = std::find(synContainerArray_.begin(), synContainerArray_.end(), request);
    if (it == synContainerArray_.end()) return false;
    synContainerArray_.erase(it);
    return true;
}

std::size_t DUZCenterDownload::managedCount() const {
    std::lock_guard g(lock_);
    return synContainerArray_.size();
}

void DUZCenterDownload::removeRequest(const RequestPtr& request, bool cancel) {
    if (!request) return;
    if (unmanage(request) && cancel) request->cancel();
}

void DUZCenterDownload::clearRequests() {
    std::vector<RequestPtr> all;
    {
        std::lock_guard g(lock_);
        all.swap(synContainerArray_);
    }
    for (const auto& r : all) {
        if (r->isExecuting()) r->cancel();
    }
}

DUZCenterDownload::RequestPtr DUZCenterDownload::downloadDataFromURL(const std::optional<pf::URL>& url,
                                                                     const std::optional<std::string>& referer, double timeout,
                                                                     bool image, bool autoManage, const ConfigBlock& config,
                                                                     const ResponseFilter& allowResponse,
                                                                     DataCompletion completion) {
    if (!url) {
        if (completion) completion(nullptr, std::nullopt, std::nullopt);
        return nullptr;
    }
    RequestPtr request = yw::QXHTTPRequest::create(url);
    request->cachePolicy = 1;
    if (image) request->setUserFlag(pf::Value(1), kDUZImageRequestFlag);
    if (autoManage) manage(request);
    request->setTimeOutSeconds(timeout > 0 ? timeout : 20.0);
    if (referer) request->addRequestHeader(std::string("Referer"), referer);
    if (config) config(request);
    if (allowResponse) {
        request->allowReceiveResponseBlock = [allowResponse](const RequestPtr& r, const yw::QXURLResponse& response) {
            return allowResponse(r, response);
        };
    }
    // One mark for both handlers: the caller hears once.
    auto once = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<DUZCenterDownload> weak = std::static_pointer_cast<DUZCenterDownload>(shared_from_this());
    auto finish = [weak, once, autoManage, completion](const RequestPtr& r, const std::optional<pf::Data>& data,
                                                       const std::optional<pf::Error>& error) {
        if (once->exchange(true)) return;
        if (auto me = weak.lock(); me && autoManage) me->unmanage(r);
        if (completion) completion(r, data, error);
    };
    request->completionBlock = [finish](const RequestPtr& r, const yw::QXAURLBaseRequest::OptResponse&,
                                        const std::optional<pf::Data>& data, const std::optional<pf::URL>&,
                                        const std::optional<pf::Error>& error) { finish(r, data, error); };
    request->cancelBlock = [finish](const RequestPtr& r, const yw::QXAURLBaseRequest::OptResponse&, const pf::Error& error) {
        finish(r, std::nullopt, error);
    };
    if (!request->startRequest(true)) {
        if (autoManage) unmanage(request);
        if (!once->exchange(true) && completion)
            completion(request, std::nullopt, pf::Error(kDUZCenterRequestErrorDomain, kDUZCenterRequestNotStarted));
        return nullptr;
    }
    return request;
}

DUZCenterDownload::RequestPtr DUZCenterDownload::downloadCommonFileWithURL(
    const std::optional<pf::URL>& url, double timeout, yw::QXAURLBaseRequest::DownloadPathChangedBlock downloadPath,
    yw::QXAURLBaseRequest::ProgressBlock progress, FileCompletion completion) {
    return downloadDataFromURL(
        url, std::nullopt, timeout, false, true,
        [downloadPath, progress](const RequestPtr& r) {
            r->downloadFileMode = true;
            r->cachePolicy = 0;
            r->downloadProgressBlock = progress;
            r->downloadPathChangedBlock = downloadPath;
        },
        {},
        [completion](const RequestPtr& r, const std::optional<pf::Data>&, const std::optional<pf::Error>& error) {
            std::int64_t status = r ? r->responseStatusCode() : 0;
            bool ok = status >= 200 && status <= 399;
            std::optional<std::string> path = r ? r->latestDownloadDestinationPath() : std::nullopt;
            if (completion) completion(r, ok && !error ? path : std::nullopt, ok, error);
            if (!ok && path) {
                // An error answer leaves no file behind.
                std::error_code ec;
                fs::remove(*path, ec);
            }
        });
}

DUZCenterDownload::RequestPtr DUZCenterDownload::downloadCommonZipFileToDataFileURL(const std::optional<pf::URL>& url,
                                                                                    yw::QXAURLBaseRequest::ProgressBlock progress,
                                                                                    ZipCompletion completion) {
    return downloadCommonFileWithURL(
        url, 60, {}, std::move(progress),
        [completion](const RequestPtr& r, const std::optional<std::string>& path, bool ok, const std::optional<pf::Error>& error) {
            std::optional<std::vector<std::string>> tops;
            SiteZipResult unpacked;
            if (ok && path) {
                unpacked = SiteZip::extract(*path);
                if (unpacked.failure.empty()) {
                    std::vector<std::string> list;
                    for (const auto& file : unpacked.files) {
                        fs::path rel = fs::path(file).lexically_relative(unpacked.folder);
                        std::string top = (fs::path(unpacked.folder) / *rel.begin()).string();
                        if (std::find(list.begin(), list.end(), top) == list.end()) list.push_back(top);
                    }
                    if (!list.empty()) tops = list;
                } else {
                    ok = false;
                }
            }
            bool clean = completion ? completion(r, tops, ok, error) : ok;
            if (clean) {
                SiteZip::removeFolder(unpacked.folder);
                std::error_code ec;
                if (path) fs::remove(*path, ec);
            }
        });
}

}  // namespace lunvex
