// The display's monitor and the native file chooser.
#include <gtk/gtk.h>

#include "ui/Application.h"
#include "ui/DocumentPicker.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace pf::ui {

Screen Screen::main() {
    Screen s;
    if (!Application::shared().isGtk()) return s;
    GdkDisplay* display = gdk_display_get_default();
    GListModel* monitors = display ? gdk_display_get_monitors(display) : nullptr;
    if (!monitors || g_list_model_get_n_items(monitors) == 0) return s;
    auto* monitor = GDK_MONITOR(g_list_model_get_item(monitors, 0));
    GdkRectangle r;
    gdk_monitor_get_geometry(monitor, &r);
    s.bounds_ = makeRect(r.x, r.y, r.width, r.height);
    s.scale_ = gdk_monitor_get_scale_factor(monitor);
    g_object_unref(monitor);
    return s;
}

std::shared_ptr<DocumentPicker> DocumentPicker::create(DocumentPickerMode mode, std::vector<std::string> patterns) {
    return std::shared_ptr<DocumentPicker>(new DocumentPicker(mode, std::move(patterns)));
}

DocumentPicker::~DocumentPicker() {
    if (native_) {
        gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(native_));
        g_object_unref(native_);
    }
}

void DocumentPicker::present(Window* parent, Completion completion) {
    completion_ = std::move(completion);
    if (!Application::shared().isGtk()) return;  // headless: finish() answers
    bool open = mode_ == DocumentPickerMode::Open;
    GtkWindow* transient = parent && parent->nativeWindow() && GTK_IS_WINDOW(parent->nativeWindow())
                               ? GTK_WINDOW(parent->nativeWindow())
                               : nullptr;
    GtkFileChooserNative* chooser =
        gtk_file_chooser_native_new(open ? "Open" : "Export", transient,
                                    open ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), open && allowsMultipleSelection);
    if (!open && !suggestedName.empty()) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), suggestedName.c_str());
    if (!patterns_.empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        for (const auto& p : patterns_) gtk_file_filter_add_pattern(filter, p.c_str());
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
        g_object_unref(filter);
    }
    auto* weak = new std::weak_ptr<DocumentPicker>(weak_from_this());
    g_signal_connect_data(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, int response, gpointer data) {
                              auto self = static_cast<std::weak_ptr<DocumentPicker>*>(data)->lock();
                              if (!self) return;
                              std::vector<std::string> paths;
                              if (response == GTK_RESPONSE_ACCEPT) {
                                  GListModel* files = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(dialog));
                                  for (guint i = 0; i < g_list_model_get_n_items(files); ++i) {
                                      auto* file = G_FILE(g_list_model_get_item(files, i));
                                      if (char* path = g_file_get_path(file)) {
                                          paths.emplace_back(path);
                                          g_free(path);
                                      }
                                      g_object_unref(file);
                                  }
                                  g_object_unref(files);
                              }
                              self->finish(paths);
                          }),
                          weak, +[](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<DocumentPicker>*>(data); },
                          GConnectFlags(0));
    native_ = chooser;
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

void DocumentPicker::finish(const std::vector<std::string>& paths) {
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) completion(paths);
}

}  // namespace pf::ui
