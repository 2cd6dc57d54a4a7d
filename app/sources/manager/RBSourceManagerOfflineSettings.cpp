// The offline settings the offline scheduler follows. Each observed key
// reaches the scheduler as that one changed value, so it reacts once, to that
// key; the refresh timer observes "autoFetchFeeds" itself.
#include <array>
#include <mutex>

#include "app/offline/QXEOfflineReading.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceManager.h"

namespace lunvex {

namespace offline_settings_detail {
struct ObservedKey {
    const char* key;
    void (*apply)(QXEOfflineSettings&, const pf::Value&);
};

constexpr std::array<ObservedKey, 5> kObservedKeys{{
    {"bOfflineContent", [](QXEOfflineSettings& s, const pf::Value& v) { s.bOfflineContent = v.boolValue(); }},
    {"oLSAllowsCellularAccess",
     [](QXEOfflineSettings& s, const pf::Value& v) { s.oLSAllowsCellularAccess = v.boolValue(); }},
    {"oLSContentExtract", [](QXEOfflineSettings& s, const pf::Value& v) { s.oLSContentExtract = v.boolValue(); }},
    {"oLSConcurrencyModel", [](QXEOfflineSettings& s, const pf::Value& v) { s.oLSConcurrencyModel = v.boolValue(); }},
    // A negative count is taken as 1 by the scheduler.
    {"oLSConcurrencyNumber",
     [](QXEOfflineSettings& s, const pf::Value& v) { s.oLSConcurrencyNumber = static_cast<long>(v.integerValue()); }},
}};
}  // namespace offline_settings_detail

using namespace offline_settings_detail;

QXEOfflineSettings RBSourceManager::storedOfflineSettings() {
    auto settings = Settings::set();
    QXEOfflineSettings s;
    s.bOfflineContent = settings->bOfflineContent();
    s.oLSAllowsCellularAccess = settings->oLSAllowsCellularAccess();
    s.oLSContentExtract = settings->oLSContentExtract();
    s.oLSConcurrencyModel = settings->oLSConcurrencyModel();
    s.oLSConcurrencyNumber = static_cast<long>(settings->oLSConcurrencyNumber());
    return s;
}

void RBSourceManager::offlineSettingDidChange(const std::string& key, const pf::Value& value) {
    if (!value.isNumber()) return;
    auto reading = offlineReading();
    auto scheduler = reading ? reading->scheduler() : nullptr;
    if (!scheduler) return;
    for (const auto& observed : kObservedKeys) {
        if (key != observed.key) continue;
        // One change at a time, so that two keys changed at once both arrive.
        static std::mutex* changeMutex = new std::mutex;  // never destroyed: reached at exit
        std::lock_guard lock(*changeMutex);
        QXEOfflineSettings next = scheduler->settings();
        observed.apply(next, value);
        scheduler->setSettings(next);
        return;
    }
}

void RBSourceManager::observeOfflineSettings() {
    auto settings = Settings::set();
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    std::vector<pf::Object::Token> tokens;
    for (const auto& observed : kObservedKeys)
        tokens.push_back(settings->addObserver(observed.key, [weak](pf::Object&, const pf::KeyChange& change) {
            if (auto self = weak.lock()) self->offlineSettingDidChange(change.key, change.newValue);
        }));
    std::lock_guard lock(tokensMutex_);
    observedSettings_ = settings;
    settingsTokens_ = std::move(tokens);
}

}  // namespace lunvex
