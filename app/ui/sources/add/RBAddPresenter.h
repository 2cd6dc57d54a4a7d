#pragma once
// RBAddPresenter: what the add screens' controllers ask of the screen that
// shows them: toasts, sheets, confirmations, the folder picker, text input,
// the touch lock and navigation. The screen implements it over the shell's
// feedback helpers; tests implement it to record and answer. Called on the
// main thread, except toast, which may come from any thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/sources/RBToastKind.h"

namespace lunvex {

class RBSourceAggregateItem;
class RBSourceItem;
class RBAddOption;

class RBAddPresenter {
public:
    virtual ~RBAddPresenter() = default;
    virtual void toast(RBToastKind kind, const std::string& text) = 0;
    // The sheet adds "Cancel"; tapped gets 0 for cancel, 2 onward for titles.
    virtual void actionSheet(const std::vector<std::string>& titles, std::function<void(long)> tapped) = 0;
    // answer(true) for the confirming button.
    virtual void confirm(const std::string& title, const std::string& message, const std::string& confirmTitle,
                         std::function<void(bool)> answer) = 0;
    // (folder, cancelled, dismiss): dismiss(true) closes the picker.
    using FolderPicked = std::function<void(const std::shared_ptr<RBSourceAggregateItem>&, bool,
                                            std::function<void(bool)>)>;
    virtual void selectInterestClip(FolderPicked picked) = 0;
    // answer(none) when cancelled.
    virtual void inputText(const std::string& title, std::function<void(std::optional<std::string>)> answer) = 0;
    virtual void setUserInteractionEnabled(bool enabled) = 0;
    // The subscribe/detail screen of a source for a candidate.
    virtual void openSourceDetail(const std::shared_ptr<RBSourceItem>& source,
                                  const std::shared_ptr<RBAddOption>& option) = 0;
};

}  // namespace lunvex
