#pragma once
// QXLoadingProgressView: the thin page-load progress bar under a header or an
// address bar. It draws the loaded fraction and, when loading ends, waits,
// fades out and hides by itself. setProgress may be called from any thread;
// drawing, showing and hiding run on the main queue.
// RBNavLoadingView: a "downloading" label with a spinner for a bar's title view.
// qxeFPSText: the frame-rate text of the debug builds' frame-rate label.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/attributed/AttributedString.h"
#include "graphics/Color.h"
#include "graphics/Image.h"
#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace lunvex::ui {

class QXLoadingProgressView : public pf::ui::View {
public:
    explicit QXLoadingProgressView(pf::Rect frame = {});
    std::string className() const override { return "QXLoadingProgressView"; }

    void setProgress(double progress);
    void setProgress(double progress, bool animated) { (void)animated, setProgress(progress); }
    double progress() const;
    double drawProgress() const { return drawProgress_; }
    bool isFinished() const { return int(progress() * 100) == 100; }
    bool isLoading() const { return !isFinished(); }
    bool isDrawFinished() const { return int(progress() * 1000) == int(drawProgress_ * 1000); }

    pf::graphics::Color progressColor();
    void setProgressColor(pf::graphics::Color color);
    std::optional<pf::graphics::Image> progressImage;
    bool finishedAutoHide = true;

    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;
    void delayHideAnimation();
    void cancelHide() { ++hideGeneration_; }
    void hideAnimation();
    void safeUpdate();
    // Updates scheduled so far (tests).
    int updatesScheduled() const { return updates_; }

    static constexpr double kHideDelay = 0.3, kFadeDelay = 0.2, kFadeDuration = 0.75;

private:
    mutable std::mutex lock_;
    double progress_ = 0;
    double drawProgress_ = 0;
    std::optional<pf::graphics::Color> color_;
    std::uint64_t hideGeneration_ = 0;
    int updates_ = 0;
};

class RBNavLoadingView : public pf::ui::View {
public:
    static std::shared_ptr<RBNavLoadingView> create(pf::Rect frame = pf::makeRect(0, 0, 140, 30));
    explicit RBNavLoadingView(pf::Rect frame) : pf::ui::View(frame) {}
    std::string className() const override { return "RBNavLoadingView"; }
    std::shared_ptr<pf::ui::Label> label;
    std::shared_ptr<pf::ui::ActivityIndicator> indicator;

private:
    void awakeFromNib();
};

// "60 FPS": the number coloured from red (12) over orange (30) to
// yellow-green (60), the unit in white; the colour of the number.
pf::graphics::Color qxeFPSColor(float fps);
pf::AttributedString qxeFPSText(float fps);

}  // namespace lunvex::ui
