#pragma once
// QXSitePatchMgProvider: the update engine's patch sources (kinds 12 and 13)
// served by the plug-in centre's patch managers. Each source keeps one
// manager for its patch; a manager of another kind or patch name is replaced.
// Threads: any; a check that has to load the patch loads it on the calling
// thread (the engine calls from its run queues). Holders are kept per source
// and dropped when the source goes. The engine uses this provider unless
// another is set with setQXESitePatchProvider.
#include <map>
#include <memory>
#include <mutex>

#include "app/update/QXEItem.h"

namespace lunvex {

class QXSitePatchMg;

class QXSitePatchMgProvider : public QXESitePatchProvider {
public:
    void checkPatch(QXEItem& item, std::function<void(bool loading, bool success)> done) override;
    std::shared_ptr<QXEObject> objectForPatch(QXEItem& item) override;
    // Kept holder: a loaded site asks its plug-in for an update, else the patch is
    // checked again. No holder: the centre forgets the parsed rules first; a site
    // patch is then loaded and updated, and its holder let go.
    void reloadPatch(QXEItem& item, std::function<void(bool busy, bool success)> done) override;
    void dropPatch(const QXEItem& item) override { keep(item, nullptr); }

    // The source's manager, or null.
    std::shared_ptr<QXSitePatchMg> holderFor(const QXEItem& item);
    // Whether the source's patch failed to load (its manager's load state is negative).
    bool scriptError(const QXEItem& item) override;

private:
    struct Holder {
        std::weak_ptr<const QXEItem> item;
        std::shared_ptr<QXSitePatchMg> manager;
    };
    // Shared with the completions of updates still on the network, which may
    // answer after the provider is gone (at exit): they reach these, never the provider.
    struct Holders {
        std::mutex mutex;
        std::map<const QXEItem*, Holder> map;
    };
    using HoldersPtr = std::shared_ptr<Holders>;
    static void keep(const HoldersPtr& holders, const QXEItem& item, const std::shared_ptr<QXSitePatchMg>& manager);
    void keep(const QXEItem& item, const std::shared_ptr<QXSitePatchMg>& manager) { keep(holders_, item, manager); }
    // The check of a reload, then the site's update from its plug-in when it loaded.
    void checkThenUpdate(QXEItem& item, bool dropHolder, std::function<void(bool, bool)> done);
    HoldersPtr holders_ = std::make_shared<Holders>();
};

}  // namespace lunvex
