#pragma once
// RBEmptySource: the placeholder of a source list whose source cannot be
// shown ("订阅源不可用", a back button). It shows only while shouldDisplay is
// set; setting it attaches the placeholder to the scroll view that last
// asked and has that view ask again. The button runs the actionBlock the
// screen sets. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "app/ui/framework/placeholder/RBEmptyData.h"

namespace lunvex::ui {

class RBEmptySource : public RBEmptyData {
public:
    std::string className() const override { return "RBEmptySource"; }
    std::optional<std::string> titleForEmptyTitle() override;
    std::optional<std::string> buttonTitleForState(unsigned state) override;
    // The image asset (the status page's icon).
    std::string imageName() const { return "nodata-icon"; }

    // Whether the placeholder shows for the scroll view asking; it is kept as handleView.
    bool shouldDisplayFor(pf::ui::ScrollView& scrollView);
    bool shouldDisplay() const { return shouldDisplay_; }
    void setShouldDisplay(bool on);
    std::shared_ptr<pf::ui::ScrollView> handleView() const { return handleView_.lock(); }
    void setHandleView(const std::shared_ptr<pf::ui::ScrollView>& view) { handleView_ = view; }
    void reload() {}

private:
    std::weak_ptr<pf::ui::ScrollView> handleView_;
    bool shouldDisplay_ = false;
};

}  // namespace lunvex::ui
