// RBRouter's script links ("feed://dscript?url=…" site patches, "feed://
// olscript?url=…" offline scripts): a script is code the program runs, so
// nothing is fetched or written before the user agreed to the host and the
// file name, an existing script is replaced only after a second yes, and the
// file stays inside its folder.
#include <adwaita.h>
#include <gtkmm.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/offline/scripts/QXEItOfflineScript.h"
#include "app/shell/router/RBRouter.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/ui/framework/feedback/ZToastView.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/http/URLSession.h"
#include "foundation/log/Log.h"
#include "foundation/text/StringOps.h"
#include "foundation/url/PercentEncoding.h"

namespace lunvex::shell {

namespace rb_router_scripts_detail {

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool loopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "::1" || host == "[::1]" || host == "localhost";
}

// The program's own question: a dialog over the current window.
void dialogConfirm(const std::string& title, const std::string& message, std::function<void(bool)> answer) {
    auto* window = RBRouter::AppFirstActivedWindow();
    if (!window) {
        answer(false);
        return;
    }
    GtkWidget* dialog = adw_message_dialog_new(GTK_WINDOW(window->gobj()), title.c_str(), message.c_str());
    adw_message_dialog_add_response(ADW_MESSAGE_DIALOG(dialog), "cancel", yw::localized("Cancel").c_str());
    adw_message_dialog_add_response(ADW_MESSAGE_DIALOG(dialog), "ok", yw::localized("确认").c_str());
    adw_message_dialog_set_close_response(ADW_MESSAGE_DIALOG(dialog), "cancel");
    auto* holder = new std::function<void(bool)>(std::move(answer));
    g_signal_connect_data(dialog, "response", G_CALLBACK(+[](AdwMessageDialog*, const char* response, gpointer data) {
                              auto* done = static_cast<std::function<void(bool)>*>(data);
                              auto answer = std::move(*done);
                              *done = nullptr;
                              if (answer) answer(response && std::string(response) == "ok");
                          }),
                          holder, +[](gpointer data, GClosure*) { delete static_cast<std::function<void(bool)>*>(data); },
                          GConnectFlags(0));
    gtk_window_present(GTK_WINDOW(dialog));
}

void confirm(const std::string& title, const std::string& message, std::function<void(bool)> answer) {
    if (RBRouter::scriptConfirm) RBRouter::scriptConfirm(title, message, std::move(answer));
    else dialogConfirm(title, message, std::move(answer));
}

void toast(const std::string& key) { ui::QXMessagePopup::gText(yw::localized(key)); }

bool exists(bool sitePatch, const std::string& name) {
    return sitePatch ? DUZUtils::isExistAppDocLocalPatchParser(name) : QXEItOfflineScript::UserOfflineScriptExist(name);
}

bool save(bool sitePatch, const std::string& body, const std::string& name) {
    return sitePatch ? DUZUtils::saveAppDocLocalPatchParser(pf::Data::fromString(body), name)
                     : QXEItOfflineScript::SaveDownloadedScript(body, name);
}

// The answer is in: write it, after a second yes when a script of that name is there.
void store(bool sitePatch, const std::string& body, const std::string& name, const std::string& fileName,
           const std::function<void(bool)>& done) {
    auto write = [sitePatch, body, name, done] {
        const bool saved = save(sitePatch, body, name);
        if (!saved) pf::log::write("保存脚本失败");
        toast(saved ? "Succeed" : "保存脚本失败");
        if (done) done(saved);
    };
    if (!exists(sitePatch, name)) {
        write();
        return;
    }
    confirm(yw::localized("Replace the existing script?"), fileName, [write, done](bool yes) {
        if (yes) write();
        else if (done) done(false);
    });
}

}  // namespace rb_router_scripts_detail

std::optional<std::string> RBRouter::scriptFileName(const pf::URL& fileURL) {
    // The raw last piece, decoded once: an escaped "/" or ".." stays visible.
    const std::string& path = fileURL.encodedPath();
    const auto slash = path.rfind('/');
    auto name = pf::url::removingPercentEncoding(slash == std::string::npos ? path : path.substr(slash + 1));
    if (!name || name->empty() || name->front() == '.' || name->find('/') != std::string::npos ||
        name->find('\\') != std::string::npos || name->find("..") != std::string::npos ||
        name->find('\0') != std::string::npos)
        return std::nullopt;
    for (unsigned char c : *name)
        if (c < 0x20 || c == 0x7f) return std::nullopt;
    return name;
}

bool RBRouter::RouterToInstallScript(const pf::URL& url, const std::string& host,
                                     std::function<void(bool saved)> done) {
    using namespace rb_router_scripts_detail;
    const auto query = yw::queryDictionary(url);
    const pf::Value* item = query.find("url");
    auto fileURL = item && item->isString() ? yw::URLWithCommonString(item->asString()) : std::nullopt;
    if (!fileURL) return false;
    const bool sitePatch = host == "dscript";
    const auto scheme = pf::text::asciiLower(fileURL->scheme().value_or(""));
    const auto fileHost = pf::text::asciiLower(fileURL->host().value_or(""));
    auto fileName = scriptFileName(*fileURL);
    const std::string extension = sitePatch ? ".xml" : ".json";
    // Only https (plain http for this machine), and a plain file name of the kind.
    if (!(scheme == "https" || (scheme == "http" && loopbackHost(fileHost))) || !fileName ||
        !endsWith(pf::text::asciiLower(*fileName), extension)) {
        pf::log::write("RouterToFeedSubscribe:" + url.absoluteString() + " failed");
        toast("Invalid link");
        return false;
    }
    const std::string name = fileName->substr(0, fileName->size() - extension.size());
    const std::string title = yw::localized(sitePatch ? "Install this site script?" : "Install this offline script?");
    confirm(title, fileHost + " — " + *fileName, [fileURL = *fileURL, sitePatch, name, fileName = *fileName, done](bool yes) {
        if (!yes) {
            if (done) done(false);
            return;
        }
        static auto* session = new std::shared_ptr<pf::URLSession>(pf::URLSession::create());
        pf::URLSessionTaskCallbacks callbacks;
        callbacks.completion = [sitePatch, name, fileName, done](pf::URLSessionTask&,
                                                                const std::optional<pf::HTTPURLResponse>& response,
                                                                const pf::Data& body,
                                                                const std::optional<pf::Error>& error) {
            const bool ok = !error && response && response->statusCode == 200 && body.size() < kOfflineScriptMaxBytes;
            std::string text = ok ? body.toString() : std::string();
            pf::DispatchQueue::main()->async([ok, text, sitePatch, name, fileName, done] {
                if (!ok) {
                    toast("Invalid link");
                    if (done) done(false);
                    return;
                }
                store(sitePatch, text, name, fileName, done);
            });
        };
        auto task = (*session)->dataTask(pf::URLRequest(fileURL), std::move(callbacks));
        task->resume();
    });
    return true;
}

}  // namespace lunvex::shell
