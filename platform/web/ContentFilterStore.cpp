#include "web/ContentFilterStore.h"

#include <webkit/webkit.h>

#include <filesystem>

#include "foundation/files/Folders.h"

namespace pf::web {

namespace content_filter_store_detail {

struct FilterCall {
    ContentFilterStore::FilterDone done;
};

void finishFilter(GObject* source, GAsyncResult* result, gpointer data, bool compiled) {
    std::unique_ptr<FilterCall> call(static_cast<FilterCall*>(data));
    GError* error = nullptr;
    auto* store = WEBKIT_USER_CONTENT_FILTER_STORE(source);
    WebKitUserContentFilter* filter = compiled ? webkit_user_content_filter_store_save_finish(store, result, &error)
                                               : webkit_user_content_filter_store_load_finish(store, result, &error);
    ContentFilterPtr out;
    std::optional<Error> err;
    if (filter) {
        out = std::make_shared<ContentFilter>(filter);
        webkit_user_content_filter_unref(filter);
    } else {
        // WKErrorDomain: 6 lookup failed, 7 compile failed (the rule-list codes).
        err = Error::make("WKErrorDomain", compiled ? 7 : 6, error && error->message ? error->message : "content filter failed");
    }
    if (error) g_error_free(error);
    if (call->done) call->done(std::move(out), std::move(err));
}

}  // namespace content_filter_store_detail

ContentFilterStore& ContentFilterStore::shared() {
    static ContentFilterStore* store =
        new ContentFilterStore((std::filesystem::path(folders::libraryDir()) / "WebKit" / "ContentFilters").string());
    return *store;
}

ContentFilterStore::ContentFilterStore(const std::string& path) : path_(path) {
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
    store_ = webkit_user_content_filter_store_new(path_.c_str());
}

ContentFilterStore::~ContentFilterStore() { g_object_unref(store_); }

void ContentFilterStore::compile(const std::string& identifier, const std::string& json, FilterDone completion) {
    GBytes* bytes = g_bytes_new(json.data(), json.size());
    webkit_user_content_filter_store_save(
        WEBKIT_USER_CONTENT_FILTER_STORE(store_), identifier.c_str(), bytes, nullptr,
        [](GObject* s, GAsyncResult* r, gpointer d) { content_filter_store_detail::finishFilter(s, r, d, true); },
        new content_filter_store_detail::FilterCall{std::move(completion)});
    g_bytes_unref(bytes);
}

void ContentFilterStore::load(const std::string& identifier, FilterDone completion) {
    webkit_user_content_filter_store_load(
        WEBKIT_USER_CONTENT_FILTER_STORE(store_), identifier.c_str(), nullptr,
        [](GObject* s, GAsyncResult* r, gpointer d) { content_filter_store_detail::finishFilter(s, r, d, false); },
        new content_filter_store_detail::FilterCall{std::move(completion)});
}

void ContentFilterStore::remove(const std::string& identifier, std::function<void(bool)> completion) {
    using Done = std::function<void(bool)>;
    webkit_user_content_filter_store_remove(
        WEBKIT_USER_CONTENT_FILTER_STORE(store_), identifier.c_str(), nullptr,
        [](GObject* s, GAsyncResult* r, gpointer d) {
            std::unique_ptr<Done> done(static_cast<Done*>(d));
            GError* error = nullptr;
            bool ok = webkit_user_content_filter_store_remove_finish(WEBKIT_USER_CONTENT_FILTER_STORE(s), r, &error);
            if (error) g_error_free(error);
            if (*done) (*done)(ok);
        },
        new Done(std::move(completion)));
}

void ContentFilterStore::identifiers(std::function<void(std::vector<std::string>)> completion) {
    using Done = std::function<void(std::vector<std::string>)>;
    webkit_user_content_filter_store_fetch_identifiers(
        WEBKIT_USER_CONTENT_FILTER_STORE(store_), nullptr,
        [](GObject* s, GAsyncResult* r, gpointer d) {
            std::unique_ptr<Done> done(static_cast<Done*>(d));
            gchar** ids = webkit_user_content_filter_store_fetch_identifiers_finish(WEBKIT_USER_CONTENT_FILTER_STORE(s), r);
            std::vector<std::string> out;
            for (gchar** p = ids; p && *p; ++p) out.emplace_back(*p);
            g_strfreev(ids);
            if (*done) (*done)(std::move(out));
        },
        new Done(std::move(completion)));
}

}  // namespace pf::web
