#pragma once
// RBTransport: the HTTP transport of the sync layer. Sends requests through
// its own pf::URLSession, keeps its running tasks so all can be cancelled at
// once, classifies every reply as a TransportError and calls back on the main
// queue. JSON replies are decoded off the main thread.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/accounts/transport/TransportError.h"
#include "foundation/http/URLSession.h"
#include "foundation/value/Data.h"
#include "foundation/value/Value.h"

namespace lunvex::accounts {

using TransportResponse = std::optional<pf::HTTPURLResponse>;
using TransportDataCompletion = std::function<void(const TransportResponse&, const std::optional<pf::Data>&, const TransportError&)>;
using TransportErrorCompletion = std::function<void(const TransportError&)>;
// A JSON handler turns reply bytes into any value (run off the main thread).
using TransportJsonHandler = std::function<pf::Value(const pf::Data&)>;
using TransportJsonCompletion = std::function<void(const TransportResponse&, const pf::Value&, const TransportError&)>;

inline constexpr const char* kJSONContentType = "application/json; charset=utf-8";

// Per-request choices beyond the URL request itself.
struct TransportOptions {
    // Redirects are followed by default; a caller that reads 3xx codes
    // itself (create-subscription) turns this off.
    bool followRedirects = true;
};

class RBTransportProtocol {
public:
    virtual ~RBTransportProtocol() = default;
    virtual void cancelAll() = 0;
    virtual void send(pf::URLRequest request, TransportDataCompletion completion, TransportOptions options = {}) = 0;
    virtual void send(pf::URLRequest request, const std::string& method, TransportErrorCompletion completion) = 0;
    virtual void send(pf::URLRequest request, const std::string& method, pf::Data data, TransportDataCompletion completion,
                      TransportOptions options = {}) = 0;
};

// The base of every JSON record that travels through the transport.
class RBTransportJsonBase {
public:
    virtual ~RBTransportJsonBase() = default;
    virtual std::optional<pf::Value> transportJson() const { return std::nullopt; }
    virtual std::optional<pf::Data> transportJsonData() const;
    std::optional<std::string> transportJsonString() const;
    virtual void updateFromTransportJson(const pf::Dictionary&) {}
    void updateFromTransportJsonData(const pf::Data& data);
    // A dictionary parsed from bytes; nothing for an array, a scalar or no JSON.
    static std::optional<pf::Dictionary> jsonObjectFromData(const pf::Data& data);
    template <class T>
    static std::optional<T> TransportJsonObjectFromData(const pf::Data& data) {
        auto object = jsonObjectFromData(data);
        if (!object) return std::nullopt;
        T record;
        record.updateFromTransportJson(*object);
        return record;
    }
};

class RBTransport : public RBTransportProtocol, public std::enable_shared_from_this<RBTransport> {
public:
    struct Configuration {
        int maximumConnectionsPerHost = 1;
        double timeout = 60.0;
    };
    explicit RBTransport(Configuration configuration);
    ~RBTransport() override;

    // A transport of one connection per host (each sync account has its own).
    static std::shared_ptr<RBTransport> Transport();
    // Two connections per host.
    static std::shared_ptr<RBTransport> DefaultTransport();
    // The process's shared transport for one-off service calls.
    static std::shared_ptr<RBTransport> webserviceTransport();

    void cancelAll() override;
    void send(pf::URLRequest request, TransportDataCompletion completion, TransportOptions options = {}) override;
    void send(pf::URLRequest request, const std::string& method, TransportErrorCompletion completion) override;
    void send(pf::URLRequest request, const std::string& method, pf::Data data, TransportDataCompletion completion,
              TransportOptions options = {}) override;

    void sendJSON(pf::URLRequest request, TransportJsonHandler handler, TransportJsonCompletion completion,
                  TransportOptions options = {});
    void sendJSON(pf::URLRequest request, const std::string& method, const RBTransportJsonBase& payload,
                  TransportErrorCompletion completion);
    void sendJSON(pf::URLRequest request, const std::string& method, const RBTransportJsonBase& payload,
                  TransportJsonHandler handler, TransportJsonCompletion completion, TransportOptions options = {});
    void sendJSONData(pf::URLRequest request, const std::string& method, pf::Data payload, TransportJsonHandler handler,
                      TransportJsonCompletion completion, TransportOptions options = {});

    // Tasks started and not yet finished or cancelled.
    std::size_t runningTaskCount() const;

    // Whether credentials may go to this URL: https, or http to a loopback address.
    static bool allowsCredentials(const pf::URL& url);

private:
    void start(pf::URLRequest request, std::optional<pf::Data> body, TransportDataCompletion completion,
               TransportOptions options);
    void forget(std::uint64_t taskId);
    static void deliverJSON(const TransportResponse& response, const std::optional<pf::Data>& body,
                            const TransportError& error, TransportJsonHandler handler, TransportJsonCompletion completion);

    Configuration configuration_;
    std::shared_ptr<pf::URLSession> session_;
    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<pf::URLSessionTask>> tasks_;
};

}  // namespace lunvex::accounts
