#include "app/ui/sources/add/RBAddScreenPresenter.h"

#include <adwaita.h>

#include <functional>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/sources/picker/RBSelectInterestClip.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

void RBAddScreenPresenter::toast(RBToastKind kind, const std::string& text) {
    (void)kind;
    std::weak_ptr<RBAddScreenPresenter> weak = shared_from_this();
    corvik::QXDispatch::ASYN_Main([weak, text] {
        auto self = weak.lock();
        if (!self || !self->overlay_ || text.empty()) return;
        self->shown_.push_back(text);
        adw_toast_overlay_add_toast(ADW_TOAST_OVERLAY(self->overlay_), adw_toast_new(text.c_str()));
    });
}

void RBAddScreenPresenter::showDialog(const std::string& heading, const std::string& body,
                                      const std::vector<std::string>& responses, long cancelIndex, GtkWidget* extra,
                                      std::function<void(long)> answer) {
    if (!overlay_) {
        if (answer) answer(-1);
        return;
    }
    GtkRoot* root = gtk_widget_get_root(overlay_);
    GtkWidget* dialog = adw_message_dialog_new(root && GTK_IS_WINDOW(root) ? GTK_WINDOW(root) : nullptr,
                                               heading.c_str(), body.empty() ? nullptr : body.c_str());
    for (std::size_t i = 0; i < responses.size(); ++i) {
        std::string id = "r" + std::to_string(i);
        adw_message_dialog_add_response(ADW_MESSAGE_DIALOG(dialog), id.c_str(), responses[i].c_str());
        if (long(i) == cancelIndex) adw_message_dialog_set_close_response(ADW_MESSAGE_DIALOG(dialog), id.c_str());
    }
    if (extra) adw_message_dialog_set_extra_child(ADW_MESSAGE_DIALOG(dialog), extra);
    struct Holder {
        std::weak_ptr<RBAddScreenPresenter> presenter;
        std::function<void(long)> answer;
    };
    auto* holder = new Holder{weak_from_this(), std::move(answer)};
    g_signal_connect_data(dialog, "response", G_CALLBACK(+[](AdwMessageDialog* d, const char* response, gpointer data) {
                              auto* h = static_cast<Holder*>(data);
                              if (auto p = h->presenter.lock(); p && p->dialog_ == GTK_WIDGET(d)) p->dialog_ = nullptr;
                              long index = response && response[0] == 'r' ? std::atol(response + 1) : -1;
                              auto answer = std::move(h->answer);
                              h->answer = nullptr;
                              if (answer) answer(index);
                          }),
                          holder, +[](gpointer data, GClosure*) { delete static_cast<Holder*>(data); },
                          GConnectFlags(0));
    dialog_ = dialog;
    gtk_window_present(GTK_WINDOW(dialog));
}

void RBAddScreenPresenter::actionSheet(const std::vector<std::string>& titles, std::function<void(long)> tapped) {
    std::vector<std::string> responses{yw::localized("Cancel")};
    responses.insert(responses.end(), titles.begin(), titles.end());
    // Index 0 is cancel; the titles follow from 2 on.
    showDialog("", "", responses, 0, nullptr, [tapped](long index) {
        if (tapped) tapped(index <= 0 ? 0 : index + 1);
    });
}

void RBAddScreenPresenter::confirm(const std::string& title, const std::string& message,
                                   const std::string& confirmTitle, std::function<void(bool)> answer) {
    showDialog(title, message, {yw::localized("Cancel"), confirmTitle}, 0, nullptr,
               [answer](long index) {
                   if (answer) answer(index == 1);
               });
}

void RBAddScreenPresenter::selectInterestClip(FolderPicked picked) {
    RouterToSelectInterestClip(nullptr, std::move(picked));
}

void RBAddScreenPresenter::inputText(const std::string& title,
                                     std::function<void(std::optional<std::string>)> answer) {
    GtkWidget* entry = gtk_entry_new();
    g_object_ref_sink(entry);
    showDialog(title, "", {yw::localized("Cancel"), yw::localized("OK")}, 0, entry, [entry, answer](long index) {
        std::optional<std::string> text;
        if (index == 1) text = gtk_editable_get_text(GTK_EDITABLE(entry));
        g_object_unref(entry);
        if (answer) answer(text);
    });
}

void RBAddScreenPresenter::setUserInteractionEnabled(bool enabled) {
    if (overlay_) gtk_widget_set_sensitive(overlay_, enabled);
}

void RBAddScreenPresenter::openSourceDetail(const std::shared_ptr<RBSourceItem>& source,
                                            const std::shared_ptr<RBAddOption>& option) {
    shell::RBRouter::RouterRSSSourceDetail(source, option, nullptr);
}

}  // namespace lunvex::ui
