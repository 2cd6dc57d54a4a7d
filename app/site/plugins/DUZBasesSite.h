#pragma once
// DUZBasesSite: what every site object shares: the plug-in identity and the
// identifiers derived from it, the registration marks, the hold counter its
// owners keep, and the subscription to the three notifications of its
// installed plug-in. The counter is locked; the marks are written by the
// centre and the plug-in on their registration queue. Notification hooks run
// on the posting thread and reach the object only through a weak reference.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/QXUtils/QXSAFECount.h"
#include "app/site/plugins/DUZSitePlugProtocol.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/object/Object.h"

namespace lunvex {

// Observes the three notifications of one installed plug-in, told apart by its identifier.
class DUZPlugXMLMessage {
public:
    struct Hooks {
        std::function<void(const std::shared_ptr<QXSiteXMLInfo>&, std::int64_t state)> checkChanged;
        std::function<void(const std::shared_ptr<QXSiteXMLInfo>&, const pf::Value& version)> versionChanged;
        std::function<void(const std::shared_ptr<QXSiteXMLInfo>&)> docChanged;
    };
    DUZPlugXMLMessage() = default;
    DUZPlugXMLMessage(const DUZPlugXMLMessage&) = delete;
    DUZPlugXMLMessage& operator=(const DUZPlugXMLMessage&) = delete;
    ~DUZPlugXMLMessage() { unsubscribe(); }
    // False (and nothing changes) when already subscribed or without an identifier.
    bool subscribe(const std::optional<std::string>& identifier, Hooks hooks);
    bool unsubscribe();
    bool subscribed() const;

private:
    mutable std::mutex mutex_;
    std::vector<pf::NotificationCenter::Token> tokens_;
};

class DUZBasesSite : public pf::Object, public DUZSitePlugProtocol {
public:
    DUZBasesSite() = default;
    DUZBasesSite(const DUZBasesSite&) = delete;
    DUZBasesSite& operator=(const DUZBasesSite&) = delete;

    // ---- holds: never counted for copies or unregistered objects
    bool keepRegister();
    bool unkeepRegister();
    bool shouldUnregister();
    virtual bool autoUnregister() { return false; }
    std::int64_t holdCountForTesting() { return safeCount_.value(); }

    // ---- identity (the base knows no plug-in: type 9 files under "other")
    std::string plugName() const override { return {}; }
    std::int64_t plugType() const override { return 9; }
    std::optional<std::string> plugId() const override { return std::nullopt; }
    virtual pf::xml::DocumentPtr siteDocument() const { return nullptr; }
    virtual std::optional<std::string> plugIdentifier() const;
    std::optional<std::string> siteIdentifier() const;
    std::optional<std::string> adBlockRuleId() const;
    std::optional<std::string> contentBlockRuleId() const;
    std::optional<std::string> adBlockRuleJSONString() const;
    std::optional<std::string> contentBlockRuleJSONString() const;

    // ---- registration marks
    bool registered() const override { return registered_; }
    void setRegistered(bool r) override { registered_ = r; }
    std::int64_t registerState() const override { return registerState_; }
    void setRegisterState(std::int64_t s) override { registerState_ = s; }
    std::shared_ptr<QXSiteXMLInfo> plug() const override;
    void setPlug(const std::shared_ptr<QXSiteXMLInfo>& plug) override;
    std::shared_ptr<SiteItemOnly> siteOnly() const override;
    void setSiteOnly(const std::shared_ptr<SiteItemOnly>& siteOnly) override;
    bool canUnRigesterFromPlug(bool) override { return true; }

    // ---- the plug-in's notifications
    void addPlugXMLMessage();
    void removePlugXMLMessage();
    bool isPlugXMLMessageAdded() const { return messages_.subscribed(); }
    virtual void siteXMLCheckChanged(const std::shared_ptr<QXSiteXMLInfo>&, std::int64_t) {}
    virtual void siteXMLVersionChanged(const std::shared_ptr<QXSiteXMLInfo>&, const pf::Value&) {}
    virtual void siteXMLDocChanged(const std::shared_ptr<QXSiteXMLInfo>&) {}

private:
    std::atomic<bool> registered_{false};
    std::atomic<std::int64_t> registerState_{0};
    yw::QXSAFECount safeCount_;
    mutable std::mutex linkMutex_;
    std::weak_ptr<QXSiteXMLInfo> plug_;
    std::weak_ptr<SiteItemOnly> siteOnly_;
    DUZPlugXMLMessage messages_;
};

}  // namespace lunvex
