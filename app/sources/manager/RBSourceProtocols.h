#pragma once
// The interfaces through which screens, the update engine and the source
// manager read a source. Each has neutral defaults so that a row model may
// adopt an upper interface only; the three leaves tell the kinds apart.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEModelProtocol.h"
#include "foundation/geometry/Geometry.h"
#include "graphics/Image.h"
#include "foundation/object/Object.h"

namespace lunvex {

class RBRssBaseHeaderImageProtocol {
public:
    virtual ~RBRssBaseHeaderImageProtocol() = default;
    virtual std::optional<std::string> headerImageUrl() const { return std::nullopt; }
    virtual std::string headerImageDefault() const { return "rss_default_icon"; }
};

class RBRowProtocol : public RBRssBaseHeaderImageProtocol, public QXValueChangedProtocol {
public:
    virtual std::string title() const { return {}; }
    virtual std::string subTitle() const { return {}; }
    virtual bool fold() const { return false; }
    virtual bool isSubscribed() const { return false; }
};

class RBRssBaseProtocol : public RBRowProtocol {
public:
    virtual bool canEdit() const { return false; }
    virtual std::int64_t badgeValue() const { return 0; }
    virtual bool isRemind() const { return false; }
    virtual bool isTop() const { return false; }
    virtual bool doNotDisturb() const { return false; }
    virtual bool isGroup() const { return false; }
    virtual bool canAddToGroup() const { return false; }
    // How long ago the source last changed; empty when it never did.
    virtual std::string dateDes() const { return {}; }
    // "s_%@_s", "a_%@_a" or "ac_%@_ac"; empty when the source has no id.
    virtual std::string dbIdString() const { return {}; }
    virtual bool bsession() const { return false; }
    virtual void setBsession(bool) {}
    virtual bool bsubscribe() const { return false; }
    virtual void setBsubscribe(bool) {}
};

class RBRssModelFilterProtocol {
public:
    virtual ~RBRssModelFilterProtocol() = default;
    virtual bool enableFilter() const { return false; }
    virtual bool downloadFilter() const { return false; }
    virtual bool dbLoadMFilter() const { return false; }
    // An associate event that can change what the filter selects.
    virtual bool dbLoadFilterEvent(std::int64_t) const { return false; }
    bool dbLoadFilterEventList(const std::vector<std::int64_t>& events) const {
        for (auto e : events)
            if (dbLoadFilterEvent(e)) return true;
        return false;
    }
};

class RBRssProtocol;
using RBRssPtr = std::shared_ptr<RBRssProtocol>;

// Everything a source offers the screens. Sources are pf::Objects so that
// observers can watch "changedSelectorStr".
class RBRssProtocol : public pf::Object, public RBRssBaseProtocol, public RBRssModelFilterProtocol {
public:
    using ConfigValueChangedBlock = std::function<void(const RBRssPtr& source, const std::string& key)>;

    virtual std::string summary() const { return {}; }
    virtual std::string rssUrl() const { return {}; }
    virtual void sourceItemDidRemove() {}
    virtual void cleanCache() {}
    // The article list of this source was closed: what it cached for the list goes.
    virtual void sessionListEnd() {}
    virtual std::int64_t lastUpdateNumber() const { return 0; }
    virtual bool downloading() const { return false; }
    virtual bool downloadAbleInvalid() const { return false; }
    virtual bool canSetReaded() const { return false; }
    virtual bool canSetUnReaded() const { return false; }
    virtual bool isSuppertFeedUrlPrefixReplace() const { return false; }
    // A QR code of the source's address with an icon of the given size in
    // its middle; none for a source without one.
    virtual std::optional<pf::graphics::Image> rqImage(pf::Size) const { return std::nullopt; }

    ConfigValueChangedBlock configValueChangedBlock() const;
    void setConfigValueChangedBlock(ConfigValueChangedBlock block);

    OptText changedSelectorStr() const override;
    // Observers of "changedSelectorStr" and then the config block hear the
    // key on the main queue: at once on the main thread, else from the main
    // loop, where repeats of one key raised meanwhile arrive once.
    void setChangedSelectorStr(OptText key) override;

protected:
    // Announces key on the main queue (storing it then), then runs the config block.
    void storeChangedSelectorStr(const std::optional<std::string>& key);

private:
    void announceChangedSelectorStr(const std::optional<std::string>& key);

    mutable std::mutex signalMutex_;
    std::optional<std::string> changedSelectorStr_;
    ConfigValueChangedBlock configValueChangedBlock_;
};

class RBRssSourceProtocol : public RBRssProtocol {
public:
    virtual double lastAddedDate() const { return 0; }
    virtual double lastAddedPublicDate() const { return 0; }
    virtual double hot() const { return 0; }
    virtual void sourceItemAssociateEvent(const RBRssPtr&, std::int64_t, const pf::Dictionary&) {}
};

class RBRssAggregateProtocol : public RBRssProtocol {
public:
    virtual bool isAppInnerNews() const { return false; }
    virtual std::size_t sourceCount() const { return 0; }
    virtual bool isFilterFlag() const { return false; }
    virtual bool isOnlyFilter() const { return false; }
    virtual void sourceAssociateEvent(const RBRssPtr&, std::int64_t, const pf::Dictionary&) {}
};

class RBRssCommonProtocol : public RBRssProtocol {
public:
    virtual bool isActive() const { return false; }
    // Answers whether the state changed.
    virtual bool setActive(bool) { return false; }
    virtual bool autoUpdate() const { return false; }
};

enum class RBSourceLeaf { None, Source, Aggregate, Account };

// The kind of a source, tested in the order Source, Aggregate, Account.
RBSourceLeaf sourceLeafKind(const RBRssProtocol* source);
inline RBSourceLeaf sourceLeafKind(const RBRssPtr& source) { return sourceLeafKind(source.get()); }

}  // namespace lunvex
