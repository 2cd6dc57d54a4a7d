#pragma once
// pf::ui::Toast: a short message over a window's content (an AdwToast in the
// window's overlay on GTK). Main thread only; calls from other threads are posted.
#include <string>

#include "ui/Forward.h"

namespace pf::ui {

class Toast {
public:
    static void show(Window& window, const std::string& title, double seconds = 2.0);
};

}  // namespace pf::ui
