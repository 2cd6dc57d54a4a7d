#pragma once
// QXWebURLCacheQueue: the stack of records waiting to be fetched by a page
// request. The first element is the top; a record pushed again moves to the
// top by trading places with the record that was there.
#include <memory>

#include "YWKit/Network/QXWebURLProtocol.h"
#include "YWKit/QXUtils/SYNMutableArray.h"

namespace yw {

class QXWebURLCacheQueue;
using QXWebURLCacheQueuePtr = std::shared_ptr<QXWebURLCacheQueue>;

class QXWebURLCacheQueue : public SYNMutableArray {
public:
    std::string className() const override { return "QXWebURLCacheQueue"; }
    static QXWebURLCacheQueuePtr make() { return std::make_shared<QXWebURLCacheQueue>(); }

    bool push(const pf::Value& record) override;
    bool pushArray(const pf::Array& records) override;
    pf::Value pop() override;

    bool push(const QXWebURLProtocolPtr& record) { return record ? push(pf::Value(record)) : false; }
    QXWebURLProtocolPtr popRecord() { return pop().asObjectOf<QXWebURLProtocol>(); }

private:
    static void pushLocked(pf::Array& stack, const pf::Value& record);
};

}  // namespace yw
