#pragma once
// pf::URLSession: HTTP transfers over libsoup on one network thread with its
// own GLib main context. Tasks may be made, resumed and cancelled from any
// thread; callbacks run on the delegate queue. Redirects are decided hop by
// hop by the callbacks; credentials and the caller's Authorization and Cookie
// headers never follow a redirect to another origin or from https to http
// (a Cookie header chosen for the new URL does); a certificate the TLS layer
// doubts is refused unless the configuration's trust evaluator (certificate
// pinning) accepts its chain. Every session shares the process's one
// persisted cookie store.
#include <memory>
#include <string>
#include <vector>

#include "foundation/http/HTTPCookie.h"
#include "foundation/http/URLSessionConfiguration.h"
#include "foundation/http/URLSessionDelegate.h"
#include "foundation/http/URLSessionTask.h"

namespace pf {

class URLSession : public std::enable_shared_from_this<URLSession> {
public:
    static std::shared_ptr<URLSession> create(URLSessionConfiguration config = {},
                                              std::shared_ptr<URLSessionDelegate> delegate = nullptr);
    ~URLSession();
    URLSession(const URLSession&) = delete;
    URLSession& operator=(const URLSession&) = delete;

    // New tasks are suspended: call resume() to start them.
    std::shared_ptr<URLSessionTask> dataTask(URLRequest request, URLSessionTaskCallbacks callbacks = {});
    std::shared_ptr<URLSessionTask> uploadTask(URLRequest request, Data body, URLSessionTaskCallbacks callbacks = {});
    std::shared_ptr<URLSessionTask> uploadTaskFromFile(URLRequest request, std::string path,
                                                       URLSessionTaskCallbacks callbacks = {});
    // The body is streamed to a temporary file, handed to the destination
    // callback or the delegate when complete.
    std::shared_ptr<URLSessionTask> downloadTask(URLRequest request, URLSessionTaskCallbacks callbacks = {});

    const DispatchQueuePtr& delegateQueue() const;
    const std::shared_ptr<URLSessionDelegate>& delegate() const;

    // The shared cookie store (public suffixes are refused as cookie domains),
    // read and written on the caller's thread.
    std::vector<HTTPCookie> cookiesForURL(const URL& url) const;
    // Stores the cookies of Set-Cookie header values as if `url` had sent them.
    void setCookies(const std::vector<std::string>& setCookieHeaders, const URL& url);
    std::vector<HTTPCookie> allCookies() const;
    void deleteCookie(const HTTPCookie& cookie);
    // The Cookie header value for a request to `url` ("" when none).
    std::string cookieHeaderForURL(const URL& url) const;

    // Cancels every running task; the session takes no new ones.
    void invalidateAndCancel();

    struct Impl;

private:
    friend class URLSessionTask;
    URLSession();
    std::shared_ptr<URLSessionTask> makeTask(URLSessionTask::Kind kind, URLRequest request, URLSessionTaskCallbacks callbacks);
    void resumeTask(const std::shared_ptr<URLSessionTask>& task);
    void suspendTask(const std::shared_ptr<URLSessionTask>& task);
    void cancelTask(const std::shared_ptr<URLSessionTask>& task);

    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
