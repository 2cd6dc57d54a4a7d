#pragma once
// SiteItemOnly: one site id inside one installed plug-in. It gathers the site
// entries and loaded sites of that id, points them at the plug-in and at
// itself, keeps the plug-in's document as last received and hands every new
// one to its loaded sites. Loading waits for the plug-in's update check when
// the document is not there yet, without holding a thread while it waits.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/site/plugins/DUZBasesSite.h"
#include "app/site/plugins/DUZSitePlugProtocol.h"
#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"

namespace lunvex {

class SiteItemOnly : public pf::Object, public pf::Coding, public DUZSiteOnlyPlugProtocol {
public:
    static constexpr const char* kClassName = "SiteItemOnly";
    // The longest wait for an update check to bring the document.
    static constexpr double kNetLoadWaitSeconds = 400;

    SiteItemOnly(std::string pname, std::int64_t stype, std::string sid, std::optional<std::string> serverUrl);
    std::string className() const override { return kClassName; }
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    bool isEqual(const SiteItemOnly& other) const { return stype == other.stype && sid == other.sid && pname == other.pname; }

    const std::string pname;
    const std::int64_t stype;
    const std::string sid;
    const std::optional<std::string> serverUrl;
    std::int64_t lastError = 0;

    // ---- identity and registration marks
    std::string plugName() const override { return pname; }
    std::int64_t plugType() const override { return stype; }
    std::optional<std::string> plugId() const override { return sid; }
    std::optional<std::string> plugServerUrl() const override { return serverUrl; }
    bool registered() const override { return registered_; }
    void setRegistered(bool r) override { registered_ = r; }
    std::int64_t registerState() const override { return registerState_; }
    void setRegisterState(std::int64_t s) override { registerState_ = s; }
    std::shared_ptr<QXSiteXMLInfo> plug() const override;
    void setPlug(const std::shared_ptr<QXSiteXMLInfo>& plug) override;

    // ---- members (count: the centre's number of plug-ins holding a document; -1 unknown)
    void registerSiteItem(const DUZSitePlugPtr& item, const DUZSitePlugPtr& site, std::int64_t plugLoadedCount = -1);
    bool unRegisterSiteItem(const DUZSitePlugPtr& item, const DUZSitePlugPtr& site, std::int64_t plugLoadedCount = -1);
    bool isRegisterSiteItem(const DUZSitePlugPtr& item) const;
    bool isRegisterSite(const DUZSitePlugPtr& site) const;
    // The first loaded site whose entry is the given one or equal to it.
    DUZSitePlugPtr siteForItem(const DUZSitePlugPtr& item) const;
    std::size_t siteItemCount() const;

    // The plug-in's three notifications; this object's hooks do nothing with them.
    void addPlugXMLMessage();
    void removePlugXMLMessage() { messages_.unsubscribe(); }
    bool isPlugXMLMessageAdded() const { return messages_.subscribed(); }

    void registerToPlug() override;
    void unRegisterToPlug() override;
    bool canUnRigesterFromPlug(bool force) override;

    // ---- the document
    void updateDoc(pf::xml::DocumentPtr doc, std::optional<std::string> hash, std::optional<float> version) override;
    pf::xml::DocumentPtr siteDoc() const;
    std::optional<std::string> siteDocHash() const;
    std::optional<float> plugVersion() const;
    void active();
    // (this object, loaded). Runs at once when the plug-in holds its document;
    // otherwise after its load, or after its update check when one is due.
    using LoadBlock = std::function<void(const std::shared_ptr<SiteItemOnly>&, bool loaded)>;
    void synLoadXMInfo(LoadBlock completion);
    // Ends a waiting load now: its completion runs with what is held.
    void cancelLoad();
    void setNetLoadWaitSecondsForTesting(double seconds) { waitSeconds_ = seconds; }

    // ---- presence: the number of loaded sites
    std::optional<std::int64_t> presentCount() const override;
    void setPresentCountChanged(PresentCountChanged block) override;

private:
    struct Wait;
    void takeDocumentOf(const std::shared_ptr<QXSiteXMLInfo>& plug);
    void asynNetLoadPlug(LoadBlock completion);
    void finishWait(const std::shared_ptr<Wait>& wait);
    std::shared_ptr<SiteItemOnly> self();

    mutable std::mutex mutex_;
    std::weak_ptr<QXSiteXMLInfo> plug_;
    pf::xml::DocumentPtr siteDoc_;
    std::optional<std::string> siteDocHash_;
    std::optional<float> plugVersion_;
    PresentCountChanged presentCountChanged_;
    std::vector<std::shared_ptr<Wait>> waits_;
    mutable std::mutex itemsMutex_;
    std::vector<DUZSitePlugPtr> siteItemList_;
    mutable std::mutex sitesMutex_;
    std::vector<DUZSitePlugPtr> siteList_;
    std::atomic<bool> registered_{false};
    std::atomic<std::int64_t> registerState_{0};
    std::atomic<double> waitSeconds_{kNetLoadWaitSeconds};
    DUZPlugXMLMessage messages_;
};

}  // namespace lunvex
