#pragma once
// RBSourceItemPickerController: the picker as a presented screen. Its three
// ways of being made give the mode, the selection kind and the completion;
// the caller may set filters before it is shown. The list runs on
// Gtk::MultiSelection when several may be chosen. Leaving the screen in any
// way reports to the controller, which answers once. Main thread only.
#include <memory>

#include "app/shell/router/RBScreen.h"
#include "app/ui/sources/picker/RBAICViewController.h"

namespace Gtk {
class Button;
}

namespace lunvex::ui {

class RBSourceRowListView;

class RBSourceItemPickerController : public shell::RBScreen {
public:
    static std::shared_ptr<RBSourceItemPickerController> SelectSourceItemController(RBSIPickerData::Completion c);
    static std::shared_ptr<RBSourceItemPickerController> SelectInterestClipController(RBSIPickerData::Completion c);
    static std::shared_ptr<RBSourceItemPickerController> CreateInterestClipController(RBSIPickerData::Completion c);
    static std::shared_ptr<RBSourceItemPickerController> NewViewController(
        std::uint64_t mode, bool allowsMultipleSelection, RBSIPickerData::Completion completion,
        std::shared_ptr<RBSourceManager> manager = nullptr);
    ~RBSourceItemPickerController() override;

    std::string className() const override { return "RBSourceItemPickerController"; }
    std::string title() const override { return root_->title(); }
    const std::shared_ptr<RBAICViewController>& rootAACViewController() const { return root_; }
    void setFilterSources(RBAICViewController::Filter filter) { root_->filterSources = std::move(filter); }
    void setFilterAggregates(RBAICViewController::Filter filter) { root_->filterAggregates = std::move(filter); }

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    explicit RBSourceItemPickerController(std::shared_ptr<RBAICViewController> root) : root_(std::move(root)) {}
    void refresh();
    std::shared_ptr<RBAICViewController> root_;
    RBSourceRowListView* view_ = nullptr;
    Gtk::Button* done_ = nullptr;
};

}  // namespace lunvex::ui
