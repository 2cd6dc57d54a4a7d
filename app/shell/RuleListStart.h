#pragma once
// The update engine's site rule lists load once the first window's data is
// ready: at once when the engine's site is waiting for its load by then,
// else as soon as the site reports ready. Once per engine, off the main
// thread.
#include <memory>

#include "foundation/notification/NotificationCenter.h"

namespace lunvex {
class QXAppSiteMg;
}

namespace lunvex::shell {

// dataReady: the data-ready notification was posted already.
void startRuleListsAtDataReady(const std::shared_ptr<QXAppSiteMg>& engine, bool dataReady = false,
                               pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter());

}  // namespace lunvex::shell
