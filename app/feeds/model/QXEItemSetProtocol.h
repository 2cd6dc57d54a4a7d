#pragma once
// QXEItemSetProtocol: the per-source settings a source record or an aggregate
// answers to the live sources, the source manager and the settings pages.
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "app/feeds/model/QXEItStyles.h"
#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/value/Date.h"

namespace lunvex {

using OptDateValue = std::optional<pf::Date>;

class QXEItemSetProtocol {
public:
    virtual ~QXEItemSetProtocol() = default;
    virtual OptText dbId() const = 0;
    virtual OptText sourceIdString() const = 0;
    virtual OptDateValue cDate() const = 0;
    virtual OptDateValue uDate() const = 0;
    virtual bool isTop() const = 0;
    virtual void setTop(bool on) = 0;
    virtual OptDateValue topDate() const = 0;
    virtual void setTopDate(const OptDateValue& date) = 0;
    virtual std::int64_t readType() const = 0;
    virtual void setReadType(std::int64_t type) = 0;
    virtual std::int64_t browserType() const = 0;
    virtual void setBrowserType(std::int64_t type) = 0;
    virtual OptDateValue lastRead() const = 0;
    virtual void setLastRead(const OptDateValue& date) = 0;
    virtual bool isRemind() const = 0;
    virtual void setRemind(bool on) = 0;
    virtual bool doNotDisturb() const = 0;
    virtual void setDoNotDisturb(bool on) = 0;
    virtual bool canReport() const = 0;
    virtual bool canExportInfo() const = 0;
    virtual bool autoUpdate() const = 0;
    virtual void setAutoUpdate(bool on) = 0;
    virtual bool allowsCellularAccess() const = 0;
    virtual void setAllowsCellularAccess(bool on) = 0;
    virtual OptText fromString() const = 0;
    virtual bool isSubscribed() const = 0;
    virtual void setSubscribe(bool on) = 0;
    virtual OptText tagString() const = 0;
    virtual bool setTagString(const OptText& tag) = 0;
    virtual bool containTagString(const OptText& tag) const = 0;
    virtual bool addTagString(const OptText& tag) = 0;
    virtual bool removeTagString(const OptText& tag) = 0;
    virtual bool replaceTagString(const OptText& from, const OptText& to) = 0;
    virtual bool hasStyles() const = 0;
    virtual QXEItStylesPtr styles() = 0;
    virtual QXEItConfigStylesPtr configStyles() = 0;
    virtual void saveConfigStyles() = 0;
    virtual void cleanStyles() = 0;
    virtual OptText remarks() const = 0;
    virtual void setRemarksText(const OptText& text) = 0;
    // The change signal (value-changed interface).
    virtual OptText changedSelectorStr() const = 0;
    virtual void setChangedSelectorStr(OptText name) = 0;

    // ==== the offline style and the filter set ====
    // Loaded from the style row or made on first use; none without styles.
    virtual QXEItOfflineStylePtr olStyles() = 0;
    virtual void saveOlStyles() = 0;
    virtual QXEFilterStylePtr filterStyles() = 0;
    virtual void saveFilterStyles() = 0;
    virtual void cleanCacheFilterStyles() = 0;
};

// The tag list operations both owners share.
// A tag list; copies of a record share it.
using TagList = std::shared_ptr<std::vector<std::string>>;
namespace item_tags {
OptText tagString(const TagList& tags);
bool setTagString(TagList& tags, const OptText& tag);
bool containTagString(const TagList& tags, const OptText& tag);
bool addTagString(TagList& tags, const OptText& tag);
bool removeTagString(TagList& tags, const OptText& tag);
bool replaceTagString(TagList& tags, const OptText& from, const OptText& to);
}  // namespace item_tags

}  // namespace lunvex
