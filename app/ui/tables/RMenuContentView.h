#pragma once
// RMenuContentView: the content of the reader's edit balloon: four round
// colour buttons, four command buttons and a close button. A button's tag
// gives the event code its owner hears: tags 0–3 are the colours 0–3, tags
// 10–13 the commands 4–7 and tag 4 (the close button) is 8; any other tag
// is −1. Built in code under its interface file's name. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "graphics/Color.h"
#include "ui/Controls.h"

namespace lunvex::ui {

// A round colour button: white ring while selected.
class RRBUTTON : public pf::ui::Button {
public:
    explicit RRBUTTON(pf::Rect frame = {});
    std::string className() const override { return "RRBUTTON"; }
    // Also draws or drops the ring.
    void setSelected(bool selected);
};

// A command button: rounded, grey outline, clear background.
class RLBUTTON : public pf::ui::Button {
public:
    explicit RLBUTTON(pf::Rect frame = {});
    std::string className() const override { return "RLBUTTON"; }
};

class RMenuContentView;

class RMenuContentViewDelegate {
public:
    virtual ~RMenuContentViewDelegate() = default;
    virtual void RMenuContentView_didAction(RMenuContentView& view, long event) = 0;
};

class RMenuContentView : public pf::ui::View {
public:
    static constexpr double kWidth = 244, kHeight = 88;
    static std::shared_ptr<RMenuContentView> create();
    RMenuContentView() : pf::ui::View(pf::makeRect(0, 0, kWidth, kHeight)) {}
    std::string className() const override { return "RMenuContentView"; }

    const std::shared_ptr<pf::ui::Button>& btnClose() const { return btnClose_; }
    const std::shared_ptr<RRBUTTON>& rbtn(std::size_t i) const { return rbtns_.at(i); }
    // Not retained.
    RMenuContentViewDelegate* delegate = nullptr;

    // The colour buttons' backgrounds (a missing element: no colour).
    void setLineColors(const std::vector<pf::graphics::Color>& colors);
    // 0–3 select that colour alone; other codes change nothing.
    void setSelectedColorEvent(long event);
    static long eventFromBtnTag(long tag);
    void buttonAction(pf::ui::Button& button);

private:
    void build();
    std::shared_ptr<pf::ui::Button> btnClose_;
    std::vector<std::shared_ptr<RRBUTTON>> rbtns_;
    std::vector<std::shared_ptr<RLBUTTON>> commands_;
};

}  // namespace lunvex::ui
