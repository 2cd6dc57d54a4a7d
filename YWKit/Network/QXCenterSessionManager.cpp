#include "YWKit/Network/QXCenterSessionManager.h"

#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/http/URLError.h"

namespace yw {

namespace {

// The URL text resolved against the manager's base URL, as the serializer expects it.
std::string resolvedURLString(const std::optional<pf::URL>& base, const std::string& URLString) {
    if (!base) return URLString;
    if (auto u = pf::URL::parse(URLString, *base)) return u->absoluteString();
    return URLString;
}

}  // namespace

void QXCenterSessionManager::failLater(const FailureBlock& failure, const pf::Error& error) {
    if (!failure) return;
    pf::DispatchQueuePtr queue = completionQueue();
    if (!queue) queue = pf::DispatchQueue::main();
    queue->async([failure, error] { failure(nullptr, error); });
}

TaskCompletionBlock QXCenterSessionManager::completionFor(std::shared_ptr<std::weak_ptr<pf::URLSessionTask>> holder,
                                                          SuccessBlock success, FailureBlock failure) {
    return [holder, success = std::move(success), failure = std::move(failure)](
               const HTTPResponsePtr&, const pf::Value& responseObject, const std::optional<pf::Error>& error) {
        URLSessionTaskPtr task = holder->lock();
        if (error) {
            if (failure) failure(task, *error);
        } else if (success) {
            success(task, responseObject);
        }
    };
}

URLSessionTaskPtr QXCenterSessionManager::NS_dataTaskWithHTTPMethod(const std::string& method,
                                                                    const std::string& URLString,
                                                                    const pf::Value& parameters,
                                                                    HeaderBlock configureHeader,
                                                                    ProgressBlock uploadProgress,
                                                                    ProgressBlock downloadProgress,
                                                                    SuccessBlock success, FailureBlock failure) {
    std::optional<pf::Error> error;
    auto serializer = requestSerializer();
    std::optional<pf::URLRequest> request;
    if (serializer) request = serializer->requestWithMethod(method, resolvedURLString(baseURL(), URLString), parameters, &error);
    if (!request) {
        failLater(failure, error ? *error : pf::makeURLError(pf::URLErrorBadURL, "bad URL", URLString));
        return nullptr;
    }
    if (configureHeader) configureHeader(*request);
    auto holder = std::make_shared<std::weak_ptr<pf::URLSessionTask>>();
    URLSessionTaskPtr task = dataTaskWithRequest(*request, std::move(uploadProgress), std::move(downloadProgress),
                                                 completionFor(holder, std::move(success), std::move(failure)));
    *holder = task;
    return task;
}

URLSessionTaskPtr QXCenterSessionManager::NS_GET(const std::string& URLString, const pf::Value& parameters,
                                                 HeaderBlock configureHeader, ProgressBlock progress,
                                                 SuccessBlock success, FailureBlock failure) {
    return NS_dataTaskWithHTTPMethod("GET", URLString, parameters, std::move(configureHeader), nullptr,
                                     std::move(progress), std::move(success), std::move(failure));
}

URLSessionTaskPtr QXCenterSessionManager::NS_POST(const std::string& URLString, const pf::Value& parameters,
                                                  HeaderBlock configureHeader, ProgressBlock progress,
                                                  SuccessBlock success, FailureBlock failure) {
    return NS_dataTaskWithHTTPMethod("POST", URLString, parameters, std::move(configureHeader), std::move(progress),
                                     nullptr, std::move(success), std::move(failure));
}

URLSessionTaskPtr QXCenterSessionManager::NS_POST(const std::string& URLString, const pf::Value& parameters,
                                                  MultipartBodyBlock constructingBody, HeaderBlock configureHeader,
                                                  ProgressBlock progress, SuccessBlock success, FailureBlock failure) {
    std::optional<pf::Error> error;
    auto serializer = requestSerializer();
    std::optional<pf::URLRequest> request;
    if (serializer)
        request = serializer->multipartFormRequestWithMethod("POST", resolvedURLString(baseURL(), URLString), parameters,
                                                             constructingBody, &error);
    if (!request) {
        failLater(failure, error ? *error : pf::makeURLError(pf::URLErrorBadURL, "bad URL", URLString));
        return nullptr;
    }
    if (configureHeader) configureHeader(*request);
    auto holder = std::make_shared<std::weak_ptr<pf::URLSessionTask>>();
    URLSessionTaskPtr task = uploadTaskWithStreamedRequest(*request, std::move(progress),
                                                           completionFor(holder, std::move(success), std::move(failure)));
    *holder = task;
    return task;
}

}  // namespace yw
