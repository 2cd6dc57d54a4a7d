// Application-to-page calls: SDK commands through the bridge, page functions
// with their pending-call stack, and the content fetches built on them.
#include <algorithm>
#include <cctype>

#include "YWKit/Category/NS_Category/DataExtensions.h"
#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/ui/common/url/URLClassification.h"
#include "app/ui/common/url/URLParameters.h"
#include "app/webview/QXWebKitView.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace qx_web_kit_view_calls_detail {

const char* const kIframeFn = "jsb_sdk_downloadWebHtml";
const char* const kEventFn = "jsb_sdk_simulateEvent";
const char* const kImageFn = "jsb_sdk_getCacheImage";

// "s" of a page result: 1 success, -1 failure; anything else leaves the code.
long adjustedCode(const pf::Value& result, long code) {
    if (!result.isDictionary() || !result["s"].isNumber()) return code;
    long s = static_cast<long>(result["s"].integerValue());
    if (s == 1) return 0;
    if (s == -1 && code == 0) return 1;
    return code;
}

// The page function of a content type and the parameters the view builds for
// a URL (none for an unknown type or a missing URL).
std::string functionForType(const std::string& type) {
    if (type == "iframe_download") return kIframeFn;
    if (type == "event_download") return kEventFn;
    if (type == "image_download") return kImageFn;
    return "";
}

std::optional<pf::Dictionary> paramsForType(const std::string& type, const QXURL& url) {
    if (!url || url->absoluteString().empty()) return std::nullopt;
    const std::string& text = url->absoluteString();
    if (type == "iframe_download") {
        return pf::Dictionary{{"url", pf::Value(text)},
                              {"idframe", pf::Value(yw::MD5String(text))},
                              {"reset", pf::Value(std::int64_t(0))},
                              {"autoremove", pf::Value(std::int64_t(1))}};
    }
    if (type == "event_download") return appToWebJSEventParam(*url);
    if (type == "image_download") return pf::Dictionary{{"url", pf::Value(text)}};
    return std::nullopt;
}

// Extra keys join the built ones; a key the view built keeps its value.
void addExtras(pf::Dictionary& into, const pf::Value& extra) {
    if (!extra.isDictionary()) return;
    for (const auto& [key, value] : extra.asDictionary()) {
        if (!into.contains(key)) into.set(key, value);
    }
}

// The bytes of a "data:image/...;base64," URL; nothing for any other text.
std::optional<pf::Data> imageDataOfDataURL(const pf::Value& content) {
    if (!content.isString()) return std::nullopt;
    // Only the header before the first comma is compared (";base64," ends it;
    // Base64 text has neither ';' nor ','), so the payload is not copied twice.
    const std::string& text = content.asString();
    auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    std::string header = text.substr(0, comma + 1);
    std::transform(header.begin(), header.end(), header.begin(), [](unsigned char c) { return std::tolower(c); });
    if (header.rfind("data:image/", 0) != 0 || header.find(";base64,") == std::string::npos) return std::nullopt;
    auto data = yw::dataWithBase64EncodedString(text.substr(comma + 1));
    if (!data || data->empty()) return std::nullopt;
    return data;
}

}  // namespace qx_web_kit_view_calls_detail

namespace qcd = qx_web_kit_view_calls_detail;

// ---- call states -------------------------------------------------------------------------

void WebCALLState::start(double seconds) {
    stop();
    std::weak_ptr<WebCALLState> weak = shared_from_this();
    std::uint64_t token = ++timerToken_;
    pf::DispatchQueue::main()->after(seconds, [weak, token] {
        auto s = weak.lock();
        if (s && s->timerToken_ == token) s->timeoutHandle();
    });
}

void WebCALLState::stop() { ++timerToken_; }

void WebCALLState::timeoutHandle() {
    stop();
    state = 2;
    completion();
}

void WebCALLState::cancelled() {
    stop();
    state = -1;
    completion();
}

void WebCALLState::setBlock(QXWebKitView::JSCompletion block) {
    blockLists.clear();
    if (block) blockLists.push_back(std::move(block));
}

void WebCALLState::addBlock(QXWebKitView::JSCompletion block) {
    if (block) blockLists.push_back(std::move(block));
}

void WebCALLState::completion() {
    if (finished_) return;
    finished_ = true;
    stop();
    auto self = shared_from_this();
    auto blocks = std::move(blockLists);
    blockLists.clear();
    for (auto& b : blocks) {
        if (b) b(jsFunction, jsAllString, param, resParam, resResult, state);
    }
    if (JSShouldRemoveBlock) JSShouldRemoveBlock(self);
}

// ---- the call stack ----------------------------------------------------------------------

const std::vector<std::shared_ptr<WebCALLState>>* QXWebKitView::appCallWebJsFunctionStack(const std::string& fn) const {
    auto it = appCallWebJsStack_.find(fn);
    return it == appCallWebJsStack_.end() ? nullptr : &it->second;
}

std::shared_ptr<WebCALLState> QXWebKitView::getWebCallStateFromFn(const std::string& fn, const std::string& callText) const {
    auto list = appCallWebJsFunctionStack(fn);
    if (!list) return nullptr;
    for (const auto& s : *list) {
        if (s->jsAllString == callText && s->jsFunction == fn) return s;
    }
    return nullptr;
}

void QXWebKitView::addWebCallState(const std::shared_ptr<WebCALLState>& state) {
    if (!state || state->jsFunction.empty()) return;
    appCallWebJsStack_[state->jsFunction].push_back(state);
}

void QXWebKitView::removeWebCallState(const std::shared_ptr<WebCALLState>& state) {
    if (!state) return;
    auto it = appCallWebJsStack_.find(state->jsFunction);
    if (it == appCallWebJsStack_.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), state), list.end());
    if (list.empty()) appCallWebJsStack_.erase(it);
}

void QXWebKitView::cancelAllWebCallState(const std::string& fn) {
    auto it = appCallWebJsStack_.find(fn);
    if (it == appCallWebJsStack_.end()) return;
    auto copy = it->second;
    for (auto& s : copy) s->cancelled();
    appCallWebJsStack_.erase(fn);
}

void QXWebKitView::cancelAllAppCallWebJs() {
    std::vector<std::string> names;
    for (const auto& [name, list] : appCallWebJsStack_) names.push_back(name);
    for (const auto& n : names) cancelAllWebCallState(n);
    appCallWebJsStack_.clear();
}

// ---- page functions ----------------------------------------------------------------------

std::string QXWebKitView::jsFunctionString(const std::string& fn, const pf::Value& param) {
    std::string inner;
    if (param.isString()) inner = param.asString();
    else if (param.isDictionary() && param.count() > 0) inner = qx_jsValueLiteral(param);
    return fn + "(" + inner + ");";
}

void QXWebKitView::a2js_getWebFn(const std::string& fn, const pf::Value& params, double timeout, JSCompletion completion) {
    if (!completion) return;
    if (fn.empty()) {
        completion("", "", params, pf::Value(), pf::Value(), -3);
        return;
    }
    std::string callText = jsFunctionString(fn, params);
    if (!mainURL || !isSameHTTPUrl(*mainURL)) {
        completion(fn, callText, params, pf::Value(), pf::Value(), -2);
        return;
    }
    JSCompletion wrapper = [completion](const std::string& f, const std::string& t, const pf::Value& p, const pf::Value& rp,
                                        const pf::Value& r, long code) {
        completion(f, t, p, rp, r, qcd::adjustedCode(r, code));
    };
    // A call equal to a pending one joins it: one evaluation, each
    // registered completion answered once with the shared outcome.
    if (auto pending = getWebCallStateFromFn(fn, callText)) {
        pending->addBlock(std::move(wrapper));
        return;
    }
    auto state = std::make_shared<WebCALLState>();
    state->jsFunction = fn;
    state->jsAllString = callText;
    state->param = params;
    state->addBlock(std::move(wrapper));
    std::weak_ptr<bool> alive = alive_;
    state->JSShouldRemoveBlock = [this, alive](const std::shared_ptr<WebCALLState>& s) {
        auto a = alive.lock();
        if (a && *a) removeWebCallState(s);
    };
    addWebCallState(state);
    state->start(timeout);
    std::weak_ptr<WebCALLState> weak = state;
    evaluateInSDKWorld(callText, [weak](std::optional<pf::Value> v, std::optional<pf::Error> e) {
        auto s = weak.lock();
        if (!s || s->isFinished()) return;
        if (e || (v && v->isNumber() && v->integerValue() != 0)) {
            s->stop();
            s->state = -2;
            s->completion();
        }
    });
}

void QXWebKitView::cancel_a2jsFn(const std::string& fn) { cancelAllWebCallState(fn); }

void QXWebKitView::cancel_a2jsFn(const std::string& fn, const pf::Value& params) {
    if (fn.empty()) return;
    if (params.isNull()) {
        cancelAllWebCallState(fn);
        return;
    }
    if (auto s = getWebCallStateFromFn(fn, jsFunctionString(fn, params))) s->cancelled();
}

void QXWebKitView::_jsb_exe_result(const std::string& fn, const pf::Value& param, const pf::Value& result) {
    // A call made without parameters has nothing a result could echo.
    if (auto list = appCallWebJsFunctionStack(fn); list && !param.isNull()) {
        for (const auto& s : *list) {
            if (s->param.isNull() || !(s->param == param)) continue;
            auto keep = s;
            keep->resParam = param;
            keep->resResult = result;
            keep->state = result.isNull() ? 1 : 0;
            keep->completion();
            return;
        }
    }
    auto json = pf::jsonSerialize(param);
    pf::log::write("[" + fn + "]no handle js callback reuslt,[" + json.value_or("") + "]");
}

// ---- SDK commands through the bridge -----------------------------------------------------

void QXWebKitView::a2js_GetImageCounts(std::function<void(std::int64_t)> callback) {
    if (!callback) return;
    appSendJSCommand("a2j_image_count", pf::Value(pf::Dictionary{}), [callback](const std::optional<std::string>&, const pf::Value& r) {
        callback(r.isNumber() ? r.integerValue() : 0);
    });
}

void QXWebKitView::a2js_GetImages(std::function<void(const pf::Array&)> callback) {
    if (!callback) return;
    appSendJSCommand("a2j_images", pf::Value(pf::Dictionary{}), [callback](const std::optional<std::string>&, const pf::Value& r) {
        callback(r.isArray() ? r.asArray() : pf::Array{});
    });
}

// ---- content fetches ---------------------------------------------------------------------

void QXWebKitView::a2js_getContentFrom(const QXURL& url, double timeout, const pf::Value& extra, const std::string& type,
                                       ContentCompletion completion) {
    std::string fn = qcd::functionForType(type);
    pf::Value params;
    if (!fn.empty()) {
        if (auto built = qcd::paramsForType(type, url)) {
            qcd::addExtras(*built, extra);
            params = pf::Value(std::move(*built));
        }
    }
    a2js_getWebFn(fn, params, timeout,
                  [url, completion](const std::string&, const std::string&, const pf::Value&, const pf::Value&, const pf::Value& r,
                                    long code) {
                      // The code already reflects the result's "s" (a2js_getWebFn's wrapper).
                      if (!completion) return;
                      if (!r.isDictionary()) {
                          completion(url, std::nullopt, pf::Value(), r, code);
                          return;
                      }
                      QXURL reported;
                      if (r["u"].isString()) reported = yw::URLWithCommonString(r["u"].asString());
                      completion(url, reported, r["r"], r, code);
                  });
}

void QXWebKitView::cancel_a2jsGetContent(const QXURL& url, const pf::Value& extra, const std::string& type) {
    if (type.empty()) return;
    std::string fn = qcd::functionForType(type);
    if (fn.empty()) return;
    pf::Dictionary params;
    if (url && !url->absoluteString().empty()) {
        if (auto built = qcd::paramsForType(type, url)) params = std::move(*built);
    }
    qcd::addExtras(params, extra);
    cancel_a2jsFn(fn, params.empty() ? pf::Value() : pf::Value(std::move(params)));
}

void QXWebKitView::cancelAll_a2jsGetContent() {
    cancel_a2jsFn(qcd::kEventFn);
    cancel_a2jsFn(qcd::kIframeFn);
    cancel_a2jsFn(qcd::kImageFn);
}

void QXWebKitView::a2js_GetWebImageForURL(const QXURL& url, ImageCompletion completion) {
    if (!completion) return;
    if (!url) {
        completion(url, std::nullopt, std::nullopt, std::nullopt, -3);
        return;
    }
    a2js_getContentFrom(url, 5, pf::Value(), "image_download",
                        [completion](const QXURL& u, const QXURL& reported, const pf::Value& content, const pf::Value&, long code) {
                            std::optional<pf::graphics::Image> image;
                            std::optional<pf::Data> data;
                            if (code == 0) {
                                if (auto bytes = qcd::imageDataOfDataURL(content)) {
                                    auto decoded = pf::graphics::Image::decode(*bytes);
                                    if (!decoded.isNull()) {
                                        image = std::move(decoded);
                                        data = std::move(bytes);
                                    }
                                }
                            }
                            completion(u, reported, image, data, code);
                        });
}

void QXWebKitView::cancel_a2jsGetImage(const QXURL& url) { cancel_a2jsGetContent(url, pf::Value(), "image_download"); }

void QXWebKitView::cancelAll_a2jsGetImage() { cancel_a2jsGetContent(std::nullopt, pf::Value(), "image_download"); }

}  // namespace lunvex
