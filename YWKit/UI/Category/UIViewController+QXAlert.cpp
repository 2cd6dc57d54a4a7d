#include "YWKit/UI/Category/UIViewController+QXAlert.h"

#include "foundation/dispatch/DispatchQueue.h"
#include "ui/SplitViewController.h"
#include "ui/View.h"

namespace yw {

namespace uiviewcontroller_qxalert_detail {

struct Request {
    std::optional<std::string> title, message, cancel, destructive;
    std::vector<std::string> others;
    QXAlertTapBlock tap;
};

std::shared_ptr<pf::ui::AlertController> build(const Request& r, pf::ui::AlertStyle style) {
    auto alert = pf::ui::AlertController::create(r.title.value_or(""), r.message.value_or(""), style);
    auto tap = std::make_shared<QXAlertTapBlock>(r.tap);
    auto add = [&](const std::string& title, pf::ui::AlertActionStyle actionStyle, long index) {
        alert->addAction(std::make_shared<pf::ui::AlertAction>(title, actionStyle, [tap, index](pf::ui::AlertAction& a) {
            if (*tap) (*tap)(a, index);
        }));
    };
    if (r.cancel) add(*r.cancel, pf::ui::AlertActionStyle::Cancel, 0);
    if (r.destructive) add(*r.destructive, pf::ui::AlertActionStyle::Destructive, 1);
    long index = 2;
    for (const auto& other : r.others) add(other, pf::ui::AlertActionStyle::Default, index++);
    return alert;
}

// The topmost controller presented above the receiver.
pf::ui::ViewController* topmost(pf::ui::ViewController& receiver) {
    pf::ui::ViewController* top = &receiver;
    while (auto next = top->presentedViewController()) top = next.get();
    return top;
}

}  // namespace uiviewcontroller_qxalert_detail

pf::Rect ac_sheet_centredRect(pf::Rect bounds) {
    pf::Rect r = bounds;
    if (r.size.width > 10) {
        r.origin.x = (r.size.width - 10) * 0.5;
        r.size.width = 10;
    }
    if (r.size.height > 10) {
        r.origin.y = (r.size.height - 10) * 0.5;
        r.size.height = 10;
    }
    return r;
}

QXSheetAnchorRule ac_sheet_configSheetPopover(pf::ui::ViewController& receiver, pf::ui::PopoverAnchor& popover,
                                              const pf::ui::ViewPtr& view, pf::Rect sourceRect,
                                              const QXSheetBarItem& barItem) {
    if (std::holds_alternative<pf::ui::BarButtonItemPtr>(barItem) && std::get<pf::ui::BarButtonItemPtr>(barItem)) {
        popover.sourceView.reset();
        popover.sourceRect.reset();
        popover.permitsArrow = true;
        return QXSheetAnchorRule::BarButtonItem;
    }
    if (std::holds_alternative<pf::ui::ViewPtr>(barItem) && std::get<pf::ui::ViewPtr>(barItem)) {
        const auto& item = std::get<pf::ui::ViewPtr>(barItem);
        popover.sourceView = item;
        popover.sourceRect = item->bounds();
        popover.permitsArrow = true;
        return QXSheetAnchorRule::BarItemView;
    }
    if (view) {
        popover.sourceView = view;
        popover.sourceRect = sourceRect;
        popover.permitsArrow = true;
        return QXSheetAnchorRule::AnchorView;
    }
    pf::ui::ViewPtr source = receiver.splitViewController() ? receiver.splitViewController()->view() : receiver.view();
    popover.sourceView = source;
    popover.sourceRect = ac_sheet_centredRect(source ? source->bounds() : pf::Rect{});
    popover.permitsArrow = false;
    return QXSheetAnchorRule::ReceiverView;
}

void ac_alert(const std::shared_ptr<pf::ui::ViewController>& receiver, std::optional<std::string> title,
              std::optional<std::string> message, std::optional<std::string> cancel,
              std::optional<std::string> destructive, std::vector<std::string> others, QXAlertTapBlock tapBlock) {
    using namespace uiviewcontroller_qxalert_detail;
    auto request = std::make_shared<Request>(Request{std::move(title), std::move(message), std::move(cancel),
                                                     std::move(destructive), std::move(others), std::move(tapBlock)});
    std::weak_ptr<pf::ui::ViewController> weak = receiver;
    // Always a later turn, also on the main thread.
    pf::DispatchQueue::main()->async([weak, request] {
        auto self = weak.lock();
        if (!self) return;
        auto alert = build(*request, pf::ui::AlertStyle::Alert);
        topmost(*self)->present(alert, true);
    });
}

void ac_sheet(const std::shared_ptr<pf::ui::ViewController>& receiver, std::optional<std::string> title,
              std::optional<std::string> message, std::optional<std::string> cancel,
              std::optional<std::string> destructive, std::vector<std::string> others,
              const pf::ui::ViewPtr& view, pf::Rect rect, QXSheetBarItem barItem, QXAlertTapBlock tapBlock) {
    using namespace uiviewcontroller_qxalert_detail;
    auto request = std::make_shared<Request>(Request{std::move(title), std::move(message), std::move(cancel),
                                                     std::move(destructive), std::move(others), std::move(tapBlock)});
    std::weak_ptr<pf::ui::ViewController> weak = receiver;
    pf::DispatchQueue::main()->async([weak, request, view, rect, barItem] {
        auto self = weak.lock();
        if (!self) return;
        auto sheet = build(*request, pf::ui::AlertStyle::ActionSheet);
        ac_sheet_configSheetPopover(*self, sheet->popoverPresentationController(), view, rect, barItem);
        topmost(*self)->present(sheet, true);
    });
}

}  // namespace yw
