#pragma once
// DUZCenterDownload: the plug-in centre's download front for single
// resources outside a rule run: data with a referer, a time-out and a
// response filter, files to disk, and zip archives unpacked into a private
// folder (with the guarded extraction). Managed requests can be cancelled
// together; every completion runs at most once.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/Network/QXHTTPRequest.h"
#include "foundation/object/Object.h"

namespace lunvex {

inline constexpr const char* kDUZCenterRequestErrorDomain = "DUZCenterRequestErrorDomain";
inline constexpr std::int64_t kDUZCenterRequestNotStarted = -9;
inline constexpr const char* kDUZImageRequestFlag = "r_image";

class DUZCenterDownload : public pf::Object {
public:
    using RequestPtr = yw::QXAURLBaseRequest::Ptr;
    using DataCompletion = std::function<void(const RequestPtr&, const std::optional<pf::Data>&, const std::optional<pf::Error>&)>;
    using FileCompletion = std::function<void(const RequestPtr&, const std::optional<std::string>& path, bool ok,
                                              const std::optional<pf::Error>&)>;
    // Answers whether the unpacked folder and the archive may be deleted.
    using ZipCompletion = std::function<bool(const RequestPtr&, const std::optional<std::vector<std::string>>& paths, bool ok,
                                             const std::optional<pf::Error>&)>;
    using ConfigBlock = std::function<void(const RequestPtr&)>;
    using ResponseFilter = std::function<bool(const RequestPtr&, const yw::QXURLResponse&)>;

    std::string className() const override { return "DUZCenterDownload"; }
    static std::shared_ptr<DUZCenterDownload> shared();

    RequestPtr downloadDataFromURL(const std::optional<pf::URL>& url, const std::optional<std::string>& referer, double timeout,
                                   bool image, bool autoManage, const ConfigBlock& config, const ResponseFilter& allowResponse,
                                   DataCompletion completion);
    RequestPtr downloadDataFromURL(const std::optional<pf::URL>& url, double timeout, DataCompletion completion) {
        return downloadDataFromURL(url, std::nullopt, timeout, false, false, {}, {}, std::move(completion));
    }
    // A 200 to 399 answer leaves the file; any other leaves none.
    RequestPtr downloadCommonFileWithURL(const std::optional<pf::URL>& url, double timeout,
                                         yw::QXAURLBaseRequest::DownloadPathChangedBlock downloadPath,
                                         yw::QXAURLBaseRequest::ProgressBlock progress, FileCompletion completion);
    RequestPtr downloadCommonZipFileToDataFileURL(const std::optional<pf::URL>& url, yw::QXAURLBaseRequest::ProgressBlock progress,
                                                  ZipCompletion completion);

    void removeRequest(const RequestPtr& request, bool cancel = true);
    void clearRequests();
    std::size_t managedCount() const;

private:
    void manage(const RequestPtr& request);
    bool unmanage(const RequestPtr& request);

    mutable std::mutex lock_;
    std::vector<RequestPtr> synContainerArray_;
};

}  // namespace lunvex
