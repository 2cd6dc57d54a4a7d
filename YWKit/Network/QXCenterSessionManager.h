#pragma once
// QXCenterSessionManager: the facade's session manager. Adds request
// operations that hand the caller the mutable request of this one call (to
// set its header fields) before the task is made.
#include <functional>
#include <memory>
#include <string>

#include "YWKit/Network/Client/HTTPClientSessionManager.h"

namespace yw {

class QXCenterSessionManager : public HTTPClientSessionManager {
public:
    using HeaderBlock = std::function<void(pf::URLRequest& request)>;
    // (task, response object)
    using SuccessBlock = std::function<void(const URLSessionTaskPtr& task, const pf::Value& responseObject)>;
    // (task or nullptr when none was made, error)
    using FailureBlock = std::function<void(const URLSessionTaskPtr& task, const pf::Error& error)>;

    std::string className() const override { return "QXCenterSessionManager"; }

    // A data task, not resumed; nullptr (and the failure block queued on the
    // completion queue) when the request cannot be built.
    URLSessionTaskPtr NS_dataTaskWithHTTPMethod(const std::string& method, const std::string& URLString,
                                                const pf::Value& parameters, HeaderBlock configureHeader,
                                                ProgressBlock uploadProgress, ProgressBlock downloadProgress,
                                                SuccessBlock success, FailureBlock failure);
    // "GET", the progress block as download progress.
    URLSessionTaskPtr NS_GET(const std::string& URLString, const pf::Value& parameters, HeaderBlock configureHeader,
                             ProgressBlock progress, SuccessBlock success, FailureBlock failure);
    // "POST", the progress block as upload progress.
    URLSessionTaskPtr NS_POST(const std::string& URLString, const pf::Value& parameters, HeaderBlock configureHeader,
                              ProgressBlock progress, SuccessBlock success, FailureBlock failure);
    // A multipart form POST streamed from its body file; not resumed, or nullptr.
    URLSessionTaskPtr NS_POST(const std::string& URLString, const pf::Value& parameters,
                              MultipartBodyBlock constructingBody, HeaderBlock configureHeader, ProgressBlock progress,
                              SuccessBlock success, FailureBlock failure);

protected:
    friend class HTTPClientSessionManager;
    explicit QXCenterSessionManager(pf::URLSessionConfiguration configuration = {})
        : HTTPClientSessionManager(std::move(configuration)) {}

private:
    void failLater(const FailureBlock& failure, const pf::Error& error);
    TaskCompletionBlock completionFor(std::shared_ptr<std::weak_ptr<pf::URLSessionTask>> holder, SuccessBlock success,
                                      FailureBlock failure);
};
using QXCenterSessionManagerPtr = std::shared_ptr<QXCenterSessionManager>;

}  // namespace yw
