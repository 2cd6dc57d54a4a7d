#include "ui/Toast.h"

#include "ui/MainThread.h"
#include "ui/Window.h"

namespace pf::ui {

void Toast::show(Window& window, const std::string& title, double seconds) {
    if (!isMainThread()) {
        return postToMain([w = std::static_pointer_cast<Window>(window.shared_from_this()), title, seconds] {
            show(*w, title, seconds);
        });
    }
    window.overlay().addToast({title, seconds});
}

}  // namespace pf::ui
