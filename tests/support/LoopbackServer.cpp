#include "LoopbackServer.h"

#include <libsoup/soup.h>

#include <future>
#include <stdexcept>

namespace lunvex::test {

namespace {
constexpr gsize kStreamChunk = 64 * 1024;

bool sameName(const std::string& a, const std::string& b) { return g_ascii_strcasecmp(a.c_str(), b.c_str()) == 0; }
}  // namespace

std::string LoopbackServer::Request::header(const std::string& name) const {
    for (const auto& [n, v] : headers)
        if (sameName(n, name)) return v;
    return {};
}

struct LoopbackServer::Impl {
    std::thread thread;
    GMainContext* ctx = nullptr;
    GMainLoop* loop = nullptr;
    SoupServer* server = nullptr;
    mutable std::mutex mutex;
    std::map<std::string, Handler> handlers;
    std::vector<Request> seen;

    struct Stream {
        SoupServerMessage* msg;
        long long remaining;
        int chunkDelayMs;
        GMainContext* ctx;
        std::string chunk;
        bool finished;
    };

    static void appendChunk(Stream* s) {
        SoupMessageBody* body = soup_server_message_get_response_body(s->msg);
        if (s->remaining <= 0) {
            soup_message_body_complete(body);
            return;
        }
        gsize n = static_cast<gsize>(std::min<long long>(s->remaining, static_cast<long long>(s->chunk.size())));
        s->remaining -= static_cast<long long>(n);
        soup_message_body_append(body, SOUP_MEMORY_COPY, s->chunk.data(), n);
    }

    static void respond(SoupServerMessage* msg, const Response& r, GMainContext* ctx) {
        soup_server_message_set_status(msg, static_cast<guint>(r.status), nullptr);
        SoupMessageHeaders* h = soup_server_message_get_response_headers(msg);
        for (const auto& [n, v] : r.headers) soup_message_headers_append(h, n.c_str(), v.c_str());
        if (r.streamBytes <= 0) {
            soup_message_body_append(soup_server_message_get_response_body(msg), SOUP_MEMORY_COPY, r.body.data(), r.body.size());
            return;
        }
        if (r.chunked) soup_message_headers_set_encoding(h, SOUP_ENCODING_CHUNKED);
        else soup_message_headers_set_content_length(h, r.streamBytes);
        SoupMessageBody* body = soup_server_message_get_response_body(msg);
        soup_message_body_set_accumulate(body, FALSE);
        auto s = std::make_shared<Stream>(Stream{msg, r.streamBytes, r.chunkDelayMs, ctx,
                                                std::string(kStreamChunk, 'x'), false});
        using SP = std::shared_ptr<Stream>;
        g_signal_connect_data(msg, "wrote-chunk", G_CALLBACK(+[](SoupServerMessage* m, gpointer p) {
                                  SP s = *static_cast<SP*>(p);
                                  if (s->finished) return;
                                  if (s->chunkDelayMs <= 0) {
                                      appendChunk(s.get());
                                      return;
                                  }
                                  soup_server_message_pause(m);
                                  // The timer holds the message: a client that goes away
                                  // mid-stream must not leave it pointing at a freed one.
                                  g_object_ref(m);
                                  GSource* t = g_timeout_source_new(static_cast<guint>(s->chunkDelayMs));
                                  g_source_set_callback(
                                      t,
                                      [](gpointer p) -> gboolean {
                                          SP s = *static_cast<SP*>(p);
                                          if (s->finished) return G_SOURCE_REMOVE;
                                          appendChunk(s.get());
                                          soup_server_message_unpause(s->msg);
                                          return G_SOURCE_REMOVE;
                                      },
                                      new SP(s), [](gpointer p) {
                                          SP* sp = static_cast<SP*>(p);
                                          g_object_unref((*sp)->msg);
                                          delete sp;
                                      });
                                  g_source_attach(t, s->ctx);
                                  g_source_unref(t);
                              }),
                              new SP(s), [](gpointer p, GClosure*) { delete static_cast<SP*>(p); }, G_CONNECT_DEFAULT);
        for (const char* done : {"finished", "disconnected"})
            g_signal_connect_data(msg, done, G_CALLBACK(+[](SoupServerMessage*, gpointer p) {
                                      (*static_cast<SP*>(p))->finished = true;
                                  }),
                                  new SP(s), [](gpointer p, GClosure*) { delete static_cast<SP*>(p); }, G_CONNECT_DEFAULT);
        appendChunk(s.get());
    }

    void onRequest(SoupServerMessage* msg, const char* path) {
        Request req;
        req.method = soup_server_message_get_method(msg);
        req.path = path;
        if (const char* q = g_uri_get_query(soup_server_message_get_uri(msg))) req.query = q;
        SoupMessageHeadersIter it;
        soup_message_headers_iter_init(&it, soup_server_message_get_request_headers(msg));
        const char *n, *v;
        while (soup_message_headers_iter_next(&it, &n, &v)) req.headers.emplace_back(n, v);
        req.host = req.header("Host");
        SoupMessageBody* body = soup_server_message_get_request_body(msg);
        if (body) {
            GBytes* b = soup_message_body_flatten(body);
            gsize len = 0;
            auto* data = static_cast<const char*>(g_bytes_get_data(b, &len));
            req.body.assign(data ? data : "", len);
            g_bytes_unref(b);
        }
        Handler h;
        {
            std::lock_guard lk(mutex);
            seen.push_back(req);
            auto f = handlers.find(req.path);
            if (f != handlers.end()) h = f->second;
            // "/prefix/*" serves every path under the prefix.
            for (auto it = handlers.begin(); !h && it != handlers.end(); ++it) {
                const std::string& key = it->first;
                if (!key.empty() && key.back() == '*' && req.path.compare(0, key.size() - 1, key, 0, key.size() - 1) == 0)
                    h = it->second;
            }
        }
        Response r;
        if (h) r = h(req);
        else r.status = 404;
        if (r.delayMs <= 0) {
            respond(msg, r, ctx);
            return;
        }
        soup_server_message_pause(msg);
        struct Later {
            GWeakRef msg;
            Response r;
            GMainContext* ctx;
            bool finished = false;
        };
        auto* l = new Later{{}, r, ctx};
        g_weak_ref_init(&l->msg, msg);
        g_signal_connect(msg, "finished", G_CALLBACK(+[](SoupServerMessage*, gpointer p) { static_cast<Later*>(p)->finished = true; }), l);
        GSource* t = g_timeout_source_new(static_cast<guint>(r.delayMs));
        g_source_set_callback(
            t,
            [](gpointer p) -> gboolean {
                auto* l = static_cast<Later*>(p);
                auto* m = static_cast<SoupServerMessage*>(g_weak_ref_get(&l->msg));
                if (m && !l->finished) {
                    g_signal_handlers_disconnect_by_data(m, l);
                    respond(m, l->r, l->ctx);
                    soup_server_message_unpause(m);
                }
                if (m) {
                    g_signal_handlers_disconnect_by_data(m, l);
                    g_object_unref(m);
                }
                return G_SOURCE_REMOVE;
            },
            l,
            [](gpointer p) {
                auto* l = static_cast<Later*>(p);
                g_weak_ref_clear(&l->msg);
                delete l;
            });
        g_source_attach(t, ctx);
        g_source_unref(t);
    }
};

LoopbackServer::LoopbackServer() : LoopbackServer(TLS{}) {}

LoopbackServer::LoopbackServer(const TLS& tls) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    GTlsCertificate* certificate = nullptr;
    if (!tls.certificateFile.empty()) {
        GError* err = nullptr;
        certificate = g_tls_certificate_new_from_files(tls.certificateFile.c_str(), tls.keyFile.c_str(), &err);
        if (!certificate) {
            std::string m = err ? err->message : "bad certificate";
            g_clear_error(&err);
            throw std::runtime_error("loopback server certificate: " + m);
        }
        tls_ = true;
    }
    d.ctx = g_main_context_new();
    d.loop = g_main_loop_new(d.ctx, FALSE);
    std::promise<int> ready;
    auto fut = ready.get_future();
    d.thread = std::thread([&d, &ready, certificate] {
        g_main_context_push_thread_default(d.ctx);
        d.server = certificate ? soup_server_new("tls-certificate", certificate, nullptr) : soup_server_new(nullptr, nullptr);
        const auto listenOptions = certificate ? SOUP_SERVER_LISTEN_HTTPS : static_cast<SoupServerListenOptions>(0);
        soup_server_add_handler(
            d.server, nullptr,
            [](SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer p) {
                static_cast<Impl*>(p)->onRequest(msg, path);
            },
            &d, nullptr);
        GError* err = nullptr;
        GInetAddress* a1 = g_inet_address_new_from_string("127.0.0.1");
        GSocketAddress* s1 = g_inet_socket_address_new(a1, 0);
        int port = 0;
        if (soup_server_listen(d.server, s1, listenOptions, &err)) {
            GSList* uris = soup_server_get_uris(d.server);
            if (uris) port = g_uri_get_port(static_cast<GUri*>(uris->data));
            g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
            // A second loopback address, so tests can cross origins without leaving the machine.
            GInetAddress* a2 = g_inet_address_new_from_string("127.0.0.2");
            GSocketAddress* s2 = g_inet_socket_address_new(a2, static_cast<guint16>(port));
            soup_server_listen(d.server, s2, listenOptions, nullptr);
            g_object_unref(s2);
            g_object_unref(a2);
        }
        g_clear_error(&err);
        g_object_unref(s1);
        g_object_unref(a1);
        ready.set_value(port);
        g_main_loop_run(d.loop);
        soup_server_disconnect(d.server);
        g_clear_object(&d.server);
        while (g_main_context_iteration(d.ctx, FALSE)) {
        }
        g_main_context_pop_thread_default(d.ctx);
    });
    port_ = fut.get();
    if (certificate) g_object_unref(certificate);
    if (port_ == 0) throw std::runtime_error("loopback server could not listen");
}

LoopbackServer::~LoopbackServer() {
    Impl& d = *impl_;
    g_main_context_invoke(d.ctx, [](gpointer p) -> gboolean { g_main_loop_quit(static_cast<GMainLoop*>(p)); return G_SOURCE_REMOVE; }, d.loop);
    d.thread.join();
    g_main_loop_unref(d.loop);
    g_main_context_unref(d.ctx);
}

std::string LoopbackServer::url(const std::string& path, const std::string& host) const {
    return (tls_ ? "https://" : "http://") + host + ":" + std::to_string(port_) + path;
}

void LoopbackServer::handle(const std::string& path, Handler handler) {
    std::lock_guard lk(impl_->mutex);
    impl_->handlers[path] = std::move(handler);
}

void LoopbackServer::redirect(const std::string& path, const std::string& location, int status) {
    handle(path, [location, status](const Request&) {
        Response r;
        r.status = status;
        r.headers = {{"Location", location}};
        return r;
    });
}

void LoopbackServer::basicAuth(const std::string& path, const std::string& user, const std::string& password, std::string body) {
    std::string creds = user + ":" + password;
    gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(creds.data()), creds.size());
    std::string expected = std::string("Basic ") + b64;
    g_free(b64);
    handle(path, [expected, body = std::move(body)](const Request& req) {
        Response r;
        if (req.header("Authorization") == expected) {
            r.body = body;
        } else {
            r.status = 401;
            r.headers = {{"WWW-Authenticate", "Basic realm=\"loopback\""}};
            r.body = "denied";
        }
        return r;
    });
}

std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
    std::lock_guard lk(impl_->mutex);
    return impl_->seen;
}

int LoopbackServer::hits(const std::string& path) const {
    std::lock_guard lk(impl_->mutex);
    int n = 0;
    for (const auto& r : impl_->seen) n += r.path == path;
    return n;
}

}  // namespace lunvex::test
