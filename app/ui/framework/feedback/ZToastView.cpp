#include "app/ui/framework/feedback/ZToastView.h"

#include <algorithm>
#include <cmath>

#include "app/settings/QXBaseSettings.h"
#include "app/settings/Settings.h"
#include "corvik/QXDispatch.h"
#include "foundation/notification/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/MainThread.h"
#include "ui/Window.h"

namespace lunvex::ui {

ZToastLayout zToastLayout(bool image, bool text, bool subText, double cw, double h) {
    const pf::Rect icon{{10, 12}, {20, 20}};
    const pf::Rect title{{38, 10}, {cw - 50, 22}};
    ZToastLayout l;
    if (image && text) {
        l = {40 + h + 16 + 36, icon, title, pf::Rect{{12, 44}, {cw - 24, h}}};
    } else if (image && subText) {
        l = {84, icon, title, std::nullopt};
    } else if (image) {
        l = {84, icon, std::nullopt, std::nullopt};
    } else if (text && subText) {
        l = {42 + h + 16 + 36, std::nullopt, pf::Rect{{12, 10}, {cw - 24, 22}}, pf::Rect{{12, 46}, {cw - 24, h}}};
    } else if (subText) {
        l = {82, std::nullopt, pf::Rect{{12, 10}, {cw - 24, 22}}, std::nullopt};
    } else if (text) {
        l = {24 + h + 36, std::nullopt, std::nullopt, pf::Rect{{12, 12}, {cw - 24, h}}};
    }
    return l;
}

float sizeFitHeightForWidth(const pf::ui::Label& label, float width, float maxHeight) {
    if (label.text().empty()) return 0;
    float h = std::ceil(static_cast<float>(label.sizeThatFits({width, maxHeight}).height));
    if (h > 51) h += 18;
    else if (h > 28) h += 12;
    return std::clamp(h, 0.0f, maxHeight);
}

std::shared_ptr<ZToastView> ZToastView::create(pf::Rect frame) {
    auto toast = std::make_shared<ZToastView>(frame);
    toast->build();
    return toast;
}

ZToastView::ZToastView(pf::Rect frame) : pf::ui::View(frame) {}

void ZToastView::build() {
    const pf::Rect frame = this->frame();
    setBackgroundColor(pf::graphics::Color::clear());
    content_ = std::make_shared<pf::ui::View>(pf::Rect{{12, 28}, {frame.size.width - 24, frame.size.height - 36}});
    content_->addStyleClass("ToastContent");
    content_->addStyleClass(Settings::set()->night() ? "dark" : "light");
    addSubview(content_);
    double cw = content_->frame().size.width;
    image_ = std::make_shared<pf::ui::ImageView>(pf::Rect{{10, 12}, {20, 20}});
    image_->addStyleClass("ToastImage");
    title_ = std::make_shared<pf::ui::Label>(pf::Rect{{38, 10}, {cw - 50, 22}});
    title_->setFont(pf::graphics::Font::systemFont(14));
    title_->setNumberOfLines(1);
    title_->addStyleClass("ToastTitleLabel");
    label_ = std::make_shared<pf::ui::Label>(pf::Rect{{12, 40}, {cw - 24, content_->frame().size.height - 60}});
    label_->setFont(pf::graphics::Font::systemFont(18));
    label_->setNumberOfLines(0);
    label_->addStyleClass("ToastLabel");
    for (const pf::ui::ViewPtr& v : {pf::ui::ViewPtr(image_), pf::ui::ViewPtr(title_), pf::ui::ViewPtr(label_)})
        content_->addSubview(v);
}

void ZToastView::p_showText(const std::string& text, const pf::graphics::Image* image, const std::string& subText) {
    bool hasImage = image && !image->isNull();
    if (text.empty() && !hasImage && subText.empty()) return;
    bool wasShown = show_;
    if (wasShown) count_ = 0;
    label_->setText(text);
    double cw = content_->frame().size.width;
    double h = text.empty() ? 0 : std::max(28.0f, sizeFitHeightForWidth(*label_, static_cast<float>(cw - 24), 100));
    auto layout = zToastLayout(hasImage, !text.empty(), !subText.empty(), cw, h);
    auto f = frame();
    setFrame({f.origin, {f.size.width, layout.height}});
    content_->setFrame({{12, 28}, {f.size.width - 24, layout.height - 36}});
    image_->setHidden(!layout.icon);
    if (layout.icon) image_->setFrame(*layout.icon);
    title_->setHidden(!layout.title);
    if (layout.title) title_->setFrame(*layout.title);
    label_->setHidden(!layout.text);
    if (layout.text) label_->setFrame(*layout.text);
    image_->setImage(hasImage ? *image : pf::graphics::Image());
    title_->setText(subText);
    if (!wasShown) {
        show_ = true;
        if (willShowBlock) willShowBlock(*this);
        auto* window = pf::ui::Application::shared().keyWindow();
        if (window) window->overlay().addView(pf::ui::sharedFrom(this));
        double height = frame().size.height;
        setFrame({{frame().origin.x, -height - kOffset}, frame().size});
        pf::ui::View::animate(0.45, [this] { setFrame({{frame().origin.x, kOffset}, frame().size}); });
    }
    startTimer();
}

void ZToastView::startTimer() {
    count_ = 0;
    // A repeating one-second tick, the first one at once.
    tick(++timerGeneration_);
}

void ZToastView::tick(std::uint64_t generation) {
    if (timerGeneration_ != generation) return;
    count_it();
    if (timerGeneration_ != generation) return;
    std::weak_ptr<ZToastView> weak = pf::ui::sharedFrom(this);
    corvik::QXDispatch::ASYN_After(1.0, [weak, generation] {
        if (auto self = weak.lock()) self->tick(generation);
    });
}

void ZToastView::count_it() {
    if (++count_ == 4) dismiss(true);
}

void ZToastView::clean() { ++timerGeneration_; }

void ZToastView::dismiss(bool animated) {
    clean();
    if (!show_) return;
    double hidden = -frame().size.height - kOffset;
    auto finish = [this, hidden] {
        removeFromSuperview();
        setFrame({{frame().origin.x, hidden}, frame().size});
        show_ = false;
        if (dismissBlock) dismissBlock();
    };
    if (!animated) return finish();
    auto keep = pf::ui::sharedFrom(this);
    setFrame({{frame().origin.x, kOffset}, frame().size});
    pf::ui::View::animate(0.45, [this, hidden] { setFrame({{frame().origin.x, hidden}, frame().size}); },
                          [keep, finish](bool) { finish(); });
}

// --- message centre ---------------------------------------------------------

QXMessagePopup& QXMessagePopup::mg() {
    static QXMessagePopup* centre = new QXMessagePopup();
    return *centre;
}

QXMessagePopup::QXMessagePopup() {
    // The next toast is built with the blur of the new theme.
    pf::NotificationCenter::defaultCenter().addObserver(kQXSettingThemeDidChangeNotification, nullptr, nullptr,
                                                        [](const pf::Notification&) {
                                                            corvik::QXDispatch::ASYN_MainForce([] { mg().cleanToast(); });
                                                        });
}

std::shared_ptr<ZToastView> QXMessagePopup::shareToastView() {
    if (!toast_) {
        double width = 1024;
        if (auto* w = pf::ui::Application::shared().keyWindow()) width = w->bounds().size.width;
        toast_ = ZToastView::create(pf::Rect{{0, 0}, {width, 130}});
        ZToastView* raw = toast_.get();
        toast_->dismissBlock = [raw] {
            if (mg().toast_.get() == raw && raw->needRelease) mg().toast_ = nullptr;
        };
    }
    return toast_;
}

void QXMessagePopup::cleanToast() {
    if (toast_) {
        toast_->clean();
        if (!toast_->isShow()) toast_ = nullptr;
        else toast_->needRelease = true;
    }
}

void QXMessagePopup::gText(const std::string& text) { gText(text, std::nullopt, {}); }

void QXMessagePopup::gText(const std::string& text, std::optional<pf::graphics::Image> image, const std::string& subText) {
    corvik::QXDispatch::ASYN_Main([text, image, subText] {
        auto toast = mg().shareToastView();
        toast->p_showText(text, image ? &*image : nullptr, subText);
        if (mg().didShowText) mg().didShowText(text);
    });
}

void QXMessagePopup::gTextSub(const std::string& text, const std::string& subText) { gText(text, std::nullopt, subText); }

void QXMessagePopup::gImage(pf::graphics::Image image, const std::string& subText) { gText({}, std::move(image), subText); }

void QXMessagePopup::cleanGText() {
    corvik::QXDispatch::ASYN_Main([] { mg().cleanToast(); });
}

void QXMessagePopup::hidGText() {
    corvik::QXDispatch::ASYN_Main([] {
        if (mg().toast_) mg().toast_->dismiss(true);
    });
}

}  // namespace lunvex::ui
