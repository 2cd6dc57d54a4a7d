#pragma once
// RBSearchScopeView: the scope selector above a list's search results, one
// segment per scope title. Rebuilding the segments never reports a change;
// only the user's pick does, with the title (none outside the titles) and
// the index. The display draws the segments from titles() and selected() and
// hands the user's picks to segmentCtlChanged. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lunvex::ui {

class RBSearchScopeView {
public:
    using ScopeChanged = std::function<void(RBSearchScopeView&, const std::optional<std::string>& title, long index)>;

    static std::string ReuseIdentifier() { return "RBSearchScopeView"; }
    static double DefaultHeight() { return 44; }

    void setScopeTitles(const std::vector<std::string>& titles, long defaultSelected);
    void setScopeChanged(ScopeChanged block) { scopeChanged_ = std::move(block); }
    // The segment control's value-changed action.
    void segmentCtlChanged(long index);

    const std::vector<std::string>& titles() const { return scopes_; }
    long selected() const { return selected_; }
    bool fc() const { return fc_; }
    // Called when the segments were rebuilt (the display redraws them).
    std::function<void(RBSearchScopeView&)> segmentsChanged;

private:
    std::vector<std::string> scopes_;
    ScopeChanged scopeChanged_;
    long selected_ = 0;
    bool fc_ = false;
};

}  // namespace lunvex::ui
