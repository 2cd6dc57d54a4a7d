#pragma once
// RBListToastPanel: a list's newer-articles panel as a toast of the list's
// toast overlay, shown until the list takes it away. Its button runs the
// panel's tap with 0, its close button with 1; while the tap says the panel
// stays, a toast that went after its button comes back. A panel asked for
// before the overlay exists shows once the overlay is set. Main thread only.
#include <functional>
#include <string>

typedef struct _AdwToast AdwToast;
typedef struct _AdwToastOverlay AdwToastOverlay;

namespace lunvex::ui {

class RBListToastPanel {
public:
    RBListToastPanel() = default;
    RBListToastPanel(const RBListToastPanel&) = delete;
    RBListToastPanel& operator=(const RBListToastPanel&) = delete;
    ~RBListToastPanel();

    // The overlay the toasts go to (it outlives this panel), or null.
    void setOverlay(AdwToastOverlay* overlay);
    void show(const std::string& text, std::function<bool(int)> tap);
    void setText(const std::string& text);
    void dismiss();
    // Runs the panel's part as a click would (0 the message, 1 the close button).
    void click(int code);
    // A short message beside the panel.
    void showMessage(const std::string& text);

    bool shown() const { return toast_ != nullptr; }
    const std::string& text() const { return text_; }

private:
    void gone(bool closed);
    static void onClicked(AdwToast* toast, void* panel);
    static void onDismissed(void* panel, AdwToast* toast);

    AdwToastOverlay* overlay_ = nullptr;
    AdwToast* toast_ = nullptr;
    std::string text_;
    std::function<bool(int)> tap_;
    bool clicking_ = false;
};

}  // namespace lunvex::ui
