#pragma once
// pf::ui::SplitViewController: a primary column beside a secondary one, with
// a movable divider (Gtk::Paned on GTK). Hiding the primary makes it
// disappear; showing it again makes it appear. Main thread only.
#include <memory>
#include <vector>

#include "ui/View.h"
#include "ui/ViewController.h"

namespace pf::ui {

enum class SplitDisplayMode { Automatic, SecondaryOnly, OneBesideSecondary, OneOverSecondary };

class SplitView : public View {
public:
    explicit SplitView(SplitViewController* owner) : owner_(owner) {}
    SplitViewController* splitViewController() const { return owner_; }
    void layoutSubviews() override;
    void detachOwner() { owner_ = nullptr; }

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    SplitViewController* owner_;
};

class SplitViewController : public ViewController {
public:
    ~SplitViewController() override;
    std::string className() const override { return "UISplitViewController"; }

    // [primary, secondary].
    const std::vector<ViewControllerPtr>& viewControllers() const { return columns_; }
    void setViewControllers(std::vector<ViewControllerPtr> controllers);
    ViewControllerPtr primary() const { return columns_.empty() ? nullptr : columns_[0]; }
    ViewControllerPtr secondary() const { return columns_.size() < 2 ? nullptr : columns_[1]; }

    SplitDisplayMode preferredDisplayMode() const { return preferredMode_; }
    void setPreferredDisplayMode(SplitDisplayMode mode);
    SplitDisplayMode displayMode() const;
    bool isPrimaryHidden() const { return displayMode() == SplitDisplayMode::SecondaryOnly; }
    void showPrimary() { setPreferredDisplayMode(SplitDisplayMode::OneBesideSecondary); }
    void hidePrimary() { setPreferredDisplayMode(SplitDisplayMode::SecondaryOnly); }
    double preferredPrimaryColumnWidth() const { return primaryWidth_; }
    void setPreferredPrimaryColumnWidth(double width);
    // The divider moved (from the peer).
    void primaryWidthChanged(double width) { primaryWidth_ = width; }
    bool isCollapsed() const { return collapsed_; }
    void setCollapsed(bool collapsed) { collapsed_ = collapsed; }

    void loadView() override;
    std::vector<ViewControllerPtr> childrenForAppearance() const override;

private:
    std::vector<ViewControllerPtr> columns_;
    SplitDisplayMode preferredMode_ = SplitDisplayMode::Automatic;
    double primaryWidth_ = 320;
    bool collapsed_ = false;
};

}  // namespace pf::ui
