#pragma once
// RBRssSourceAdapter: lets a view follow one live source without observing
// it itself. The adapter observes the source's "changedSelectorStr" and turns
// each change into one of its blocks: title, download, count and member-list
// changes run on the main queue (always a new hop, the adapter held weakly,
// the source read when the block runs); any other key reaches otherChanged
// at once on the thread that signalled. The adapter keeps its source alive;
// the view that made it owns the adapter. Blocks may be set from any thread.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "app/sources/manager/RBSourceProtocols.h"

namespace lunvex {
class RBSourceItem;
class RBSourceAggregateItem;
}  // namespace lunvex

namespace lunvex::ui {

class RBRssSourceAdapter;
using RBRssSourceAdapterPtr = std::shared_ptr<RBRssSourceAdapter>;

class RBRssSourceAdapter : public std::enable_shared_from_this<RBRssSourceAdapter> {
public:
    using Block = std::function<void(RBRssSourceAdapter& adapter, const RBRssPtr& source)>;
    using AggregateBlock =
        std::function<void(RBRssSourceAdapter& adapter, const std::shared_ptr<RBSourceAggregateItem>& aggregate)>;
    using OtherBlock = std::function<void(RBRssSourceAdapter& adapter, const RBRssPtr& source, const std::string& key)>;

    static RBRssSourceAdapterPtr make();
    virtual ~RBRssSourceAdapter();

    RBRssPtr source() const;
    // Binds the adapter; the same source again does nothing.
    void setSource(const RBRssPtr& source);

    // The source when it is exactly a feed item / exactly a folder (the in-app
    // news aggregate, a subclass, gives none).
    std::shared_ptr<RBSourceItem> currentSourceItem() const;
    std::shared_ptr<RBSourceAggregateItem> currentSourceAggregateItem() const;

    void setSourceInit(Block block) { set(sourceInit_, std::move(block)); }
    void setTitleChanged(Block block) { set(titleChanged_, std::move(block)); }
    void setDownloadStart(Block block) { set(downloadStart_, std::move(block)); }
    void setDownloadEnd(Block block) { set(downloadEnd_, std::move(block)); }
    void setNextMoreChanged(Block block) { set(nextMoreChanged_, std::move(block)); }
    void setAggregateSourceListChanged(AggregateBlock block) { set(aggregateSourceListChanged_, std::move(block)); }
    void setOtherChanged(OtherBlock block) { set(otherChanged_, std::move(block)); }

    // Routes one change key to its block.
    void sourceValueChaned(const std::string& key);

    // The member-list keys of a folder, as its signals spell them.
    static bool isMemberListKey(const std::string& key);

protected:
    RBRssSourceAdapter() = default;
    virtual void souceChangeBefore() {}
    virtual void souceChanged(bool hadNoSource);

private:
    template <class T>
    void set(T& slot, T block) {
        std::lock_guard lock(mutex_);
        slot = std::move(block);
    }
    template <class T>
    T get(const T& slot) const {
        std::lock_guard lock(mutex_);
        return slot;
    }
    void _bindKVO();
    void _unbindKVO();
    void _sourceDownloadStateChanged();
    // Runs work later on the main queue while the adapter lives.
    void onMain(std::function<void(RBRssSourceAdapter&)> work);

    mutable std::mutex mutex_;
    RBRssPtr source_;
    pf::Object::Token token_ = 0;
    Block sourceInit_, titleChanged_, downloadStart_, downloadEnd_, nextMoreChanged_;
    AggregateBlock aggregateSourceListChanged_;
    OtherBlock otherChanged_;
};

}  // namespace lunvex::ui
