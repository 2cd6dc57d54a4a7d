#pragma once
// FloatPanView: the small floating message panel a screen shows at its top
// right (icon, short text, close button, tap area). It slides in from the
// right edge of the screen's root view below the navigation bar (or a short
// top bar), may hide itself after a delay and slides out when closed. One per
// screen, found by its tag. Main thread only; the safe* forms hop there.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "graphics/Image.h"
#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

// Action codes given to the tap block.
enum FPVAction : long { kFPVTapWithClose = 0, kFPVClose = 1, kFPVTapIconOnly = 2 };

class FloatPanView : public pf::ui::View {
public:
    using TapBlock = std::function<bool(FloatPanView&, long action)>;
    static std::shared_ptr<FloatPanView> create();
    explicit FloatPanView(pf::Rect frame = {});
    ~FloatPanView() override;
    std::string className() const override { return "FloatPanView"; }

    static constexpr long kTag = 100869;
    static constexpr double kRestHeight = 40, kSlideHeight = 44, kMeasureWidth = 120;

    std::shared_ptr<pf::ui::Label> textLabel;
    std::shared_ptr<pf::ui::ImageView> headerImageView;
    std::shared_ptr<pf::ui::Button> closeBtn, tapBtn;
    // The two spaces around the text.
    double textLeadingLC = 8, textBtnTrailingLC = 28;

    pf::Size radioSize{0, 0};
    unsigned rectCorner = 0;
    std::optional<double> numberY;

    void addTapBlock(TapBlock block) { tapBlock_ = std::move(block); }
    bool hasTapBlock() const { return static_cast<bool>(tapBlock_); }
    void updateImage(const std::optional<pf::graphics::Image>& image, const std::optional<std::string>& text);
    void updateFPViewMessage(const std::optional<std::string>& text);
    void updateFPViewImage(const std::optional<pf::graphics::Image>& image);
    void setFPViewTintColor(std::optional<pf::graphics::Color> tint, std::optional<pf::graphics::Color> text);
    void updateLayerFillColor(std::optional<pf::graphics::Color> color);
    pf::graphics::Color fillColor() const { return fill_; }
    double fitWidth(bool hasIcon, const std::optional<std::string>& text) const;
    void hidePan() { hidePan(true); }
    void hidePan(bool animated);
    void tapButtonAction();
    void closeButtonAction();
    bool private_exblock(long action);

    // Pending delayed hides are dropped by bumping this.
    std::uint64_t hideGeneration = 0;
    void scheduleHide(double delay);
    void layoutSubviews() override;
    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;
    void willMoveToSuperview(pf::ui::View* newSuperview) override;

private:
    void build();
    TapBlock tapBlock_;
    pf::graphics::Color fill_ = pf::graphics::Color::clear();
    std::optional<pf::graphics::Image> image_;
    std::optional<std::string> text_;
};

// The panel operations of a screen (on its root view).
std::shared_ptr<FloatPanView> autoAddFPView(pf::ui::ViewController& controller, const std::optional<std::string>& text,
                                            const std::optional<pf::graphics::Image>& icon, bool animated,
                                            std::optional<double> dismiss,
                                            std::function<void(FloatPanView&)> config = {},
                                            FloatPanView::TapBlock tapBlock = {});
void safeAutoAddFPView(pf::ui::ViewController& controller, std::optional<std::string> text,
                       std::optional<pf::graphics::Image> icon, bool animated, std::optional<double> dismiss,
                       std::function<void(FloatPanView&)> config = {}, FloatPanView::TapBlock tapBlock = {});
std::shared_ptr<FloatPanView> getFPView(pf::ui::ViewController& controller);
double getFPViewY(pf::ui::ViewController& controller);
void hideFPView(pf::ui::ViewController& controller, bool animated);
void safeHideFPView(pf::ui::ViewController& controller, bool animated);
void updateFPViewMessage(pf::ui::ViewController& controller, const std::optional<std::string>& text);
void updateFPViewImage(pf::ui::ViewController& controller, const std::optional<pf::graphics::Image>& image);

}  // namespace lunvex::ui
