// The page configuration push: theme, style sheet, script, page fit and the
// behaviour switches, each sent once per document unless it changes.
#include <openssl/evp.h>

#include "app/webview/QXWebKitView.h"
#include "foundation/log/Log.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace qx_web_kit_view_config_push_detail {

std::string md5String(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < len; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}  // namespace qx_web_kit_view_config_push_detail

void QXWebKitView::_InitJSToWeb() {
    lThemeJSSet.reset();
    lcssJSSet.reset();
    ljsJSSet.reset();
    webJSThemeState = 0;
    themeJSSetState = cssJSSetState = jsJSSetState = 0;
}

pf::Dictionary QXWebKitView::_appInitToWebConfig() const {
    auto* d = jssdkDelegate_;
    pf::Array xpaths;
    if (d) {
        for (const auto& x : d->webJSScrollEventForXpaths()) xpaths.push_back(pf::Value(x));
    }
    auto flag = [](bool b) { return pf::Value(std::int64_t(b ? 1 : 0)); };
    return pf::Dictionary{{"imageModal", flag(d && d->enableWebJSImages())},
                          {"cipwd", flag(d && d->enableWebJSCheckInputPWD())},
                          {"i2i", flag(d && d->disableWebImageToImageAlinker())},
                          {"wse", flag(d && d->enableWebJSWindowScrollEvent())},
                          {"scrollxpaths", pf::Value(xpaths)}};
}

int QXWebKitView::currentWebScalesPageToFitValue() const {
    if (webScalesPageToFit_ == 1) return jssdkDelegate_ && jssdkDelegate_->shouldAddWebMetaViewportNode(mainURL) ? 1 : 0;
    return 2;
}

void QXWebKitView::setWebScalesPageToFit(long mode) {
    if (mode == webScalesPageToFit_) return;
    webScalesPageToFit_ = mode;
    if (mode != 0) evaluateInSDKWorld("BJAUpdate_setPageFit(" + std::to_string(currentWebScalesPageToFitValue()) + ");");
}

void QXWebKitView::updateWebTheme() {
    if (!mainURL) return;
    std::int64_t id = jssdkDelegate_ ? jssdkDelegate_->webThemeId() : 0;
    webJSThemeState = 0;
    std::weak_ptr<bool> alive = alive_;
    evaluateInSDKWorld("BJAUpdate_setTheme(" + std::to_string(id) + ");", [this, alive, id](std::optional<pf::Value> r, std::optional<pf::Error> e) {
        auto a = alive.lock();
        if (!a || !*a) return;
        pf::log::write("web theme id[" + std::to_string(id) + "]:" + (r ? r->description() : "") + ", error:" +
                       (e ? e->localizedDescription() : ""));
        if (r && r->isNumber()) webJSThemeState = r->integerValue();
    });
}

void QXWebKitView::_updateInitJSToWeb() {
    namespace d = qx_web_kit_view_config_push_detail;
    if (jssdkDelegate_ && !jssdkDelegate_->enableWebJSCSS()) return;
    std::int64_t theme = jssdkDelegate_ ? jssdkDelegate_->webThemeId() : 0;
    bool themeChanged = (themeJSSetState != 1 && themeJSSetState != 2) || !lThemeJSSet || *lThemeJSSet != theme;
    auto css = jssdkDelegate_ ? jssdkDelegate_->InitWebCss() : std::nullopt;
    auto js = jssdkDelegate_ ? jssdkDelegate_->InitWebJS() : std::nullopt;
    std::string cssDigest = css && !css->empty() ? d::md5String(*css) : "";
    std::string jsDigest = js && !js->empty() ? d::md5String(*js) : "";
    bool cssChanged = !cssDigest.empty() && ((cssJSSetState != 1 && cssJSSetState != 2) || !lcssJSSet || *lcssJSSet != cssDigest);
    bool jsChanged = !jsDigest.empty() && ((jsJSSetState != 1 && jsJSSetState != 2) || !ljsJSSet || *ljsJSSet != jsDigest);
    if (themeChanged) {
        lThemeJSSet = theme;
        themeJSSetState = 1;
    }
    if (cssChanged) {
        lcssJSSet = cssDigest;
        cssJSSetState = 1;
    }
    if (jsChanged) {
        ljsJSSet = jsDigest;
        jsJSSetState = 1;
    }
    if (!themeChanged && !cssChanged && !jsChanged) return;
    pf::Dictionary payload{{"t", pf::Value(themeChanged ? theme : std::int64_t(-1))},
                           {"c", pf::Value(cssChanged ? *css : std::string())},
                           {"ci", pf::Value(std::int64_t(55))},
                           {"j", pf::Value(jsChanged ? *js : std::string())},
                           {"ji", pf::Value(std::int64_t(66))},
                           {"pf", pf::Value(std::int64_t(currentWebScalesPageToFitValue()))},
                           {"config", pf::Value(_appInitToWebConfig())}};
    std::weak_ptr<bool> alive = alive_;
    evaluateInSDKWorld("BJAInit(" + qx_jsValueLiteral(pf::Value(payload)) + ");",
                       [this, alive, themeChanged, cssChanged, jsChanged, theme, cssDigest, jsDigest](std::optional<pf::Value> r,
                                                                                                       std::optional<pf::Error> e) {
                           auto a = alive.lock();
                           if (!a || !*a) return;
                           if (!r || !r->isDictionary()) {
                               pf::log::write("WebJSRun:" + (r ? r->description() : std::string()) + ", error[" +
                                              (e ? e->localizedDescription() : std::string()) + "]");
                               return;
                           }
                           const pf::Value& t = (*r)["t"];
                           if (themeChanged && t.isNumber()) {
                               if (t.integerValue() == 1 || t.integerValue() == 2) {
                                   themeJSSetState = 2;
                                   lThemeJSSet = theme;
                               } else {
                                   lThemeJSSet.reset();
                                   themeJSSetState = -1;
                               }
                           }
                           const pf::Value& c = (*r)["c"];
                           if (cssChanged && c.isNumber()) {
                               if (c.integerValue() == 1) {
                                   lcssJSSet = cssDigest;
                                   cssJSSetState = 2;
                               } else {
                                   lcssJSSet.reset();
                                   cssJSSetState = -1;
                               }
                           }
                           const pf::Value& j = (*r)["j"];
                           if (jsChanged && j.isNumber()) {
                               if (j.integerValue() == 1) {
                                   ljsJSSet = jsDigest;
                                   jsJSSetState = 2;
                               } else {
                                   ljsJSSet.reset();
                                   jsJSSetState = -1;
                               }
                           }
                       });
}

}  // namespace lunvex
