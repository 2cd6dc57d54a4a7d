#pragma once
// The display interface of an article, adopted by every article-like type.
#include <cstdint>
#include <optional>
#include <string>

#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/url/URL.h"

namespace lunvex {

// An object that publishes the name of its field that changed last.
class QXValueChangedProtocol {
public:
    virtual ~QXValueChangedProtocol() = default;
    virtual OptText changedSelectorStr() const = 0;
    virtual void setChangedSelectorStr(OptText name) = 0;
};

using OptURL = std::optional<pf::URL>;

class QXEModelProtocol : public QXValueChangedProtocol {
public:
    virtual std::int64_t modelSourceType() const = 0;
    virtual std::int64_t imageLayoutType() const = 0;
    virtual OptText showTitle() const = 0;
    virtual OptText showDesc() const = 0;
    virtual bool shouldShowDesc() const = 0;
    virtual OptText showLeftLabel() = 0;
    virtual OptText showMiddleLabel() = 0;
    virtual OptText showRightLabel() = 0;
    virtual OptURL webURL() const = 0;
    virtual bool isSimulateWebURL() const = 0;
    virtual bool photoModal() const = 0;
    virtual OptURL imageURL() = 0;
    virtual OptURL imageURL1() = 0;
    virtual OptURL imageURL2() = 0;
    virtual OptText imageRefURLString() = 0;
    virtual std::int64_t imageCount() = 0;
    virtual OptURL imageURLAtIndex(std::int64_t index) const = 0;
    virtual std::int64_t extensionImageCount() const = 0;
    virtual OptURL extensionImageURLAtIndex(std::int64_t index) const = 0;
    virtual bool showed() const = 0;
    virtual bool browsed() const = 0;
    virtual bool readed() const = 0;
    virtual bool recommend() const = 0;
    virtual bool subscribe() const = 0;
    virtual bool deleted() const = 0;
    virtual bool isOnDB() const = 0;
    virtual bool favored() const = 0;
    virtual void autoFavor() = 0;
    virtual void addReveal() = 0;
    virtual void addAccess() = 0;
    virtual bool reportShowInfo() const = 0;
    virtual bool canDBCache() const = 0;
    virtual std::int64_t accessCount() const = 0;
    virtual std::int64_t isPermaLink() const = 0;
    virtual OptText guid() const = 0;
    virtual OptText author() const = 0;
    virtual OptText makeUUID() const = 0;
    virtual OptText date() const = 0;
    // Optional operations.
    virtual std::int64_t contentLength() const { return 0; }
    virtual std::int64_t allDescLength() const { return 0; }
    virtual std::int64_t extractLength() const { return 0; }
    virtual std::int64_t oContentLength() const { return 0; }
    virtual OptText adj_commentsUrl() const { return std::nullopt; }
    virtual bool contentInDB() const { return false; }
    virtual bool haveDetailContent() const { return false; }
    virtual OptText simpleContent() const { return std::nullopt; }
};

}  // namespace lunvex
