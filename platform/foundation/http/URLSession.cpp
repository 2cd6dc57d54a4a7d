#include "foundation/http/URLSession.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <unistd.h>
#include <glib/gstdio.h>
#include <libsoup/soup.h>

#include <atomic>
#include <mutex>
#include <future>
#include <map>
#include <thread>

#include "foundation/files/Folders.h"
#include "foundation/glib/GLibHolders.h"
#include "foundation/http/BodyPartsStream.h"
#include "foundation/http/CookieStore.h"
#include "foundation/http/SoupSupport.h"
#include "foundation/http/URLError.h"

namespace pf {

namespace {

constexpr gsize kChunkSize = 64 * 1024;
std::atomic<std::uint64_t> gNextTaskId{1};

}  // namespace

// Network-thread state of one task. Touched only on the network thread.
struct Transfer : std::enable_shared_from_this<Transfer> {
    URLSession::Impl* d = nullptr;
    std::shared_ptr<URLSessionTask> task;
    glib::Ref<SoupMessage> msg;
    glib::Ref<GCancellable> cancellable;
    glib::Ref<GInputStream> in;
    glib::Ref<GOutputStream> out;
    std::string tempPath;
    glib::Source timer;
    bool timedOut = false;
    bool done = false;
    bool download = false;
    bool paused = false;
    bool stalled = false;  // a read was due while paused
    int redirects = 0;
    Data collected;
    bool collect = false;
    // The caller's own Cookie header, sent ahead of the stored cookies.
    std::string ownCookie;
    // The caller's own Pragma fields, put back once a cache lookup was skipped.
    std::vector<std::string> ownPragma;
    bool skipCacheLookup = false;  // next hop: ask the server, not the disk cache
    bool lookupSkipped = false;    // this hop did
    bool wroteRequest = false;     // this hop went to the server
    // The disk cache writing this hop's body: completion waits for it, so the
    // next request for the URL finds the entry.
    glib::Ref<GObject> cacheWriter;
    gulong cacheWriterHandler = 0;
    glib::Source cacheWait;
    bool bodyEnded = false;
    // What the TLS layer found wrong with this hop's server certificate.
    GTlsCertificateFlags tlsErrors = static_cast<GTlsCertificateFlags>(0);
    bool trustDecided = false;  // the evaluator answered for this hop
    bool trustRefused = false;  // and said no

    ~Transfer() { release(); }
    void dropCacheWriter() {
        cacheWait.reset();
        if (cacheWriter && cacheWriterHandler) g_signal_handler_disconnect(cacheWriter.get(), cacheWriterHandler);
        cacheWriterHandler = 0;
        cacheWriter.reset();
    }
    void release() {
        timer.reset();
        dropCacheWriter();
        if (cancellable) g_cancellable_cancel(cancellable.get());
        if (msg) g_signal_handlers_disconnect_by_data(msg.get(), this);
        in.reset();
        out.reset();
        msg.reset();
        cancellable.reset();
    }
};
using TransferPtr = std::shared_ptr<Transfer>;

struct URLSession::Impl {
    URLSessionConfiguration config;
    std::shared_ptr<URLSessionDelegate> delegate;
    DispatchQueuePtr queue;
    std::weak_ptr<URLSession> self;

    std::thread thread;
    GMainContext* ctx = nullptr;
    GMainLoop* loop = nullptr;
    glib::Ref<SoupSession> session;  // `soup` while the thread runs
    SoupSession* soup = nullptr;
    SoupCookieJar* jar = nullptr;  // the shared store
    glib::Ref<SoupCache> cacheRef;  // `cache` while the thread runs
    SoupCache* cache = nullptr;
    std::map<std::uint64_t, TransferPtr> transfers;  // network thread only
    std::atomic<bool> invalidated{false};
    std::atomic<bool> shuttingDown{false};
    std::string trustSetupError;  // the trusted-certificates file could not be read

    // Runs f on the network thread (at once when called there).
    // GLib's hand-over is invisible to ThreadSanitizer, so both sides also
    // pass through one small mutex, which orders the block for it.
    void post(std::function<void()> f) {
        static std::mutex handoff;
        std::function<void()>* heap;
        {
            std::lock_guard lk(handoff);
            heap = new std::function<void()>(std::move(f));
        }
        g_main_context_invoke_full(
            ctx, G_PRIORITY_DEFAULT,
            [](gpointer p) -> gboolean {
                { std::lock_guard lk(handoff); }
                (*static_cast<std::function<void()>*>(p))();
                return G_SOURCE_REMOVE;
            },
            heap, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
    }
    // Runs f on the delegate queue with the session, if it still exists.
    void deliver(std::function<void(URLSession&)> f) {
        queue->async([w = self, f = std::move(f)] {
            if (auto s = w.lock()) f(*s);
        });
    }

    void run(std::promise<void>& ready);
    void start(const TransferPtr& t);
    void armTimer(const TransferPtr& t);
    void stopTimer(const TransferPtr& t);
    void onSent(const TransferPtr& t, GInputStream* stream, GError* error);
    void redirect(const TransferPtr& t, const HTTPURLResponse& response);
    void gate(const TransferPtr& t);
    void openDownload(const TransferPtr& t);
    void readNext(const TransferPtr& t);
    void watchCacheWriter(const TransferPtr& t);
    void bodyEnd(const TransferPtr& t);
    void onRead(const TransferPtr& t, GBytes* bytes, GError* error);
    void finishBody(const TransferPtr& t);
    void complete(TransferPtr t, std::optional<Error> error);
    void fail(const TransferPtr& t, const GError* error);
    std::optional<bool> evaluateTrust(Transfer* t, SoupMessage* msg, GTlsCertificate* cert);
    gboolean authenticate(const TransferPtr& t, SoupAuth* auth, gboolean retrying);
};

// --- set-up ---------------------------------------------------------------

URLSession::URLSession() : impl_(std::make_unique<Impl>()) {}

std::shared_ptr<URLSession> URLSession::create(URLSessionConfiguration config, std::shared_ptr<URLSessionDelegate> delegate) {
    std::shared_ptr<URLSession> s(new URLSession());
    Impl& d = *s->impl_;
    d.config = std::move(config);
    d.delegate = delegate ? std::move(delegate) : std::make_shared<URLSessionDelegate>();
    d.queue = d.config.delegateQueue ? d.config.delegateQueue : DispatchQueue::create("pf.urlsession.delegate");
    d.self = s;
    d.ctx = g_main_context_new();
    d.loop = g_main_loop_new(d.ctx, FALSE);
    std::promise<void> ready;
    auto fut = ready.get_future();
    d.thread = std::thread([&d, &ready] { d.run(ready); });
    fut.wait();
    return s;
}

void URLSession::Impl::run(std::promise<void>& ready) {
    g_main_context_push_thread_default(ctx);
    // Sessions are set up one at a time: libsoup's first-use set-up of its
    // types is locked by GLib in ways ThreadSanitizer cannot see.
    static std::mutex setUpMutex;
    std::unique_lock setUpLock(setUpMutex);
    session = glib::adopt(soup_session_new_with_options("max-conns", 32, "max-conns-per-host",
                                                          config.maximumConnectionsPerHost, nullptr));
    soup = session.get();
    // GIO loads its modules (the proxy resolvers among them) on a first
    // connection. One made as the process exits would load them then, and a
    // module starting up during exit aborts the process: they load now.
    g_proxy_resolver_get_default();
    if (!config.userAgent.empty()) soup_session_set_user_agent(soup, config.userAgent.c_str());
    // Time-outs are ours, per request.
    soup_session_set_timeout(soup, 0);
    soup_session_set_idle_timeout(soup, 60);
    // One store for every session of the process.
    jar = http::sharedCookieJar();
    soup_session_add_feature(soup, SOUP_SESSION_FEATURE(jar));
    if (!config.trustedCertificatesFile.empty()) {
        GError* err = nullptr;
        auto db = glib::adopt(g_tls_file_database_new(config.trustedCertificatesFile.c_str(), &err));
        if (db) {
            soup_session_set_tls_database(soup, db.get());
        } else {
            trustSetupError = err ? err->message : "unreadable trusted certificates";
            g_clear_error(&err);
        }
    }
    if (!config.cacheDirectory.empty()) {
        g_mkdir_with_parents(config.cacheDirectory.c_str(), 0700);
        cacheRef = glib::adopt(http::newGatedCache(config.cacheDirectory.c_str()));
        cache = cacheRef.get();
        if (config.cacheCapacity > 0) soup_cache_set_max_size(cache, static_cast<guint>(std::min<std::uint64_t>(config.cacheCapacity, G_MAXUINT)));
        soup_cache_load(cache);
        soup_session_add_feature(soup, SOUP_SESSION_FEATURE(cache));
    }
    setUpLock.unlock();
    ready.set_value();
    g_main_loop_run(loop);
    transfers.clear();
    if (cache) {
        soup_cache_flush(cache);
        soup_cache_dump(cache);
    }
    soup_session_abort(soup);
    cache = nullptr;
    cacheRef.reset();
    soup = nullptr;
    session.reset();
    jar = nullptr;  // the process's, not ours
    while (g_main_context_iteration(ctx, FALSE)) {
    }
    g_main_context_pop_thread_default(ctx);
}

URLSession::~URLSession() {
    Impl& d = *impl_;
    d.shuttingDown = true;
    d.post([&d] {
        for (auto& [id, t] : d.transfers) {
            t->done = true;
            t->release();
            t->task->state_ = URLSessionTask::State::Completed;
        }
        d.transfers.clear();
        g_main_loop_quit(d.loop);
    });
    // The network thread never holds a reference to the session, so this is another thread.
    d.thread.join();
    g_main_loop_unref(d.loop);
    g_main_context_unref(d.ctx);
}

const DispatchQueuePtr& URLSession::delegateQueue() const { return impl_->queue; }
const std::shared_ptr<URLSessionDelegate>& URLSession::delegate() const { return impl_->delegate; }

void URLSession::invalidateAndCancel() {
    impl_->invalidated = true;
    Impl& d = *impl_;
    d.post([&d] {
        auto all = d.transfers;
        for (auto& [id, t] : all) d.complete(t, makeURLError(URLErrorCancelled, "cancelled", t->task->currentRequest().url.absoluteString()));
    });
}

// --- tasks ----------------------------------------------------------------

std::shared_ptr<URLSessionTask> URLSession::makeTask(URLSessionTask::Kind kind, URLRequest request, URLSessionTaskCallbacks callbacks) {
    std::shared_ptr<URLSessionTask> t(new URLSessionTask());
    t->id_ = gNextTaskId++;
    t->kind_ = kind;
    if (request.timeoutInterval == 60.0) request.timeoutInterval = impl_->config.timeoutIntervalForRequest;
    t->original_ = request;
    t->current_ = std::move(request);
    t->callbacks_ = std::move(callbacks);
    t->session_ = weak_from_this();
    return t;
}

std::shared_ptr<URLSessionTask> URLSession::dataTask(URLRequest request, URLSessionTaskCallbacks callbacks) {
    return makeTask(URLSessionTask::Kind::Data, std::move(request), std::move(callbacks));
}

std::shared_ptr<URLSessionTask> URLSession::uploadTask(URLRequest request, Data body, URLSessionTaskCallbacks callbacks) {
    if (!body.empty()) request.bodyParts.clear();
    request.body = std::move(body);
    request.bodyFile.clear();
    return makeTask(URLSessionTask::Kind::Upload, std::move(request), std::move(callbacks));
}

std::shared_ptr<URLSessionTask> URLSession::uploadTaskFromFile(URLRequest request, std::string path, URLSessionTaskCallbacks callbacks) {
    request.bodyFile = std::move(path);
    request.bodyParts.clear();
    return makeTask(URLSessionTask::Kind::Upload, std::move(request), std::move(callbacks));
}

std::shared_ptr<URLSessionTask> URLSession::downloadTask(URLRequest request, URLSessionTaskCallbacks callbacks) {
    return makeTask(URLSessionTask::Kind::Download, std::move(request), std::move(callbacks));
}

void URLSession::resumeTask(const std::shared_ptr<URLSessionTask>& task) {
    Impl& d = *impl_;
    auto suspended = URLSessionTask::State::Suspended;
    if (!task->state_.compare_exchange_strong(suspended, URLSessionTask::State::Running)) return;
    if (task->started_.exchange(true)) {
        d.post([&d, task] {
            auto it = d.transfers.find(task->id_);
            if (it == d.transfers.end()) return;
            TransferPtr t = it->second;
            t->paused = false;
            if (t->stalled) {
                t->stalled = false;
                d.readNext(t);
            }
        });
        return;
    }
    d.post([&d, task] {
        auto t = std::make_shared<Transfer>();
        t->d = &d;
        t->task = task;
        t->download = task->kind_ == URLSessionTask::Kind::Download;
        t->collect = static_cast<bool>(task->callbacks_.completion) && !t->download;
        if (d.invalidated || task->state_ == URLSessionTask::State::Canceling) {
            d.transfers[task->id_] = t;
            d.complete(t, makeURLError(URLErrorCancelled, "cancelled", task->currentRequest().url.absoluteString()));
            return;
        }
        d.transfers[task->id_] = t;
        d.start(t);
    });
}

void URLSession::suspendTask(const std::shared_ptr<URLSessionTask>& task) {
    auto expected = URLSessionTask::State::Running;
    if (!task->state_.compare_exchange_strong(expected, URLSessionTask::State::Suspended)) return;
    Impl& d = *impl_;
    d.post([&d, task] {
        auto it = d.transfers.find(task->id_);
        if (it != d.transfers.end()) it->second->paused = true;
    });
}

void URLSession::cancelTask(const std::shared_ptr<URLSessionTask>& task) {
    Impl& d = *impl_;
    auto st = task->state_.load();
    do {
        if (st == URLSessionTask::State::Completed || st == URLSessionTask::State::Canceling) return;
    } while (!task->state_.compare_exchange_weak(st, URLSessionTask::State::Canceling));
    d.post([&d, task] {
        auto err = makeURLError(URLErrorCancelled, "cancelled", task->currentRequest().url.absoluteString());
        auto it = d.transfers.find(task->id_);
        if (it != d.transfers.end()) {
            d.complete(it->second, std::move(err));
            return;
        }
        if (task->started_) return;  // completed already
        // Never resumed: it still completes, once.
        task->started_ = true;
        auto t = std::make_shared<Transfer>();
        t->d = &d;
        t->task = task;
        d.transfers[task->id_] = t;
        d.complete(t, std::move(err));
    });
}

// --- network thread: one hop ---------------------------------------------

namespace {

// Holds a transfer alive across one libsoup/GIO callback.
struct Hold {
    URLSession::Impl* d;
    TransferPtr t;
};

// The scheme is part of the origin, so https to http counts as well.
bool isDowngradeOrCrossOrigin(const URL& from, const URL& to) { return originOf(from) != originOf(to); }

bool isHTTPURL(const URL& url) {
    auto scheme = url.scheme();
    return scheme && url.host() && !url.host()->empty() &&
           (g_ascii_strcasecmp(scheme->c_str(), "http") == 0 || g_ascii_strcasecmp(scheme->c_str(), "https") == 0);
}

}  // namespace

void URLSession::Impl::armTimer(const TransferPtr& t) {
    stopTimer(t);
    double secs = t->task->currentRequest().timeoutInterval;
    if (secs <= 0) return;
    t->timer.reset(g_timeout_source_new(static_cast<guint>(secs * 1000)));
    auto* h = new Hold{this, t};
    g_source_set_callback(
        t->timer.get(),
        [](gpointer p) -> gboolean {
            auto* h = static_cast<Hold*>(p);
            if (!h->t->done) {
                h->t->timedOut = true;
                h->d->complete(h->t, makeURLError(URLErrorTimedOut, "The request timed out.",
                                                  h->t->task->currentRequest().url.absoluteString()));
            }
            return G_SOURCE_REMOVE;
        },
        h, [](gpointer p) { delete static_cast<Hold*>(p); });
    g_source_attach(t->timer.get(), ctx);
}

void URLSession::Impl::stopTimer(const TransferPtr& t) {
    t->timer.reset();
}

void URLSession::Impl::start(const TransferPtr& t) {
    URLRequest req = t->task->currentRequest();
    GUri* uri = isHTTPURL(req.url) ? http::toGUri(req.url) : nullptr;
    if (!uri) {
        complete(t, makeURLError(URLErrorUnsupportedURL, "unsupported URL", req.url.absoluteString()));
        return;
    }
    if (t->msg) g_signal_handlers_disconnect_by_data(t->msg.get(), t.get());
    t->dropCacheWriter();
    t->msg.reset();
    t->in.reset();
    t->cancellable.reset();
    t->wroteRequest = false;
    t->bodyEnded = false;
    if (!trustSetupError.empty() && g_ascii_strcasecmp(g_uri_get_scheme(uri), "https") == 0) {
        g_uri_unref(uri);
        complete(t, makeURLError(URLErrorSecureConnectionFailed, "trusted certificates: " + trustSetupError, req.url.absoluteString()));
        return;
    }
    t->tlsErrors = static_cast<GTlsCertificateFlags>(0);
    t->trustDecided = t->trustRefused = false;
    t->msg.reset(soup_message_new_from_uri(req.method.c_str(), uri));
    t->cancellable.reset(g_cancellable_new());
    SoupMessage* msg = t->msg.get();
    soup_message_add_flags(msg, SOUP_MESSAGE_NO_REDIRECT);
    soup_message_set_first_party(msg, uri);
    soup_message_set_site_for_cookies(msg, uri);
    soup_message_set_is_top_level_navigation(msg, TRUE);
    g_uri_unref(uri);
    SoupMessageHeaders* hdrs = soup_message_get_request_headers(msg);
    t->ownCookie.clear();
    t->ownPragma.clear();
    for (const auto& [n, v] : req.headers.fields()) {
        soup_message_headers_append(hdrs, n.c_str(), v.c_str());
        if (g_ascii_strcasecmp(n.c_str(), "Cookie") == 0 && !v.empty())
            t->ownCookie += (t->ownCookie.empty() ? "" : "; ") + v;
        if (g_ascii_strcasecmp(n.c_str(), "Pragma") == 0) t->ownPragma.push_back(v);
    }
    if (!req.shouldHandleCookies) {
        soup_message_disable_feature(msg, SOUP_TYPE_COOKIE_JAR);
    } else if (!t->ownCookie.empty()) {
        // The jar replaces the Cookie header when the message starts (each
        // restart too); after it, the caller's text goes back in front.
        g_signal_connect_after(msg, "starting", G_CALLBACK(+[](SoupMessage* m, gpointer p) {
                                   auto* tr = static_cast<Transfer*>(p);
                                   const char* method = soup_message_get_method(m);
                                   bool safe = method == SOUP_METHOD_GET || method == SOUP_METHOD_HEAD ||
                                               method == SOUP_METHOD_OPTIONS || method == SOUP_METHOD_TRACE;
                                   GSList* stored = soup_cookie_jar_get_cookie_list_with_same_site_info(
                                       tr->d->jar, soup_message_get_uri(m), soup_message_get_first_party(m),
                                       soup_message_get_site_for_cookies(m), TRUE, safe,
                                       soup_message_get_is_top_level_navigation(m));
                                   std::string v = http::mergeCookieHeader(tr->ownCookie, stored);
                                   g_slist_free_full(stored, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
                                   soup_message_headers_replace(soup_message_get_request_headers(m), "Cookie", v.c_str());
                               }),
                               t.get());
    }
    bool reload = req.cachePolicy == URLRequestCachePolicy::ReloadIgnoringLocalCacheData;
    if (reload) soup_message_disable_feature(msg, SOUP_TYPE_CACHE);
    // libsoup consults the disk cache for every message, disabled feature or
    // not, but never for one asking "Pragma: no-cache"; that field is only
    // there for the lookup and is gone again before the request is written.
    t->lookupSkipped = reload || t->skipCacheLookup;
    t->skipCacheLookup = false;
    if (cache && t->lookupSkipped && !soup_message_headers_header_contains(hdrs, "Pragma", "no-cache")) {
        soup_message_headers_append(hdrs, "Pragma", "no-cache");
        g_signal_connect(msg, "starting", G_CALLBACK(+[](SoupMessage* m, gpointer p) {
                             auto* tr = static_cast<Transfer*>(p);
                             SoupMessageHeaders* h = soup_message_get_request_headers(m);
                             soup_message_headers_remove(h, "Pragma");
                             for (const auto& v : tr->ownPragma) soup_message_headers_append(h, "Pragma", v.c_str());
                         }),
                         t.get());
    }
    g_signal_connect(msg, "accept-certificate",
                     G_CALLBACK(+[](SoupMessage* m, GTlsCertificate* cert, GTlsCertificateFlags errors, gpointer p) -> gboolean {
                         auto* tr = static_cast<Transfer*>(p);
                         tr->tlsErrors = errors;
                         return tr->d->evaluateTrust(tr, m, cert) == std::optional<bool>(true);
                     }),
                     t.get());
    if (config.serverTrustEvaluator) {
        // A chain the TLS layer accepted is still put to the evaluator before
        // the request goes out, on a new connection and on a reused one alike.
        g_signal_connect(msg, "notify::tls-peer-certificate", G_CALLBACK(+[](SoupMessage* m, GParamSpec*, gpointer p) {
                             auto* tr = static_cast<Transfer*>(p);
                             GTlsCertificate* cert = soup_message_get_tls_peer_certificate(m);
                             if (!cert || tr->trustDecided) return;
                             if (tr->d->evaluateTrust(tr, m, cert) == std::optional<bool>(false))
                                 g_cancellable_cancel(tr->cancellable.get());
                         }),
                         t.get());
    }
    g_signal_connect(msg, "wrote-headers", G_CALLBACK(+[](SoupMessage*, gpointer p) {
                         static_cast<Transfer*>(p)->wroteRequest = true;
                     }),
                     t.get());

    std::int64_t bodyLength = 0;
    if (!req.bodyParts.empty()) {
        std::string why;
        GInputStream* parts = http::newBodyPartsStream(req.bodyParts, &bodyLength, &why);
        if (!parts) {
            complete(t, makeURLError(URLErrorFileDoesNotExist, why, req.url.absoluteString()));
            return;
        }
        soup_message_set_request_body(msg, nullptr, glib::adopt(parts).get(), bodyLength);
    } else if (!req.bodyFile.empty()) {
        auto f = glib::adopt(g_file_new_for_path(req.bodyFile.c_str()));
        GError* err = nullptr;
        auto info = glib::adopt(g_file_query_info(f.get(), G_FILE_ATTRIBUTE_STANDARD_SIZE, G_FILE_QUERY_INFO_NONE, nullptr, &err));
        auto fin = glib::adopt(info ? g_file_read(f.get(), nullptr, &err) : nullptr);
        if (!fin) {
            std::string m = err ? err->message : "cannot read body file";
            g_clear_error(&err);
            complete(t, makeURLError(URLErrorFileDoesNotExist, m, req.url.absoluteString()));
            return;
        }
        bodyLength = g_file_info_get_size(info.get());
        soup_message_set_request_body(msg, nullptr, G_INPUT_STREAM(fin.get()), bodyLength);
    } else if (!req.body.empty()) {
        GBytes* b = g_bytes_new(req.body.data(), req.body.size());
        soup_message_set_request_body_from_bytes(msg, nullptr, b);
        g_bytes_unref(b);
        bodyLength = static_cast<std::int64_t>(req.body.size());
    }
    t->task->expectedSend_ = bodyLength;
    t->task->sent_ = 0;

    g_signal_connect(msg, "authenticate", G_CALLBACK(+[](SoupMessage*, SoupAuth* auth, gboolean retrying, gpointer p) -> gboolean {
                         auto* tr = static_cast<Transfer*>(p);
                         return tr->d->authenticate(tr->shared_from_this(), auth, retrying);
                     }),
                     t.get());
    g_signal_connect(msg, "wrote-body-data", G_CALLBACK(+[](SoupMessage*, guint n, gpointer p) {
                         auto* tr = static_cast<Transfer*>(p);
                         auto* d = tr->d;
                         auto task = tr->task;
                         std::int64_t total = (task->sent_ += n);
                         std::int64_t expected = task->expectedSend_;
                         d->armTimer(tr->shared_from_this());
                         d->deliver([task, n, total, expected](URLSession& s) {
                             if (task->callbacks_.uploadProgress) task->callbacks_.uploadProgress(*task, total, expected);
                             s.delegate()->didSendBodyData(s, *task, n, total, expected);
                         });
                     }),
                     t.get());
    // The cache asks while reading headers; the delegate queue answers.
    std::weak_ptr<Transfer> wt = t;
    http::setCacheGate(msg, [this, wt](SoupMessage* m) {
        auto tp = wt.lock();
        if (!tp || tp->done) return false;
        auto task = tp->task;
        HTTPURLResponse r = http::responseFromMessage(m);
        auto answer = std::make_shared<std::promise<bool>>();
        auto fut = answer->get_future();
        deliver([task, r, answer](URLSession& s) {
            if (task->callbacks_.willCacheResponse) answer->set_value(task->callbacks_.willCacheResponse(*task, r));
            else answer->set_value(s.delegate()->willCacheResponse(s, *task, r));
        });
        // Not storing is always safe: give up when the session goes away, or
        // when the delegate queue is busy waiting on this thread (cookie calls).
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (fut.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            if (shuttingDown || std::chrono::steady_clock::now() > until) return false;
        return fut.get();
    });

    armTimer(t);
    soup_session_send_async(
        soup, msg, G_PRIORITY_DEFAULT, t->cancellable.get(),
        [](GObject* src, GAsyncResult* res, gpointer p) {
            std::unique_ptr<Hold> h(static_cast<Hold*>(p));
            GError* err = nullptr;
            GInputStream* in = soup_session_send_finish(SOUP_SESSION(src), res, &err);
            h->d->onSent(h->t, in, err);
        },
        new Hold{this, t});
}

void URLSession::Impl::onSent(const TransferPtr& t, GInputStream* stream, GError* error) {
    if (t->done) {
        if (stream) g_object_unref(stream);
        g_clear_error(&error);
        return;
    }
    if (!stream) {
        fail(t, error);
        g_clear_error(&error);
        return;
    }
    stopTimer(t);
    t->in.reset(stream);
    if (cache && !t->wroteRequest && !t->lookupSkipped &&
        !http::cachedVaryMatches(soup_message_get_response_headers(t->msg.get()), soup_message_get_request_headers(t->msg.get()))) {
        // A stored response chosen by other request headers (libsoup itself
        // ignores Vary): ask the server instead.
        t->skipCacheLookup = true;
        start(t);
        return;
    }
    if (cache && t->wroteRequest) watchCacheWriter(t);
    HTTPURLResponse r = http::responseFromMessage(t->msg.get());
    if (r.isRedirect()) {
        redirect(t, r);
        return;
    }
    {
        std::lock_guard lk(t->task->mutex_);
        t->task->response_ = r;
    }
    gate(t);
}

void URLSession::Impl::redirect(const TransferPtr& t, const HTTPURLResponse& r) {
    URLRequest prev = t->task->currentRequest();
    auto target = URL::parse(*r.headers.value("Location"), prev.url);
    if (!target || !isHTTPURL(*target)) {
        // Not a place we could go: the 3xx is the answer.
        {
            std::lock_guard lk(t->task->mutex_);
            t->task->response_ = r;
        }
        gate(t);
        return;
    }
    if (++t->redirects > config.maximumRedirects) {
        complete(t, makeURLError(URLErrorHTTPTooManyRedirects, "too many HTTP redirects", prev.url.absoluteString()));
        return;
    }
    URLRequest proposed = prev;
    proposed.url = *target;
    bool toGet = (r.statusCode == 303 && prev.method != "HEAD") ||
                 ((r.statusCode == 301 || r.statusCode == 302) && prev.method == "POST");
    if (toGet) {
        proposed.method = "GET";
        proposed.body.clear();
        proposed.bodyFile.clear();
        proposed.bodyParts.clear();
        proposed.headers.remove("Content-Type");
        proposed.headers.remove("Content-Length");
    }
    bool crossOrigin = isDowngradeOrCrossOrigin(prev.url, *target);
    std::optional<std::string> prevAuth = prev.headers.value("Authorization");
    std::optional<std::string> prevCookie = prev.headers.value("Cookie");
    if (crossOrigin) {
        proposed.headers.remove("Authorization");
        proposed.headers.remove("Cookie");
    }

    auto task = t->task;
    std::weak_ptr<Transfer> wt = t;
    auto decided = [this, wt, prevAuth, prevCookie, prevURL = prev.url](std::optional<URLRequest> next) {
        post([this, wt, next = std::move(next), prevAuth, prevCookie, prevURL]() mutable {
            auto tp = wt.lock();
            if (!tp || tp->done) return;
            if (!next) {
                {
                    std::lock_guard lk(tp->task->mutex_);
                    tp->task->response_ = http::responseFromMessage(tp->msg.get());
                }
                gate(tp);
                return;
            }
            // Whatever the callback answered, the old origin's credentials stay
            // behind; a Cookie header the callback chose for the new URL goes on.
            if (isDowngradeOrCrossOrigin(prevURL, next->url)) {
                if (prevAuth && next->headers.value("Authorization") == prevAuth) next->headers.remove("Authorization");
                bool chosenForHop = next->cookieHeaderURL && *next->cookieHeaderURL == next->url;
                if (prevCookie && !chosenForHop && next->headers.value("Cookie") == prevCookie) next->headers.remove("Cookie");
            }
            {
                std::lock_guard lk(tp->task->mutex_);
                tp->task->current_ = std::move(*next);
            }
            start(tp);
        });
    };
    deliver([task, r, proposed = std::move(proposed), decided](URLSession& s) mutable {
        if (task->callbacks_.willPerformHTTPRedirection)
            task->callbacks_.willPerformHTTPRedirection(*task, r, std::move(proposed), decided);
        else
            s.delegate()->willPerformHTTPRedirection(s, *task, r, std::move(proposed), decided);
    });
}

void URLSession::Impl::gate(const TransferPtr& t) {
    auto task = t->task;
    HTTPURLResponse r = *task->response();
    task->expectedReceive_ = r.expectedContentLength;
    std::weak_ptr<Transfer> wt = t;
    auto decided = [this, wt](URLSessionResponseDisposition disp) {
        post([this, wt, disp] {
            auto tp = wt.lock();
            if (!tp || tp->done) return;
            auto task = tp->task;
            if (disp == URLSessionResponseDisposition::Cancel) {
                complete(tp, makeURLError(URLErrorCancelled, "cancelled", task->currentRequest().url.absoluteString()));
                return;
            }
            if (disp == URLSessionResponseDisposition::BecomeDownload && !tp->download) {
                tp->download = true;
                tp->collect = false;
                task->kind_ = URLSessionTask::Kind::Download;
                deliver([task](URLSession& s) { s.delegate()->didBecomeDownloadTask(s, *task); });
            }
            if (tp->download) openDownload(tp);
            if (!tp->done) readNext(tp);
        });
    };
    deliver([task, r, decided](URLSession& s) {
        if (task->callbacks_.didReceiveResponse)
            task->callbacks_.didReceiveResponse(*task, r, decided);
        else
            s.delegate()->didReceiveResponse(s, *task, r, decided);
    });
}

void URLSession::Impl::openDownload(const TransferPtr& t) {
    // Beside the caches, not in a memory-backed temporary folder: a body
    // moved into a cache afterwards is renamed, not copied.
    std::string dir = folders::cachesDir() + "/Downloads.partial";
    g_mkdir_with_parents(dir.c_str(), 0700);
    std::string templ = dir + "/pf-download-XXXXXX";
    std::vector<char> path(templ.begin(), templ.end());
    path.push_back('\0');
    int fd = g_mkstemp_full(path.data(), O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        complete(t, makeURLError(URLErrorCannotCreateFile, std::string("cannot create file: ") + g_strerror(errno),
                                 t->task->currentRequest().url.absoluteString()));
        return;
    }
    close(fd);
    t->tempPath = path.data();
    auto f = glib::adopt(g_file_new_for_path(t->tempPath.c_str()));
    GError* err = nullptr;
    GFileOutputStream* out = g_file_append_to(f.get(), G_FILE_CREATE_PRIVATE, nullptr, &err);
    if (!out) {
        complete(t, makeURLError(URLErrorCannotCreateFile, err ? err->message : "cannot create file",
                                 t->task->currentRequest().url.absoluteString()));
        g_clear_error(&err);
        return;
    }
    t->out.reset(G_OUTPUT_STREAM(out));
}

void URLSession::Impl::readNext(const TransferPtr& t) {
    if (t->done) return;
    if (t->paused) {
        stopTimer(t);  // a suspended task does not time out
        t->stalled = true;
        return;
    }
    armTimer(t);
    g_input_stream_read_bytes_async(
        t->in.get(), kChunkSize, G_PRIORITY_DEFAULT, t->cancellable.get(),
        [](GObject* src, GAsyncResult* res, gpointer p) {
            std::unique_ptr<Hold> h(static_cast<Hold*>(p));
            GError* err = nullptr;
            GBytes* b = g_input_stream_read_bytes_finish(G_INPUT_STREAM(src), res, &err);
            h->d->onRead(h->t, b, err);
        },
        new Hold{this, t});
}

void URLSession::Impl::onRead(const TransferPtr& t, GBytes* bytes, GError* error) {
    if (t->done || !bytes) {
        if (!t->done) fail(t, error);
        if (bytes) g_bytes_unref(bytes);
        g_clear_error(&error);
        return;
    }
    gsize n = g_bytes_get_size(bytes);
    if (n == 0) {
        g_bytes_unref(bytes);
        bodyEnd(t);
        return;
    }
    auto task = t->task;
    std::int64_t total = (task->received_ += static_cast<std::int64_t>(n));
    std::int64_t expected = task->expectedReceive_;
    if (t->download) {
        struct Write {
            Hold hold;
            GBytes* bytes;
            std::int64_t total, expected, n;
        };
        auto* w = new Write{{this, t}, bytes, total, expected, static_cast<std::int64_t>(n)};
        g_output_stream_write_all_async(
            t->out.get(), g_bytes_get_data(bytes, nullptr), n, G_PRIORITY_DEFAULT, t->cancellable.get(),
            [](GObject* src, GAsyncResult* res, gpointer p) {
                std::unique_ptr<Write> w(static_cast<Write*>(p));
                g_bytes_unref(w->bytes);
                GError* err = nullptr;
                gboolean ok = g_output_stream_write_all_finish(G_OUTPUT_STREAM(src), res, nullptr, &err);
                Impl* d = w->hold.d;
                const TransferPtr& t = w->hold.t;
                if (t->done) {
                    g_clear_error(&err);
                    return;
                }
                if (!ok) {
                    d->complete(t, makeURLError(URLErrorCannotWriteToFile, err ? err->message : "write failed",
                                                t->task->currentRequest().url.absoluteString()));
                    g_clear_error(&err);
                    return;
                }
                auto task = t->task;
                d->deliver([task, n = w->n, total = w->total, expected = w->expected](URLSession& s) {
                    if (task->callbacks_.downloadProgress) task->callbacks_.downloadProgress(*task, total, expected);
                    s.delegate()->didWriteData(s, *task, n, total, expected);
                });
                d->readNext(t);
            },
            w);
        return;
    }
    Data chunk(static_cast<const std::uint8_t*>(g_bytes_get_data(bytes, nullptr)),
               static_cast<const std::uint8_t*>(g_bytes_get_data(bytes, nullptr)) + n);
    g_bytes_unref(bytes);
    if (t->collect) t->collected.insert(t->collected.end(), chunk.begin(), chunk.end());
    stopTimer(t);
    std::weak_ptr<Transfer> wt = t;
    // The next chunk is read once this one is handed over, so a slow
    // delegate holds back the transfer instead of piling up memory.
    deliver([this, wt, task, chunk = std::move(chunk), total, expected](URLSession& s) {
        if (task->callbacks_.didReceiveData) task->callbacks_.didReceiveData(*task, chunk);
        s.delegate()->didReceiveData(s, *task, chunk);
        if (task->callbacks_.downloadProgress) task->callbacks_.downloadProgress(*task, total, expected);
        post([this, wt] {
            if (auto tp = wt.lock()) readNext(tp);
        });
    });
}

namespace {

// The disk cache's writer is one of the filter streams under the body stream
// (a private libsoup type, known by its signal).
GObject* findCacheWriter(GInputStream* stream) {
    for (GInputStream* s = stream; s;) {
        if (g_signal_lookup("caching-finished", G_OBJECT_TYPE(s))) return G_OBJECT(s);
        if (!G_IS_FILTER_INPUT_STREAM(s)) break;
        s = g_filter_input_stream_get_base_stream(G_FILTER_INPUT_STREAM(s));
    }
    return nullptr;
}

// Longest wait for the cache's last write; the transfer completes regardless.
constexpr guint kCacheWriteWaitMs = 2000;

}  // namespace

void URLSession::Impl::watchCacheWriter(const TransferPtr& t) {
    GObject* w = findCacheWriter(t->in.get());
    if (!w) return;
    t->cacheWriter = glib::retain(w);
    t->cacheWriterHandler = g_signal_connect(w, "caching-finished", G_CALLBACK(+[](GObject*, gint, GError*, gpointer p) {
                                                 auto* tr = static_cast<Transfer*>(p);
                                                 TransferPtr keep = tr->shared_from_this();
                                                 // Disconnecting inside the emission is allowed.
                                                 tr->dropCacheWriter();
                                                 if (tr->bodyEnded && !tr->done) tr->d->finishBody(keep);
                                             }),
                                             t.get());
}

void URLSession::Impl::bodyEnd(const TransferPtr& t) {
    stopTimer(t);
    t->bodyEnded = true;
    if (!t->cacheWriter) {
        finishBody(t);
        return;
    }
    t->cacheWait.reset(g_timeout_source_new(kCacheWriteWaitMs));
    auto* h = new Hold{this, t};
    g_source_set_callback(
        t->cacheWait.get(),
        [](gpointer p) -> gboolean {
            auto* h = static_cast<Hold*>(p);
            TransferPtr t = h->t;
            Impl* d = h->d;
            // The source is finishing: forget it before dropping the writer.
            t->cacheWait.finished();
            t->dropCacheWriter();
            if (!t->done) d->finishBody(t);
            return G_SOURCE_REMOVE;
        },
        h, [](gpointer p) { delete static_cast<Hold*>(p); });
    g_source_attach(t->cacheWait.get(), ctx);
}

void URLSession::Impl::finishBody(const TransferPtr& t) {
    stopTimer(t);
    if (!t->download) {
        complete(t, std::nullopt);
        return;
    }
    GError* err = nullptr;
    if (!g_output_stream_close(t->out.get(), nullptr, &err)) {
        complete(t, makeURLError(URLErrorCannotWriteToFile, err ? err->message : "close failed",
                                 t->task->currentRequest().url.absoluteString()));
        g_clear_error(&err);
        return;
    }
    t->out.reset();
    auto task = t->task;
    std::string temp = t->tempPath;
    std::weak_ptr<Transfer> wt = t;
    deliver([this, wt, task, temp](URLSession& s) {
        std::optional<Error> error;
        HTTPURLResponse r = task->response().value_or(HTTPURLResponse{});
        std::optional<std::string> dest;
        if (task->callbacks_.destination) dest = task->callbacks_.destination(*task, r, temp);
        if (dest && !dest->empty()) {
            auto from = glib::adopt(g_file_new_for_path(temp.c_str()));
            auto to = glib::adopt(g_file_new_for_path(dest->c_str()));
            GError* e = nullptr;
            if (g_file_move(from.get(), to.get(), G_FILE_COPY_OVERWRITE, nullptr, nullptr, nullptr, &e)) {
                std::lock_guard lk(task->mutex_);
                task->destinationPath_ = *dest;
            } else {
                error = makeURLError(URLErrorCannotWriteToFile, e ? e->message : "move failed", r.url.absoluteString());
            }
            g_clear_error(&e);
        }
        if (!error) s.delegate()->didFinishDownloadingToURL(s, *task, temp);
        g_remove(temp.c_str());
        post([this, wt, error] {
            if (auto tp = wt.lock()) {
                tp->tempPath.clear();
                complete(tp, error);
            }
        });
    });
}

void URLSession::Impl::fail(const TransferPtr& t, const GError* error) {
    std::string url = t->task->currentRequest().url.absoluteString();
    if (t->timedOut) {
        complete(t, makeURLError(URLErrorTimedOut, "The request timed out.", url));
        return;
    }
    if (t->trustRefused && !t->tlsErrors) {
        Error e = makeURLError(URLErrorServerCertificateUntrusted, "The server's certificate was refused by the session's trust policy.", url);
        e.userInfo.set(kURLErrorCertificateProblemsKey, Value(Array{Value("refused-by-policy")}));
        complete(t, std::move(e));
        return;
    }
    complete(t, urlErrorFromGError(error, url, t->tlsErrors));
}

std::optional<bool> URLSession::Impl::evaluateTrust(Transfer* t, SoupMessage* msg, GTlsCertificate* cert) {
    if (!config.serverTrustEvaluator || !cert) return std::nullopt;
    std::vector<Data> chain;
    for (GTlsCertificate* c = cert; c; c = g_tls_certificate_get_issuer(c)) {
        GByteArray* der = nullptr;
        g_object_get(c, "certificate", &der, nullptr);
        if (!der) break;
        chain.emplace_back(der->data, der->data + der->len);
        g_byte_array_unref(der);
    }
    const char* host = g_uri_get_host(soup_message_get_uri(msg));
    auto session = self.lock();
    if (!session) return std::nullopt;
    std::optional<bool> verdict = config.serverTrustEvaluator(*session, *t->task, host ? host : "", chain);
    t->trustDecided = true;
    t->trustRefused = verdict == std::optional<bool>(false);
    return verdict;
}

void URLSession::Impl::complete(TransferPtr t, std::optional<Error> error) {
    if (t->done) return;
    t->done = true;
    t->release();
    if (!t->tempPath.empty()) g_remove(t->tempPath.c_str());
    auto task = t->task;
    transfers.erase(task->id_);
    Data body = std::move(t->collected);
    {
        std::lock_guard lk(task->mutex_);
        task->error_ = error;
    }
    task->state_ = URLSessionTask::State::Completed;
    deliver([task, body = std::move(body), error](URLSession& s) {
        if (task->callbacks_.completion) task->callbacks_.completion(*task, task->response(), body, error);
        s.delegate()->didCompleteWithError(s, *task, error);
    });
}

gboolean URLSession::Impl::authenticate(const TransferPtr& t, SoupAuth* auth, gboolean retrying) {
    if (t->done) return FALSE;
    URLRequest req = t->task->currentRequest();
    URLAuthenticationChallenge ch;
    ch.protocol = req.url.scheme().value_or("http");
    ch.host = req.url.host().value_or("");
    ch.port = req.url.port().value_or(ch.protocol == "https" ? 443 : 80);
    ch.authenticationMethod = soup_auth_get_scheme_name(auth);
    if (const char* realm = soup_auth_get_realm(auth)) ch.realm = realm;
    ch.previousFailureCount = retrying ? 1 : 0;
    g_object_ref(auth);
    stopTimer(t);
    auto task = t->task;
    std::weak_ptr<Transfer> wt = t;
    auto decided = [this, wt, auth](URLSessionAuthChallengeDisposition disp, std::optional<URLCredential> cred) {
        post([this, wt, auth, disp, cred] {
            auto tp = wt.lock();
            if (!tp || tp->done) {
                soup_auth_cancel(auth);
            } else if (disp == URLSessionAuthChallengeDisposition::UseCredential && cred) {
                soup_auth_authenticate(auth, cred->user.c_str(), cred->password.c_str());
                armTimer(tp);
            } else {
                soup_auth_cancel(auth);
                if (disp == URLSessionAuthChallengeDisposition::CancelAuthenticationChallenge)
                    complete(tp, makeURLError(URLErrorCancelled, "cancelled", tp->task->currentRequest().url.absoluteString()));
                else
                    armTimer(tp);
            }
            g_object_unref(auth);
        });
    };
    deliver([task, ch, decided](URLSession& s) {
        if (task->callbacks_.didReceiveChallenge)
            task->callbacks_.didReceiveChallenge(*task, ch, decided);
        else
            s.delegate()->didReceiveChallenge(s, *task, ch, decided);
    });
    return TRUE;
}

}  // namespace pf
