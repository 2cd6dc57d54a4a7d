#pragma once
// RBNavLoadedResult: the small rounded banner a screen puts in its navigation
// bar as the title view to show a result text ("12 feeds found"). Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace lunvex::ui {

class RBNavLoadedResult : public pf::ui::View {
public:
    static std::shared_ptr<RBNavLoadedResult> create(pf::Rect frame = pf::makeRect(0, 0, 180, 30));
    explicit RBNavLoadedResult(pf::Rect frame) : pf::ui::View(frame) {}
    std::string className() const override { return "RBNavLoadedResult"; }

    std::shared_ptr<pf::ui::View> bgView;
    std::shared_ptr<pf::ui::Label> label;
    std::shared_ptr<pf::ui::Button> button;
    std::function<void(RBNavLoadedResult&, pf::ui::Control& sender)> hitActionBlock;
    void hitAction(pf::ui::Control& sender) {
        if (hitActionBlock) hitActionBlock(*this, sender);
    }
    void layoutSubviews() override;

private:
    void awakeFromNib();
};

}  // namespace lunvex::ui
