#include "YWKit/Category/NS_Category/ApplicationOpenURL.h"

#include <gio/gio.h>

#include "foundation/dispatch/DispatchQueue.h"

namespace yw {

namespace {

struct Pending {
    pf::URL url;
    OpenURLCompletion completion;
};

void launched(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    bool ok = g_app_info_launch_default_for_uri_finish(result, &error);
    if (error) g_error_free(error);
    if (!pending->completion) return;
    auto completion = std::move(pending->completion);
    pf::URL url = pending->url;
    pf::DispatchQueue::main()->async([completion, url, ok] { completion(url, ok); });
}

}  // namespace

bool openSchemeURL(const std::optional<pf::URL>& url, const OpenURLCompletion& completion) {
    if (!url) {
        if (completion) completion(std::nullopt, false);
        return false;
    }
    auto* pending = new Pending{*url, completion};
    g_app_info_launch_default_for_uri_async(url->absoluteString().c_str(), nullptr, nullptr, &launched, pending);
    return true;
}

bool canOpenURLScheme(const std::string& scheme) {
    if (scheme.empty()) return false;
    GAppInfo* app = g_app_info_get_default_for_uri_scheme(scheme.c_str());
    if (!app) return false;
    g_object_unref(app);
    return true;
}

}  // namespace yw
