#pragma once
// Notification-centre shortcuts: registration with the default centre and
// posting on the main thread from any thread.
#include <string>

#include "foundation/notification/NotificationCenter.h"

namespace yw {

// Registers the block with the default centre (for one sender, or any when nullptr).
pf::NotificationCenter::Token defaultCenterAddObserver(pf::NotificationCenter::Block block, const std::string& name,
                                                       const pf::ObjectPtr& object);
// The same for any sender.
pf::NotificationCenter::Token defaultCenterAddObserverCommon(pf::NotificationCenter::Block block, const std::string& name);
// Registration on behalf of a class rather than an instance: the same as the common form.
pf::NotificationCenter::Token defaultCenterAddObserverCommonToSelf(pf::NotificationCenter::Block block,
                                                                   const std::string& name);

// On the main thread these post at once on the given centre. From any other
// thread the notification is handed to the main thread and posted there on
// the default centre; with wait the caller blocks until it has been posted
// (the main thread must not be waiting for the caller).
void postNotificationOnMainThread(pf::NotificationCenter& center, const pf::Notification& notification, bool wait = false);
void postNotificationOnMainThreadWithName(pf::NotificationCenter& center, const std::string& name,
                                          const pf::ObjectPtr& object, const pf::Dictionary& userInfo = {},
                                          bool wait = false);

}  // namespace yw
