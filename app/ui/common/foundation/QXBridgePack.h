#pragma once
// QXBridgePack: an in-process two-way message channel. Each party keeps one
// end (packIn or packOut), sends through it and receives the other party's
// messages through the handler set on its own end. Delivery is synchronous,
// on the sender's thread. An end whose bridge is gone answers every message
// at once with the null object.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/value/Value.h"

namespace lunvex {

// (message, response) — called by whoever answers a message.
using QXBPackResult = std::function<void(const pf::Value& pack, const pf::Value& response)>;
using QXBPackHandler = std::function<void(const pf::Value& pack, const QXBPackResult& result)>;

class QXBPack;

class QXBPackDelegate {
public:
    virtual ~QXBPackDelegate() = default;
    virtual void obj_sender(QXBPack& sender, const pf::Value& pack, const QXBPackResult& result) = 0;
    virtual void obj_recieve(QXBPack&, const QXBPackHandler&) {}
};

class QXBridgePackProtocol {
public:
    virtual ~QXBridgePackProtocol() = default;
    virtual void sendPack(const pf::Value& pack, const QXBPackResult& result) = 0;
    virtual std::string idString() const = 0;
    virtual QXBPackHandler handlePack() const = 0;
    virtual void setHandlePack(QXBPackHandler handler) = 0;
};

class QXBPack : public QXBridgePackProtocol {
public:
    void sendPack(const pf::Value& pack, const QXBPackResult& result) override;
    std::string idString() const override;
    void setIdString(std::string id);
    QXBPackHandler handlePack() const override;
    void setHandlePack(QXBPackHandler handler) override;
    std::shared_ptr<QXBPackDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<QXBPackDelegate>& delegate);

private:
    mutable std::mutex mutex_;
    std::string idString_;
    QXBPackHandler handlePack_;
    std::weak_ptr<QXBPackDelegate> delegate_;
};
using QXBPackPtr = std::shared_ptr<QXBPack>;

// A broadcast receiver.
class _RPack {
public:
    QXBPackHandler receivePack() const;
    void setReceivePack(QXBPackHandler block);

private:
    mutable std::mutex mutex_;
    QXBPackHandler receivePack_;
};
using RPackPtr = std::shared_ptr<_RPack>;

class QXBridgePack : public QXBPackDelegate, public std::enable_shared_from_this<QXBridgePack> {
public:
    // nullptr without an identifier: a bridge always has one.
    static std::shared_ptr<QXBridgePack> initWithBridgeIndentifier(const std::optional<std::string>& identifier);
    static std::shared_ptr<QXBridgePack> init() { return initWithBridgeIndentifier(std::nullopt); }
    ~QXBridgePack() override;

    const QXBPackPtr& packIn() const { return packIn_; }
    const QXBPackPtr& packOut() const { return packOut_; }
    const std::string& bdgIndentifier() const { return identifier_; }
    std::vector<RPackPtr> receivesPacks() const;
    void setReceivesPacks(std::vector<RPackPtr> receivers);

    void obj_sender(QXBPack& sender, const pf::Value& pack, const QXBPackResult& result) override;
    void _center_hande_inpointSendPack(const pf::Value& pack, const QXBPackResult& result);

private:
    QXBridgePack() = default;
    QXBPackPtr packIn_, packOut_;
    std::string identifier_;
    mutable std::mutex mutex_;
    std::vector<RPackPtr> receivers_;
};

}  // namespace lunvex
