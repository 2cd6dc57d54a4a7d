#pragma once
// One-call alerts and action sheets on any view controller, with a tap block
// told the button index by role: cancel 0, destructive 1, the others 2, 3, …
// The show calls may come from any thread: the work is queued on the main
// queue, the receiver held weakly until then (a receiver gone by then shows
// nothing). Sheets are anchored so that they never lack an anchor.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/geometry/Geometry.h"
#include "ui/AlertController.h"
#include "ui/NavigationItem.h"

namespace yw {

using QXAlertTapBlock = std::function<void(pf::ui::AlertAction& action, long buttonIndex)>;
// The anchor bar item of a sheet: none, a bar button item or a view.
using QXSheetBarItem = std::variant<std::monostate, pf::ui::BarButtonItemPtr, pf::ui::ViewPtr>;

// Which anchoring rule set the popover.
enum class QXSheetAnchorRule { BarButtonItem = 1, BarItemView = 2, AnchorView = 3, ReceiverView = 4 };

void ac_alert(const std::shared_ptr<pf::ui::ViewController>& receiver, std::optional<std::string> title,
              std::optional<std::string> message, std::optional<std::string> cancel,
              std::optional<std::string> destructive, std::vector<std::string> others, QXAlertTapBlock tapBlock);

void ac_sheet(const std::shared_ptr<pf::ui::ViewController>& receiver, std::optional<std::string> title,
              std::optional<std::string> message, std::optional<std::string> cancel,
              std::optional<std::string> destructive, std::vector<std::string> others,
              const pf::ui::ViewPtr& view, pf::Rect rect, QXSheetBarItem barItem, QXAlertTapBlock tapBlock);

// Anchors a sheet's popover by the first rule that applies. pf::ui's anchor
// has no bar-item slot, so a bar button item is reported by the rule only
// (the popover keeps the centre of its window, with an arrow permitted).
QXSheetAnchorRule ac_sheet_configSheetPopover(pf::ui::ViewController& receiver, pf::ui::PopoverAnchor& popover,
                                              const pf::ui::ViewPtr& view, pf::Rect sourceRect,
                                              const QXSheetBarItem& barItem);

// The rectangle rule 4 derives from a view's bounds: 10 × 10 in the middle
// of each dimension larger than 10.
pf::Rect ac_sheet_centredRect(pf::Rect bounds);

}  // namespace yw
