#pragma once
// pf::ui::Control: a view that sends actions for events (target-action as
// blocks): taps, value changes and editing. The peer (or pf::ui::test) calls
// sendActions. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/View.h"

namespace pf::ui {

enum ControlEvent : std::uint32_t {
    kControlEventTouchDown = 1u << 0,
    kControlEventTouchUpInside = 1u << 6,
    kControlEventValueChanged = 1u << 12,
    kControlEventPrimaryActionTriggered = 1u << 13,
    kControlEventEditingDidBegin = 1u << 16,
    kControlEventEditingChanged = 1u << 17,
    kControlEventEditingDidEnd = 1u << 18,
    kControlEventEditingDidEndOnExit = 1u << 19,
};

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;
    using View::View;
    std::string className() const override { return "UIControl"; }

    void addAction(std::uint32_t events, Action action) { actions_.push_back({events, std::move(action)}); }
    void removeAllActions() { actions_.clear(); }
    // Runs every action registered for any of the events (enabled controls only).
    void sendActions(std::uint32_t events);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

private:
    struct Entry {
        std::uint32_t events;
        Action action;
    };
    std::vector<Entry> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace pf::ui
