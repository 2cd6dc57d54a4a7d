#pragma once
// RBSearchController: the search controller of a searchable screen. Holds
// the bar (a search entry in a search bar on GTK), the results controller,
// the presentation state, the activation gate and counter; the steps of a
// presentation are told to its delegate. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Color.h"
#include "graphics/Image.h"
#include "ui/Controls.h"
#include "ui/TableView.h"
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
    // Declared for screens; the controller never sends it.
    virtual void RB_presentSearchController(RBSearchController&) {}
    virtual void RB_updateSearchResultsForSearchController(RBSearchController&) {}
    virtual pf::ui::ViewController* RB_searchControllerParent(RBSearchController&) { return nullptr; }
};

// The results list of a search: a plain table whose data source and delegate
// the list screens take over.
class RBSearchResultsController : public pf::ui::ViewController {
public:
    explicit RBSearchResultsController(long position) : position_(position) {}
    std::string className() const override { return "RBSearchResultsController"; }
    // Made on first read.
    const std::shared_ptr<pf::ui::TableView>& tableView();
    std::weak_ptr<RBSearchController> searchController;
    // Extended-layout insets for the bar's position; nothing here.
    virtual void fixAdjustsScrollViewInsets() {}
    // The host screen will appear or did appear.
    virtual void svWillAppear() { ++appearances_; }
    virtual void svDidAppear() {}
    // The host's theme colours changed: results follow them.
    virtual void updateBackground(pf::ui::ViewController& host) {
        (void)host;
        ++themeUpdates_;
    }
    int themeUpdateCount() const { return themeUpdates_; }
    int appearanceCount() const { return appearances_; }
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
    std::shared_ptr<pf::ui::TableView> table_;
    int appearances_ = 0;
    int themeUpdates_ = 0;
};

// The strip over the status-bar area above a presented bar: a plain view
// that takes the bar's colour.
class RBSearchBarMSView : public pf::ui::View {
public:
    using pf::ui::View::View;
    std::string className() const override { return "RBSearchBarMSView"; }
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

    // Theme colours of the bar for the host screen: the search tint, the bar
    // colour (forced, or the theme's translucent or opaque one) and the
    // placeholder colour.
    void updateBackground(pf::ui::ViewController& host);
    // Forced translucency and bar colour (unset: the theme's opaque colour,
    // as desktop bars are not translucent).
    std::optional<bool> searchBarTranslucent;
    std::optional<pf::graphics::Color> searchBarTintColor;
    const std::optional<pf::graphics::Color>& searchBarBgColor() const { return barBgColor_; }
    // Set by hosts on a theme change; the host's next appearance applies the colours again.
    bool lastUpdatBg = false;
    // The last applied bar background (an image of the bar colour at the bar's size).
    const std::optional<pf::graphics::Image>& searchBarBg() const { return barBg_; }
    // Puts the kept bar colour and background image back on the bar.
    void updateSearchBarBackgroundImage();
    // The text field's background: the colour (white when unset) in a rounded
    // rectangle of the view's width by 34, corner radius 12.
    void setSearchBarTextFieldBackgroundColor(std::optional<pf::graphics::Color> color);
    const std::optional<pf::graphics::Image>& searchFieldBackgroundImage() const { return fieldBg_; }
    // Our entry has no cancel button of its own: nothing to colour.
    void updateSearchBarCancelButtonTintColor() {}
    // The keyboard appearance of the settings (1 dark, 2 light), kept for the bar.
    std::int64_t keyboardAppearance() const { return keyboardAppearance_; }
    // The strip over the status-bar area; made on first use.
    const std::shared_ptr<RBSearchBarMSView>& statusCover();
    static constexpr double kStatusCoverHeight = 36;
    // The status bar's frame (zero on the desktop without one).
    pf::Rect _StatusBarFrame() const;
    // A subclass's style class for the view; unset gives "bgView".
    virtual std::optional<std::string> customCasClass() const { return std::nullopt; }
    pf::ui::StatusBarStyle preferredStatusBarStyle() const override;

    // The host screen's appearance: the results hear it; while active the bar's
    // colours are put back.
    void svWillAppear();
    void svDidAppear();
    // Resigns the bar's focus; YES when it had or could give it up.
    bool hideKeyboard();
    // While the results are dragged: hides the keyboard when active with text.
    bool dragResultTableViewAutoHideKeyBoard();
    // The screen that defines the presentation context (set by the host).
    std::weak_ptr<pf::ui::ViewController> presentationContext;

    void startUse();
    void StopUse();
    // True while the bar takes input.
    bool isDisableFocus() const { return focusEnable_; }
    void searchText(const std::string& text);
    pf::ui::ViewController* parentContentVC();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void coverTakesBarColor();
    std::optional<pf::graphics::Image> barBg_;
    std::optional<pf::graphics::Image> fieldBg_;
    std::int64_t keyboardAppearance_ = 0;
    std::shared_ptr<RBSearchBarMSView> statusCover_;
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
    std::optional<pf::graphics::Color> barBgColor_;
};

}  // namespace lunvex::ui
