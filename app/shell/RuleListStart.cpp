#include "app/shell/RuleListStart.h"

#include <mutex>

#include "app/shell/AppBaseDelegate.h"
#include "app/site/center/QXSite.h"
#include "app/update/QXAppSiteMg.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::shell {

namespace rule_list_start_detail {

struct Pending {
    std::mutex lock;
    pf::NotificationCenter::Token dataToken = 0, siteToken = 0;
    bool dataReady = false, started = false;
};

// The site binds and reads its document on a task queue: until it has, the
// engine would only log that nothing waits to load.
bool siteWaits(const QXAppSiteMg& engine) {
    const auto& site = engine.site();
    return site && site->shounldCustomLoadRule.load();
}

void advance(const std::shared_ptr<Pending>& pending, const std::weak_ptr<QXAppSiteMg>& weak,
             pf::NotificationCenter& center, bool dataReady, bool siteReady) {
    auto engine = weak.lock();
    if (!engine) return;
    pf::NotificationCenter::Token a = 0, b = 0;
    {
        std::lock_guard guard(pending->lock);
        if (dataReady) pending->dataReady = true;
        if (pending->started || !pending->dataReady || !(siteReady || siteWaits(*engine))) return;
        pending->started = true;
        std::swap(a, pending->dataToken);
        std::swap(b, pending->siteToken);
    }
    if (a) center.removeObserver(a);
    if (b) center.removeObserver(b);
    pf::DispatchQueue::global(pf::QoS::Background)->async([engine] { engine->InitLoadRuleList(); });
}

}  // namespace rule_list_start_detail

void startRuleListsAtDataReady(const std::shared_ptr<QXAppSiteMg>& engine, bool dataReady,
                               pf::NotificationCenter& center) {
    using namespace rule_list_start_detail;
    if (!engine) return;
    auto pending = std::make_shared<Pending>();
    std::weak_ptr<QXAppSiteMg> weak = engine;
    auto* c = &center;
    const auto dataToken = center.addObserver(kAppDataReadyFinishedNotification, nullptr, nullptr,
                                              [pending, weak, c](const pf::Notification&) {
                                                  advance(pending, weak, *c, true, false);
                                              });
    const auto siteToken = center.addObserver(kQXAppSiteItemReadyNotification, nullptr, nullptr,
                                              [pending, weak, c](const pf::Notification&) {
                                                  advance(pending, weak, *c, false, true);
                                              });
    bool startedMeanwhile = false;
    {
        std::lock_guard guard(pending->lock);
        startedMeanwhile = pending->started;
        if (!startedMeanwhile) {
            pending->dataToken = dataToken;
            pending->siteToken = siteToken;
        }
    }
    if (startedMeanwhile) {
        // Started by a post that came meanwhile.
        center.removeObserver(dataToken);
        center.removeObserver(siteToken);
        return;
    }
    if (dataReady) advance(pending, weak, center, true, false);
}

}  // namespace lunvex::shell
