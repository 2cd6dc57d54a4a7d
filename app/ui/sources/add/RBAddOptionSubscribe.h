#pragma once
// The subscribe action of one candidate: the in-app news channel after its
// confirmation, any other candidate through a sheet ("加入兴趣夹" adds it to
// a chosen folder, "Subscribe" subscribes it) with the outcome as a toast. A
// feed-scheme candidate that carries a script, a parser condition, a request
// or an update address is shown to the user first and goes no further
// unless confirmed. The completion (candidate, done) runs on the main queue
// when the action ended with a result, never after a cancel. The source
// manager's work runs on the user-initiated queue. Start on the main thread.
#include <functional>
#include <memory>
#include <string>

#include "app/sources/manager/RBAddOption.h"
#include "app/ui/sources/add/RBAddPresenter.h"

namespace lunvex {

class RBSourceManager;

struct RBAddOutcome {
    RBToastKind kind;
    std::string text;
    bool done;
};
// The toast and result of subscribing a list (first match wins).
RBAddOutcome subscribeOutcome(std::int64_t added, std::int64_t existed, std::int64_t invalid, std::int64_t failed);
// The toast and result of adding a candidate to a folder.
RBAddOutcome folderAddOutcome(bool success, std::int64_t added, std::int64_t failed);

using RBAddOptionCompletion = std::function<void(const RBAddOptionPtr&, bool done)>;

// Asks the user to accept what a feed-scheme candidate carries; answer(true)
// at once when it carries nothing that needs it.
void confirmFeedURLOption(const RBAddOptionPtr& option, RBAddPresenter& presenter, std::function<void(bool)> answer);

// The channel's confirmation, then its subscription; completion() after the toast.
void subscribeInnerAppNews(const RBAddOptionPtr& option, const std::weak_ptr<RBAddPresenter>& presenter,
                           const std::shared_ptr<RBSourceManager>& manager, std::function<void()> completion);

void optionSubscribe(const RBAddOptionPtr& option, const std::weak_ptr<RBAddPresenter>& presenter,
                     const std::shared_ptr<RBSourceManager>& manager, RBAddOptionCompletion completion);

}  // namespace lunvex
