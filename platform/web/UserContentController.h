#pragma once
// pf::web::UserContentController: the scripts, style sheets, script message
// handlers and content filters of one or more web views. WebKit cannot list
// what was added, so the controller keeps its own list of user scripts.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf::web {

enum class InjectionTime { DocumentStart = 0, DocumentEnd = 1 };

// One user script; `world` empty means the page's own script world.
struct UserScript {
    std::string source;
    InjectionTime time = InjectionTime::DocumentEnd;
    bool mainFrameOnly = false;
    std::string world;
};
using UserScriptPtr = std::shared_ptr<const UserScript>;

// A compiled content filter (WebKitUserContentFilter*), shared by reference.
class ContentFilter {
public:
    explicit ContentFilter(void* filter);  // takes a reference of its own
    ~ContentFilter();
    ContentFilter(const ContentFilter&) = delete;
    ContentFilter& operator=(const ContentFilter&) = delete;
    std::string identifier() const;
    void* native() const { return filter_; }

private:
    void* filter_;
};
using ContentFilterPtr = std::shared_ptr<ContentFilter>;

class UserContentController {
public:
    UserContentController();
    ~UserContentController();
    UserContentController(const UserContentController&) = delete;
    UserContentController& operator=(const UserContentController&) = delete;
    void* native() const { return manager_; }  // WebKitUserContentManager*

    // Scripts, in the order they were added.
    UserScriptPtr addUserScript(UserScript script);
    bool removeUserScript(const UserScriptPtr& script);
    void removeAllUserScripts();
    const std::vector<UserScriptPtr>& userScripts() const { return scripts_; }

    void addStyleSheet(const std::string& css, bool mainFrameOnly = false);
    void removeAllStyleSheets();

    // window.webkit.messageHandlers.<name>.postMessage(v) in `world` reaches
    // the handler with v as JSON text. One handler per name and world.
    using MessageHandler = std::function<void(const std::string& json)>;
    bool addMessageHandler(const std::string& name, const std::string& world, MessageHandler handler);
    void removeMessageHandler(const std::string& name, const std::string& world);
    void removeAllMessageHandlers();
    bool hasMessageHandler(const std::string& name, const std::string& world) const;

    void addFilter(const ContentFilterPtr& filter);
    void removeFilter(const std::string& identifier);
    void removeAllFilters();
    std::vector<std::string> filterIdentifiers() const;

private:
    struct Handler;
    void* manager_;
    std::vector<UserScriptPtr> scripts_;
    std::vector<void*> nativeScripts_;  // WebKitUserScript*, parallel to scripts_
    std::vector<std::unique_ptr<Handler>> handlers_;
    std::vector<ContentFilterPtr> filters_;
};
using UserContentControllerPtr = std::shared_ptr<UserContentController>;

}  // namespace pf::web
