#pragma once
// QXSitePatchMg: what a subscribed source bound to a patch keeps of it. It
// builds the patch's site entry, has the plug-in centre load the site once,
// answers whether the patch is ready and asks the patch's descriptor for an
// update on demand. QXSitePatch and QXSiteUserPatch are the loaded sites of
// the two patch kinds (site types 20 and 21).
//
// Threads: a load runs the centre's synchronous site load on the calling
// thread (never the main thread: callers use their work queues); readiness
// and the held site may be read from any thread. Ownership: the centre keeps
// the entry registered while the manager lives; releasing a manager with a
// loaded site unregisters both, asynchronously.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/site/center/QXSite.h"
#include "app/site/plugins/DUZSitePlugProtocol.h"

namespace lunvex {

// A patch lends its rules; it never loads its object rules by itself.
class QXSitePatch : public QXSite {
public:
    QXSitePatch() { shouldLoadingRule = false; }
    std::string className() const override { return "QXSitePatch"; }
    bool registerShouldLoadRules() const override { return false; }

protected:
    std::shared_ptr<QXSite> newSiteOfSameClass() const override { return std::make_shared<QXSitePatch>(); }
};

class QXSiteUserPatch : public QXSite {
public:
    QXSiteUserPatch() { shouldLoadingRule = false; }
    std::string className() const override { return "QXSiteUserPatch"; }
    bool registerShouldLoadRules() const override { return false; }

protected:
    std::shared_ptr<QXSite> newSiteOfSameClass() const override { return std::make_shared<QXSiteUserPatch>(); }
};

// The operations of the plug-in centre a patch manager uses.
class QXSitePatchCentre {
public:
    virtual ~QXSitePatchCentre() = default;
    // The patch's site entry: site type 20 with the display name (or the patch
    // name), or 21 without one for a user patch; a site id longer than one
    // character replaces the entry's own.
    virtual DUZSitePlugPtr patchEntry(const std::string& patch, const std::optional<std::string>& name,
                                      const std::optional<std::string>& siteId, bool user) = 0;
    // Registers the entry, makes its site and loads the rule document, on the
    // calling thread; the completion answers whether the entry stays registered.
    using SiteComplete =
        std::function<bool(const DUZSitePlugPtr& entry, const std::shared_ptr<QXSite>& site, bool loaded)>;
    virtual void synSiteWithSiteItem(const DUZSitePlugPtr& entry,
                                     const std::function<void(const std::shared_ptr<QXSite>&)>& configSite,
                                     const SiteComplete& complete) = 0;
    virtual void asynUnRegisterSiteItem(const DUZSitePlugPtr& entry, const std::shared_ptr<QXSite>& site) = 0;
};
// The centre the managers use: the plug-in centre unless another was set (null sets none).
void setQXSitePatchCentre(std::shared_ptr<QXSitePatchCentre> centre);

// The plug-in centre's own: patch entries are SiteItems, their sites the patch classes above.
class DUZCenterPatchCentre : public QXSitePatchCentre {
public:
    DUZCenterPatchCentre();
    DUZSitePlugPtr patchEntry(const std::string& patch, const std::optional<std::string>& name,
                              const std::optional<std::string>& siteId, bool user) override;
    void synSiteWithSiteItem(const DUZSitePlugPtr& entry,
                             const std::function<void(const std::shared_ptr<QXSite>&)>& configSite,
                             const SiteComplete& complete) override;
    void asynUnRegisterSiteItem(const DUZSitePlugPtr& entry, const std::shared_ptr<QXSite>& site) override;
};
std::shared_ptr<QXSitePatchCentre> qxSitePatchCentre();

class QXSitePatchMg : public std::enable_shared_from_this<QXSitePatchMg> {
public:
    using LoadBlock = std::function<void(const std::shared_ptr<QXSitePatchMg>& manager, bool loaded)>;
    using StateBlock = std::function<void(bool loading, bool ready)>;

    // Each builds the entry and loads the site at once (on the calling thread).
    static std::shared_ptr<QXSitePatchMg> initWithPatch(const std::string& patch,
                                                        const std::optional<std::string>& name,
                                                        const std::optional<std::string>& siteId, bool user,
                                                        LoadBlock loadBlock);
    static std::shared_ptr<QXSitePatchMg> initWithPatch(const std::string& patch, LoadBlock loadBlock) {
        return initWithPatch(patch, std::nullopt, std::nullopt, false, std::move(loadBlock));
    }
    static std::shared_ptr<QXSitePatchMg> initWithUserPatch(const std::string& patch, LoadBlock loadBlock) {
        return initWithPatch(patch, std::nullopt, std::nullopt, true, std::move(loadBlock));
    }
    ~QXSitePatchMg();

    void loadSite(LoadBlock block);
    void checkPatch(StateBlock block);
    void updatePatch(StateBlock block);

    DUZSitePlugPtr item() const;
    std::shared_ptr<QXSite> site() const;
    std::shared_ptr<QXSite> itemSite() const { return site(); }
    const std::string& patch() const { return patch_; }
    bool isPatch() const { return !user_; }
    bool isUserPatch() const { return user_; }
    bool siteLoading() const { return siteLoading_.load(); }
    std::int64_t siteLoadState() const { return siteLoadState_.load(); }

    QXSitePatchMg(std::string patch, bool user);

private:
    std::string patch_;
    bool user_;
    mutable std::mutex mutex_;
    DUZSitePlugPtr item_;
    std::shared_ptr<QXSite> itemSite_;
    std::atomic<bool> siteLoading_{false};
    std::atomic<std::int64_t> siteLoadState_{0};
};

}  // namespace lunvex
