#pragma once
// QXWContentRuleListStore: the owner of the compiled content rule lists of
// site plug-ins. Lists are compiled by the web view engine's filter store,
// kept in the caches folder ("ContentRuleLists"), and a small record per list
// (identifier and the MD5 of the rule text it was compiled from) in the
// key-value cache "RuleListCache", so a list compiled once is brought back by
// identifier after a restart and compiled again only when its text changed.
//
// Threads: a walk runs on the store's serial queue, one identifier at a time;
// the filter store is reached on the main queue only (its compile runs on the
// engine's own threads), and its answers come back to the serial queue, where
// the caller's blocks run. The record cache is read and written there too.
#include <memory>
#include <mutex>
#include <string>

#include "app/site/center/QXSitePlugRuleStore.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace pf {
class KeyValueCache;
}
namespace pf::web {
class ContentFilterStore;
}

namespace lunvex {

class QXWContentRuleListStore : public QXSitePlugRuleStore,
                                public std::enable_shared_from_this<QXWContentRuleListStore> {
public:
    // The shared store (under the caches folder), made on the first call.
    static std::shared_ptr<QXWContentRuleListStore> Store();
    // Makes the shared store the one loaded sites ask.
    static void installForSites();
    // A store whose folders lie under `cachesFolder`.
    static std::shared_ptr<QXWContentRuleListStore> storeIn(const std::string& cachesFolder);
    ~QXWContentRuleListStore() override;

    void getSitePlugRules(const std::vector<std::string>& identifiers, RemoveBlock remove, VariableBlock variable,
                          CancelBlock cancel, Completion completion) override;

    const std::string& plugStorePath() const { return plugStorePath_; }
    const pf::DispatchQueuePtr& queue() const { return queue_; }

private:
    explicit QXWContentRuleListStore(const std::string& cachesFolder);
    struct Walk;
    void step(const std::shared_ptr<Walk>& walk);
    void looked(const std::shared_ptr<Walk>& walk, const pf::web::ContentFilterPtr& list);
    void compiled(const std::shared_ptr<Walk>& walk, const std::string& text, const pf::web::ContentFilterPtr& list);
    void finish(const std::shared_ptr<Walk>& walk);
    QXWContentRuleListPtr readRecord(const std::string& identifier);
    void writeRecord(const QXWContentRuleList& record);
    void dropRecord(const std::string& identifier);
    // On the main queue: the engine's store, made on first use.
    pf::web::ContentFilterStore& plugStore();
    void removeFromPlugStore(const std::string& identifier, const char* logLine);

    std::string plugStorePath_;
    std::string cachesFolder_;
    pf::DispatchQueuePtr queue_;
    std::mutex cacheLock_;
    std::shared_ptr<pf::KeyValueCache> records_;
    bool recordsOpened_ = false;
    std::unique_ptr<pf::web::ContentFilterStore> plugStore_;
};

}  // namespace lunvex
