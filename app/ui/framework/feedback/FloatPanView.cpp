#include "app/ui/framework/feedback/FloatPanView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "YWKit/UI/Category/UIImage+Effects.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "corvik/QXDispatch.h"
#include "foundation/attributed/AttributedString.h"
#include "graphics/BezierPath.h"
#include "graphics/GraphicsContext.h"
#include "graphics/TextMeasurer.h"
#include "ui/MainThread.h"
#include "ui/NavigationController.h"

namespace lunvex::ui {

namespace float_pan_detail {

// The rounded rectangle with only the corners of mask rounded (1 TL, 2 TR, 4 BL, 8 BR).
pf::graphics::BezierPath outline(pf::Rect r, unsigned mask, pf::Size radii) {
    pf::graphics::BezierPath p;
    const double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    const double rad = std::min({radii.width, r.size.width / 2, r.size.height / 2});
    auto corner = [&](unsigned bit) { return (mask & bit) && rad > 0 ? rad : 0.0; };
    const double tl = corner(1), tr = corner(2), bl = corner(4), br = corner(8);
    const double pi = std::numbers::pi;
    p.moveTo({x0 + tl, y0});
    p.lineTo({x1 - tr, y0});
    if (tr > 0) p.addArc({x1 - tr, y0 + tr}, tr, -pi / 2, 0, true);
    p.lineTo({x1, y1 - br});
    if (br > 0) p.addArc({x1 - br, y1 - br}, br, 0, pi / 2, true);
    p.lineTo({x0 + bl, y1});
    if (bl > 0) p.addArc({x0 + bl, y1 - bl}, bl, pi / 2, pi, true);
    p.lineTo({x0, y0 + tl});
    if (tl > 0) p.addArc({x0 + tl, y0 + tl}, tl, pi, 3 * pi / 2, true);
    p.close();
    return p;
}

// The resting frame: top at y, right edge on the root's right edge.
pf::Rect restFrame(const pf::ui::View& root, double y, double width) {
    return pf::makeRect(root.bounds().size.width - width, y, width, FloatPanView::kRestHeight);
}

}  // namespace float_pan_detail

std::shared_ptr<FloatPanView> FloatPanView::create() {
    auto p = std::make_shared<FloatPanView>();
    p->build();
    return p;
}

FloatPanView::FloatPanView(pf::Rect frame) : pf::ui::View(frame) {}

FloatPanView::~FloatPanView() {
    tapBlock_ = nullptr;
    ++hideGeneration;
}

void FloatPanView::build() {
    setFrame(pf::makeRect(0, 0, 120, kRestHeight));
    textLabel = std::make_shared<pf::ui::Label>(pf::Rect{}, "");
    textLabel->setFont(pf::graphics::Font::systemFont(13));
    headerImageView = std::make_shared<pf::ui::ImageView>();
    closeBtn = std::make_shared<pf::ui::Button>();
    closeBtn->setImageName(ThemeIcons::iconName("site_stop"));
    tapBtn = std::make_shared<pf::ui::Button>();
    // Neither button draws a frame: the panel is their background.
    closeBtn->addStyleClass("flat");
    tapBtn->addStyleClass("flat");
    addSubview(headerImageView);
    addSubview(textLabel);
    addSubview(tapBtn);
    addSubview(closeBtn);
    std::weak_ptr<FloatPanView> weak = std::static_pointer_cast<FloatPanView>(shared_from_this());
    tapBtn->addAction(pf::ui::kControlEventPrimaryActionTriggered, [weak](pf::ui::Control&) {
        if (auto s = weak.lock()) s->tapButtonAction();
    });
    closeBtn->addAction(pf::ui::kControlEventPrimaryActionTriggered, [weak](pf::ui::Control&) {
        if (auto s = weak.lock()) s->closeButtonAction();
    });
    addStyleClass("FloatPanView");
}

void FloatPanView::layoutSubviews() {
    const auto b = bounds();
    const double icon = 20;
    headerImageView->setFrame(pf::makeRect(8, (b.size.height - icon) / 2, icon, icon));
    double left = textLeadingLC > 0 && !headerImageView->image().isNull() ? 8 + textLeadingLC : textLeadingLC;
    textLabel->setFrame(pf::makeRect(left, 0, std::max(0.0, b.size.width - left - textBtnTrailingLC), b.size.height));
    closeBtn->setFrame(pf::makeRect(b.size.width - 28, (b.size.height - 24) / 2, 24, 24));
    tapBtn->setFrame(pf::makeRect(0, 0, std::max(0.0, b.size.width - 28), b.size.height));
    setNeedsDisplay();
}

void FloatPanView::willMoveToSuperview(pf::ui::View* newSuperview) {
    // Leaving its screen releases the tap block.
    if (!newSuperview) tapBlock_ = nullptr;
}

void FloatPanView::updateLayerFillColor(std::optional<pf::graphics::Color> color) {
    // The outline is drawn in the fill colour; the view's own background stays clear.
    fill_ = color.value_or(pf::graphics::Color::white());
    setNeedsDisplay();
}

void FloatPanView::updateImage(const std::optional<pf::graphics::Image>& image, const std::optional<std::string>& text) {
    auto parent = superview();
    std::optional<pf::graphics::Color> bg = parent ? parent->backgroundColor() : std::nullopt;
    updateLayerFillColor(bg.value_or(pf::graphics::Color::white()));
    image_ = image;
    text_ = text;
    headerImageView->setImage(image.value_or(pf::graphics::Image{}));
    textLabel->setText(text.value_or(""));
    bool icon = image && !image->isNull(), words = text && !text->empty();
    if (icon && words) {
        textLeadingLC = 28, textBtnTrailingLC = 28;
        tapBtn->setHidden(false), closeBtn->setHidden(false);
    } else if (icon) {
        textLeadingLC = 0, textBtnTrailingLC = 0;
        tapBtn->setHidden(false), closeBtn->setHidden(true);
    } else if (words) {
        textLeadingLC = 8, textBtnTrailingLC = 28;
        tapBtn->setHidden(false), closeBtn->setHidden(false);
    } else {
        textLeadingLC = 0;
        tapBtn->setHidden(true), closeBtn->setHidden(false);
    }
    setNeedsLayout();
}

void FloatPanView::updateFPViewMessage(const std::optional<std::string>& text) { updateImage(image_, text); }
void FloatPanView::updateFPViewImage(const std::optional<pf::graphics::Image>& image) { updateImage(image, text_); }

void FloatPanView::setFPViewTintColor(std::optional<pf::graphics::Color> tint, std::optional<pf::graphics::Color> text) {
    if (text) textLabel->setTextColor(*text);
    if (tint && !headerImageView->image().isNull()) {
        headerImageView->setImage(yw::qx_imageWithTintColor(headerImageView->image(), yw::KitColor(*tint)));
    }
}

double FloatPanView::fitWidth(bool hasIcon, const std::optional<std::string>& text) const {
    if (!text || text->empty()) return hasIcon ? 36 : 32;
    // A text wider than the measuring width wraps within it: it counts as that width.
    pf::graphics::TextMeasurer m(pf::AttributedString(*text), 0, textLabel->font());
    double w = std::min(kMeasureWidth, m.size().width);
    return w + 8 + (hasIcon ? 16 : 8) + 32;
}

bool FloatPanView::private_exblock(long action) { return tapBlock_ ? tapBlock_(*this, action) : true; }

void FloatPanView::tapButtonAction() {
    if (private_exblock(closeBtn->isHidden() ? kFPVTapIconOnly : kFPVTapWithClose)) hidePan(true);
}

void FloatPanView::closeButtonAction() {
    if (private_exblock(kFPVClose)) hidePan(true);
}

void FloatPanView::scheduleHide(double delay) {
    std::uint64_t generation = ++hideGeneration;
    std::weak_ptr<FloatPanView> weak = std::static_pointer_cast<FloatPanView>(shared_from_this());
    corvik::QXDispatch::ASYN_After(delay, [weak, generation] {
        if (auto s = weak.lock(); s && s->hideGeneration == generation) s->hidePan(true);
    });
}

void FloatPanView::hidePan(bool animated) {
    auto root = superview();
    if (!root) return;
    ++hideGeneration;
    if (!animated) {
        removeFromSuperview();
        return;
    }
    setAlpha(0.97);
    auto self = std::static_pointer_cast<FloatPanView>(shared_from_this());
    const double rootWidth = root->bounds().size.width;
    pf::ui::View::animate(0.75, 0.1, [self, rootWidth] {
        self->setAlpha(0);
        auto f = self->frame();
        f.origin.x = rootWidth + 150 - f.size.width;
        self->setFrame(f);
    }, [self](bool) { self->removeFromSuperview(); });
}

void FloatPanView::draw(pf::graphics::GraphicsContext& context, pf::Rect rect) {
    (void)rect;
    const auto b = bounds();
    context.setFillColor(fill_);
    if (rectCorner == 15) {
        pf::graphics::BezierPath circle;
        circle.addArc({b.size.width / 2, b.size.height / 2}, b.size.height / 2, 0, 2 * std::numbers::pi, true);
        context.fill(circle);
    } else {
        context.fill(float_pan_detail::outline(b, rectCorner, radioSize));
    }
}

// --- the screen's operations -------------------------------------------------

std::shared_ptr<FloatPanView> getFPView(pf::ui::ViewController& controller) {
    if (!controller.isViewLoaded()) return nullptr;
    return std::dynamic_pointer_cast<FloatPanView>(controller.view()->viewWithTag(FloatPanView::kTag));
}

double getFPViewY(pf::ui::ViewController& controller) {
    auto root = controller.view();
    if (auto* nav = controller.navigationController(); nav && !nav->isNavigationBarHidden()) {
        // The bar's bottom in the root view: the bar ends where the content begins.
        double barBottom = nav->navigationBarHeight();
        double y = barBottom - root->convert(pf::Point{0, 0}, nav->view().get()).y;
        return y > 0 ? y + 56 : 56;
    }
    double value = 72;
    for (const auto& sub : root->subviews()) {
        if (dynamic_cast<FloatPanView*>(sub.get()) || sub->isHidden() || !(sub->alpha() > 0.98)) continue;
        const auto f = sub->frame();
        double maxY = f.origin.y + f.size.height;
        if (maxY < 120 && maxY > value && value > f.size.height) {
            double y = sub->convert(pf::Point{0, f.size.height}, root.get()).y;
            return std::min(std::max(value, y), 120.0) + 56;
        }
    }
    return 72;
}

std::shared_ptr<FloatPanView> autoAddFPView(pf::ui::ViewController& controller, const std::optional<std::string>& text,
                                            const std::optional<pf::graphics::Image>& icon, bool animated,
                                            std::optional<double> dismiss, std::function<void(FloatPanView&)> config,
                                            FloatPanView::TapBlock tapBlock) {
    bool hasIcon = icon && !icon->isNull();
    if ((!text || text->empty()) && !hasIcon) return nullptr;
    auto root = controller.view();
    auto pan = getFPView(controller);
    if (pan && pan->alpha() > 0.99) {
        ++pan->hideGeneration;
    } else {
        // A panel still fading out finishes its own removal.
        if (pan) pan->setTag(0);
        pan = FloatPanView::create();
        pan->setTag(FloatPanView::kTag);
        auto l = pan->layer();
        l.shadowColor = pf::graphics::Color::grey(0.5);
        l.shadowRadius = 5;
        l.shadowOffset = {0, 0};
        l.shadowOpacity = 1;
        pan->setLayer(l);
        root->addSubview(pan);
    }
    pan->radioSize = {12, 12};
    pan->rectCorner = 5;
    if (config) config(*pan);
    double y = pan->numberY ? *pan->numberY : getFPViewY(controller);
    pan->addTapBlock(std::move(tapBlock));
    double width = pan->fitWidth(hasIcon, text);
    if (pan->superview() != root) root->addSubview(pan);
    pan->updateImage(icon, text);
    const double rootWidth = root->bounds().size.width;
    if (animated) {
        pan->setFrame(pf::makeRect(rootWidth + width + 20 - width, y, width, FloatPanView::kSlideHeight));
        std::weak_ptr<pf::ui::ViewController> weakController = pf::ui::sharedFrom(&controller);
        std::weak_ptr<FloatPanView> weakPan = pan;
        auto rest = float_pan_detail::restFrame(*root, y, width);
        pf::ui::View::animate(0.5, 0.2, [weakPan, rest] {
            if (auto p = weakPan.lock(); p && p->superview()) p->setFrame(rest);
        }, [weakController, weakPan, rest, dismiss](bool) {
            auto p = weakPan.lock();
            if (!p) return;
            if (auto c = weakController.lock(); c && c->isViewLoaded()) c->view()->bringSubviewToFront(p);
            if (p->superview()) p->setFrame(rest);
            if (dismiss) p->scheduleHide(*dismiss);
        });
    } else {
        pan->setFrame(float_pan_detail::restFrame(*root, y, width));
        root->bringSubviewToFront(pan);
        pan->setNeedsLayout();
        if (dismiss) pan->scheduleHide(*dismiss);
    }
    return pan;
}

void safeAutoAddFPView(pf::ui::ViewController& controller, std::optional<std::string> text,
                       std::optional<pf::graphics::Image> icon, bool animated, std::optional<double> dismiss,
                       std::function<void(FloatPanView&)> config, FloatPanView::TapBlock tapBlock) {
    std::weak_ptr<pf::ui::ViewController> weak = pf::ui::sharedFrom(&controller);
    corvik::QXDispatch::ASYN_MainForce([=] {
        if (auto c = weak.lock()) autoAddFPView(*c, text, icon, animated, dismiss, config, tapBlock);
    });
}

void hideFPView(pf::ui::ViewController& controller, bool animated) {
    if (auto pan = getFPView(controller)) pan->hidePan(animated);
}

void safeHideFPView(pf::ui::ViewController& controller, bool animated) {
    std::weak_ptr<pf::ui::ViewController> weak = pf::ui::sharedFrom(&controller);
    corvik::QXDispatch::ASYN_MainForce([weak, animated] {
        if (auto c = weak.lock()) hideFPView(*c, animated);
    });
}

void updateFPViewMessage(pf::ui::ViewController& controller, const std::optional<std::string>& text) {
    if (auto pan = getFPView(controller)) pan->updateFPViewMessage(text);
}

void updateFPViewImage(pf::ui::ViewController& controller, const std::optional<pf::graphics::Image>& image) {
    if (auto pan = getFPView(controller)) pan->updateFPViewImage(image);
}

}  // namespace lunvex::ui
