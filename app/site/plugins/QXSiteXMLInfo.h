#pragma once
// QXSiteXMLInfo: the descriptor of one installed site plug-in. It remembers
// where the installed copy came from and which version it is, and runs the
// local install stages (the user's patch file, the shipped bundle copy).
// Storage of the raw rule data and of the descriptor goes through DUZPlugStore.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/site/plugins/DUZSitePlugProtocol.h"
#include "YWKit/QXUtils/QXSAFECount.h"
#include "foundation/archive/Coder.h"
#include "foundation/error/Error.h"
#include "foundation/object/Object.h"
#include "foundation/value/Data.h"
#include "foundation/value/Date.h"
#include "foundation/xml/XMLNode.h"

namespace corvik {
class QXDispatchQueue;
}

namespace lunvex {

inline constexpr const char* kQXSiteParserSetupStateNotification = "__ONLY_SITEITEM_PARSER_SETUP_STATE_NOTIFICATION__";
inline constexpr const char* kQXSiteParserVersionChangedNotification = "__ONLY_SITEITEM_PARSER_VERSION_CHANAGED_NOTIFICATION__";
inline constexpr const char* kQXSiteParserChangedNotification = "__only_SITEITEM_PARSER_CHANAGED_NOTIFICATION__";
inline constexpr const char* kQXSitePlugErrorDomain = "QXSitePlugDomain";

class QXSiteXMLInfo;

// Where the centre keeps plug-in rule data and archived descriptors.
class DUZPlugStore {
public:
    virtual ~DUZPlugStore() = default;
    virtual bool siteXMLInfoDataExistCache(const QXSiteXMLInfo& info) = 0;
    virtual bool setDataToCache(const pf::Data& data, const QXSiteXMLInfo& info) = 0;
    virtual void saveSiteXMLInfoToCache(const QXSiteXMLInfo& info) = 0;
    // The stored rule data (nullopt when none) given to the block: on the calling
    // thread when syn is true, else on a thread of the store.
    using DataBlock = std::function<void(std::optional<pf::Data> data)>;
    virtual void siteXMLInfoDataValid(const QXSiteXMLInfo& info, bool syn, DataBlock block) = 0;
};

class QXSiteXMLInfo : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "QXSiteXMLInfo";
    QXSiteXMLInfo(const std::string& name, std::int64_t type, std::optional<std::string> serverUrl,
                  std::shared_ptr<DUZPlugStore> store);
    ~QXSiteXMLInfo() override;
    std::string className() const override { return kClassName; }

    // ---- archive, copy, equality
    void encodeWithCoder(pf::Coder& coder) const override;
    // Rebuilds a descriptor without a store (the loader gives it one).
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    // Every archived field but lateServerUpdateDate; no run-time state.
    std::shared_ptr<QXSiteXMLInfo> copy() const;
    // Same name and type.
    bool isEqual(const QXSiteXMLInfo& other) const { return name == other.name && type == other.type; }
    void setStore(std::shared_ptr<DUZPlugStore> store);

    // ---- archived fields
    std::string name;
    std::int64_t type = 0;
    std::optional<pf::Date> installedDate, updateDate, lateServerCheckDate, lateServerUpdateDate;
    std::optional<float> plugVersion, bundleVersion, serverVersion;
    std::int64_t from = 0;  // 0 unknown, 1 bundle, 2 server
    std::optional<std::string> appVersion, localUserPatchHash, serverUrl;
    bool bundleChecked = false;

    // ---- identity
    bool isLocalUserPatch() const { return type == 21; }
    bool isSitePatch() const { return type == 20; }
    std::optional<std::string> plugIdentifier() const;
    std::optional<std::string> xmlBundlePath() const;
    std::optional<std::string> xmlBundleVersionPath() const;
    std::optional<std::string> xmlUserLocalPath() const;
    std::optional<std::string> cacheKey() const;
    std::optional<std::string> cacheDataKey() const;
    std::string plugInfo() const;
    std::optional<std::string> currentSiteDocVersion() const;
    std::optional<std::string> adBlockRuleJSONString() const;
    std::optional<std::string> contentBlockRuleJSONString() const;

    // ---- due checks
    static std::string currentAppVersion();
    void setAppVersion() { appVersion = currentAppVersion(); }
    bool appUpdated() const;
    float bundleSiteDocVersion() const;
    bool appBundleUpdated() const;
    bool shouldFromBundleUpdate();
    bool shouldFromLocalPatchUpdate() const { return isLocalUserPatch(); }
    // Server checks are spaced by this many seconds.
    static constexpr double kUpdateParserSeconds = 36000;
    bool shouldUpdateFromServer() const;
    bool shouldCheck();

    // ---- install stages (synchronous; the block is called before they return)
    // (document, hash, version, changed, code): 0 built, -1 file missing, -2 unchanged or not a site document.
    using UserPatchBlock = std::function<void(pf::xml::DocumentPtr, std::optional<std::string>, std::optional<float>,
                                              bool, std::int64_t)>;
    void private_synLocalSetupOrUpdateFromAppLocalUserPatch(const UserPatchBlock& block);
    // (document, hash, version, succeeded, code): codes as the bundle check's (0 installed, 1 same, 2 older,
    // -1..-6 unusable shipped files, -9 not stored, -201 not due).
    using BundleBlock = std::function<void(pf::xml::DocumentPtr, std::optional<std::string>, std::optional<float>,
                                           bool, std::int64_t)>;
    void private_synLocalSetupOrUpdateFromAppBundle(const BundleBlock& block);
    // Fetches a URL of the web service: (HTTP status, body); no body when the fetch
    // failed, was redirected off the engine root or ran over maxBytes.
    using FetchCompletion = std::function<void(std::int64_t status, std::optional<pf::Data> data)>;
    // A fetch answers how to cancel it (nothing when it cannot be cancelled); a
    // cancelled fetch still calls its completion, without a body.
    using FetchCancel = std::function<void()>;
    // Made from a callable answering a FetchCancel, or nothing (never cancellable).
    class ServerFetch {
    public:
        ServerFetch() = default;
        ServerFetch(std::nullptr_t) {}
        template <class F>
            requires std::is_invocable_v<F&, const std::string&, std::size_t, FetchCompletion> &&
                     (!std::is_same_v<std::decay_t<F>, ServerFetch>)
        ServerFetch(F f) {
            if constexpr (std::is_void_v<std::invoke_result_t<F&, const std::string&, std::size_t, FetchCompletion>>)
                fn_ = [f = std::move(f)](const std::string& url, std::size_t maxBytes, FetchCompletion completion) mutable {
                    f(url, maxBytes, std::move(completion));
                    return FetchCancel();
                };
            else
                fn_ = std::move(f);
        }
        FetchCancel operator()(const std::string& url, std::size_t maxBytes, FetchCompletion completion) const {
            return fn_ ? fn_(url, maxBytes, std::move(completion)) : FetchCancel();
        }
        explicit operator bool() const { return static_cast<bool>(fn_); }

    private:
        std::function<FetchCancel(const std::string&, std::size_t, FetchCompletion)> fn_;
    };
    // (succeeded, code): 0 installed, 1 same version, 2 older, -1 fetch failed,
    // -2 not a usable site document, 9 not stored, -200 not due or running.
    using ServerBlock = std::function<void(bool, std::int64_t)>;
    void private_setupOrUpdateFromServer(bool keep, bool force, const ServerFetch& fetch, ServerBlock block);
    bool isCheckingFromServer() const { return backgroundCheckingFromServer_; }
    // Cancels the pending version and rule-file fetches of the server stage and drops them.
    void cancelDownloadXMLData();
    // How the server stage of an update check fetches (by default through the centre's download front).
    void setServerFetch(ServerFetch fetch);

    // ---- update check (runs on the process-wide concurrent queue)
    // (succeeded, finished): an intermediate report after the bundle stage, then the final one.
    using CheckBlock = std::function<void(bool succeeded, bool finished)>;
    void backgroundCheckSiteInfo(bool keep, bool force, CheckBlock block);
    using InfoCheckBlock = std::function<void(const std::shared_ptr<QXSiteXMLInfo>&, bool succeeded, bool finished)>;
    void checkSiteInfo(InfoCheckBlock block);
    using ActiveBlock = std::function<void(const std::shared_ptr<QXSiteXMLInfo>&, bool loaded)>;
    void active(ActiveBlock block = nullptr);
    void cancel() { backgroundCheckingCancelled_ = true; }
    bool isCancelled() const { return backgroundCheckingCancelled_; }
    bool isChecking() const { return backgroundChecking_ || backgroundCheckingFromServer_; }

    // ---- document loading (block: descriptor, document held)
    using LoadBlock = std::function<void(const std::shared_ptr<QXSiteXMLInfo>&, bool loaded)>;
    void synLoadXMInfo(const LoadBlock& block);
    void asynLoadXMInfo(LoadBlock block);
    void notsafe_loadXMInfo(bool syn, LoadBlock block);
    bool plugCacheDataExist();
    bool private_updatePlugData(const pf::Data& data);
    bool cacheLoaded() const { return cacheLoaded_; }

    // ---- registered sites
    bool registerSite(const DUZSiteOnlyPlugPtr& site);
    bool unRegisterSite(const DUZSiteOnlyPlugPtr& site);
    bool isRegisterMap(const DUZSiteOnlyPlugPtr& site);
    DUZSiteOnlyPlugPtr getSiteItemOnlyWithIdentifier(const std::optional<std::string>& plugId, const std::string& name,
                                                     std::int64_t type);
    std::size_t registeredCount() const;
    // Releases every registered site.
    void unRegisterToPlug();
    void registerToPlug() {}
    bool canUnRigesterFromPlug(bool force) const;
    // Sum of the registered sites' counts; present also while a document is held.
    std::int64_t presentCount() const;
    bool isPresent() const { return siteDoc() != nullptr || presentCount() > 0; }
    // Drops the document when no site is present any more (always for -99).
    void private_autoMG(std::int64_t value);
    void cleanPlug();
    // Forgets the installation and its stored data.
    void unsetupPlug();

    // ---- keep counter: holders delay unregistering while they work
    void keepRegister() { safeCount_.add(); }
    void unkeepRegister() { safeCount_.del(); }
    bool shouldUnregister() { return safeCount_.origin(); }
    bool autoUnregister() const { return false; }
    // The centre's registration marks: registered while a registrant uses it.
    bool registered() const { return registered_; }
    void setRegistered(bool r) { registered_ = r; }
    std::int64_t registerState() const { return registerState_; }
    void setRegisterState(std::int64_t s) { registerState_ = s; }

    // The local stage of an update check: the user patch or the bundle, with the
    // setup-state notifications 1 and 2 and the document taken over when it changed.
    std::int64_t runLocalStage();

    // ---- run-time state
    pf::xml::DocumentPtr siteDoc() const;
    std::optional<std::string> siteDocHash() const;
    void setSiteDocHash(std::optional<std::string> hash);
    // Posts the change notification unless the document is the one held.
    void setSiteDoc(pf::xml::DocumentPtr doc);
    std::int64_t loadStatus() const { return loadStatus_; }
    void plugCheckStateChanged(std::int64_t value);
    bool firstLocalUpdate() const { return firstLocalUpdate_; }
    // The last rule document that would not parse: names the plug-in, its file and the line.
    std::optional<pf::Error> lastDocumentError() const;

private:
    void clearDocument();
    // Forgets where the installed copy came from, so the next load installs it again.
    void forgetInstall();
    std::vector<DUZSiteOnlyPlugPtr> sitesCopy() const;
    void checkStages(bool keep, bool force, const CheckBlock& block);
    std::int64_t applyUserPatchStage();
    std::int64_t applyBundleStage(bool keep, const CheckBlock& intermediate);
    void versionChangedMsg();
    void noteDocumentError(const pf::Error& error);
    std::shared_ptr<DUZPlugStore> store_;
    mutable std::mutex mutex_;
    pf::xml::DocumentPtr siteDoc_;
    std::optional<std::string> siteDocHash_;
    std::optional<pf::Error> documentError_;
    std::atomic<std::int64_t> loadStatus_{-1};
    std::atomic<bool> firstLocalUpdate_{true};
    std::atomic<bool> backgroundCheckingFromServer_{false};
    std::atomic<bool> backgroundChecking_{false};
    std::atomic<bool> backgroundCheckingCancelled_{false};
    std::atomic<bool> cacheLoaded_{false};
    std::atomic<bool> registered_{false};
    std::atomic<std::int64_t> registerState_{0};
    ServerFetch serverFetch_;
    // The server stage's pending fetches, each kept from its start until its completion.
    struct PendingFetch {
        std::atomic<bool> done{false};
        FetchCancel cancel;
    };
    using PendingFetchPtr = std::shared_ptr<PendingFetch>;
    void startServerFetch(const ServerFetch& fetch, bool ruleFile, const std::string& url, std::size_t maxBytes,
                          FetchCompletion completion);
    std::mutex requestMutex_;
    PendingFetchPtr updateVersionRequest_, updateXMLRequest_;
    mutable std::mutex sitesMutex_;
    std::map<std::string, DUZSiteOnlyPlugPtr> registerMap_;
    yw::QXSAFECount safeCount_;
    std::mutex loadMutex_;
    std::shared_ptr<corvik::QXDispatchQueue> queueLocker_;
};

}  // namespace lunvex
