// The page API: small named calls that each run one fixed script or one
// page function of our script world and hand back a typed result.
#include "app/webview/QXBrowserURLString.h"
#include "app/webview/QXWebKitView.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "foundation/url/PercentEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lunvex {

namespace qx_web_kit_view_page_api_detail {

using EvalCompletion = std::function<void(std::optional<pf::Value>, std::optional<pf::Error>)>;

std::optional<std::string> stringResult(const std::optional<pf::Value>& v) {
    if (v && v->isString()) return v->asString();
    return std::nullopt;
}

std::string trimmedCopy(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// "a=1; b=2" as cookie records of the page's host (no paths).
pf::Array cookiesFromString(const std::string& text, const std::optional<pf::URL>& page) {
    pf::Array out;
    std::string host = page ? page->host().value_or("") : "";
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        std::string part = trimmedCopy(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        size_t eq = part.find('=');
        if (eq != std::string::npos && eq > 0) {
            pf::Dictionary c;
            c.set("name", trimmedCopy(part.substr(0, eq)));
            c.set("value", trimmedCopy(part.substr(eq + 1)));
            c.set("domain", host);
            out.push_back(pf::Value(std::move(c)));
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// "#rrggbb" in lower-case hexadecimal.
std::string htmlColor(const pf::graphics::Color& c) {
    auto byte = [](double v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.red()), byte(c.green()), byte(c.blue()));
    return buf;
}

}  // namespace qx_web_kit_view_page_api_detail

namespace qpad = qx_web_kit_view_page_api_detail;

void QXWebKitView::g_evaluateInSDKWorld(const std::string& script, std::function<void(std::optional<pf::Value>, std::optional<pf::Error>)> completion) {
    std::weak_ptr<bool> alive = alive_;
    pf::DispatchQueue::main()->async([this, alive, script, completion] {
        auto a = alive.lock();
        if (a && *a) evaluateInSDKWorld(script, completion);
    });
}

pf::Dictionary QXWebKitView::qx_pageContentDetails(const pf::Dictionary& result) {
    pf::Dictionary details;
    const auto& c = result.get("c");
    if (c.isString()) {
        if (auto cookie = pf::url::removingPercentEncoding(c.asString())) {
            details.set("cookie", *cookie);
            std::optional<pf::URL> page;
            if (result.get("u").isString()) page = pf::URL::parse(result.get("u").asString());
            auto cookies = qpad::cookiesFromString(*cookie, page);
            if (!cookies.empty()) details.set("cookies", pf::Value(std::move(cookies)));
        }
    }
    for (const char* key : {"referrer", "domain"}) {
        if (result.contains(key)) details.set(key, result.get(key));
    }
    return details;
}

namespace qx_web_kit_view_page_api_detail {

enum class ContentKind { Document, Export, Text, Cookies };

// Runs one page content function and hands its parts to the caller on a global queue.
void pageContent(QXWebKitView& view, ContentKind kind, QXWebKitView::PageContentCompletion completion, bool queued) {
    const char* script = kind == ContentKind::Document  ? "BJA_getPageContent();"
                         : kind == ContentKind::Export  ? "BJA_exportPageContent()"
                         : kind == ContentKind::Text    ? "BJA_getPageTextContent()"
                                                        : "BJA_getAllCookies()";
    auto done = [kind, completion](std::optional<pf::Value> result, std::optional<pf::Error> error) {
        std::optional<std::string> url;
        pf::Value content;
        std::optional<pf::Dictionary> details;
        // The two document calls always give details, the others only for a dictionary.
        if (kind == ContentKind::Document || kind == ContentKind::Export) details = pf::Dictionary{};
        if (result && result->isDictionary()) {
            const auto& r = result->asDictionary();
            if (r.get("u").isString()) url = r.get("u").asString();
            if (kind != ContentKind::Cookies) content = r.get("r");
            if (kind == ContentKind::Export && content.isString()) content = browser::filterWBDoc(content.asString());
            details = QXWebKitView::qx_pageContentDetails(r);
            if (kind == ContentKind::Document || kind == ContentKind::Export) {
                for (const char* key : {"u", "r", "pre"}) {
                    if (r.contains(key)) details->set(key, key == std::string("r") ? content : r.get(key));
                }
                if (r.get("cv").isDictionary()) details->set("cv", r.get("cv"));
            }
            if (kind == ContentKind::Cookies && r.contains("ok")) details->set("ok", r.get("ok"));
        } else if (kind == ContentKind::Document) {
            pf::log::write("js ex BJA_getPageContent() failed!error:" + (error ? error->localizedDescription() : std::string("(null)")));
        }
        if (!completion) return;
        pf::DispatchQueue::global(pf::QoS::Default)->async([completion, url, content, details, error] {
            completion(url, content, details, error);
        });
    };
    if (queued) {
        view.g_evaluateInSDKWorld(script, done);
    } else {
        view.evaluateInSDKWorld(script, done);
    }
}

}  // namespace qx_web_kit_view_page_api_detail

void QXWebKitView::js_document(StringCompletion completion) {
    evaluateInSDKWorld("document.lastChild.outerHTML", [completion](std::optional<pf::Value> v, std::optional<pf::Error>) {
        if (completion) completion(qpad::stringResult(v));
    });
}

void QXWebKitView::js_documentTitle(StringCompletion completion) {
    evaluateInSDKWorld("document.title", [completion](std::optional<pf::Value> v, std::optional<pf::Error>) {
        if (completion) completion(qpad::stringResult(v));
    });
}

void QXWebKitView::qx_js_api_document(PageContentCompletion completion) {
    qpad::pageContent(*this, qpad::ContentKind::Document, std::move(completion), true);
}

void QXWebKitView::qx_js_api_save_out_document(PageContentCompletion completion) {
    qpad::pageContent(*this, qpad::ContentKind::Export, std::move(completion), true);
}

void QXWebKitView::qx_js_api_documentText(PageContentCompletion completion) {
    qpad::pageContent(*this, qpad::ContentKind::Text, std::move(completion), true);
}

void QXWebKitView::qx_js_api_getCurrentDocumentCookies(PageContentCompletion completion) {
    qpad::pageContent(*this, qpad::ContentKind::Cookies, std::move(completion), false);
}

void QXWebKitView::qx_js_api_exitPhotoModel() { evaluateInSDKWorld("BJA_exitPhotoModel()"); }

void QXWebKitView::qx_js_api_page_find_count(const std::string& word, FindCompletion completion) {
    evaluateInSDKWorld("QXBFinderStringCount(" + qx_jsStringLiteral(word) + ")",
                       [word, completion](std::optional<pf::Value> v, std::optional<pf::Error>) {
                           if (completion) completion(word, v && v->isNumber() ? v->integerValue() : 0);
                       });
}

void QXWebKitView::qx_js_api_page_find(const std::string& word, FindCompletion completion) {
    if (word.empty()) {
        qx_js_api_remove_page_find_result([word, completion](std::optional<pf::Value>, std::optional<pf::Error>) {
            if (completion) completion(word, 0);
        });
        return;
    }
    evaluateInSDKWorld("QXBHighlightAllOccurencesOfString(" + qx_jsStringLiteral(word) + ")",
                       [word, completion](std::optional<pf::Value> v, std::optional<pf::Error>) {
                           if (completion) completion(word, v && v->isNumber() ? v->integerValue() : 0);
                       });
}

void QXWebKitView::qx_js_api_page_find_go(std::int64_t index, std::int64_t lastIndex,
                                          std::function<void(bool, std::optional<pf::Error>)> completion) {
    evaluateInSDKWorld("QXBSpecificHighlight(" + std::to_string(index) + "," + std::to_string(lastIndex) + ",1)",
                       [completion](std::optional<pf::Value>, std::optional<pf::Error> error) {
                           if (completion) completion(!error, error);
                       });
}

void QXWebKitView::qx_js_api_remove_page_find_result(std::function<void(std::optional<pf::Value>, std::optional<pf::Error>)> completion) {
    evaluateInSDKWorld("QXBRemoveAllHighlights()", std::move(completion));
}

void QXWebKitView::js_webSelectedString(StringCompletion completion) {
    evaluateInSDKWorld("BJA_getRangeObjectHtml()", [completion](std::optional<pf::Value> v, std::optional<pf::Error> error) {
        if (completion) completion(error ? std::nullopt : qpad::stringResult(v));
    });
}

void QXWebKitView::js_webShouldStandalone(std::function<void(bool)> completion) {
    evaluateInSDKWorld("window.navigator.standalone", [completion](std::optional<pf::Value> v, std::optional<pf::Error> error) {
        if (completion) completion(!error && v && v->isNumber() && v->boolValue());
    });
}

void QXWebKitView::js_webWindowInnerHeight(std::function<void(double)> completion) {
    evaluateInSDKWorld("window.innerHeight", [completion](std::optional<pf::Value> v, std::optional<pf::Error> error) {
        if (completion) completion(!error && v && v->isNumber() ? v->doubleValue() : -1.0);
    });
}

void QXWebKitView::qx_js_SetTextSizeLevel(unsigned long level, std::function<void(unsigned long, bool)> completion) {
    evaluateInSDKWorld("BJA_SetTextSize(" + std::to_string(level) + ")",
                       [level, completion](std::optional<pf::Value> v, std::optional<pf::Error>) {
                           if (completion) completion(level, v && v->isNumber() && v->boolValue());
                       });
}

void QXWebKitView::qx_js_BackgroundHandle(std::function<void(bool, std::optional<pf::Error>)> completion) {
    evaluateInSDKWorld("BJA_backgroundHandle()", [completion](std::optional<pf::Value> v, std::optional<pf::Error> error) {
        if (completion) completion(v && v->isNumber() && v->doubleValue() > 0, error);
    });
}

bool QXWebKitView::qx_isWhiteContent(const std::optional<pf::Value>& result, const std::optional<pf::Error>& error) {
    if (result && result->isDictionary()) {
        const auto& d = result->asDictionary();
        return d.get("bodylen").integerValue() < 20 && d.get("anylen").integerValue() < 20;
    }
    return error.has_value();
}

void QXWebKitView::qx_js_checkWhiteContent(std::function<void(bool)> completion) {
    evaluateInSDKWorld("BJA_willWhiteScreenCheck()", [completion](std::optional<pf::Value> v, std::optional<pf::Error> error) {
        if (completion) completion(qx_isWhiteContent(v, error));
    });
}

void QXWebKitView::qx_js_gotoURL(const pf::URL& url) {
    evaluateInSDKWorld("ac_goto_url(" + qx_jsStringLiteral(url.absoluteString()) + ");");
}

std::optional<std::string> QXWebKitView::js_documentBackgroundAndWebkitTextFillColorString() const {
    std::string script;
    if (docBackgroundColor) script += "document.body.style.backgroundColor=\"" + qpad::htmlColor(*docBackgroundColor) + "\";";
    if (webkitTextFillColor) script += "document.body.style.webkitTextFillColor=\"" + qpad::htmlColor(*webkitTextFillColor) + "\";";
    if (script.empty()) return std::nullopt;
    return script;
}

void QXWebKitView::js_changedWebViewDocColor() {
    auto script = js_documentBackgroundAndWebkitTextFillColorString();
    if (!script) return;
    evaluateJavaScript(*script, [](std::optional<pf::Value>, std::optional<pf::Error> error) {
        if (error) pf::log::write("js_changedWebViewDocColor:" + error->localizedDescription());
    });
}

void QXWebKitView::js_updateJSDocTextColor() {
    auto script = js_documentBackgroundAndWebkitTextFillColorString();
    if (!script) {
        pf::log::write("js_updateJSDocTextColor js is nil");
        return;
    }
    auto updated = updateUserScriptSource(*script, 2, 1, {"document.body.style.backgroundColor", "document.body.style.webkitTextFillColor"});
    if (!realWebView_) return;
    if (updated < 0) {
        pf::log::write("不需要执行js:" + *script);
        return;
    }
    auto& once = loadFinishedRunOnlyOneJSList;
    auto at = std::find(once.begin(), once.end(), *script);
    if (realWebView_->isLoading()) {
        if (at == once.end()) once.push_back(*script);
        pf::log::write("web load finish will run js:" + *script);
        return;
    }
    if (at != once.end()) once.erase(at);
    pf::log::write("run js:" + *script);
    evaluateJavaScript(*script, [](std::optional<pf::Value>, std::optional<pf::Error> error) {
        if (error) pf::log::write("js_updateJSDocTextColor:" + error->localizedDescription());
    });
}

}  // namespace lunvex
