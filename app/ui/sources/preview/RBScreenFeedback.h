#pragma once
// RBScreenFeedback: what a source screen's controller asks of its window:
// toasts, a message with one confirm button, an action sheet, a text prompt
// and leaving the screen. The GTK screen fills these in; tests record them.
// Every hook may be empty (nothing is shown then). Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "app/ui/sources/RBToastKind.h"

namespace lunvex::ui {

struct RBScreenFeedback {
    std::function<void(RBToastKind kind, const std::string& text)> toast;
    // (title, confirm title, answer(confirmed))
    std::function<void(const std::string& title, const std::string& ok, std::function<void(bool)> answer)> message;
    // (titles; answer(index): 0 cancel, 2 onward the titles in order)
    std::function<void(const std::vector<std::string>& titles, std::function<void(int index)> answer)> sheet;
    // (title; answer(text, cancelled))
    std::function<void(const std::string& title, std::function<void(const std::string&, bool)> answer)> prompt;
    std::function<void()> leave;
    // The copied text goes to the clipboard.
    std::function<void(const std::string& text)> copy;

    void show(RBToastKind kind, const std::string& text) const {
        if (toast) toast(kind, text);
    }
};

}  // namespace lunvex::ui
