#include "app/sources/manager/RBSourceProtocols.h"

#include "app/sources/manager/RBMainSignalQueue.h"

namespace lunvex {

RBRssProtocol::ConfigValueChangedBlock RBRssProtocol::configValueChangedBlock() const {
    std::lock_guard lock(signalMutex_);
    return configValueChangedBlock_;
}

void RBRssProtocol::setConfigValueChangedBlock(ConfigValueChangedBlock block) {
    std::lock_guard lock(signalMutex_);
    configValueChangedBlock_ = std::move(block);
}

std::optional<std::string> RBRssProtocol::changedSelectorStr() const {
    std::lock_guard lock(signalMutex_);
    return changedSelectorStr_;
}

void RBRssProtocol::setChangedSelectorStr(OptText key) { storeChangedSelectorStr(key); }

void RBRssProtocol::storeChangedSelectorStr(const std::optional<std::string>& key) {
    // Stored when announced, on the main thread, so an observer reading the
    // key always reads the one it is told about.
    std::weak_ptr<pf::Object> weak = weak_from_this();
    if (weak.expired()) {
        // Not shared yet (being built): nobody can observe it from elsewhere.
        announceChangedSelectorStr(key);
        return;
    }
    RBMainSignalQueue::shared().deliver(this, "changedSelectorStr:" + key.value_or(""), [weak, key] {
        if (auto self = std::dynamic_pointer_cast<RBRssProtocol>(weak.lock())) self->announceChangedSelectorStr(key);
    });
}

void RBRssProtocol::announceChangedSelectorStr(const std::optional<std::string>& key) {
    willChangeValueForKey("changedSelectorStr");
    ConfigValueChangedBlock block;
    {
        std::lock_guard lock(signalMutex_);
        changedSelectorStr_ = key;
        block = configValueChangedBlock_;
    }
    didChangeValueForKey("changedSelectorStr");
    if (block && key) {
        auto self = std::dynamic_pointer_cast<RBRssProtocol>(weak_from_this().lock());
        block(self, *key);
    }
}

RBSourceLeaf sourceLeafKind(const RBRssProtocol* source) {
    if (!source) return RBSourceLeaf::None;
    if (dynamic_cast<const RBRssSourceProtocol*>(source)) return RBSourceLeaf::Source;
    if (dynamic_cast<const RBRssAggregateProtocol*>(source)) return RBSourceLeaf::Aggregate;
    if (dynamic_cast<const RBRssCommonProtocol*>(source)) return RBSourceLeaf::Account;
    return RBSourceLeaf::None;
}

}  // namespace lunvex
