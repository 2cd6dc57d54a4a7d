// Core page scripts, script message handlers, run lists, user-script list
// management and the script string-literal encoder.
#include <sstream>

#include "app/webview/QXWebCoreJS.h"
#include "app/webview/QXWebKitView.h"
#include "app/webview/QXWebResources.h"
#include "foundation/log/Log.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace qx_web_kit_view_scripts_detail {

bool sameScript(const pf::web::UserScript& a, const pf::web::UserScript& b) {
    return a.source == b.source && a.time == b.time && a.mainFrameOnly == b.mainFrameOnly && a.world == b.world;
}

std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += "; ";
        out += list[i];
    }
    return out;
}

void appendBundleFiles(std::string& script, const std::string& type) {
    for (const auto& name : QXWebResources::javascriptFilesOfType(type)) {
        if (auto text = wvbECJavascriptFolder(name); text && !text->empty()) script += *text + " ";
    }
}

}  // namespace qx_web_kit_view_scripts_detail

namespace qsd = qx_web_kit_view_scripts_detail;

std::optional<std::string> QXWebKitView::_webViewInitDelegateConfigurationJS(int stage) {
    if (!delegate_) return std::nullopt;
    return delegate_->webViewInitConfigurationJS(*this, stage);
}

void QXWebKitView::private_configInitQXWebCoreJS() {
    std::string base;
    qsd::appendBundleFiles(base, "base.js");
    auto stage = [&](std::string& s, int n) {
        if (auto extra = _webViewInitDelegateConfigurationJS(n); extra && !extra->empty()) s += *extra + " ";
    };
    auto install = [&](const std::string& source, pf::web::InjectionTime time, bool mainOnly) {
        if (!source.empty()) addUserScript({source, time, mainOnly, kQXWebScriptWorld});
    };
    std::string lib = qxCoreJSMessageLibrary(synNonce_);
    // 1: main frame, document start.
    std::string s1 = qxCoreJSConsole() + " " + lib + " " + qxCoreJSSDKInit() + " " + qxCoreJSMainStartCall() + " ";
    if (!base.empty()) s1 += base;
    qsd::appendBundleFiles(s1, "start.js");
    stage(s1, 0);
    install(s1, pf::web::InjectionTime::DocumentStart, true);
    // 2: main frame, document end.
    std::string s2 = qxCoreJSMainFinishCall() + " ";
    qsd::appendBundleFiles(s2, "finished.js");
    stage(s2, 1);
    install(s2, pf::web::InjectionTime::DocumentEnd, true);
    // 3: every frame, document start.
    std::string s3 = qxCoreJSConsole() + " " + lib + " " + qxCoreJSFrameInit() + " ";
    if (!base.empty()) s3 += base;
    qsd::appendBundleFiles(s3, "substart.js");
    stage(s3, 2);
    install(s3, pf::web::InjectionTime::DocumentStart, false);
    // 4: every frame, document end.
    std::string s4 = qxCoreJSFrameFinish() + " ";
    qsd::appendBundleFiles(s4, "subfinished.js");
    stage(s4, 3);
    install(s4, pf::web::InjectionTime::DocumentEnd, false);
}

// Message handlers -----------------------------------------------------------------

bool QXWebKitView::isAddedMessageName(const std::string& name) const {
    return std::find(jsmessageList_.begin(), jsmessageList_.end(), name) != jsmessageList_.end();
}

void QXWebKitView::addScriptMessageName(const std::string& name) {
    if (name.empty() || !userContent_) return;
    if (isAddedMessageName(name)) removeScriptMessageHandlerForName(name);
    // Our SDK's names live only in our script world.
    std::string world = (name == kQXBMCBridge || name == kQXJSController) ? kQXWebScriptWorld : "";
    std::weak_ptr<bool> alive = alive_;
    userContent_->addMessageHandler(name, world, [this, alive, name](const std::string& json) {
        auto a = alive.lock();
        if (a && *a) onScriptMessage(name, json);
    });
    jsmessageList_.push_back(name);
}

void QXWebKitView::removeScriptMessageHandlerForName(const std::string& name) {
    auto it = std::find(jsmessageList_.begin(), jsmessageList_.end(), name);
    if (it == jsmessageList_.end() || !userContent_) return;
    std::string world = (name == kQXBMCBridge || name == kQXJSController) ? kQXWebScriptWorld : "";
    userContent_->removeMessageHandler(name, world);
    jsmessageList_.erase(it);
}

void QXWebKitView::removeAllScriptMessageHandler() {
    auto copy = jsmessageList_;
    for (const auto& name : copy) removeScriptMessageHandlerForName(name);
}

void QXWebKitView::onScriptMessage(const std::string& name, const std::string& json) {
    if (name == kQXBMCBridge) _onQXBMCBridge(json);
    if (delegate_) delegate_->webViewUserContentControllerDidReceiveScriptMessage(*this, {name, json});
}

// Run lists ----------------------------------------------------------------------------

std::optional<std::string> QXWebKitView::startRunJSAndCss() const {
    std::string out;
    if (!loadStartRunCSSList.empty()) {
        out = "var head = document.head || document.getElementsByTagName('head')[0]; var css = document.createElement('style');"
              "css.type = 'text/css';css.innerHTML = '" + qsd::joined(loadStartRunCSSList) + "';head.appendChild(css); ";
    }
    if (!loadStartRunJSList.empty()) out += (out.empty() ? "" : ";") + qsd::joined(loadStartRunJSList);
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::string> QXWebKitView::finishedRunJSAndCss() const {
    std::string out;
    if (!loadFinishedRunCSSList.empty()) {
        out = "var css = document.createElement('style');css.type = 'text/css';css.innerHTML = '" +
              qsd::joined(loadFinishedRunCSSList) + "';document.head.appendChild(css); ";
    }
    for (const auto* list : {&loadFinishedRunJSList, &loadFinishedRunOnlyOneJSList}) {
        if (list->empty()) continue;
        out += (out.empty() ? "" : ";") + qsd::joined(*list);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

void QXWebKitView::private_finishedRun() {
    auto script = finishedRunJSAndCss();
    if (!script || script->empty()) return;
    evaluateJavaScript(*script);
    loadFinishedRunOnlyOneJSList.clear();
}

// User scripts ---------------------------------------------------------------------------

std::vector<pf::web::UserScript> QXWebKitView::allUserScript() const {
    std::vector<pf::web::UserScript> out;
    if (!userContent_) return out;
    for (const auto& s : userContent_->userScripts()) out.push_back(*s);
    return out;
}

bool QXWebKitView::containsUserScript(const pf::web::UserScript& script) const {
    if (!userContent_) return false;
    for (const auto& s : userContent_->userScripts()) {
        if (qsd::sameScript(*s, script)) return true;
    }
    return false;
}

std::int64_t QXWebKitView::addUserScript(const pf::web::UserScript& script, bool force) {
    if (!force && containsUserScript(script)) return 0;
    if (!userContent_) return -1;
    userContent_->addUserScript(script);
    return 1;
}

void QXWebKitView::removeUserScripts(const std::vector<pf::web::UserScript>& scripts) {
    if (scripts.empty() || !userContent_) return;
    auto list = userContent_->userScripts();
    bool removed = false;
    for (const auto& gone : scripts) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (qsd::sameScript(**it, gone)) {
                list.erase(it);
                removed = true;
                break;
            }
        }
    }
    if (!removed) return;
    std::vector<pf::web::UserScript> keep;
    for (const auto& s : list) keep.push_back(*s);
    userContent_->removeAllUserScripts();
    for (auto& s : keep) userContent_->addUserScript(std::move(s));
}

namespace qx_web_kit_view_scripts_detail {

bool timeMatches(const pf::web::UserScript& s, std::int64_t t) {
    if (t == 2) return true;
    return (s.time == pf::web::InjectionTime::DocumentStart && t == 0) || (s.time == pf::web::InjectionTime::DocumentEnd && t == 1);
}

bool frameMatches(const pf::web::UserScript& s, std::int64_t f) {
    if (f == 2) return true;
    return (s.mainFrameOnly && f == 1) || (!s.mainFrameOnly && f == 0);
}

// The wanted variants in their fixed order: (start, all), (start, main), (end, all), (end, main).
std::vector<std::pair<pf::web::InjectionTime, bool>> wantedVariants(std::int64_t t, std::int64_t f) {
    std::vector<std::pair<pf::web::InjectionTime, bool>> out;
    for (auto time : {pf::web::InjectionTime::DocumentStart, pf::web::InjectionTime::DocumentEnd}) {
        if (t != 2 && (time == pf::web::InjectionTime::DocumentStart) != (t == 0)) continue;
        for (bool main : {false, true}) {
            if (f != 2 && main != (f == 1)) continue;
            out.emplace_back(time, main);
        }
    }
    return out;
}

}  // namespace qx_web_kit_view_scripts_detail

std::vector<pf::web::UserScript> QXWebKitView::allUserScript(std::int64_t time, std::int64_t frame) const {
    std::vector<pf::web::UserScript> out;
    for (const auto& s : allUserScript()) {
        if (qsd::timeMatches(s, time) && qsd::frameMatches(s, frame)) out.push_back(s);
    }
    return out;
}

std::int64_t QXWebKitView::addUserScriptSource(const std::string& source, std::int64_t time, std::int64_t frame) {
    if (time < 0 || time > 2 || frame < 0 || frame > 2) return -1;
    auto wanted = qsd::wantedVariants(time, frame);
    std::int64_t added = 0;
    for (const auto& [t, main] : wanted) {
        pf::web::UserScript script{source, t, main, {}};
        if (containsUserScript(script)) continue;
        if (addUserScript(script, true) == 1) added = 1;
    }
    if (added) return 1;
    return wanted.empty() ? -1 : 0;
}

void QXWebKitView::removeUserScriptSource(const std::string& source, std::int64_t time, std::int64_t frame) {
    std::vector<pf::web::UserScript> gone;
    for (const auto& s : allUserScript(time, frame)) {
        if (s.source == source) gone.push_back(s);
    }
    removeUserScripts(gone);
}

std::int64_t QXWebKitView::updateUserScriptSource(const std::string& source, std::int64_t time, std::int64_t frame,
                                                  const std::vector<std::string>& keys) {
    if (source.empty()) {
        pf::log::write("update失败");
        return -1;
    }
    auto filtered = allUserScript(time, frame);
    if (keys.empty() || filtered.empty()) {
        addUserScriptSource(source, time, frame);
        pf::log::write("增加了js");
        return 1;
    }
    std::vector<pf::web::UserScript> older;
    for (const auto& s : filtered) {
        if (s.source == source) continue;
        bool isOld = std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return s.source.find(k) != std::string::npos; });
        if (isOld) older.push_back(s);
    }
    std::vector<pf::web::UserScript> fresh;
    for (const auto& [t, main] : qsd::wantedVariants(time, frame)) {
        pf::web::UserScript script{source, t, main, {}};
        if (!containsUserScript(script)) fresh.push_back(script);
    }
    if (fresh.empty() && older.empty()) return 0;
    removeUserScripts(older);
    for (const auto& s : fresh) addUserScript(s, true);
    return fresh.empty() ? 2 : 1;
}

// String literals ------------------------------------------------------------------------

std::string qx_jsStringLiteral(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '<':
                // "</script>" must not end the script element around us.
                out += (i + 1 < text.size() && text[i + 1] == '/') ? "<\\" : "<";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                           (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
                    out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                    i += 2;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string qx_jsValueLiteral(const pf::Value& value) {
    switch (value.type()) {
        case pf::Value::Type::String: return qx_jsStringLiteral(value.asString());
        case pf::Value::Type::Array: {
            std::string out = "[";
            for (std::size_t i = 0; i < value.asArray().size(); ++i) out += (i ? "," : "") + qx_jsValueLiteral(value.asArray()[i]);
            return out + "]";
        }
        case pf::Value::Type::Dictionary: {
            std::string out = "{";
            bool first = true;
            for (const auto& [k, v] : value.asDictionary()) {
                out += (first ? "" : ",") + qx_jsStringLiteral(k) + ":" + qx_jsValueLiteral(v);
                first = false;
            }
            return out + "}";
        }
        case pf::Value::Type::Null: return "null";
        case pf::Value::Type::Bool: return value.boolValue() ? "true" : "false";
        case pf::Value::Type::Integer: return std::to_string(value.integerValue());
        case pf::Value::Type::Real: {
            std::ostringstream ss;
            ss.precision(17);
            ss << value.doubleValue();
            return ss.str();
        }
        default: return "null";
    }
}

}  // namespace lunvex
