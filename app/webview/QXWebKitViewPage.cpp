// Script evaluation, cookies, content rule lists, snapshots and the
// progress watchdog.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "app/webview/QXWebKitView.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace qx_web_kit_view_page_detail {

using EvalDone = std::function<void(std::optional<pf::Value>, std::optional<pf::Error>)>;


void finishEvaluation(const pf::web::EvaluationResult& r, const EvalDone& done) {
    if (!done) return;
    if (!r.ok) {
        done(std::nullopt, r.error);
        return;
    }
    // Fragments (numbers, strings) are wrapped so the JSON reader takes them.
    auto parsed = pf::jsonParse("[" + r.json + "]");
    if (parsed && parsed->isArray() && parsed->count() == 1) {
        done((*parsed)[0], std::nullopt);
    } else {
        done(pf::Value(), std::nullopt);
    }
}

}  // namespace qx_web_kit_view_page_detail

namespace qpd = qx_web_kit_view_page_detail;

void QXWebKitView::evaluateJavaScript(const std::string& script, std::function<void(std::optional<pf::Value>, std::optional<pf::Error>)> completion) {
    if (!pf::DispatchQueue::isMainThread()) {
        std::weak_ptr<bool> alive = alive_;
        pf::DispatchQueue::main()->async([this, alive, script, completion] {
            auto a = alive.lock();
            if (a && *a) evaluateJavaScript(script, completion);
        });
        return;
    }
    if (!realWebView_) {
        if (completion) completion(std::nullopt, pf::Error::make("WKErrorDomain", 1, "no web view"));
        return;
    }
    realWebView_->evaluate(script, "", [completion](pf::web::EvaluationResult r) { qpd::finishEvaluation(r, completion); });
}

void QXWebKitView::evaluateInSDKWorld(const std::string& script, std::function<void(std::optional<pf::Value>, std::optional<pf::Error>)> completion) {
    if (!pf::DispatchQueue::isMainThread()) {
        std::weak_ptr<bool> alive = alive_;
        pf::DispatchQueue::main()->async([this, alive, script, completion] {
            auto a = alive.lock();
            if (a && *a) evaluateInSDKWorld(script, completion);
        });
        return;
    }
    if (!realWebView_) {
        if (completion) completion(std::nullopt, pf::Error::make("WKErrorDomain", 1, "no web view"));
        return;
    }
    realWebView_->evaluate(script, kQXWebScriptWorld, [completion](pf::web::EvaluationResult r) { qpd::finishEvaluation(r, completion); });
}

std::optional<pf::Value> QXWebKitView::evaluateJavaScriptAndWait(const std::string& script, std::optional<pf::Error>* error) {
    // The main thread never waits for the page: the answer needs its loop.
    if (pf::DispatchQueue::isMainThread()) {
        if (error) *error = pf::Error::make("WKErrorDomain", 1, "waiting evaluation refused on the main thread");
        return std::nullopt;
    }
    struct Shared {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        std::optional<pf::Value> value;
        std::optional<pf::Error> error;
    };
    auto shared = std::make_shared<Shared>();
    evaluateJavaScript(script, [shared](std::optional<pf::Value> v, std::optional<pf::Error> e) {
        std::lock_guard<std::mutex> lock(shared->m);
        shared->value = std::move(v);
        shared->error = std::move(e);
        shared->done = true;
        shared->cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(shared->m);
    if (!shared->cv.wait_for(lock, std::chrono::duration<double>(evaluateJSTimeout), [&] { return shared->done; })) {
        if (error) *error = pf::Error::make("WKErrorDomain", 2, "evaluation timed out");
        return std::nullopt;
    }
    if (error) *error = shared->error;
    return shared->value;
}

// Cookies ---------------------------------------------------------------------------------

pf::web::NetworkSession& QXWebKitView::networkSession() const {
    return realWebView_ ? realWebView_->session() : pf::web::WebContext::shared().defaultSession();
}

std::optional<std::string> QXWebKitView::getWebJSCookies(const std::vector<pf::HTTPCookie>& cookies, const pf::URL& pageURL) {
    bool secure = pageURL.scheme() == std::string("https");
    std::string out;
    for (const auto& c : cookies) {
        // Scripts never see HttpOnly cookies, nor Secure ones on plain http.
        if (c.httpOnly || (c.secure && !secure)) continue;
        std::string text = c.name + "=" + c.value + "; path=" + (c.path.empty() ? "/" : c.path);
        out += "document.cookie = " + qx_jsStringLiteral(text) + ";";
    }
    if (out.empty()) return std::nullopt;
    return out;
}

void QXWebKitView::startNotraceModal() {
    if (notraceModal_) return;
    notraceModalDate = pf::Date::now();
    notraceModal_ = true;
    if (!initLoadWebViewFlag_) session_ = pf::web::WebContext::shared().makeEphemeralSession();
}

void QXWebKitView::endNotraceModal(std::function<void()> completion) {
    if (!notraceModalDate) {
        if (completion) completion();
        return;
    }
    auto since = *notraceModalDate;
    notraceModalDate.reset();
    notraceModal_ = false;
    if (realWebView_ && !realWebView_->isEphemeral()) {
        networkSession().clearWebsiteData(pf::web::WebsiteDataCookies | pf::web::WebsiteDataMemoryCache, since,
                                          [completion](bool) {
                                              if (completion) completion();
                                          });
    } else if (completion) {
        completion();
    }
}

void QXWebKitView::getCookiesForURL(const pf::URL& url, std::function<void(std::vector<pf::HTTPCookie>)> completion) {
    networkSession().cookiesForURI(url.absoluteString(), std::move(completion));
}

void QXWebKitView::setCookies(const std::vector<pf::HTTPCookie>& cookies, std::function<void()> completion) {
    auto left = std::make_shared<std::size_t>(cookies.size());
    if (cookies.empty()) {
        if (completion) completion();
        return;
    }
    for (const auto& c : cookies) {
        networkSession().addCookie(c, [left, completion](bool) {
            if (--*left == 0 && completion) completion();
        });
    }
}

// Content rule lists -------------------------------------------------------------------------

long QXWebKitView::setContentRuleListGroup(const std::vector<QXWContentRuleListPtr>& lists, bool shouldReload) {
    if (!userContent_) return 0;
    long changes = 0;
    // Drop attached lists that are not in the new group (or were recompiled).
    std::vector<QXWContentRuleListPtr> keep;
    for (const auto& old : contentWKRuleList_) {
        bool stays = std::any_of(lists.begin(), lists.end(), [&](const auto& n) { return n && n->isEqual(*old); });
        if (stays) {
            keep.push_back(old);
        } else {
            userContent_->removeFilter(old->identifier);
            ++changes;
        }
    }
    contentWKRuleList_ = keep;
    changes += addContentRuleListGroup(lists, false);
    if (changes > 0 && delegate_) delegate_->webViewContentRulesDidChanged(*this, shouldReload);
    if (changes > 0 && shouldReload) reload();
    return changes;
}

long QXWebKitView::addContentRuleListGroup(const std::vector<QXWContentRuleListPtr>& lists, bool shouldReload) {
    if (!userContent_) return 0;
    long changes = 0;
    for (const auto& list : lists) {
        if (!list || !list->ruleList) continue;
        bool present = std::any_of(contentWKRuleList_.begin(), contentWKRuleList_.end(), [&](const auto& o) { return o->isEqual(*list); });
        if (present) continue;
        contentWKRuleList_.erase(std::remove_if(contentWKRuleList_.begin(), contentWKRuleList_.end(),
                                                [&](const auto& o) { return o->isSame(*list); }),
                                 contentWKRuleList_.end());
        userContent_->addFilter(list->ruleList);
        contentWKRuleList_.push_back(list);
        ++changes;
    }
    if (changes > 0 && shouldReload) {
        if (delegate_) delegate_->webViewContentRulesDidChanged(*this, true);
        reload();
    }
    return changes;
}

long QXWebKitView::removeContentRuleListGroup(const std::vector<std::string>& identifiers, bool shouldReload) {
    if (!userContent_) return 0;
    long changes = 0;
    for (const auto& id : identifiers) {
        auto before = contentWKRuleList_.size();
        contentWKRuleList_.erase(std::remove_if(contentWKRuleList_.begin(), contentWKRuleList_.end(),
                                                [&](const auto& o) { return o->identifier == id; }),
                                 contentWKRuleList_.end());
        if (contentWKRuleList_.size() != before) {
            userContent_->removeFilter(id);
            ++changes;
        }
    }
    if (changes > 0 && delegate_) delegate_->webViewContentRulesDidChanged(*this, shouldReload);
    if (changes > 0 && shouldReload) reload();
    return changes;
}

// Snapshots ----------------------------------------------------------------------------------

void QXWebKitView::imageRepresentation(std::function<void(std::optional<pf::graphics::Image>)> completion) {
    if (!realWebView_) {
        if (completion) completion(std::nullopt);
        return;
    }
    realWebView_->snapshot(true, [completion](std::optional<pf::graphics::Image> image, std::optional<pf::Error>) {
        if (completion) completion(std::move(image));
    });
}

void QXWebKitView::PDFData(const std::string& path, std::function<void(std::optional<pf::Error>)> completion) {
    if (!realWebView_) {
        if (completion) completion(pf::Error::make("WKErrorDomain", 1, "no web view"));
        return;
    }
    realWebView_->printToPDF(path, std::move(completion));
}

// Progress watchdog -------------------------------------------------------------------------

void QXWebKitView::autoProgressTimer() {
    if (estimatedProgress > 0.999) {
        endProgressTimer();
    } else if (estimatedProgress > 0.2) {
        startProgressTimer();
    } else {
        endProgressTimer();
    }
}

void QXWebKitView::startProgressTimer() {
    if (estimatedProgress > 0.99) return;
    if (!timer_startProgressDate_) {
        double now = pf::Date::now().secondsSince1970;
        timer_startProgressDate_ = now;
        timer_lastProgressDate_ = now;
        timer_lastProgress_ = estimatedProgress;
    }
    if (progressTimerRunning_ || !delegate_ || !realWebView_ || shouldDestroy) return;
    progressTimerRunning_ = true;
    std::uint64_t token = ++progressTimerToken_;
    std::weak_ptr<bool> alive = alive_;
    // The pending timer holds the tick; the tick itself only weakly, so the
    // chain is freed once it stops.
    auto tick = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weakTick = tick;
    *tick = [this, alive, token, weakTick] {
        auto a = alive.lock();
        if (!a || !*a || token != progressTimerToken_ || !progressTimerRunning_) return;
        progressTimerTick(pf::Date::now().secondsSince1970);
        auto next = weakTick.lock();
        if (next && progressTimerRunning_ && token == progressTimerToken_)
            pf::DispatchQueue::main()->after(2.0, [next] { (*next)(); });
    };
    pf::DispatchQueue::main()->after(2.0, [tick] { (*tick)(); });
}

void QXWebKitView::endProgressTimer() {
    progressTimerRunning_ = false;
    ++progressTimerToken_;
    if (!timer_startProgressDate_) return;
    timer_lastProgress_ = 0;
    timer_lastProgressDate_.reset();
    timer_startProgressDate_.reset();
}

void QXWebKitView::stopProgressTimer() {
    progressTimerRunning_ = false;
    ++progressTimerToken_;
}

void QXWebKitView::progressTimerTick(double now) {
    auto scheme = mainURL ? mainURL->scheme().value_or("") : "";
    if (estimatedProgress > 0.99 || !mainURL || (scheme != "http" && scheme != "https")) {
        endProgressTimer();
        return;
    }
    if (timer_lastProgress_ > estimatedProgress + 0.01 || !in_loading) {
        endProgressTimer();
        return;
    }
    if (!timer_lastProgressDate_) return;
    double elapsed = now - *timer_lastProgressDate_;
    // Progress units of 0.0001 per second.
    double rate = elapsed > 0 ? (estimatedProgress - timer_lastProgress_) * 10000 / elapsed : 0;
    auto timeoutHandle = [this] {
        endProgressTimer();
        std::weak_ptr<bool> alive = alive_;
        pf::DispatchQueue::main()->async([this, alive] {
            auto a = alive.lock();
            if (a && *a && delegate_) delegate_->webViewAbleUpdateProgress(*this, 1.0, true);
        });
    };
    if (rate < static_cast<double>(0.1f)) {
        if (elapsed >= _maxRequestTimeout()) timeoutHandle();
        return;
    }
    timer_lastProgressDate_ = now;
    timer_lastProgress_ = estimatedProgress;
    if (rate < 1.0 && elapsed >= _maxRequestTimeout()) timeoutHandle();
}

}  // namespace lunvex
