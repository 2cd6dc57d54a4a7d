#pragma once
// One base server of the application's own web content: whether it answers,
// remembered across launches under keys named after its identifier, with a
// check at most every 3 days (plus an hour per host error). The check runs
// on the background queue; `checking` guards it against overlap. Fields are
// atomic or locked: the URL builders read them from any thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/url/URL.h"

namespace lunvex::shell {

// The status fetch: (URL, 60 s time-out) → (HTTP status, body, error code, 0 without error).
using QXWebStatusFetch = std::function<void(const pf::URL& url, double timeout,
                                            std::function<void(std::int64_t status, std::string body,
                                                               std::int64_t errorCode)> completion)>;

class QXWebServerURL : public std::enable_shared_from_this<QXWebServerURL> {
public:
    using Ptr = std::shared_ptr<QXWebServerURL>;
    using Completion = std::function<void(const Ptr& server, bool newVerdict)>;

    // The environment the check reads.
    struct Environment {
        QXWebStatusFetch fetch;
        std::function<bool()> haveNet;
        std::function<double()> now;  // seconds since 1970
        // Where the completion runs (inline when unset).
        std::function<void(std::function<void()>)> background;
    };

    static Ptr create(const std::string& baseUrl, std::int64_t sourceIndex, Environment environment);

    const pf::URL& baseURL() const { return baseURL_; }
    const std::string& baseString() const { return baseString_; }
    std::int64_t sourceIndex() const { return sourceIndex_; }
    const std::string& identifier() const { return identifier_; }

    bool valid() const { return valid_; }
    void setValid(bool valid);
    bool serverValid() const { return serverValid_; }
    void setServerValid(bool valid);
    std::optional<double> lastChangedDate() const;
    void setLastCheckingDate(double date);
    double checkedTimeInterval() const;
    void setCheckedTimeInterval(double seconds);
    std::int64_t hostError() const { return hostError_; }
    bool checking() const { return checking_; }

    void checkAppSiteStatus(Completion completion);
    std::int64_t score() const;
    // NO for the static-page host (it serves no binary files).
    bool isSuppertBinaryFile(const std::string& hostFragment) const;

private:
    QXWebServerURL(const std::string& baseUrl, std::int64_t sourceIndex, Environment environment);
    void finishCheck(double start, std::int64_t status, const std::string& body, std::int64_t errorCode,
                     const Completion& completion);

    std::string baseString_;
    pf::URL baseURL_;
    std::int64_t sourceIndex_;
    std::string identifier_;
    Environment env_;
    std::atomic<bool> valid_{false}, serverValid_{false}, checking_{false};
    std::atomic<std::int64_t> hostError_{0};
    mutable std::mutex mutex_;
    std::optional<double> lastChangedDate_;
    double checkedTimeInterval_ = 0;
};

}  // namespace lunvex::shell
