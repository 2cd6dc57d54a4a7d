#include "app/update/QXHostGate.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "app/feeds/parser/FeedInternetDate.h"
#include "app/update/QXUpdateEnvironment.h"
#include "foundation/url/URL.h"

namespace lunvex {

QXHostGate& QXHostGate::shared() {
    static auto* gate = new QXHostGate();
    return *gate;
}

std::string QXHostGate::hostKey(const std::string& text) {
    auto url = pf::URL::parse(text);
    std::string key;
    if (url) {
        key = url->host().value_or("");
        if (auto port = url->port()) key += ":" + std::to_string(*port);
    } else {
        key = text;
    }
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

void QXHostGate::setLimit(std::size_t perHost) {
    std::lock_guard lock(lock_);
    limit_ = std::max<std::size_t>(1, perHost);
}

std::size_t QXHostGate::limit() const {
    std::lock_guard lock(lock_);
    return limit_;
}

bool QXHostGate::pausedLocked(HostState& state) const {
    if (!state.pausedUntil) return false;
    if (*state.pausedUntil > qxUpdateNow()) return true;
    state.pausedUntil.reset();
    --pausedHosts_;
    return false;
}

void QXHostGate::acquire(const std::string& host, Start start) {
    bool paused = false;
    {
        std::lock_guard lock(lock_);
        auto& state = hosts_[host];
        if (pausedLocked(state)) {
            paused = true;
        } else if (state.open < limit_) {
            ++state.open;
            state.peak = std::max(state.peak, state.open);
        } else {
            state.waiting.push_back(std::move(start));
            return;
        }
    }
    start(paused);
}

void QXHostGate::release(const std::string& host) {
    std::vector<std::pair<Start, bool>> ready;
    {
        std::lock_guard lock(lock_);
        auto& state = hosts_[host];
        if (state.open > 0) --state.open;
        while (!state.waiting.empty()) {
            if (pausedLocked(state)) {
                ready.emplace_back(std::move(state.waiting.front()), true);
                state.waiting.pop_front();
                continue;
            }
            if (state.open >= limit_) break;
            ++state.open;
            state.peak = std::max(state.peak, state.open);
            ready.emplace_back(std::move(state.waiting.front()), false);
            state.waiting.pop_front();
        }
    }
    for (auto& [start, paused] : ready) start(paused);
}

std::optional<double> QXHostGate::pausedUntil(const std::string& host) const {
    std::lock_guard lock(lock_);
    auto found = hosts_.find(host);
    if (found == hosts_.end()) return std::nullopt;
    auto& state = const_cast<HostState&>(found->second);
    if (!pausedLocked(state)) return std::nullopt;
    return state.pausedUntil;
}

bool QXHostGate::pausedForURL(const std::string& url) const {
    {
        std::lock_guard lock(lock_);
        if (pausedHosts_ == 0) return false;
    }
    return pausedUntil(hostKey(url)).has_value();
}

void QXHostGate::pause(const std::string& host, double until) {
    std::lock_guard lock(lock_);
    auto& state = hosts_[host];
    if (!state.pausedUntil) ++pausedHosts_;
    if (!state.pausedUntil || *state.pausedUntil < until) state.pausedUntil = until;
}

double QXHostGate::retryAfterSeconds(const std::optional<std::string>& retryAfter, double now) {
    constexpr double kDefault = 60, kMost = 24 * 3600;
    if (!retryAfter) return kDefault;
    std::string text = *retryAfter;
    text.erase(0, text.find_first_not_of(" \t"));
    text.erase(text.find_last_not_of(" \t") + 1);
    if (text.empty()) return kDefault;
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        double seconds = text.size() > 9 ? kMost : std::strtod(text.c_str(), nullptr);
        return std::clamp(seconds, 0.0, kMost);
    }
    if (auto date = strictInternetDate(text)) return std::clamp(date->secondsSince1970 - now, 0.0, kMost);
    return kDefault;
}

std::size_t QXHostGate::peakInFlight(const std::string& host) const {
    std::lock_guard lock(lock_);
    auto found = hosts_.find(host);
    return found == hosts_.end() ? 0 : found->second.peak;
}

void QXHostGate::reset() {
    std::lock_guard lock(lock_);
    pausedHosts_ = 0;
    for (auto it = hosts_.begin(); it != hosts_.end();) {
        it->second.pausedUntil.reset();
        it->second.peak = it->second.open;
        if (it->second.open == 0 && it->second.waiting.empty()) it = hosts_.erase(it);
        else ++it;
    }
}

}  // namespace lunvex
