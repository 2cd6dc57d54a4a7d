#pragma once
// The interest-folder picker as the source screens open it, and a feed
// added to the folder chosen there. The picker is presented over the window;
// its completion hears (folder or null, cancelled, dismiss) and the caller
// closes it with dismiss. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/sources/manager/RBSourceProtocols.h"
#include "app/ui/sources/RBToastKind.h"

namespace lunvex {
class RBSourceAggregateItem;
class RBSourceItem;
class RBSourceManager;
}  // namespace lunvex

namespace lunvex::ui {

using RBInterestClipPicked =
    std::function<void(const std::shared_ptr<RBSourceAggregateItem>& folder, bool cancelled,
                       std::function<void(bool)> dismiss)>;

// leaveOut answers true for a folder the picker does not offer; false when
// nothing could be presented (the completion then hears cancelled).
bool RouterToSelectInterestClip(std::function<bool(const RBRssPtr&)> leaveOut, RBInterestClipPicked completion);

// The picker that creates an interest folder from chosen feeds; the
// completion hears the picker's answer and finishes it (without one the
// picker is finished at once).
bool RouterToCreateInterestClipViewController(
    std::function<void(std::uint64_t, bool cancelled, std::function<void(bool)> finish)> completion);

// What the screen adding a feed to a folder does meanwhile.
struct RBFolderAddHost {
    std::function<void(bool)> setInteractionEnabled;
    std::function<void(RBToastKind, const std::string&)> show;
};

// Picks a folder that does not hold the feed yet and adds the feed to it off
// the main thread; completion(folder, cancelled, ok) on the main queue.
// present stands for the picker (the router's by default).
void selectedAddAggregateFromPicker(
    const std::shared_ptr<RBSourceItem>& feed, const std::shared_ptr<RBSourceManager>& manager, RBFolderAddHost host,
    std::function<void(const std::shared_ptr<RBSourceAggregateItem>&, bool, bool)> completion,
    std::function<bool(std::function<bool(const RBRssPtr&)>, RBInterestClipPicked)> present = {});

}  // namespace lunvex::ui
