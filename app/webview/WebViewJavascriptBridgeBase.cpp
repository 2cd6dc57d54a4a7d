#include "app/webview/WebViewJavascriptBridgeBase.h"

#include <atomic>

#include "foundation/log/Log.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace web_view_javascript_bridge_base_detail {
std::atomic<bool> logging{false};
std::atomic<int> logMaxLength{500};
}  // namespace web_view_javascript_bridge_base_detail

namespace wjbd = web_view_javascript_bridge_base_detail;

WebViewJavascriptBridgeBase::WebViewJavascriptBridgeBase(Evaluate evaluate) : evaluate_(std::move(evaluate)) { reset(); }

void WebViewJavascriptBridgeBase::enableLogging() { wjbd::logging = true; }
void WebViewJavascriptBridgeBase::setLogMaxLength(int length) { wjbd::logMaxLength = length; }

void WebViewJavascriptBridgeBase::reset() {
    startupMessageQueue_ = std::vector<pf::Dictionary>{};
    responseCallbacks_.clear();
    uniqueId_ = 0;
}

void WebViewJavascriptBridgeBase::sendData(const pf::Value& data, ResponseCallback callback, const std::optional<std::string>& handlerName) {
    pf::Dictionary message;
    if (!data.isNull()) message.set("data", data);
    if (callback) {
        std::string id = "objc_cb_" + std::to_string(++uniqueId_);
        responseCallbacks_[id] = std::move(callback);
        message.set("callbackId", pf::Value(id));
    }
    if (handlerName) message.set("handlerName", pf::Value(*handlerName));
    queueMessage(message);
}

void WebViewJavascriptBridgeBase::queueMessage(const pf::Dictionary& message) {
    if (startupMessageQueue_) {
        startupMessageQueue_->push_back(message);
    } else {
        dispatchMessage(message);
    }
}

std::string WebViewJavascriptBridgeBase::escapeForDelivery(const std::string& json) {
    std::string out;
    for (std::size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\'': out += "\\'"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\f': out += "\\f"; break;
            default:
                if (static_cast<unsigned char>(c) == 0xE2 && i + 2 < json.size() && static_cast<unsigned char>(json[i + 1]) == 0x80 &&
                    (static_cast<unsigned char>(json[i + 2]) == 0xA8 || static_cast<unsigned char>(json[i + 2]) == 0xA9)) {
                    out += static_cast<unsigned char>(json[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                    i += 2;
                } else if (c == '<' && i + 1 < json.size() && json[i + 1] == '/') {
                    out += "<\\/";
                    ++i;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

void WebViewJavascriptBridgeBase::dispatchMessage(const pf::Dictionary& message) {
    auto json = pf::jsonSerialize(pf::Value(message));
    if (!json) return;
    log("SEND", *json);
    if (evaluate_) evaluate_("QXWbjsbridge._handleMessageFromObjC('" + escapeForDelivery(*json) + "');");
}

void WebViewJavascriptBridgeBase::flushMessageQueue(const std::string& messageQueueString) {
    auto parsed = pf::jsonParse(messageQueueString);
    if (!parsed || !parsed->isArray()) {
        pf::log::write("WebViewJavascriptBridge: WARNING: Invalid received: " + messageQueueString.substr(0, 200));
        return;
    }
    for (const auto& m : parsed->asArray()) {
        if (!m.isDictionary()) {
            pf::log::write("WebViewJavascriptBridge: WARNING: Invalid received message");
            continue;
        }
        log("RCVD", pf::jsonSerialize(m).value_or(""));
        const pf::Value& responseId = m["responseId"];
        if (responseId.isString()) {
            auto it = responseCallbacks_.find(responseId.asString());
            if (it == responseCallbacks_.end()) continue;
            auto cb = std::move(it->second);
            responseCallbacks_.erase(it);
            if (cb) cb(m["responseData"]);
            continue;
        }
        ResponseCallback respond = [](const pf::Value&) {};
        if (m["callbackId"].isString()) {
            std::string callbackId = m["callbackId"].asString();
            respond = [this, callbackId](const pf::Value& data) {
                pf::Dictionary answer{{"responseId", pf::Value(callbackId)}, {"responseData", data}};
                queueMessage(answer);
            };
        }
        auto it = messageHandlers_.find(m["handlerName"].asString());
        if (it == messageHandlers_.end()) {
            pf::log::write("WVJBNoHandlerException, No handler for message from JS: " + m["handlerName"].asString());
            continue;
        }
        auto handler = it->second;
        handler(m["data"], respond);
    }
}

void WebViewJavascriptBridgeBase::pageObjectReady() {
    if (!startupMessageQueue_) return;
    auto queue = std::move(*startupMessageQueue_);
    startupMessageQueue_.reset();
    for (const auto& m : queue) dispatchMessage(m);
}

void WebViewJavascriptBridgeBase::log(const std::string& action, const std::string& json) const {
    if (!wjbd::logging) return;
    int max = wjbd::logMaxLength;
    if (max > 0 && static_cast<int>(json.size()) > max) {
        pf::log::write("WVJB " + action + ": " + json.substr(0, static_cast<std::size_t>(max)) + " [...]");
    } else {
        pf::log::write("WVJB " + action + ": " + json);
    }
}

std::string WebViewJavascriptBridgeBase::pageScript() {
    return R"JS(
(function(){if(window.QXWbjsbridge&&window.QXWbjsbridge._real){return;}
var old=window.QXWbjsbridge;var messageHandlers={};var responseCallbacks={};var uniqueId=1;var sendMessageQueue=[];var dispatchMessagesWithTimeoutSafety=true;
function registerHandler(n,h){messageHandlers[n]=h;}
function callHandler(n,d,cb){if(arguments.length==2&&typeof d=='function'){cb=d;d=null;}_doSend({handlerName:n,data:d},cb);}
function disableJavscriptAlertBoxSafetyTimeout(){dispatchMessagesWithTimeoutSafety=false;}
function _doSend(m,cb){if(cb){var id='cb_'+(uniqueId++)+'_'+new Date().getTime();responseCallbacks[id]=cb;m.callbackId=id;}sendMessageQueue.push(m);
/* The queue signal: our world's message handler, stamped with the frame. */
setTimeout(function(){var q=_fetchQueue();if(q==='[]'){return;}try{window.webkit.messageHandlers.__qxwvjb_queue_message__.postMessage({q:q,lxframe:{top:window.top===window,origin:String(window.location.origin)}});}catch(e){console.log('bridge '+e);}},0);}
function _fetchQueue(){var s=JSON.stringify(sendMessageQueue);sendMessageQueue=[];return s;}
function _dispatchMessageFromObjC(j){function run(){var m=JSON.parse(j);var cb;if(m.responseId){cb=responseCallbacks[m.responseId];if(!cb){return;}cb(m.responseData);delete responseCallbacks[m.responseId];}else{if(m.callbackId){var cid=m.callbackId;cb=function(r){_doSend({handlerName:m.handlerName,responseId:cid,responseData:r});};}var h=messageHandlers[m.handlerName];if(!h){console.log('WebViewJavascriptBridge: WARNING: no handler for message from ObjC:',m);}else{h(m.data,cb);}}}
if(dispatchMessagesWithTimeoutSafety){setTimeout(run);}else{run();}}
function _handleMessageFromObjC(j){_dispatchMessageFromObjC(j);}
messageHandlers['_disableJavascriptAlertBoxSafetyTimeout']=disableJavscriptAlertBoxSafetyTimeout;
window.QXWbjsbridge={_real:1,registerHandler:registerHandler,callHandler:callHandler,disableJavscriptAlertBoxSafetyTimeout:disableJavscriptAlertBoxSafetyTimeout,_fetchQueue:_fetchQueue,_handleMessageFromObjC:_handleMessageFromObjC};
if(old&&old._h){for(var k in old._h){registerHandler(k,old._h[k]);}}
var cbs=window.WVJBCallbacks;window.WVJBCallbacks=null;if(cbs){for(var i=0;i<cbs.length;i++){cbs[i](window.QXWbjsbridge);}}
try{window.webkit.messageHandlers.__qxwvjb_queue_message__.postMessage({ready:1,lxframe:{top:window.top===window,origin:String(window.location.origin)}});}catch(e){}})();
)JS";
}

}  // namespace lunvex
