#include "app/ui/sources/picker/RBSelectInterestClip.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/router/RBPresentation.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/picker/RBSourceItemPickerController.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

bool RouterToSelectInterestClip(std::function<bool(const RBRssPtr&)> leaveOut, RBInterestClipPicked completion) {
    auto picker = RBSourceItemPickerController::SelectInterestClipController(
        [completion](std::uint64_t, const std::optional<RBPickerResult>& result, bool cancelled,
                     RBSIPickerData::Finish finish) {
            auto folder = result ? std::dynamic_pointer_cast<RBSourceAggregateItem>(result->folder) : nullptr;
            std::function<void(bool)> dismiss = finish ? finish : RBSIPickerData::Finish([](bool) {});
            if (completion)
                completion(folder, cancelled || !folder, dismiss);
            else
                dismiss(true);
        });
    if (leaveOut) picker->setFilterAggregates(std::move(leaveOut));
    if (shell::RBRouter::PresentViewController(shell::RBPresented::withScreen(picker), true, {})) return true;
    if (completion) completion(nullptr, true, [](bool) {});
    return false;
}

bool RouterToCreateInterestClipViewController(
    std::function<void(std::uint64_t, bool cancelled, std::function<void(bool)> finish)> completion) {
    auto picker = RBSourceItemPickerController::CreateInterestClipController(
        [completion](std::uint64_t mode, const std::optional<RBPickerResult>&, bool cancelled,
                     RBSIPickerData::Finish finish) {
            std::function<void(bool)> done = finish ? finish : RBSIPickerData::Finish([](bool) {});
            if (completion)
                completion(mode, cancelled, done);
            else
                done(true);
        });
    return shell::RBRouter::PresentViewController(shell::RBPresented::withScreen(picker), true, {});
}

void selectedAddAggregateFromPicker(
    const std::shared_ptr<RBSourceItem>& feed, const std::shared_ptr<RBSourceManager>& manager, RBFolderAddHost host,
    std::function<void(const std::shared_ptr<RBSourceAggregateItem>&, bool, bool)> completion,
    std::function<bool(std::function<bool(const RBRssPtr&)>, RBInterestClipPicked)> present) {
    if (!feed || !manager) {
        if (completion) completion(nullptr, true, false);
        return;
    }
    const bool wasSubscribed = feed->bsubscribe();
    // Folders that hold the feed already are not offered.
    auto leaveOut = [feed](const RBRssPtr& s) {
        auto folder = std::dynamic_pointer_cast<RBSourceAggregateItem>(s);
        return folder && folder->containsSource(feed);
    };
    auto picked = [feed, manager, host, completion, wasSubscribed](const std::shared_ptr<RBSourceAggregateItem>& folder,
                                                                  bool cancelled, std::function<void(bool)> dismiss) {
        if (!folder || cancelled) {
            if (dismiss) dismiss(true);
            if (completion) completion(nullptr, true, false);
            return;
        }
        if (host.setInteractionEnabled) host.setInteractionEnabled(false);
        corvik::QXDispatch::ASYN_UIBg([feed, manager, folder, host, completion, wasSubscribed] {
            manager->addRSSWebPluginSourceItems(
                {feed}, folder,
                [folder, host, completion, wasSubscribed](const RBSourceAggregateItemPtr&, std::int64_t added,
                                                          std::int64_t, std::int64_t failed, bool ok) {
                    corvik::QXDispatch::ASYN_MainForce([folder, host, completion, wasSubscribed, added, failed, ok] {
                        if (host.setInteractionEnabled) host.setInteractionEnabled(true);
                        bool result = false;
                        RBToastKind kind = RBToastKind::Failure;
                        std::string text = "添加失败";
                        if (!ok) {
                        } else if (added > 0) {
                            kind = RBToastKind::Success, text = wasSubscribed ? "添加成功" : "订阅成功", result = true;
                        } else if (failed <= 0) {
                            kind = RBToastKind::Information, text = "已经添加", result = true;
                        }
                        if (host.show) host.show(kind, yw::localized(text));
                        if (completion) completion(folder, false, result);
                    });
                });
        });
        if (dismiss) dismiss(true);
    };
    if (present)
        present(leaveOut, picked);
    else
        RouterToSelectInterestClip(leaveOut, picked);
}

}  // namespace lunvex::ui
