// The page-script SDK: message dispatch with the sender check, script
// panels and the synchronous question channel.
#include "app/webview/QXWebKitView.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace qx_web_kit_view_sdk_detail {

// Questions the prompt channel answers: read-only reading settings.
bool isReadOnlyQuestion(const std::string& q) {
    static const char* questions[] = {"getFontSize", "getLineHeight", "getAlign", "getFont", "disableThemeDefaultCss"};
    for (const char* s : questions) {
        if (q == s) return true;
    }
    return false;
}

std::string originOfURL(const QXURL& url) {
    if (!url) return "";
    return pf::originOf(*url);
}

}  // namespace qx_web_kit_view_sdk_detail

namespace qkd = qx_web_kit_view_sdk_detail;

void QXWebKitView::startQXEJSBSDK(QXWebKitViewQXEJSBSDKDelegate* delegate) {
    if (!delegate) return;
    jssdkDelegate_ = delegate;
    if (!isAddedMessageName(kQXBMCBridge)) addScriptMessageName(kQXBMCBridge);
    if (enableJSB_) registerSDKBridgeHandler();
}

void QXWebKitView::endQXEJSBSDK() {
    if (enableJSB_) removeHandler(kQXBMCBridge);
    removeScriptMessageHandlerForName(kQXBMCBridge);
    jssdkDelegate_ = nullptr;
}

void QXWebKitView::_onQXBMCBridge(const std::string& json) {
    auto parsed = pf::jsonParse(json);
    if (!parsed || !parsed->isDictionary()) return;
    pf::Dictionary message = parsed->asDictionary();
    message.set("wkn", pf::Value(true));
    if (message.get("i").integerValue() != 1 || !message.get("c").isString()) return;
    // The frame stamp comes from our world's script; a message without one
    // counts as a third-party frame's.
    QXFrameInfo sender{false, ""};
    const pf::Value& frame = message.get("lxframe");
    if (frame.isDictionary()) {
        sender.mainFrame = frame["top"].boolValue();
        sender.origin = frame["origin"].asString();
    }
    bool handled = false;
    _handleReceiveJSMessage(message, &handled, sender);
}

bool QXWebKitView::senderMayRun(const std::string& cmd, const pf::Dictionary& param, const QXFrameInfo& sender) const {
    auto* self = const_cast<QXWebKitView*>(this);
    bool ourPage = self->isOurPageURL(currentWebURL_);
    std::string mainOrigin = qkd::originOfURL(mainURL ? mainURL : currentWebURL_);
    bool privileged = ourPage || (sender.mainFrame && !sender.origin.empty() && sender.origin == mainOrigin);
    if (privileged) return true;
    // Other frames report their stages and log lines, nothing else.
    if (cmd == "j2a_init") {
        long s = param.get("s").integerValue();
        return s == 100 || s == 200 || s == 300;
    }
    if (cmd == "j2a_cmd_log" || cmd == "j2a_debug" || cmd == "j2a_window") return true;
    return false;
}

pf::Value QXWebKitView::_handleReceiveJSMessage(const pf::Dictionary& message, bool* handledOut, const QXFrameInfo& sender) {
    std::string cmd = message.get("c").asString();
    const pf::Value& p = message.get("p");
    pf::Dictionary param = p.isDictionary() ? p.asDictionary() : pf::Dictionary{};
    bool hr = message.get("hr").boolValue();
    bool main = message.get("main").integerValue() == 1 && sender.mainFrame;
    bool handled = false;
    pf::Value result;
    if (!senderMayRun(cmd, param, sender)) {
        pf::log::write("web msg dropped [" + cmd + "] from frame [" + sender.origin + "]");
        if (handledOut) *handledOut = false;
        return pf::Value(std::int64_t(0));
    }
    std::weak_ptr<bool> alive = alive_;
    if (cmd == "j2a_window") {
        if (!main) evaluateInSDKWorld("BJAInitSynSubWindow(" + qx_jsValueLiteral(p["value"]) + ");");
    } else if (cmd == "j2a_init") {
        handled = true;
        const pf::Value& s = param.get("s");
        bool hasD = param.contains("d");
        if (s.isNumber()) {
            long stage = s.integerValue();
            switch (stage) {
                case 0:
                    _InitJSToWeb();
                    _updateInitJSToWeb();
                    if (jssdkDelegate_) {
                        jssdkDelegate_->webCallGroupsCall("web_docStart", true);
                        jssdkDelegate_->web_webJSState(1);
                    }
                    cancelAllAppCallWebJs();
                    break;
                case 3:
                    if (!hasD) {
                        _updateInitJSToWeb();
                        if (jssdkDelegate_) jssdkDelegate_->webCallGroupsCall("inner_web_docContentReady", true);
                    }
                    break;
                case 8: result = pf::Value("1"); break;
                case 10:
                    if (!hasD) _updateInitJSToWeb();
                    if (!hasD && jssdkDelegate_) {
                        jssdkDelegate_->webCallGroupsCall("inner_web_docContentReady", false);
                        jssdkDelegate_->webCallGroupsCall("web_windowReady", true);
                    }
                    if (!hasD && estimatedProgress > 0.7 && estimatedProgress < 1.0) {
                        pf::DispatchQueue::main()->after(1.0, [this, alive] {
                            auto a = alive.lock();
                            if (a && *a && estimatedProgress > 0.7 && estimatedProgress < 0.99 && delegate_) {
                                delegate_->webViewAbleUpdateProgress(*this, 1.0, false);
                            }
                        });
                    }
                    break;
                case 300:
                    if (jssdkDelegate_) jssdkDelegate_->web_contentAbleChanged();
                    break;
                case 1: _updateInitJSToWeb(); break;
                case 2:
                case 4:
                case 9:
                case 100:
                case 200: break;
                default: pf::log::write("JSB init [" + std::to_string(stage) + "]"); break;
            }
        }
    } else if (cmd == "DOMContentLoaded" || cmd == "j2a_debug") {
        handled = true;
    } else if (cmd == "a2j_theme") {
        handled = true;
        if (param.get("s").integerValue() == 1) {
            webJSThemeState = param.get("t").integerValue();
            std::int64_t t = webJSThemeState;
            pf::DispatchQueue::main()->async([this, alive, t] {
                auto a = alive.lock();
                if (a && *a && jssdkDelegate_) jssdkDelegate_->web_ThemeChanged(t);
            });
        }
    } else if (cmd == "j2a_cmd_alert" || cmd == "j2a_cmd_log") {
        std::optional<std::string> text;
        if (param.get("s").isString()) text = param.get("s").asString();
        else if (p.isString()) text = p.asString();
        if (text && cmd == "j2a_cmd_alert") {
            std::string t = *text;
            pf::DispatchQueue::main()->async([this, alive, t] {
                auto a = alive.lock();
                if (a && *a && jssdkDelegate_) jssdkDelegate_->web_alertMessage(t);
            });
        } else if (text) {
            pf::log::write("web log [" + *text + "]");
        }
    } else if (cmd == "j2a_pwdsave") {
        handled = true;
        const pf::Value& form = param.get("formInfo");
        if (form.isDictionary() && form["url"].isString()) {
            std::string u = form["url"].asString();
            u.erase(0, u.find_first_not_of(" \t\r\n"));
            if (!u.empty() && jssdkDelegate_) jssdkDelegate_->web_saveJSCheckInputUserPwd(form.asDictionary());
        }
    } else if (cmd == "j2a_block") {
        handled = true;
        if (param.get("adb").integerValue() > 0 && jssdkDelegate_) jssdkDelegate_->addBlockAdCount(param.get("adb").integerValue());
        if (param.get("cb").integerValue() > 0 && jssdkDelegate_) jssdkDelegate_->addBlockContentCount(param.get("cb").integerValue());
    } else if (cmd == "j2a_viewport" || cmd == "j2a_web_touch" || cmd == "j2a_img_click_register" || cmd == "j2a_img_click") {
        handled = cmd == "j2a_img_click";
    } else if (cmd == "j2a_whitescreen") {
        handled = true;
        const pf::Value& s = param.get("s");
        if (s.isNull() || s.integerValue() == 0) isWhiteScreen = false;
        else if (s.integerValue() == 1) isWhiteScreen = true;
    } else if (cmd == "j2a_f_result") {
        _jsb_exe_result(param.get("f").asString(), param.get("p"), param.get("r"));
    } else if (jssdkDelegate_) {
        result = jssdkDelegate_->jsb_command_handleWindow(main, cmd, p, hr, handled);
    } else {
        pf::log::write("web msg unknown [" + cmd + "]");
    }
    if (handledOut) *handledOut = handled;
    if (result.isNull()) result = pf::Value(std::int64_t(0));
    return result;
}

// Panels ----------------------------------------------------------------------------------

bool QXWebKitView::answerSynchronousQuestion(const pf::web::ScriptDialogPtr& dialog) {
    const std::string prefix = "yw_syn_cmd:";
    const std::string& text = dialog->message();
    if (text.rfind(prefix, 0) != 0) return false;
    std::string rest = text.substr(prefix.size());
    // Only our world knows the nonce; a page-made question gets no answer.
    if (rest.rfind(synNonce_ + ":", 0) != 0) {
        pf::log::write("syn cmd without the view's nonce dropped");
        dialog->prompt(std::nullopt);
        return true;
    }
    std::string question = rest.substr(synNonce_.size() + 1);
    if (!qkd::isReadOnlyQuestion(question)) {
        pf::log::write("syn cmd [" + question + "] not answered");
        dialog->prompt(std::nullopt);
        return true;
    }
    QXFrameInfo frame{true, qkd::originOfURL(currentWebURL_)};
    bool taken = delegate_ && delegate_->webViewRunJavaScriptTextInputPanel(*this, prefix + question, dialog->defaultText(), frame,
                                                                           [dialog](std::optional<std::string> answer) { dialog->prompt(answer); });
    if (!taken) dialog->prompt(std::string("Client Not handler"));
    return true;
}

bool QXWebKitView::webViewScriptDialog(pf::web::WebView&, const pf::web::ScriptDialogPtr& dialog) {
    using T = pf::web::ScriptDialog::Type;
    QXFrameInfo frame{true, qkd::originOfURL(currentWebURL_)};
    switch (dialog->type()) {
        case T::Alert: {
            bool taken = delegate_ && delegate_->webViewRunJavaScriptAlertPanel(*this, dialog->message(), frame, [dialog] { dialog->close(); });
            if (!taken) dialog->close();
            return true;
        }
        case T::Confirm: {
            bool taken = delegate_ && delegate_->webViewRunJavaScriptConfirmPanel(*this, dialog->message(), frame,
                                                                                  [dialog](bool ok) { dialog->confirm(ok); });
            // Only the hidden page loader confirms on its own; a visible page is refused.
            if (!taken) dialog->confirm(isHiddenLoader);
            return true;
        }
        case T::Prompt: {
            if (answerSynchronousQuestion(dialog)) return true;
            bool taken = delegate_ && delegate_->webViewRunJavaScriptTextInputPanel(
                                          *this, dialog->message(), dialog->defaultText(), frame,
                                          [dialog](std::optional<std::string> answer) { dialog->prompt(answer); });
            if (!taken) dialog->prompt(std::string("Client Not handler"));
            return true;
        }
        case T::BeforeUnload: dialog->confirm(true); return true;
    }
    return false;
}

}  // namespace lunvex
