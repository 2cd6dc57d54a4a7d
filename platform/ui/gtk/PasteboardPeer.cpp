#include <gtk/gtk.h>

#include "ui/Application.h"
#include "ui/Pasteboard.h"

namespace pf::ui {

Pasteboard& Pasteboard::general() {
    static Pasteboard board;
    return board;
}

void Pasteboard::setString(const std::string& text) {
    string_ = text;
    ++changeCount_;
    if (Application::shared().isGtk()) {
        if (GdkDisplay* display = gdk_display_get_default()) {
            gdk_clipboard_set_text(gdk_display_get_clipboard(display), text.c_str());
        }
    }
}

void Pasteboard::readString(std::function<void(std::optional<std::string>)> completion) {
    GdkDisplay* display = Application::shared().isGtk() ? gdk_display_get_default() : nullptr;
    if (!display) {
        if (completion) completion(string_);
        return;
    }
    auto* holder = new std::function<void(std::optional<std::string>)>(std::move(completion));
    gdk_clipboard_read_text_async(
        gdk_display_get_clipboard(display), nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::function<void(std::optional<std::string>)>> done(
                static_cast<std::function<void(std::optional<std::string>)>*>(data));
            char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(source), result, nullptr);
            std::optional<std::string> out;
            if (text) out = std::string(text);
            g_free(text);
            if (*done) (*done)(out);
        },
        holder);
}

}  // namespace pf::ui
