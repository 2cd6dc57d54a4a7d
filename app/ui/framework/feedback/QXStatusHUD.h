#pragma once
// QXStatusHUD: the one process-wide status indicator (info, success, error,
// a spinner with text, a progress ring), laid over the key window's content.
// A message from any screen replaces the one shown. Main thread only; the
// helpers below may be called from any thread and keep their call order.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace lunvex::ui {

enum class QXStatusHUDStyle { Info, Success, Error, Wait, Progress };

class QXStatusHUD {
public:
    static QXStatusHUD& shared();

    struct Message {
        QXStatusHUDStyle style = QXStatusHUDStyle::Info;
        std::string text;
        float progress = 0;
    };
    void show(Message message);
    void dismiss();
    bool isShown() const { return shown_; }
    const Message& current() const { return current_; }
    // The view in the key window's overlay while shown.
    const std::shared_ptr<pf::ui::View>& view() const { return view_; }
    // Seconds an info, success or error message stays.
    static constexpr double kAutoHide = 2.0;
    // Hears every message shown (diagnostics and tests).
    std::function<void(const Message&)> didShow;

private:
    void place();

    Message current_;
    bool shown_ = false;
    std::uint64_t generation_ = 0;
    std::shared_ptr<pf::ui::View> view_;
    std::shared_ptr<pf::ui::Label> label_;
    std::shared_ptr<pf::ui::ActivityIndicator> spinner_;
};

// The controller helpers (callable from any thread).
void hudInfo(const std::string& text);
void hudSuccess(const std::string& text);
void hudFail(const std::string& text);
void hudWait(const std::string& text);
void hudProgress(float progress);
// Dismisses at once for a delay <= 0, else after the delay.
void hudDismiss(double delay = -1);
void hudTextSuccess();
void hudTextFail();

}  // namespace lunvex::ui
