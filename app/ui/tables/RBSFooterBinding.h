#pragma once
// RBSFooterBinding: drives a load-more footer from its list's scroll view and
// shows the footer's mask over the list. Reaching the bottom edge starts a
// pull; each push past it (GTK's overshoot, or a drag beyond the end) pulls
// further; when the pushes stop for kReleaseDelay the pull is released and
// the footer loads (or runs its mask action). While the footer has a mask,
// a band over the list shows its text and the list fades as the footer
// says. The scroll view's edge handler belongs to the binding. Main thread
// only; the binding holds the list and the footer weakly.
#include <cstdint>
#include <memory>

#include "app/ui/tables/RBSFooter.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace lunvex::ui {

class RBSFooterBinding : public std::enable_shared_from_this<RBSFooterBinding> {
public:
    static constexpr double kOvershootStep = 0.15;
    static constexpr double kReleaseDelay = 0.35;

    static std::shared_ptr<RBSFooterBinding> attach(const std::shared_ptr<RBSFooter>& footer,
                                                    const std::shared_ptr<pf::ui::ScrollView>& list);
    ~RBSFooterBinding();

    // The edge events (the scroll view's handler calls them).
    void bottomReached();
    void overshot();
    void released();
    // The band over the list (made on first use, beside the list in its superview).
    const std::shared_ptr<pf::ui::Label>& maskView();
    // Copies the footer's mask and fade onto the views.
    void syncMask();
    void detach();

private:
    void armRelease();
    void watchMask();
    std::weak_ptr<RBSFooter> footer_;
    std::weak_ptr<pf::ui::ScrollView> list_;
    std::shared_ptr<pf::ui::Label> mask_;
    std::uint64_t releaseTimer_ = 0;
    std::uint64_t maskTick_ = 0;
};

}  // namespace lunvex::ui
