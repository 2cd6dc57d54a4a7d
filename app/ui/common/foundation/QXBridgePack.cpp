#include "app/ui/common/foundation/QXBridgePack.h"

namespace lunvex {

void QXBPack::sendPack(const pf::Value& pack, const QXBPackResult& result) {
    if (auto d = delegate()) {
        d->obj_sender(*this, pack, result);
        return;
    }
    // No bridge attached: say so at once.
    if (result) result(pack, pf::Value());
}

std::string QXBPack::idString() const {
    std::lock_guard lk(mutex_);
    return idString_;
}
void QXBPack::setIdString(std::string id) {
    std::lock_guard lk(mutex_);
    idString_ = std::move(id);
}
QXBPackHandler QXBPack::handlePack() const {
    std::lock_guard lk(mutex_);
    return handlePack_;
}
void QXBPack::setHandlePack(QXBPackHandler handler) {
    std::lock_guard lk(mutex_);
    handlePack_ = std::move(handler);
}
std::shared_ptr<QXBPackDelegate> QXBPack::delegate() const {
    std::lock_guard lk(mutex_);
    return delegate_.lock();
}
void QXBPack::setDelegate(const std::shared_ptr<QXBPackDelegate>& delegate) {
    std::lock_guard lk(mutex_);
    delegate_ = delegate;
}

QXBPackHandler _RPack::receivePack() const {
    std::lock_guard lk(mutex_);
    return receivePack_;
}
void _RPack::setReceivePack(QXBPackHandler block) {
    std::lock_guard lk(mutex_);
    receivePack_ = std::move(block);
}

std::shared_ptr<QXBridgePack> QXBridgePack::initWithBridgeIndentifier(const std::optional<std::string>& identifier) {
    if (!identifier) return nullptr;
    std::shared_ptr<QXBridgePack> bridge(new QXBridgePack());
    bridge->identifier_ = *identifier;
    bridge->packIn_ = std::make_shared<QXBPack>();
    bridge->packOut_ = std::make_shared<QXBPack>();
    for (const auto& end : {bridge->packIn_, bridge->packOut_}) {
        end->setDelegate(bridge);
        end->setIdString(*identifier);
    }
    return bridge;
}

QXBridgePack::~QXBridgePack() {
    if (packIn_) packIn_->setDelegate(nullptr);
    if (packOut_) packOut_->setDelegate(nullptr);
}

std::vector<RPackPtr> QXBridgePack::receivesPacks() const {
    std::lock_guard lk(mutex_);
    return receivers_;
}

void QXBridgePack::setReceivesPacks(std::vector<RPackPtr> receivers) {
    std::lock_guard lk(mutex_);
    receivers_ = std::move(receivers);
}

void QXBridgePack::obj_sender(QXBPack& sender, const pf::Value& pack, const QXBPackResult& result) {
    QXBPackPtr receiver;
    if (&sender == packIn_.get()) receiver = packOut_;
    else if (&sender == packOut_.get()) receiver = packIn_;
    if (!receiver) return;
    if (auto handler = receiver->handlePack()) handler(pack, result);
}

void QXBridgePack::_center_hande_inpointSendPack(const pf::Value& pack, const QXBPackResult& result) {
    if (!packOut_) return;
    for (const auto& r : receivesPacks())
        if (r)
            if (auto block = r->receivePack()) block(pack, result);
}

}  // namespace lunvex
