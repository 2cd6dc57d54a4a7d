#include "app/ui/framework/feedback/ProgressOverlay.h"

#include <algorithm>
#include <atomic>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "corvik/QXDispatch.h"
#include "foundation/text/Utf16.h"
#include "graphics/TextMeasurer.h"
#include "ui/MainThread.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "ui/NavigationController.h"

namespace lunvex::ui {

namespace progress_overlay_detail {

// The target behind a task overlay's cancel button.
struct HUDTaskTarget {
    std::function<bool()> cancelBlock;
    std::atomic<bool> cancelled{false};
    void cancel_action() { cancelled = cancelBlock ? cancelBlock() : true; }
};

std::shared_ptr<pf::ui::ViewController> hold(pf::ui::ViewController& controller) {
    return pf::ui::sharedFrom(&controller);
}

}  // namespace progress_overlay_detail

pf::ui::ViewPtr progressHUDAddedToView(pf::ui::ViewController& controller) {
    if (auto* provider = dynamic_cast<QXProgressHostProvider*>(&controller)) {
        if (auto v = provider->progressHUDAddedToView()) return v;
    }
    return controller.view();
}

bool qx_autoSquare(bool square, std::size_t textLength, pf::Size measured, pf::Size host) {
    if (square && textLength >= 21) {
        double limit = 0.6 * std::min(host.width, host.height);
        if (measured.width >= limit || measured.height >= limit) return false;
        return true;
    }
    if (!square && textLength <= 19) return true;
    return square;
}

void showProgressView(pf::ui::ViewController& controller, const std::string& text, double delay, pf::ui::ViewPtr host,
                      bool autoSquare, QXHUDBlock config, QXHUDBlock completion) {
    std::weak_ptr<pf::ui::ViewController> weak = progress_overlay_detail::hold(controller);
    corvik::QXDispatch::ASYN_Main([weak, text, delay, host, autoSquare, config, completion] {
        auto self = weak.lock();
        if (!self) return;
        auto target = host ? host : progressHUDAddedToView(*self);
        if (!target) return;
        if (auto old = QXProgressHUD::forView(target.get())) old->hideAnimated(false);
        auto hud = QXProgressHUD::make(target);
        hud->removeFromSuperViewOnHide = true;
        if (!text.empty()) hud->setLabelText(text);
        auto own = self->view();
        auto* nav = self->navigationController();
        if ((target == own || target->bounds() == own->bounds()) && nav && !nav->isNavigationBarHidden()) {
            hud->offset = {0, -0.8 * nav->navigationBarHeight()};
        }
        hud->contentColor = pf::graphics::Color::grey(0.8, 0.99);
        hud->bezelColor = pf::graphics::Color::grey(0, 1);
        hud->bezelBlurDark = true;
        if (config) config(*hud);
        if (autoSquare && (hud->mode() == QXProgressHUDMode::Indeterminate || hud->mode() == QXProgressHUDMode::Determinate)) {
            const auto& label = hud->labelText();
            auto length = static_cast<std::size_t>(pf::text::utf16Offset(label, label.size()));
            pf::Size measured{0, 0};
            if (hud->square && length >= 21) {
                pf::graphics::TextMeasurer m(pf::AttributedString(label), 0, hud->label()->font());
                measured = m.size();
            }
            hud->square = qx_autoSquare(hud->square, length, measured, target->frame().size);
        }
        std::weak_ptr<QXProgressHUD> weakHud = hud;
        hud->completionBlock = [weakHud, completion] {
            if (auto h = weakHud.lock(); h && completion) completion(*h);
        };
        target->addSubview(hud);
        hud->showAnimated(true);
        if (delay > 0) {
            corvik::QXDispatch::ASYN_After(0.1, [weakHud, delay] {
                if (auto h = weakHud.lock()) h->hideAnimated(true, delay);
            });
        }
    });
}

void showProgressView(pf::ui::ViewController& controller, const std::string& text, double delay, QXHUDBlock config,
                      QXHUDBlock completion) {
    showProgressView(controller, text, delay, nullptr, true, std::move(config), std::move(completion));
}

void showProgressViewImage(pf::ui::ViewController& controller, const std::string& text, const pf::graphics::Image& image,
                           double delay) {
    showProgressView(controller, text, delay, [image, text](QXProgressHUD& hud) {
        auto view = std::make_shared<pf::ui::ImageView>(pf::Rect{{0, 0}, {37, 37}});
        view->setImage(image);
        hud.setCustomView(view);
        hud.setMode(QXProgressHUDMode::CustomView);
        hud.square = true;
        hud.setLabelText(text);
    });
}

namespace progress_overlay_marks_detail {

// A mark drawn by the theme as a template image (its style class names it).
void showMark(pf::ui::ViewController& controller, const char* mark, const std::string& text) {
    showProgressView(controller, text, 3, [mark, text](QXProgressHUD& hud) {
        auto view = std::make_shared<pf::ui::ImageView>(pf::Rect{{0, 0}, {37, 37}});
        view->addStyleClass(mark);
        hud.setCustomView(view);
        hud.setMode(QXProgressHUDMode::CustomView);
        hud.square = true;
        hud.setLabelText(text);
    });
}

}  // namespace progress_overlay_marks_detail

void showProgressViewCheckmarkImage(pf::ui::ViewController& controller, bool withText) {
    progress_overlay_marks_detail::showMark(controller, "Checkmark", withText ? yw::localized("Done") : std::string());
}

void showProgressViewErrorImage(pf::ui::ViewController& controller) {
    progress_overlay_marks_detail::showMark(controller, "Errormark", std::string());
}

void showProgressViewOnlyText(pf::ui::ViewController& controller, const std::string& text, double delay,
                              QXHUDBlock completion) {
    showProgressView(controller, text, delay, [text](QXProgressHUD& hud) {
        hud.setMode(QXProgressHUDMode::Text);
        hud.setLabelText(text);
    }, std::move(completion));
}

void showProgressViewBottomOnlyText(pf::ui::ViewController& controller, const std::string& text) {
    showProgressView(controller, text, 2, [text](QXProgressHUD& hud) {
        hud.setMode(QXProgressHUDMode::Text);
        hud.setLabelText(text);
        hud.offset = {0, QXProgressHUD::kMaxOffset};
    });
}

namespace progress_overlay_detail {

void next(pf::ui::ViewController& controller, const std::string& text, double delay, bool textOnly) {
    std::weak_ptr<pf::ui::ViewController> weak = hold(controller);
    corvik::QXDispatch::ASYN_Main([weak, text, delay, textOnly] {
        auto self = weak.lock();
        if (!self) return;
        auto hud = getProgressHUD(*self);
        if (!hud) return;
        hud->setLabelText(text);
        if (textOnly) {
            hud->setMode(QXProgressHUDMode::Text);
            hud->square = false;
        }
        if (delay > 0) hud->hideAnimated(true, delay);
    });
}

}  // namespace progress_overlay_detail

void showProgressViewNext(pf::ui::ViewController& controller, const std::string& text, double delay) {
    progress_overlay_detail::next(controller, text, delay, false);
}

void showProgressViewNextText(pf::ui::ViewController& controller, const std::string& text, double delay) {
    progress_overlay_detail::next(controller, text, delay, true);
}

void hideProgressView(pf::ui::ViewController& controller, bool animated) {
    if (auto hud = getProgressHUD(controller)) hud->hideAnimated(animated);
}

std::shared_ptr<QXProgressHUD> getProgressHUD(pf::ui::ViewController& controller) {
    auto host = progressHUDAddedToView(controller);
    return QXProgressHUD::forView(host.get());
}

bool isProgressViewShow(pf::ui::ViewController& controller) { return getProgressHUD(controller) != nullptr; }

void showProgressViewTask(pf::ui::ViewController& controller, const std::string& text, std::function<bool()> cancelAction,
                          std::function<void(const QXHUDTaskBlocks&)> run) {
    showProgressView(controller, text, -1, nullptr, false, [text, cancelAction, run](QXProgressHUD& hud) {
        auto target = std::make_shared<progress_overlay_detail::HUDTaskTarget>();
        std::weak_ptr<QXProgressHUD> weakHud = pf::ui::sharedFrom(&hud);
        auto onMain = [weakHud](std::function<void(QXProgressHUD&)> f) {
            pf::DispatchQueue::main()->async([weakHud, f] {
                if (auto h = weakHud.lock()) f(*h);
            });
        };
        QXHUDTaskBlocks blocks;
        blocks.progress = [onMain](float p) {
            onMain([p](QXProgressHUD& h) {
                h.setProgress(p);
                if (p >= 1.0f) h.hideAnimated(true, 1.0);
            });
        };
        blocks.updateText = [onMain](const std::string& t) { onMain([t](QXProgressHUD& h) { h.setLabelText(t); }); };
        target->cancelBlock = [weakHud, cancelAction, onMain]() -> bool {
            if (cancelAction && !cancelAction()) return false;
            if (weakHud.lock()) onMain([](QXProgressHUD& h) { h.hideAnimated(true); });
            return true;
        };
        blocks.end = [weakHud, onMain](const std::string& message) {
            if (!weakHud.lock()) return;
            if (message.empty()) return onMain([](QXProgressHUD& h) { h.hideAnimated(true); });
            onMain([message](QXProgressHUD& h) {
                h.button()->setHidden(true);
                h.setMode(QXProgressHUDMode::Text);
                h.square = false;
                h.setLabelText(message);
                h.hideAnimated(true, 3.0);
            });
        };
        blocks.isCancelled = [target] { return target->cancelled.load(); };
        hud.setMode(QXProgressHUDMode::Determinate);
        hud.setLabelText(text);
        hud.button()->setHidden(false);
        hud.button()->setTitle(yw::localized("Cancel"));
        std::weak_ptr<progress_overlay_detail::HUDTaskTarget> weakTarget = target;
        hud.button()->addAction(pf::ui::kControlEventTouchUpInside, [weakTarget](pf::ui::Control&) {
            if (auto t = weakTarget.lock()) t->cancel_action();
        });
        if (run) corvik::QXDispatch::ASYN_UIBg([run, blocks] { run(blocks); });
        hud.associated = target;
    }, {});
}

void asynProgressTask(pf::ui::ViewController& controller, std::function<long()> task, pf::ui::ViewPtr host,
                      QXHUDBlock config, std::function<void(QXProgressHUD&, long result, bool last)> hud) {
    if (!host) host = controller.view();
    auto overlay = QXProgressHUD::make(host);
    host->addSubview(overlay);
    overlay->showAnimated(true);
    if (config) config(*overlay);
    std::weak_ptr<pf::ui::View> weakHost = host;
    corvik::QXDispatch::ASYN_UIBg([task, overlay, weakHost, hud] {
        long result = task ? task() : 0;
        auto main = pf::DispatchQueue::main();
        // The first call goes ahead of the last one on the same queue.
        main->async([overlay, result, hud] {
            if (hud) hud(*overlay, result, false);
        });
        main->async([overlay, weakHost, result, hud] {
            auto h = weakHost.lock();
            if (!h || QXProgressHUD::forView(h.get()) != overlay) return;
            if (hud) hud(*overlay, result, true);
            overlay->hideAnimated(true, 0.75);
        });
    });
}

void asynProgressTask(pf::ui::ViewController& controller, std::function<bool()> task, pf::ui::ViewPtr host,
                      const std::string& failedMessage, std::function<void(bool)> completed) {
    asynProgressTask(
        controller, [task]() -> long { return !task || task() ? 1 : 0; }, std::move(host), {},
        [failedMessage, completed](QXProgressHUD& overlay, long result, bool last) {
            if (last) {
                if (completed) completed(result != 0);
                return;
            }
            if (result) {
                auto mark = std::make_shared<pf::ui::ImageView>(pf::Rect{{0, 0}, {37, 37}});
                mark->addStyleClass("Checkmark");
                overlay.setCustomView(mark);
                overlay.setMode(QXProgressHUDMode::CustomView);
            } else if (!failedMessage.empty()) {
                overlay.setMode(QXProgressHUDMode::Indeterminate);
                overlay.setLabelText(failedMessage);
            }
        });
}

}  // namespace lunvex::ui
