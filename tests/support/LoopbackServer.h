#pragma once
// A small HTTP server on 127.0.0.1 with a random port, on its own thread and
// GLib main context, for network tests. Handlers are registered per path.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace lunvex::test {

class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string query;
        std::string host;  // the Host header
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::string header(const std::string& name) const;  // "" when missing
    };
    struct Response {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // A streamed body of this many bytes of 'x', sent in chunks (body ignored).
        long long streamBytes = 0;
        bool chunked = false;   // no Content-Length for a streamed body
        int delayMs = 0;        // before the status line is sent
        int chunkDelayMs = 0;   // between streamed chunks
    };
    using Handler = std::function<Response(const Request&)>;

    // With a certificate (PEM files) the server speaks https only.
    struct TLS {
        std::string certificateFile, keyFile;
    };
    LoopbackServer();
    explicit LoopbackServer(const TLS& tls);
    ~LoopbackServer();

    int port() const { return port_; }
    // "http(s)://127.0.0.1:<port><path>"; `host` may be 127.0.0.2 or any
    // name under localhost (a.localhost, www.a.localhost).
    std::string url(const std::string& path, const std::string& host = "127.0.0.1") const;

    // A path ending in "*" serves every path that starts with the rest (an
    // exact path wins).
    void handle(const std::string& path, Handler handler);
    // A 302 to `location`.
    void redirect(const std::string& path, const std::string& location, int status = 302);
    // Basic auth: 401 with a challenge unless the credentials match.
    void basicAuth(const std::string& path, const std::string& user, const std::string& password, std::string body);

    // Every request seen so far, in order.
    std::vector<Request> requests() const;
    int hits(const std::string& path) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    bool tls_ = false;
};

}  // namespace lunvex::test
