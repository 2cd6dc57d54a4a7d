#include "YWKit/Network/QXWebURLCacheQueue.h"

#include <algorithm>

namespace yw {

void QXWebURLCacheQueue::pushLocked(pf::Array& stack, const pf::Value& record) {
    auto it = std::find(stack.begin(), stack.end(), record);
    if (it == stack.end()) {
        stack.insert(stack.begin(), record);
    } else if (it != stack.begin()) {
        std::iter_swap(it, stack.begin());
    }
}

bool QXWebURLCacheQueue::push(const pf::Value& record) {
    if (record.isNull()) return false;
    inSyn([&](pf::Array& stack) { pushLocked(stack, record); });
    return true;
}

bool QXWebURLCacheQueue::pushArray(const pf::Array& records) {
    if (records.empty()) return false;
    inSyn([&](pf::Array& stack) {
        for (const auto& r : records)
            if (!r.isNull()) pushLocked(stack, r);
    });
    return true;
}

pf::Value QXWebURLCacheQueue::pop() {
    pf::Value out;
    inSyn([&](pf::Array& stack) {
        if (stack.empty()) return;
        out = stack.front();
        stack.erase(stack.begin());
    });
    return out;
}

}  // namespace yw
