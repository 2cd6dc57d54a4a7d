#pragma once
// QXProgressHUD: the progress overlay placed over a host view: a dimmed
// bezel with a spinner, a progress value, a custom view or text only, an
// optional label and button. At most one per host view is found by
// forView(). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "graphics/Color.h"
#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace lunvex::ui {

enum class QXProgressHUDMode { Indeterminate, Determinate, CustomView, Text };

class QXProgressHUD : public pf::ui::View {
public:
    // Use make(): the overlay builds its parts once owned.
    explicit QXProgressHUD(pf::Rect frame);
    ~QXProgressHUD() override;
    std::string className() const override { return "QXProgressHUD"; }

    // A new overlay covering the host view (not yet added).
    static std::shared_ptr<QXProgressHUD> make(const pf::ui::ViewPtr& host);
    // The overlay shown on a view, or null.
    static std::shared_ptr<QXProgressHUD> forView(const pf::ui::View* host);

    QXProgressHUDMode mode() const { return mode_; }
    void setMode(QXProgressHUDMode mode);
    const std::string& labelText() const { return label_->text(); }
    void setLabelText(std::string text);
    std::shared_ptr<pf::ui::Label> label() const { return label_; }
    const std::string& detailsLabelText() const { return details_->text(); }
    void setDetailsLabelText(std::string text);
    std::shared_ptr<pf::ui::Button> button() const { return button_; }
    std::shared_ptr<pf::ui::View> bezel() const { return bezel_; }
    float progress() const { return progress_; }
    void setProgress(float progress);
    void setCustomView(pf::ui::ViewPtr view);
    pf::ui::ViewPtr customView() const { return customView_; }

    bool square = false;
    pf::Size minSize{0, 0};
    pf::Point offset{0, 0};
    // The offset that puts the bezel at the bottom edge.
    static constexpr double kMaxOffset = 1000000.0;
    bool removeFromSuperViewOnHide = true;
    pf::graphics::Color contentColor = pf::graphics::Color::grey(0.8, 0.99);
    pf::graphics::Color bezelColor = pf::graphics::Color::grey(0, 1);
    bool bezelBlurDark = true;
    // Runs once the overlay has been hidden, whoever hid it.
    std::function<void()> completionBlock;
    // Keeps an object alive while shown (the cancel target of a task).
    std::shared_ptr<void> associated;

    void showAnimated(bool animated);
    void hideAnimated(bool animated);
    // Hides after delay seconds counted from now.
    void hideAnimated(bool animated, double afterDelay);
    bool isFinished() const { return finished_; }

    void layoutSubviews() override;

private:
    void build();
    void done();

    QXProgressHUDMode mode_ = QXProgressHUDMode::Indeterminate;
    std::shared_ptr<pf::ui::View> bezel_;
    std::shared_ptr<pf::ui::Label> label_;
    std::shared_ptr<pf::ui::Label> details_;
    std::shared_ptr<pf::ui::Button> button_;
    std::shared_ptr<pf::ui::ActivityIndicator> spinner_;
    std::shared_ptr<pf::ui::ProgressView> bar_;
    pf::ui::ViewPtr customView_;
    float progress_ = 0;
    bool finished_ = false;
    std::uint64_t hideGeneration_ = 0;
};

}  // namespace lunvex::ui
