#pragma once
// RBSearchController: the search controller of a searchable screen. Holds
// the bar (a search entry in a search bar on GTK), the results controller,
// the presentation state, the activation gate and counter; the steps of a
// presentation are told to its delegate. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

class RBSearchController;

class RBSearchControllerDelegate {
public:
    virtual ~RBSearchControllerDelegate() = default;
    virtual void RB_willPresentSearchController(RBSearchController&) {}
    virtual void RB_didPresentSearchController(RBSearchController&) {}
    virtual void RB_willDismissSearchController(RBSearchController&) {}
    virtual void RB_didDismissSearchController(RBSearchController&) {}
    virtual void RB_updateSearchResultsForSearchController(RBSearchController&) {}
    virtual pf::ui::ViewController* RB_searchControllerParent(RBSearchController&) { return nullptr; }
};

// The results list of a search.
class RBSearchResultsController : public pf::ui::ViewController {
public:
    explicit RBSearchResultsController(long position) : position_(position) {}
    std::string className() const override { return "RBSearchResultsController"; }
    std::vector<std::string>& searchResultDataSource() { return results_; }
    void safeReloadData() { ++reloads_; }
    void safeClean() {
        if (results_.empty()) return;
        results_.clear();
        safeReloadData();
    }
    int reloadCount() const { return reloads_; }
    long position() const { return position_; }

private:
    long position_;
    std::vector<std::string> results_;
    int reloads_ = 0;
};

enum class RBSearchBarState : long { None = 0, Requested, WillPresent, Presented, WillDismiss, Dismissed };

class RBSearchController : public pf::ui::ViewController {
public:
    RBSearchController(std::shared_ptr<RBSearchResultsController> results, long position);
    std::string className() const override { return "RBSearchController"; }

    long searchBarPostion() const { return position_; }
    unsigned long activeCount() const { return activeCount_; }
    RBSearchBarState searchBarState() const { return state_; }
    long showBeforeContextNavState() const { return showBeforeNav_; }
    bool isActive() const { return active_; }
    void setActive(bool active);
    bool hidesNavigationBarDuringPresentation = true;

    std::weak_ptr<pf::ui::ViewController> inContentViewController;
    std::weak_ptr<RBSearchControllerDelegate> rb_Delegate;
    std::function<bool(RBSearchController&)> canActiveBlock;

    const std::shared_ptr<pf::ui::SearchBar>& searchBar() const { return bar_; }
    const std::shared_ptr<RBSearchResultsController>& searchResultsVcl() const { return results_; }
    std::vector<std::string>& searchResultDataSource() { return results_->searchResultDataSource(); }
    void reloadData() { results_->safeReloadData(); }
    void hideAndClean();

    void startUse();
    void StopUse();
    // True while the bar takes input.
    bool isDisableFocus() const { return focusEnable_; }
    void searchText(const std::string& text);
    pf::ui::ViewController* parentContentVC();

    void viewDidLoad() override;

private:
    void presentSteps();
    void dismissSteps();

    std::shared_ptr<RBSearchResultsController> results_;
    std::shared_ptr<pf::ui::SearchBar> bar_;
    long position_;
    unsigned long activeCount_ = 0;
    RBSearchBarState state_ = RBSearchBarState::None;
    long showBeforeNav_ = 0;
    bool active_ = false;
    bool focusEnable_ = true;
};

}  // namespace lunvex::ui
