// The host's side of the message bridge.
#include "app/webview/QXWebKitView.h"
#include "app/webview/WebViewJavascriptBridgeBase.h"
#include "foundation/log/Log.h"
#include "foundation/value/JSON.h"

namespace lunvex {

void QXWebKitView::setEnableJSB(bool on) {
    if (on == enableJSB_) return;
    enableJSB_ = on;
    if (on) {
        jsBridgeSetup();
    } else {
        jsBridgeUnSetup();
    }
}

void QXWebKitView::jsBridgeSetup() {
    if (jsBase_ || !userContent_) return;
    std::weak_ptr<bool> alive = alive_;
    jsBase_ = std::make_unique<WebViewJavascriptBridgeBase>([this, alive](const std::string& script) {
        auto a = alive.lock();
        if (a && *a) evaluateInSDKWorld(script);
    });
    userContent_->addMessageHandler(WebViewJavascriptBridgeBase::kQueueHandlerName, kQXWebScriptWorld, [this, alive](const std::string& json) {
        auto a = alive.lock();
        if (!a || !*a || !jsBase_) return;
        auto body = pf::jsonParse(json);
        if (!body || !body->isDictionary()) return;
        const pf::Value& frame = (*body)["lxframe"];
        bridgeSender_ = QXFrameInfo{frame["top"].boolValue(), frame["origin"].asString()};
        if ((*body)["ready"].boolValue()) {
            jsBase_->pageObjectReady();
        } else if ((*body)["q"].isString()) {
            jsBase_->flushMessageQueue((*body)["q"].asString());
        }
    });
    addUserScript({WebViewJavascriptBridgeBase::pageScript(), pf::web::InjectionTime::DocumentStart, true, kQXWebScriptWorld});
    if (jssdkDelegate_) registerSDKBridgeHandler();
}

void QXWebKitView::jsBridgeUnSetup() {
    if (!jsBase_) return;
    if (userContent_) userContent_->removeMessageHandler(WebViewJavascriptBridgeBase::kQueueHandlerName, kQXWebScriptWorld);
    removeUserScripts({{WebViewJavascriptBridgeBase::pageScript(), pf::web::InjectionTime::DocumentStart, true, kQXWebScriptWorld}});
    jsBase_.reset();
}

void QXWebKitView::registerHandler(const std::string& name, BridgeHandler handler) {
    if (jsBase_) jsBase_->registerHandler(name, std::move(handler));
}

void QXWebKitView::removeHandler(const std::string& name) {
    if (jsBase_) jsBase_->removeHandler(name);
}

void QXWebKitView::callHandler(const std::string& name, const pf::Value& data, BridgeResponse callback) {
    if (jsBase_) jsBase_->sendData(data, std::move(callback), name);
}

void QXWebKitView::send(const pf::Value& data, BridgeResponse callback) {
    if (jsBase_) jsBase_->sendData(data, std::move(callback), std::nullopt);
}

void QXWebKitView::registerSDKBridgeHandler() {
    std::weak_ptr<bool> alive = alive_;
    registerHandler(kQXBMCBridge, [this, alive](const pf::Value& data, BridgeResponse respond) {
        auto a = alive.lock();
        if (!a || !*a) return;
        std::optional<pf::Value> parsed = data.isString() ? pf::jsonParse(data.asString()) : std::optional<pf::Value>(data);
        if (!parsed || !parsed->isDictionary()) return;
        const pf::Dictionary& message = parsed->asDictionary();
        if (message.get("i").integerValue() != 1 || !message.get("c").isString()) return;
        bool handled = false;
        pf::Value result = _handleReceiveJSMessage(message, &handled, bridgeSender_);
        if (message.get("hr").boolValue() && respond) {
            pf::Dictionary reply{{"i", pf::Value(std::int64_t(1))},
                                 {"c", message.get("c")},
                                 {"r", result},
                                 {"h", pf::Value(handled)}};
            respond(pf::Value(pf::jsonSerialize(pf::Value(reply)).value_or("{}")));
        }
    });
}

void QXWebKitView::appSendJSCommand(const std::string& cmd, const pf::Value& param,
                                    std::function<void(const std::optional<std::string>&, const pf::Value&)> callback) {
    pf::Dictionary record{{"i", pf::Value(std::int64_t(1))},
                          {"c", pf::Value(cmd)},
                          {"hr", pf::Value(std::int64_t(callback ? 1 : 0))},
                          {"p", param.isNull() ? pf::Value("") : param}};
    auto json = pf::jsonSerialize(pf::Value(record));
    if (!json) return;
    BridgeResponse reply;
    if (callback) {
        reply = [callback](const pf::Value& response) {
            std::optional<pf::Value> r = response.isString() ? pf::jsonParse(response.asString()) : std::optional<pf::Value>(response);
            if (!r || !r->isDictionary()) {
                callback(std::nullopt, pf::Value());
                return;
            }
            callback((*r)["c"].isString() ? std::optional<std::string>((*r)["c"].asString()) : std::nullopt, (*r)["r"]);
        };
    }
    callHandler(kQXBMCBridge, pf::Value(*json), std::move(reply));
}

}  // namespace lunvex
