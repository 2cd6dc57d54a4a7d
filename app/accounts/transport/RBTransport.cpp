#include "app/accounts/transport/RBTransport.h"

#include <algorithm>

#include "app/accounts/transport/RBHTTPHelpers.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/value/JSON.h"

namespace lunvex::accounts {

namespace rb_transport_detail {
bool isLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0 ||
           (host.size() > 10 && host.compare(host.size() - 10, 10, ".localhost") == 0);
}
}  // namespace rb_transport_detail

std::optional<pf::Data> RBTransportJsonBase::transportJsonData() const {
    auto json = transportJson();
    if (!json) return std::nullopt;
    auto text = pf::jsonSerialize(*json);
    if (!text || text->empty()) return std::nullopt;
    return pf::Data(*text);
}

std::optional<std::string> RBTransportJsonBase::transportJsonString() const {
    auto data = transportJsonData();
    if (!data || data->empty()) return std::nullopt;
    return data->toString();
}

std::optional<pf::Dictionary> RBTransportJsonBase::jsonObjectFromData(const pf::Data& data) {
    if (data.empty()) return std::nullopt;
    auto value = pf::jsonParse(data.view());
    if (!value || !value->isDictionary()) return std::nullopt;
    return value->asDictionary();
}

void RBTransportJsonBase::updateFromTransportJsonData(const pf::Data& data) {
    if (auto object = jsonObjectFromData(data)) updateFromTransportJson(*object);
}

RBTransport::RBTransport(Configuration configuration) : configuration_(configuration) {
    pf::URLSessionConfiguration config;
    config.timeoutIntervalForRequest = configuration.timeout;
    config.maximumConnectionsPerHost = configuration.maximumConnectionsPerHost;
    // No disk cache: every request reaches the server, which answers the
    // conditional ones itself.
    config.cacheDirectory.clear();
    session_ = pf::URLSession::create(std::move(config));
}

RBTransport::~RBTransport() { session_->invalidateAndCancel(); }

std::shared_ptr<RBTransport> RBTransport::Transport() { return std::make_shared<RBTransport>(Configuration{1, 60.0}); }

std::shared_ptr<RBTransport> RBTransport::DefaultTransport() {
    return std::make_shared<RBTransport>(Configuration{2, 60.0});
}

std::shared_ptr<RBTransport> RBTransport::webserviceTransport() {
    static std::shared_ptr<RBTransport> shared = DefaultTransport();
    return shared;
}

bool RBTransport::allowsCredentials(const pf::URL& url) {
    std::string scheme = url.scheme().value_or("");
    if (scheme == "https") return true;
    return scheme == "http" && rb_transport_detail::isLoopbackHost(url.host().value_or(""));
}

std::size_t RBTransport::runningTaskCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& w) {
        auto t = w.lock();
        return t && t->state() != pf::URLSessionTask::State::Completed;
    }));
}

void RBTransport::forget(std::uint64_t taskId) {
    std::lock_guard lock(mutex_);
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [taskId](const auto& w) {
                                    auto t = w.lock();
                                    return !t || t->taskIdentifier() == taskId;
                                }),
                 tasks_.end());
}

void RBTransport::cancelAll() {
    std::vector<std::weak_ptr<pf::URLSessionTask>> snapshot;
    {
        std::lock_guard lock(mutex_);
        snapshot.swap(tasks_);
    }
    for (auto& w : snapshot)
        if (auto t = w.lock()) t->cancel();
}

void RBTransport::start(pf::URLRequest request, std::optional<pf::Data> body, TransportDataCompletion completion,
                        TransportOptions options) {
    request.shouldHandleCookies = false;
    request.cachePolicy = pf::URLRequestCachePolicy::ReloadIgnoringLocalCacheData;
    request.timeoutInterval = configuration_.timeout;
    // What the completion holds (the callers' objects, at times the owner of
    // this transport) is let go on the main thread, never on the session's
    // own thread, which cannot end the session it runs.
    std::shared_ptr<TransportDataCompletion> held(new TransportDataCompletion(std::move(completion)),
                                                  [](TransportDataCompletion* c) {
                                                      if (pf::DispatchQueue::isMainThread()) delete c;
                                                      else pf::DispatchQueue::main()->async([c] { delete c; });
                                                  });
    auto finish = [held](TransportResponse response, std::optional<pf::Data> data, TransportError error) {
        pf::DispatchQueue::main()->async([held, response = std::move(response), data = std::move(data),
                                          error = std::move(error)] {
            if (*held) (*held)(response, data, error);
        });
    };
    // Credentials never go in clear text to another machine.
    if (request.headers.value(HK::authorization) && !allowsCredentials(request.url)) {
        finish(std::nullopt, std::nullopt,
               TransportError::CUSTOMLocal(std::string(kTransportCustomErrorDomain),
                                           std::string("Credentials are sent only over a secure connection."), -1));
        return;
    }
    pf::URLSessionTaskCallbacks callbacks;
    bool follow = options.followRedirects;
    callbacks.willPerformHTTPRedirection = [follow](pf::URLSessionTask&, const pf::HTTPURLResponse&,
                                                    pf::URLRequest proposed, pf::RedirectDecision decide) {
        // The session drops the Authorization header on a hop to another
        // origin or to http; a hop to http is not followed at all.
        if (!follow || (proposed.url.scheme().value_or("") == "http" && !allowsCredentials(proposed.url))) {
            decide(std::nullopt);
            return;
        }
        decide(std::move(proposed));
    };
    std::weak_ptr<RBTransport> weakSelf = weak_from_this();
    callbacks.completion = [finish, weakSelf](pf::URLSessionTask& task, const std::optional<pf::HTTPURLResponse>& response,
                                              const pf::Data& data, const std::optional<pf::Error>& error) {
        if (auto self = weakSelf.lock()) self->forget(task.taskIdentifier());
        TransportError result;
        if (response) {
            auto code = response->statusCode;
            result = (code >= 200 && code <= 399) ? TransportError::NOERROR() : TransportError::STATUES(error, code);
        } else {
            result = TransportError::NODATA(error);
        }
        std::optional<pf::Data> bodyOut;
        if (response) bodyOut = data;
        finish(response, std::move(bodyOut), std::move(result));
    };
    std::shared_ptr<pf::URLSessionTask> task =
        body ? session_->uploadTask(std::move(request), std::move(*body), std::move(callbacks))
             : session_->dataTask(std::move(request), std::move(callbacks));
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(task);
    }
    task->resume();
}

void RBTransport::send(pf::URLRequest request, TransportDataCompletion completion, TransportOptions options) {
    start(std::move(request), std::nullopt, std::move(completion), options);
}

void RBTransport::send(pf::URLRequest request, const std::string& method, TransportErrorCompletion completion) {
    request.method = method;
    send(std::move(request), [completion = std::move(completion)](const TransportResponse&, const std::optional<pf::Data>&,
                                                                  const TransportError& error) {
        if (completion) completion(error);
    });
}

void RBTransport::send(pf::URLRequest request, const std::string& method, pf::Data data,
                       TransportDataCompletion completion, TransportOptions options) {
    request.method = method;
    start(std::move(request), std::move(data), std::move(completion), options);
}

void RBTransport::deliverJSON(const TransportResponse& response, const std::optional<pf::Data>& body,
                              const TransportError& error, TransportJsonHandler handler,
                              TransportJsonCompletion completion) {
    if (!completion) return;
    if (body && !body->empty() && error.isNoError()) {
        if (!handler) {
            completion(response, pf::Value(*body), error);
            return;
        }
        pf::DispatchQueue::global(pf::QoS::Default)
            ->async([response, body, error, handler = std::move(handler), completion = std::move(completion)] {
                pf::Value decoded = handler(*body);
                pf::DispatchQueue::main()->async([response, decoded = std::move(decoded), error, completion] {
                    completion(response, decoded, error);
                });
            });
        return;
    }
    completion(response, pf::Value(), error);
}

void RBTransport::sendJSON(pf::URLRequest request, TransportJsonHandler handler, TransportJsonCompletion completion,
                           TransportOptions options) {
    send(
        std::move(request),
        [handler = std::move(handler), completion = std::move(completion)](
            const TransportResponse& response, const std::optional<pf::Data>& body, const TransportError& error) {
            deliverJSON(response, body, error, handler, completion);
        },
        options);
}

void RBTransport::sendJSON(pf::URLRequest request, const std::string& method, const RBTransportJsonBase& payload,
                           TransportErrorCompletion completion) {
    sendJSON(std::move(request), method, payload, nullptr,
             [completion = std::move(completion)](const TransportResponse&, const pf::Value&, const TransportError& error) {
                 if (completion) completion(error);
             });
}

void RBTransport::sendJSON(pf::URLRequest request, const std::string& method, const RBTransportJsonBase& payload,
                           TransportJsonHandler handler, TransportJsonCompletion completion, TransportOptions options) {
    auto data = payload.transportJsonData();
    if (!data || data->empty()) {
        // Nothing to send: answered at once, on the caller's thread.
        if (completion) completion(std::nullopt, pf::Value(), TransportError::NODATA());
        return;
    }
    request.addValue(kJSONContentType, HK::contentType);
    sendJSONData(std::move(request), method, std::move(*data), std::move(handler), std::move(completion), options);
}

void RBTransport::sendJSONData(pf::URLRequest request, const std::string& method, pf::Data payload,
                               TransportJsonHandler handler, TransportJsonCompletion completion,
                               TransportOptions options) {
    send(
        std::move(request), method, std::move(payload),
        [handler = std::move(handler), completion = std::move(completion)](
            const TransportResponse& response, const std::optional<pf::Data>& body, const TransportError& error) {
            deliverJSON(response, body, error, handler, completion);
        },
        options);
}

}  // namespace lunvex::accounts
