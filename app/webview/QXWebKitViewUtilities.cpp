// Small pieces of the host: page gestures and geometry, document cookies,
// text-encoding names and the standard folders.
#include <algorithm>
#include <cctype>

#include "YWKit/QXUtils/QXFileUtil.h"
#include "app/webview/QXWebKitView.h"
#include "foundation/charset/Encoding.h"
#include "foundation/files/FileManager.h"
#include "foundation/log/Log.h"
#include "web/WebContext.h"

namespace lunvex {

namespace qx_web_kit_view_utilities_detail {

const char* const kDisableLongEventStatements =
    "document.documentElement.style.webkitUserSelect='none';document.documentElement.style.webkitTouchCallout='none';";

std::string longEventScript() {
    return std::string("(function(){var s=document.createElement('style');s.type='text/css';"
                       "s.appendChild(document.createTextNode('body{-webkit-user-select:none;-webkit-user-drag:none;}'));"
                       "(document.body||document.documentElement).appendChild(s);})();") +
           kDisableLongEventStatements;
}

// At document start there is no head yet: the meta joins it once parsed.
const char* const kViewportScript =
    "(function(){var add=function(){var h=document.getElementsByTagName('head')[0];if(!h){return;}"
    "var m=document.createElement('meta');m.name='viewport';m.content='width=device-width';h.appendChild(m);};"
    "if(document.getElementsByTagName('head')[0]){add();}else{document.addEventListener('DOMContentLoaded',add);}})();";

}  // namespace qx_web_kit_view_utilities_detail

namespace qud = qx_web_kit_view_utilities_detail;

// ---- gestures and geometry ---------------------------------------------------------------

void QXWebKitView::js_disableWebLongEvent() {
    evaluateJavaScript("document.documentElement.style.webkitUserSelect='none';");
    evaluateJavaScript("document.documentElement.style.webkitTouchCallout='none';");
}

void QXWebKitView::plug_DisableLongEvent(bool on) {
    if (on) addUserScriptSource(qud::longEventScript(), 1, 1);
    else removeUserScriptSource(qud::longEventScript(), 1, 1);
}

void QXWebKitView::plug_setViewPort(bool on) {
    if (on) addUserScriptSource(qud::kViewportScript, 0, 0);
    else removeUserScriptSource(qud::kViewportScript, 0, 0);
}

void QXWebKitView::js_finished_autoWebHeight() {
    std::weak_ptr<bool> alive = alive_;
    evaluateJavaScript("(function(){var e=document.getElementById('content');return e?e.offsetHeight:null;})()",
                       [this, alive](std::optional<pf::Value> v, std::optional<pf::Error>) {
                           auto a = alive.lock();
                           if (!a || !*a || !v || !v->isNumber()) return;
                           pf::Rect f = frame();
                           f.size.height = v->doubleValue();
                           setFrame(f);
                       });
}

// ---- document cookies --------------------------------------------------------------------

void QXWebKitView::js_setDocumentCookie(std::function<void(std::optional<pf::Value>, std::optional<pf::Error>)> completion) {
    if (!mainURL) {
        if (completion) completion(std::nullopt, std::nullopt);
        return;
    }
    bool secureScheme = mainURL->scheme().value_or("") == "https";
    std::string script;
    for (const auto& c : pf::web::sharedStoreCookiesForURI(mainURL->absoluteString())) {
        // Page scripts never see HttpOnly cookies, nor Secure ones on http.
        if (c.httpOnly || (c.secure && !secureScheme)) continue;
        script += "qx_setCookie(" + qx_jsStringLiteral(c.name) + "," + qx_jsStringLiteral(c.value) + ",1);";
    }
    evaluateInSDKWorld(script.empty() ? "0" : script, std::move(completion));
}

// ---- snapshots ---------------------------------------------------------------------------

pf::graphics::Image QXWebKitView::imageWebSnapshot() const { return realWebView_ ? realWebView_->snapshotImage() : pf::graphics::Image(); }

pf::graphics::Image QXWebKitView::imageSnapshot() const { return snapshotImage(); }

// ---- platform settings without a counterpart ------------------------------------------------

std::uint64_t QXWebKitView::dataDetectorTypes() const { return 0; }  // WebKitGTK has no data detectors

void QXWebKitView::setDataDetectorTypes(std::uint64_t types) { (void)types; }

// ---- text-encoding names -------------------------------------------------------------------

std::uint32_t QXWebKitView::QXCFEncodingValueFromName(const std::optional<std::string>& name) {
    if (!name) return pf::kCFStringEncodingInvalidId;
    std::string n = *name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n == "utf8" || n == "utf-8") return pf::kCFStringEncodingUTF8;
    // GB 2312 pages are read as GB 18030, its superset.
    if (n == "gb18030" || n == "gb2312") return pf::kCFStringEncodingGB_18030_2000;
    if (n == "gbk") return pf::kCFStringEncodingDOSChineseSimplif;
    return pf::charset::cfEncodingFromIANAName(n);
}

std::uint64_t QXWebKitView::QXNSEncodingValueFromName(const std::optional<std::string>& name) {
    auto cf = QXCFEncodingValueFromName(name);
    if (cf == pf::kCFStringEncodingInvalidId) return 0xFFFFFFFFull;
    return pf::charset::stringEncodingFromCF(cf);
}

bool QXWebKitView::CFStringEncodingInvalidId(std::uint32_t encoding) {
    return encoding == pf::kCFStringEncodingInvalidId || !pf::charset::isCFEncodingAvailable(encoding);
}

// ---- folders -------------------------------------------------------------------------------

std::string QXWebKitView::libraryFolderPath() const { return yw::QXFileUtil::getLibFolder(); }
std::string QXWebKitView::documentsFolderPath() const { return yw::QXFileUtil::getDocFolder(); }
std::string QXWebKitView::tmpFolderPath() const { return pf::FileManager::defaultManager().temporaryDirectory(); }
std::string QXWebKitView::appBundleFolderPath() const { return yw::QXFileUtil::getBundleFolder(); }
std::string QXWebKitView::LibraryCachesFolderPath() { return yw::QXFileUtil::appCacheDirectory(); }
std::string QXWebKitView::libraryCachesFolderPath() const { return LibraryCachesFolderPath(); }

}  // namespace lunvex
