#pragma once
// ZToastView: the rounded card that slides down from the top of the first
// active window with a text, a one-line sub-text and a small icon, and
// slides back after about three seconds. QXMessagePopup: the process-wide
// message centre owning the one shared toast; a new message replaces the
// content on screen. Main thread only; the centre's calls hop there.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "graphics/Image.h"
#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace lunvex::ui {

// Frames of the toast's parts for one message; hidden parts have no frame.
struct ZToastLayout {
    double height = 0;
    std::optional<pf::Rect> icon, title, text;
};
// The layout for the parts present; cw is the card's width, h the measured text height.
ZToastLayout zToastLayout(bool image, bool text, bool subText, double cw, double h);
// The label height rule of the toast's text.
float sizeFitHeightForWidth(const pf::ui::Label& label, float width, float maxHeight);

class ZToastView : public pf::ui::View {
public:
    static std::shared_ptr<ZToastView> create(pf::Rect frame);
    // Use create(): the toast builds its parts once owned.
    explicit ZToastView(pf::Rect frame);
    std::string className() const override { return "ZToastView"; }

    void p_showText(const std::string& text, const pf::graphics::Image* image, const std::string& subText);
    void dismiss(bool animated = true);
    void clean();
    bool isShow() const { return show_; }
    std::int64_t count() const { return count_; }
    // The card's top edge offset from the window top (no notch on the desktop).
    static constexpr double kOffset = -8;

    std::function<void(ZToastView&)> willShowBlock;
    std::function<void()> dismissBlock;
    bool needRelease = false;

    std::shared_ptr<pf::ui::View> contentView() const { return content_; }
    std::shared_ptr<pf::ui::Label> toast_label() const { return label_; }
    std::shared_ptr<pf::ui::Label> toast_titlelabel() const { return title_; }
    std::shared_ptr<pf::ui::ImageView> toast_image() const { return image_; }

private:
    void build();
    void count_it();
    void startTimer();
    void tick(std::uint64_t generation);

    std::shared_ptr<pf::ui::View> content_;
    std::shared_ptr<pf::ui::Label> label_, title_;
    std::shared_ptr<pf::ui::ImageView> image_;
    bool show_ = false;
    std::int64_t count_ = 0;
    std::uint64_t timerGeneration_ = 0;
};

class QXMessagePopup {
public:
    static QXMessagePopup& mg();
    // Toasts (callable from any thread).
    static void gText(const std::string& text);
    static void gText(const std::string& text, std::optional<pf::graphics::Image> image, const std::string& subText);
    static void gTextSub(const std::string& text, const std::string& subText);
    static void gImage(pf::graphics::Image image, const std::string& subText);
    static void cleanGText();
    static void hidGText();

    // The status HUD (callable from any thread).
    static void HudInfo(const std::string& text);
    static void HudSuccess(const std::string& text);
    static void ShowSuccessWithStatus(const std::string& text) { HudSuccess(text); }
    static void HudFail(const std::string& text);
    static void HudWait(const std::string& text);
    static void HudProgress(float progress);
    static void HudDismiss();

    // The progress overlay of a view (main thread; no view: nothing).
    static void ShowHub1(const pf::ui::ViewPtr& view, const std::string& text);
    static void HubProgressStart(const pf::ui::ViewPtr& view, const std::optional<std::string>& text = std::nullopt);
    static void HubProgress(const pf::ui::View* view, const std::string& text);
    static void HubProgressAutoText(const pf::ui::ViewPtr& view, const std::string& text);
    static void HubProgressCheckmark(const pf::ui::View* view);
    static void HubProgressAutoCheckmark(const pf::ui::ViewPtr& view);
    static void HubProgressFailed(const pf::ui::View* view);
    static void HubProgressAutoFailed(const pf::ui::ViewPtr& view);
    static void HubProgressHide(const pf::ui::View* view);

    // The shared toast, made on first use.
    std::shared_ptr<ZToastView> shareToastView();
    bool hasToast() const { return toast_ != nullptr; }
    void cleanToast();
    // Hears every message shown (diagnostics and tests).
    std::function<void(const std::string& text)> didShowText;

private:
    QXMessagePopup();
    std::shared_ptr<ZToastView> toast_;
};

}  // namespace lunvex::ui
