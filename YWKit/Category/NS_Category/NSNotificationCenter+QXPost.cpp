#include "YWKit/Category/NS_Category/NSNotificationCenter+QXPost.h"

#include "foundation/dispatch/DispatchQueue.h"

namespace yw {

pf::NotificationCenter::Token defaultCenterAddObserver(pf::NotificationCenter::Block block, const std::string& name,
                                                       const pf::ObjectPtr& object) {
    return pf::NotificationCenter::defaultCenter().addObserver(name, object, nullptr, std::move(block));
}

pf::NotificationCenter::Token defaultCenterAddObserverCommon(pf::NotificationCenter::Block block, const std::string& name) {
    return defaultCenterAddObserver(std::move(block), name, nullptr);
}

pf::NotificationCenter::Token defaultCenterAddObserverCommonToSelf(pf::NotificationCenter::Block block,
                                                                   const std::string& name) {
    return defaultCenterAddObserver(std::move(block), name, nullptr);
}

void postNotificationOnMainThread(pf::NotificationCenter& center, const pf::Notification& notification, bool wait) {
    if (pf::DispatchQueue::isMainThread()) {
        center.post(notification);
        return;
    }
    auto post = [notification] { pf::NotificationCenter::defaultCenter().post(notification); };
    if (wait)
        pf::DispatchQueue::main()->sync(post);
    else
        pf::DispatchQueue::main()->async(post);
}

void postNotificationOnMainThreadWithName(pf::NotificationCenter& center, const std::string& name,
                                          const pf::ObjectPtr& object, const pf::Dictionary& userInfo, bool wait) {
    postNotificationOnMainThread(center, pf::Notification{name, object, userInfo}, wait);
}

}  // namespace yw
