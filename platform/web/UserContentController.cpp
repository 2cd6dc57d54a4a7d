#include "web/UserContentController.h"

#include <webkit/webkit.h>

#include <algorithm>

namespace pf::web {

ContentFilter::ContentFilter(void* filter) : filter_(webkit_user_content_filter_ref(static_cast<WebKitUserContentFilter*>(filter))) {}
ContentFilter::~ContentFilter() { webkit_user_content_filter_unref(static_cast<WebKitUserContentFilter*>(filter_)); }
std::string ContentFilter::identifier() const {
    const char* id = webkit_user_content_filter_get_identifier(static_cast<WebKitUserContentFilter*>(filter_));
    return id ? id : "";
}

struct UserContentController::Handler {
    std::string name;
    std::string world;
    MessageHandler handler;
    gulong signal = 0;
};

UserContentController::UserContentController() : manager_(webkit_user_content_manager_new()) {}

UserContentController::~UserContentController() {
    removeAllMessageHandlers();
    for (void* s : nativeScripts_) webkit_user_script_unref(static_cast<WebKitUserScript*>(s));
    g_object_unref(manager_);
}

UserScriptPtr UserContentController::addUserScript(UserScript script) {
    auto frames = script.mainFrameOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES;
    auto time = script.time == InjectionTime::DocumentStart ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START
                                                            : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END;
    WebKitUserScript* native =
        script.world.empty()
            ? webkit_user_script_new(script.source.c_str(), frames, time, nullptr, nullptr)
            : webkit_user_script_new_for_world(script.source.c_str(), frames, time, script.world.c_str(), nullptr, nullptr);
    webkit_user_content_manager_add_script(static_cast<WebKitUserContentManager*>(manager_), native);
    auto ptr = std::make_shared<const UserScript>(std::move(script));
    scripts_.push_back(ptr);
    nativeScripts_.push_back(native);
    return ptr;
}

bool UserContentController::removeUserScript(const UserScriptPtr& script) {
    auto it = std::find(scripts_.begin(), scripts_.end(), script);
    if (it == scripts_.end()) return false;
    std::size_t i = static_cast<std::size_t>(it - scripts_.begin());
    auto* native = static_cast<WebKitUserScript*>(nativeScripts_[i]);
    webkit_user_content_manager_remove_script(static_cast<WebKitUserContentManager*>(manager_), native);
    webkit_user_script_unref(native);
    scripts_.erase(it);
    nativeScripts_.erase(nativeScripts_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

void UserContentController::removeAllUserScripts() {
    webkit_user_content_manager_remove_all_scripts(static_cast<WebKitUserContentManager*>(manager_));
    for (void* s : nativeScripts_) webkit_user_script_unref(static_cast<WebKitUserScript*>(s));
    nativeScripts_.clear();
    scripts_.clear();
}

void UserContentController::addStyleSheet(const std::string& css, bool mainFrameOnly) {
    auto* sheet = webkit_user_style_sheet_new(
        css.c_str(), mainFrameOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(static_cast<WebKitUserContentManager*>(manager_), sheet);
    webkit_user_style_sheet_unref(sheet);
}

void UserContentController::removeAllStyleSheets() {
    webkit_user_content_manager_remove_all_style_sheets(static_cast<WebKitUserContentManager*>(manager_));
}

bool UserContentController::hasMessageHandler(const std::string& name, const std::string& world) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const auto& h) { return h->name == name && h->world == world; });
}

bool UserContentController::addMessageHandler(const std::string& name, const std::string& world, MessageHandler handler) {
    if (name.empty() || hasMessageHandler(name, world)) return false;
    auto* manager = static_cast<WebKitUserContentManager*>(manager_);
    if (!webkit_user_content_manager_register_script_message_handler(manager, name.c_str(),
                                                                     world.empty() ? nullptr : world.c_str())) {
        return false;
    }
    auto h = std::make_unique<Handler>();
    h->name = name;
    h->world = world;
    h->handler = std::move(handler);
    std::string detailed = "script-message-received::" + name;
    h->signal = g_signal_connect(manager, detailed.c_str(), G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value, gpointer data) {
                                     auto* self = static_cast<Handler*>(data);
                                     char* json = value ? jsc_value_to_json(value, 0) : nullptr;
                                     std::string text = json ? json : "null";
                                     g_free(json);
                                     // The handler may remove itself: call a copy.
                                     auto call = self->handler;
                                     if (call) call(text);
                                 }),
                                 h.get());
    handlers_.push_back(std::move(h));
    return true;
}

void UserContentController::removeMessageHandler(const std::string& name, const std::string& world) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(),
                           [&](const auto& h) { return h->name == name && h->world == world; });
    if (it == handlers_.end()) return;
    auto* manager = static_cast<WebKitUserContentManager*>(manager_);
    g_signal_handler_disconnect(manager, (*it)->signal);
    webkit_user_content_manager_unregister_script_message_handler(manager, name.c_str(),
                                                                  world.empty() ? nullptr : world.c_str());
    handlers_.erase(it);
}

void UserContentController::removeAllMessageHandlers() {
    while (!handlers_.empty()) {
        std::string name = handlers_.back()->name, world = handlers_.back()->world;
        removeMessageHandler(name, world);
    }
}

void UserContentController::addFilter(const ContentFilterPtr& filter) {
    if (!filter) return;
    removeFilter(filter->identifier());
    webkit_user_content_manager_add_filter(static_cast<WebKitUserContentManager*>(manager_),
                                           static_cast<WebKitUserContentFilter*>(filter->native()));
    filters_.push_back(filter);
}

void UserContentController::removeFilter(const std::string& identifier) {
    auto it = std::find_if(filters_.begin(), filters_.end(), [&](const auto& f) { return f->identifier() == identifier; });
    if (it == filters_.end()) return;
    webkit_user_content_manager_remove_filter_by_id(static_cast<WebKitUserContentManager*>(manager_), identifier.c_str());
    filters_.erase(it);
}

void UserContentController::removeAllFilters() {
    webkit_user_content_manager_remove_all_filters(static_cast<WebKitUserContentManager*>(manager_));
    filters_.clear();
}

std::vector<std::string> UserContentController::filterIdentifiers() const {
    std::vector<std::string> ids;
    for (const auto& f : filters_) ids.push_back(f->identifier());
    return ids;
}

}  // namespace pf::web
