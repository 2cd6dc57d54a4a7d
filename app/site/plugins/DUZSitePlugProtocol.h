#pragma once
// What an installed plug-in needs of the site objects registered with it: the
// plug-in identity they carry, the registration marks the descriptor sets and
// clears, presence reports, and the hand-over of a new rule document.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/xml/XMLNode.h"

namespace lunvex {

class QXSiteXMLInfo;

class DUZSitePlugBaseProtocol {
public:
    virtual ~DUZSitePlugBaseProtocol() = default;
    virtual std::string plugName() const = 0;
    virtual std::int64_t plugType() const = 0;
    // The registry and cache key of the plug-in (from name and type; none without a name).
    virtual std::optional<std::string> plugCacheName() const;
    virtual std::optional<std::string> plugServerUrl() const { return std::nullopt; }
    virtual void registerToPlug() {}
    virtual void unRegisterToPlug() {}
    virtual bool canUnRigesterFromPlug(bool force) = 0;
    virtual void updateDoc(pf::xml::DocumentPtr doc, std::optional<std::string> hash, std::optional<float> version) = 0;
    virtual bool registered() const = 0;
    virtual void setRegistered(bool registered) = 0;
    virtual std::int64_t registerState() const = 0;
    virtual void setRegisterState(std::int64_t state) = 0;
};

class SiteItemOnly;

// A site entry or a loaded site: what the plug-bound site of its id keeps.
class DUZSitePlugProtocol : public DUZSitePlugBaseProtocol {
public:
    virtual std::optional<std::string> plugId() const = 0;
    // Light copies and copies never take part in registration.
    virtual bool isEasyObject() const { return false; }
    virtual bool isCopyObject() const { return false; }
    virtual std::shared_ptr<QXSiteXMLInfo> plug() const = 0;
    virtual void setPlug(const std::shared_ptr<QXSiteXMLInfo>& plug) = 0;
    virtual std::shared_ptr<SiteItemOnly> siteOnly() const = 0;
    virtual void setSiteOnly(const std::shared_ptr<SiteItemOnly>& siteOnly) = 0;
    // A loaded site's entry; entries answer null.
    virtual std::shared_ptr<DUZSitePlugProtocol> siteItem() const { return nullptr; }
    // Entries compare by their fields; anything else by identity.
    virtual bool isEqualTo(const DUZSitePlugProtocol& other) const { return this == &other; }
};

using DUZSitePlugPtr = std::shared_ptr<DUZSitePlugProtocol>;

// The plug-bound site of one site id (registered in a descriptor's map).
class DUZSiteOnlyPlugProtocol : public DUZSitePlugBaseProtocol {
public:
    virtual std::optional<std::string> plugId() const = 0;
    virtual std::shared_ptr<QXSiteXMLInfo> plug() const = 0;
    virtual void setPlug(const std::shared_ptr<QXSiteXMLInfo>& plug) = 0;
    // How many site objects are built on it; nullopt when it does not count them.
    virtual std::optional<std::int64_t> presentCount() const { return std::nullopt; }
    using PresentCountChanged = std::function<void(std::int64_t value)>;
    virtual void setPresentCountChanged(PresentCountChanged block) = 0;
};

using DUZSiteOnlyPlugPtr = std::shared_ptr<DUZSiteOnlyPlugProtocol>;

}  // namespace lunvex
