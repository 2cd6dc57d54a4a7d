#include "app/shell/station/QXWebServerURL.h"

#include <algorithm>
#include <cmath>

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex::shell {

namespace web_server_url_detail {

std::string key(const char* prefix, const std::string& identifier) { return std::string(prefix) + identifier; }

}  // namespace web_server_url_detail

QXWebServerURL::Ptr QXWebServerURL::create(const std::string& baseUrl, std::int64_t sourceIndex, Environment environment) {
    return Ptr(new QXWebServerURL(baseUrl, sourceIndex, std::move(environment)));
}

QXWebServerURL::QXWebServerURL(const std::string& baseUrl, std::int64_t sourceIndex, Environment environment)
    : baseString_(baseUrl),
      baseURL_(pf::URL::parse(baseUrl).value_or(pf::URL())),
      sourceIndex_(sourceIndex),
      env_(std::move(environment)) {
    using web_server_url_detail::key;
    identifier_ = yw::sha1Hash(baseURL_.absoluteString());
    auto defaults = pf::UserDefaults::standard();
    valid_ = defaults->boolForKey(key("sv:", identifier_));
    serverValid_ = defaults->boolForKey(key("ssv:", identifier_));
    pf::Value date = defaults->objectForKey(key("date:", identifier_));
    if (date.isDate()) lastChangedDate_ = date.asDate().secondsSince1970;
    checkedTimeInterval_ = defaults->doubleForKey(key("cktimer:", identifier_));
}

void QXWebServerURL::setValid(bool valid) {
    if (valid_.exchange(valid) == valid) return;
    auto defaults = pf::UserDefaults::standard();
    defaults->setBool(valid, web_server_url_detail::key("sv:", identifier_));
    defaults->synchronize();
}

void QXWebServerURL::setServerValid(bool valid) {
    if (serverValid_.exchange(valid) == valid) return;
    auto defaults = pf::UserDefaults::standard();
    defaults->setBool(valid, web_server_url_detail::key("ssv:", identifier_));
    defaults->synchronize();
}

std::optional<double> QXWebServerURL::lastChangedDate() const {
    std::lock_guard g(mutex_);
    return lastChangedDate_;
}

void QXWebServerURL::setLastCheckingDate(double date) {
    {
        std::lock_guard g(mutex_);
        if (lastChangedDate_ == date) return;
        lastChangedDate_ = date;
    }
    auto defaults = pf::UserDefaults::standard();
    defaults->setObject(pf::Value(pf::Date{date}), web_server_url_detail::key("date:", identifier_));
    defaults->synchronize();
}

double QXWebServerURL::checkedTimeInterval() const {
    std::lock_guard g(mutex_);
    return checkedTimeInterval_;
}

void QXWebServerURL::setCheckedTimeInterval(double seconds) {
    {
        std::lock_guard g(mutex_);
        if (checkedTimeInterval_ == seconds) return;
        checkedTimeInterval_ = seconds;
    }
    auto defaults = pf::UserDefaults::standard();
    defaults->setDouble(seconds, web_server_url_detail::key("cktimer:", identifier_));
    defaults->synchronize();
}

void QXWebServerURL::checkAppSiteStatus(Completion completion) {
    auto skip = [&] {
        if (completion) completion(shared_from_this(), false);
    };
    if (checking_) return skip();
    if (env_.haveNet && !env_.haveNet()) return skip();
    const double now = env_.now();
    if (auto last = lastChangedDate()) {
        if (now - *last < 259200.0 + 3600.0 * double(hostError_.load())) return skip();
    }
    if (checking_.exchange(true)) return skip();
    auto version = pf::URL::parse(baseString_ + "version");
    if (!version || !env_.fetch) {
        checking_ = false;
        return skip();
    }
    std::weak_ptr<QXWebServerURL> weak = weak_from_this();
    env_.fetch(*version, 60.0, [weak, now, completion](std::int64_t status, std::string body, std::int64_t error) {
        auto self = weak.lock();
        if (!self) {
            if (completion) completion(nullptr, false);
            return;
        }
        self->finishCheck(now, status, body, error, completion);
    });
}

void QXWebServerURL::finishCheck(double start, std::int64_t status, const std::string& body, std::int64_t error,
                                 const Completion& completion) {
    bool verdict = false;
    const bool wasValid = valid_;
    const bool reached = error == 0 && status >= 200 && status <= 499;
    if (error == -1004) {
        if (wasValid) {
            setValid(false);
            ++hostError_;
            verdict = true;
        }
    } else if (error == -1003) {
        if (wasValid) {
            setValid(false);
            verdict = true;
        }
    } else if (error == -1009 || error == -1005) {
        // Our side's network: says nothing of the server.
    } else if (reached) {
        const double took = env_.now() - start;
        if (wasValid) {
            if (!body.empty()) {
                setServerValid(true);
                verdict = true;
            }
        } else {
            setValid(true);
            hostError_ = 0;
            if (!body.empty()) setServerValid(true);
            verdict = true;
        }
        setCheckedTimeInterval(took);
    }
    if (verdict) setLastCheckingDate(env_.now());
    checking_ = false;
    std::weak_ptr<QXWebServerURL> weak = weak_from_this();
    auto deliver = [weak, verdict, completion] {
        if (completion) completion(weak.lock(), verdict);
    };
    if (env_.background)
        env_.background(deliver);
    else
        deliver();
}

std::int64_t QXWebServerURL::score() const {
    double v = valid_ ? 100 : 0;
    const std::int64_t errors = hostError_;
    if (errors >= 1) v -= double(std::min<std::int64_t>(errors, 100));
    const double took = checkedTimeInterval();
    if (took > 0) v += 60.0 - std::min(took, 60.0);
    return std::int64_t(std::trunc(v));
}

bool QXWebServerURL::isSuppertBinaryFile(const std::string& hostFragment) const {
    if (hostFragment.empty()) return true;
    auto host = baseURL_.host();
    return !(host && host->find(hostFragment) != std::string::npos);
}

}  // namespace lunvex::shell
