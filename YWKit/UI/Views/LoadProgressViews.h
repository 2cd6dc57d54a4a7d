#pragma once
// The kit's three indeterminate loading indicators, drawn with cairo and
// turned on a pf::ui::DisplayLink: HemicycleLoadProgressView (a quarter arc
// over a grey ring), LoadProgressView (a circle whose stroke grows and
// shrinks while it turns, optionally changing colour every second) and
// ArcLoadProgressView (a growing and shrinking arc around a play triangle).
// Every layout pass reinstalls the animation. Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "graphics/Color.h"
#include "ui/Animator.h"
#include "ui/View.h"

typedef struct _cairo cairo_t;

namespace yw {

// What one frame of an indicator shows: the view's turn and the stroke's part.
struct QXLoadFrame {
    double rotation = 0;    // radians
    double strokeStart = 0;  // 0…1 of the path
    double strokeEnd = 1;
};

class QXLoadProgressBase : public pf::ui::View {
public:
    explicit QXLoadProgressBase(pf::Rect frame, double duration, double width);
    ~QXLoadProgressBase() override;
    double animationDuration;
    double progressWidth;
    // Reinstalls the animation on application activation (the owner calls this once).
    void addNotificationObserver();
    // The state at t seconds into the animation.
    virtual QXLoadFrame frameAt(double t) const = 0;
    const QXLoadFrame& currentFrame() const { return frame_; }
    bool isAnimating() const { return link_ != nullptr; }
    void layoutSubviews() override;
    void addAnimation();

protected:
    // The stroked path's arc: centre, radius, start and end angle (increasing).
    struct Arc {
        double radius, start, end;
        bool clockwise = true;
    };
    virtual Arc arc() const = 0;
    void strokeArc(cairo_t* cr, const pf::graphics::Color& color) const;
    // The stroke colour is taken when the shape is first made.
    std::optional<pf::graphics::Color> strokeColor_;

private:
    std::unique_ptr<pf::ui::DisplayLink> link_;
    double start_ = -1;
    QXLoadFrame frame_;
    std::uint64_t observer_ = 0;
};

class HemicycleLoadProgressView : public QXLoadProgressBase {
public:
    explicit HemicycleLoadProgressView(pf::Rect frame = {});
    std::string className() const override { return "HemicycleLoadProgressView"; }
    pf::graphics::Color progressColor = pf::graphics::Color::rgb(1, 0, 0);
    pf::graphics::Color progressBackgroundColor = pf::graphics::Color::grey(0.5);
    bool clockwise = true;
    QXLoadFrame frameAt(double t) const override;
    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;

protected:
    Arc arc() const override;
};

class LoadProgressView : public QXLoadProgressBase {
public:
    explicit LoadProgressView(pf::Rect frame = {});
    ~LoadProgressView() override;
    std::string className() const override { return "LoadProgressView"; }
    std::vector<pf::graphics::Color> progressColors{pf::graphics::Color::grey(1.0 / 3)};
    QXLoadFrame frameAt(double t) const override;
    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;
    void layoutSubviews() override;
    // Picks a random colour of the list (an empty list keeps the colour).
    void changeProgressColor();
    bool hasTimer() const { return timer_ != 0; }
    const std::optional<pf::graphics::Color>& strokeColor() const { return strokeColor_; }

protected:
    Arc arc() const override;

private:
    std::uint64_t timer_ = 0;
    void scheduleColorChange();
};

class ArcLoadProgressView : public QXLoadProgressBase {
public:
    explicit ArcLoadProgressView(pf::Rect frame = {});
    std::string className() const override { return "ArcLoadProgressView"; }
    pf::graphics::Color progressColor = pf::graphics::Color::rgb(1, 0, 0);
    QXLoadFrame frameAt(double t) const override;
    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;
    // Square views only: the play triangle's corners.
    std::optional<std::vector<pf::Point>> playTriangle() const;

protected:
    Arc arc() const override;
};

}  // namespace yw
