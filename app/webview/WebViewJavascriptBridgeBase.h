#pragma once
// WebViewJavascriptBridgeBase: the message bridge engine. Page and
// application call named handlers on each other and answer with callbacks.
// The page signals its queue through a script message handler of our
// script world (never through frame navigations); the application delivers
// by evaluating the page object's entry point.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/value/Value.h"

namespace lunvex {

class WebViewJavascriptBridgeBase {
public:
    using ResponseCallback = std::function<void(const pf::Value& responseData)>;
    using Handler = std::function<void(const pf::Value& data, ResponseCallback respond)>;
    // Runs a script in our world of the page.
    using Evaluate = std::function<void(const std::string& script)>;

    explicit WebViewJavascriptBridgeBase(Evaluate evaluate);
    static void enableLogging();
    static void setLogMaxLength(int length);

    void reset();
    void registerHandler(const std::string& name, Handler handler) { messageHandlers_[name] = std::move(handler); }
    void removeHandler(const std::string& name) { messageHandlers_.erase(name); }
    void sendData(const pf::Value& data, ResponseCallback callback, const std::optional<std::string>& handlerName);
    // The page's queued messages (JSON text of an array).
    void flushMessageQueue(const std::string& messageQueueString);
    // The page object is in the page: messages waiting for it go out.
    void pageObjectReady();
    static std::string pageScript();
    // The delivery script's escaping of message JSON.
    static std::string escapeForDelivery(const std::string& json);

    static constexpr const char* kQueueHandlerName = "__qxwvjb_queue_message__";

private:
    void queueMessage(const pf::Dictionary& message);
    void dispatchMessage(const pf::Dictionary& message);
    void log(const std::string& action, const std::string& json) const;

    Evaluate evaluate_;
    std::optional<std::vector<pf::Dictionary>> startupMessageQueue_;
    std::map<std::string, ResponseCallback> responseCallbacks_;
    std::map<std::string, Handler> messageHandlers_;
    long long uniqueId_ = 0;
};

}  // namespace lunvex
