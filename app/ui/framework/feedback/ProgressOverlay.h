#pragma once
// Progress overlay helpers of every controller: show, update and hide the
// overlay of a host view with one look and one set of defaults. Shows run
// their body on the main thread (inline there, else posted); hides and
// lookups act on the calling thread, which must be the main one.
#include <functional>
#include <memory>
#include <string>

#include "app/ui/framework/feedback/QXProgressHUD.h"
#include "graphics/Image.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

// A controller naming another host view for its overlays.
class QXProgressHostProvider {
public:
    virtual ~QXProgressHostProvider() = default;
    virtual pf::ui::ViewPtr progressHUDAddedToView() = 0;
};

using QXHUDBlock = std::function<void(QXProgressHUD&)>;

// The host view of a controller's overlays (its own view unless it names one).
pf::ui::ViewPtr progressHUDAddedToView(pf::ui::ViewController& controller);

// The base show: text (empty: none), delay (<= 0 stays), host (null: the
// controller's), auto-square, configuration and completion.
void showProgressView(pf::ui::ViewController& controller, const std::string& text, double delay,
                      pf::ui::ViewPtr host, bool autoSquare, QXHUDBlock config, QXHUDBlock completion);
void showProgressView(pf::ui::ViewController& controller, const std::string& text, double delay = -1,
                      QXHUDBlock config = {}, QXHUDBlock completion = {});
void showProgressViewImage(pf::ui::ViewController& controller, const std::string& text, const pf::graphics::Image& image,
                           double delay);
// The check mark ("Done" below it when withText) or the error mark, for 3 s.
void showProgressViewCheckmarkImage(pf::ui::ViewController& controller, bool withText = false);
void showProgressViewErrorImage(pf::ui::ViewController& controller);
void showProgressViewOnlyText(pf::ui::ViewController& controller, const std::string& text, double delay = 2,
                              QXHUDBlock completion = {});
void showProgressViewBottomOnlyText(pf::ui::ViewController& controller, const std::string& text);
// Updates the overlay already shown; nothing when there is none.
void showProgressViewNext(pf::ui::ViewController& controller, const std::string& text, double delay = -1);
void showProgressViewNextText(pf::ui::ViewController& controller, const std::string& text, double delay = -1);
void hideProgressView(pf::ui::ViewController& controller, bool animated = true);
inline void hideProgressViewNoAnimated(pf::ui::ViewController& controller) { hideProgressView(controller, false); }
std::shared_ptr<QXProgressHUD> getProgressHUD(pf::ui::ViewController& controller);
inline std::shared_ptr<QXProgressHUD> progressHUDFromView(const pf::ui::View* view) { return QXProgressHUD::forView(view); }
bool isProgressViewShow(pf::ui::ViewController& controller);

// The task with a cancel button: run gets progress, is-cancelled, update
// text and end, on a background queue; each may be called from any thread.
struct QXHUDTaskBlocks {
    std::function<void(float)> progress;
    std::function<bool()> isCancelled;
    std::function<void(const std::string&)> updateText;
    std::function<void(const std::string&)> end;
};
void showProgressViewTask(pf::ui::ViewController& controller, const std::string& text, std::function<bool()> cancelAction,
                          std::function<void(const QXHUDTaskBlocks&)> run);

// Overlay tasks: the overlay shows at once on the host (null: the
// controller's view) and config runs with it; task runs on a background
// queue; then on the main queue hud gets (overlay, result, false), and, when
// the overlay is still the host's, (overlay, result, true) before it hides
// 0.75 s later. Both main-queue calls are posted: no worker waits on the
// main thread. Call on the main thread.
void asynProgressTask(pf::ui::ViewController& controller, std::function<long()> task, pf::ui::ViewPtr host,
                      QXHUDBlock config, std::function<void(QXProgressHUD&, long result, bool last)> hud);
// The same with a yes/no task: a check mark on success, the failure text
// otherwise; completed gets the success just before the overlay hides.
void asynProgressTask(pf::ui::ViewController& controller, std::function<bool()> task, pf::ui::ViewPtr host,
                      const std::string& failedMessage, std::function<void(bool)> completed);

// The auto-square rule: whether the bezel ends square, for a label text in
// UTF-16 units and its one-line measured size, on a host of the given size.
bool qx_autoSquare(bool square, std::size_t textLength, pf::Size measured, pf::Size host);

}  // namespace lunvex::ui
