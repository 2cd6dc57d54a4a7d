// The page's side of its page scripts: set-up answers, the stages of a load
// with their document updates, the reader check, bridge commands and the
// synchronous prompt channel.
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/settings/Settings.h"
#include "app/ui/browser/WebViewController.h"
#include "app/webview/QXBrowserURLString.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex::browser {

namespace web_view_controller_scripts {

// Commands that change what the window lets the user do.
bool isUICommand(const std::string& cmd) {
    return cmd == "j2a_hide_plugin" || cmd == "j2a_show_plugin" || cmd == "j2a_enable_user" || cmd == "j2a_disable_user" ||
           cmd == "j2a_pull_refresh" || cmd == "j2a_append_data";
}

const char* const kStageNames[] = {"web_init",  "web_start",       "web_redirct_start",  "web_docStart",
                                   "inner_web_docContentReady", "web_windowReady", "inner_web_finished"};

// A reported form worth keeping: at least one input with a value.
bool hasFilledInput(const pf::Dictionary& formInfo) {
    const pf::Value& inputs = formInfo.get("inputs");
    if (!inputs.isArray()) return false;
    for (const auto& input : inputs.asArray()) {
        if (!input.isDictionary()) continue;
        const pf::Value& value = input.asDictionary().get("value");
        if (value.isNumber() || (value.isString() && !value.asString().empty())) return true;
    }
    return false;
}

// Runs the block on the utility queue with the page, which is let go on the main queue.
void onUtility(std::weak_ptr<WebViewController> weak, std::function<void(WebViewController&)> block) {
    pf::DispatchQueue::global(pf::QoS::Utility)->async([weak = std::move(weak), block = std::move(block)] {
        auto page = weak.lock();
        if (!page) return;
        block(*page);
        pf::DispatchQueue::main()->async([page = std::move(page)] {});
    });
}

}  // namespace web_view_controller_scripts

namespace wvcs = web_view_controller_scripts;

// ---- set-up answers ------------------------------------------------------------

std::int64_t WebViewController::webThemeId() { return Settings::set()->night() ? 2 : 1; }

std::optional<std::string> WebViewController::extensionText(const std::string& kind) {
    if (!webExtensionEnable() || !webView_ || !webView_->mainURL) return std::nullopt;
    std::optional<std::string> text;
    std::string key = webView_->mainURL->absoluteString();
    webExtensionContent.inSyn([&](pf::Dictionary& d) {
        const pf::Value& extra = d.get(key);
        if (extra.isDictionary() && extra[kind].isString() && extra[kind].asString().size() > 3) text = extra[kind].asString();
    });
    return text;
}

std::optional<std::string> WebViewController::InitWebJS() {
    // A site's script runs only on the pages its plug-in covers.
    std::optional<std::string> js;
    if (siteCoversURL(webView_ ? webView_->mainURL : std::nullopt)) js = siteWebJS();
    if (auto extra = extensionText("js"); extra) js = js.value_or("") + *extra;
    return js;
}

std::optional<std::string> WebViewController::InitWebCss() {
    auto day = siteWebCss();
    auto night = siteWebNightCss();
    if (auto extra = extensionText("css"); extra) day = day.value_or("") + *extra;
    if (!day && !night) return std::nullopt;
    return day.value_or("") + "||||" + night.value_or("");
}

void WebViewController::refreshNightMode() {
    if (webView_) webView_->updateWebTheme();
}

std::optional<std::string> WebViewController::web_call_app_syn_command_handle(const std::string& cmd, const std::string&) {
    if (cmd == "disableThemeDefaultCss") return std::string("0");
    return std::nullopt;
}

bool WebViewController::webViewRunJavaScriptTextInputPanel(QXWebKitView&, const std::string& prompt, const std::string& defaultText,
                                                           const QXFrameInfo& frame,
                                                           std::function<void(std::optional<std::string>)> completion) {
    const std::string prefix = "yw_syn_cmd:";
    if (prompt.rfind(prefix, 0) != 0) return runTextInputPanel(prompt, defaultText, frame, std::move(completion));
    // A sub-frame's command gets its own default text back.
    std::string answer = defaultText;
    if (frame.mainFrame) answer = web_call_app_syn_command_handle(prompt.substr(prefix.size()), defaultText).value_or("");
    if (completion) completion(answer);
    return true;
}

// ---- stages of a load ------------------------------------------------------------

const std::shared_ptr<CALLGroup>& WebViewController::webCallGroups() {
    if (!webCallGroups_) {
        webCallGroups_ = std::make_shared<CALLGroup>();
        for (const char* name : wvcs::kStageNames) webCallGroups_->add(name);
    }
    return webCallGroups_;
}

void WebViewController::webCallGroupsCall(const std::string& name, bool force) {
    auto state = webCallGroups()->fn(name);
    if (!state) return;
    if (force || state->call == 0) {
        if (name == "web_init") web_init();
        else if (name == "web_start") web_start();
        else if (name == "web_redirct_start") web_redirct_start();
        else if (name == "web_docStart") web_docStart();
        else if (name == "inner_web_docContentReady") inner_web_docContentReady();
        else if (name == "web_windowReady") web_windowReady();
        else if (name == "inner_web_finished") inner_web_finished();
    }
    ++state->call;
}

void WebViewController::web_start() {
    if (webView_ && !webView_->isNullPage()) hideKeyBoard();
    updateRightView();
    wvcs::onUtility(weakPage(), [](WebViewController& page) {
        page.startRecord();
        page._resetWebContentSizeLevel();
    });
}

void WebViewController::inner_web_docContentReady() { web_docContentReady(); }

void WebViewController::web_docContentReady() {
    std::optional<std::string> title = webView_ && webView_->showTitle && !webView_->showTitle->empty() ? webView_->showTitle : navTitle;
    QXURL url = webView_ ? webView_->mainURL : std::nullopt;
    wvcs::onUtility(weakPage(), [url, title](WebViewController& page) {
        page.setBrowserCurrentRunVariableURL(url, title);
        page.saveRecord(true);
    });
    private_updateDOCToPlug(0);
}

void WebViewController::web_windowReady() { private_updateDOCToPlug(1); }

void WebViewController::inner_web_finished() {
    initLoadedURLSuccess = true;
    firstLoadedURL = true;
    if (webJSState == 1) webJSState = 2;
    web_finished();
}

void WebViewController::web_finished() {
    updateRightView();
    // A page that ended in an error is not kept in the records.
    const bool failed = webView_ && webView_->latestError.has_value();
    wvcs::onUtility(weakPage(), [failed](WebViewController& page) {
        if (!failed) page.saveRecord(true);
    });
    // The settings file is written off the main thread.
    pf::DispatchQueue::global(pf::QoS::Utility)->async([] { Settings::set()->autoSave(); });
    private_updateDOCToPlug(2);
}

// ---- saved login forms ------------------------------------------------------------

void WebViewController::web_saveJSCheckInputUserPwd(const pf::Dictionary& formInfo) {
    pf::DispatchQueue::main()->async([weak = weakPage(), formInfo] {
        auto page = weak.lock();
        if (!page) return;
        const pf::Value& text = formInfo.get("url");
        auto url = text.isString() && !text.asString().empty() ? yw::UTF8URLWithString(text.asString()) : std::nullopt;
        // A form without a page or without a filled input is dropped.
        if (!url || url->absoluteString().empty() || !wvcs::hasFilledInput(formInfo)) return;
        page->setWebBrowserCacheUserPwd(formInfo, *url);
    });
}

std::optional<pf::Dictionary> WebViewController::web_fillJSInputUserPwd(const QXURL& url) {
    if (!url || notraceModal() || !Settings::set()->autoFillWebInput()) return std::nullopt;
    auto form = webBrowserCacheUserPwd(*url);
    if (!form || form->get("url").asString().empty()) return std::nullopt;
    return form;
}

void WebViewController::web_contentAbleChanged() { private_updateDOCToPlug(3); }

void WebViewController::web_ThemeChanged(std::int64_t) { webLoadingAutoHideOverView(); }

void WebViewController::private_updateDOCToPlug(long level) {
    if (!documentQueue_) documentQueue_ = pf::DispatchQueue::create("lunvex.page.document", pf::DispatchQueue::Attr::Serial, pf::QoS::Utility);
    auto weak = weakPage();
    // The page's own work happens on the main queue; the level hook runs here.
    pf::DispatchQueue::main()->async([weak, level] {
        auto page = weak.lock();
        if (!page || !page->webView_) return;
        auto& host = *page->webView_;
        if (level == 2 && !host.isLoadingNullPage) page->showWebOverView(false, page->webView_, true);
        if (page->plugEnable() && page->siteEnable()) {
            page->updateDravonPulginReadMode();
            if (page->hasRenderPlugin()) {
                if (host.isNullPage() || host.isLoadingNullPage || QXWebKitView::IsWebKitBundleInnerPageURL(host.URL())) return;
                long mode = page->currentMode_;
                if (mode == kRenderModeSiteReader || mode == kRenderModeNativeSiteReader) page->refreshSiteReader();
            }
        }
        if ((level == 1 || level == 2) && page->enableCustomMIMEPlugin() && page->shouldCustomMIMEPlugin) page->handleMIMEPlugin(level);
        if (level == 0 || level == 1) page->private_web_readerCheck();
    });
    documentQueue_->async([weak, level] {
        auto page = weak.lock();
        if (!page) return;
        page->webPageLoadingLevel(level);
        // The page is let go on the main thread, never here.
        pf::DispatchQueue::main()->async([page = std::move(page)] {});
    });
}

void WebViewController::refreshSiteReader() {
    if (!webView_) return;
    webView_->qx_js_api_document([weak = weakPage()](std::optional<std::string> url, pf::Value content,
                                                      std::optional<pf::Dictionary> details, std::optional<pf::Error>) {
        // The content comes on a worker; the page and its render screen live on the main thread.
        pf::DispatchQueue::main()->async([weak, url = std::move(url), content = std::move(content),
                                          details = std::move(details)] {
            auto page = weak.lock();
            if (page) page->refreshSiteReaderWith(url, content, details);
        });
    });
}

void WebViewController::refreshSiteReaderWith(const std::optional<std::string>& url, const pf::Value& content,
                                              const std::optional<pf::Dictionary>& details) {
    // Held for the call: the screen may be let go while it reads.
    auto screen = renderViewController_;
    auto* plugin = renderPlugin();
    if (!plugin) return;
    pf::Dictionary info;
    info.set("url", url.value_or(""));
    info.set("title", navTitle.value_or(""));
    info.set("main_url", webView_ && webView_->URL() ? webView_->URL()->absoluteString() : "");
    info.set("wb_param", details ? pf::Value(*details) : pf::Value(pf::Dictionary{}));
    info.set("para", startPara.isNull() ? pf::Value(pf::Dictionary{}) : startPara);
    info.set("doc", content.isString() ? filterWBDoc(content.asString()) : std::string());
    plugin->refreshUI(info, [weak = weakPage()](bool ok, const pf::Value& para) {
        auto p = weak.lock();
        if (!p) return;
        // A site reader that cannot read the page gives it back to the web view.
        if (!ok) p->unloadRenderPlugin(true, true);
        else if (!para.isNull()) p->startPara = para;
    });
}

bool WebViewController::checkWebJSReaderMode() const {
    if (mainResponseStatusCode > 399) return false;
    if (webView_ && webView_->showTitle && webView_->showTitle->find("Error") != std::string::npos) return false;
    return true;
}

void WebViewController::private_web_readerCheck() {
    if (!plugEnable() || !enablePlugWebJsReaderMode() || !webView_ || !webView_->URL()) return;
    auto& host = *webView_;
    if (host.isNullPage() || host.isLoadingNullPage || host.isLoadingInnerPage()) return;
    if (!checkWebJSReaderMode() || currentMode_ == kRenderModeReading) return;
    host.checkReaderMode([weak = weakPage()](bool article) {
        auto page = weak.lock();
        if (!page || !article || !page->checkWebJSReaderMode() || page->currentMode_ == kRenderModeReading) return;
        if (!(page->allModes_ & kRenderModeReading)) page->setAllModes(page->allModes_ | kRenderModeReading);
        page->showTipForAutoRead();
    });
}

// ---- bridge commands ------------------------------------------------------------

pf::Value WebViewController::jsb_command_handleWindow(bool mainWindow, const std::string& cmd, const pf::Value& param, bool,
                                                      bool& handled) {
    const pf::Value zero(std::int64_t(0));
    if (cmd == "j2a_rssinfo") {
        handled = true;
        auto weak = weakPage();
        pf::DispatchQueue::global(pf::QoS::Utility)->async([weak, param] {
            auto page = weak.lock();
            if (!page) return;
            page->handleWebRssInfo(param);
            pf::DispatchQueue::main()->async([page = std::move(page)] {});
        });
        return zero;
    }
    if (!wvcs::isUICommand(cmd)) return zero;
    // Only the main frame of a page bound to a site plug-in, or our own page,
    // may change what the window lets the user do.
    const QXURL main = webView_ ? webView_->mainURL : std::nullopt;
    bool ours = main && (QXWebKitView::IsWebKitBundleInnerPageURL(main) || main->scheme() == std::string(kQXBundleScheme));
    if (!mainWindow || !(ours || sitePluginBound())) {
        pf::log::write("web cmd dropped [" + cmd + "]: not from a bound page's main frame");
        return zero;
    }
    auto weak = weakPage();
    pf::DispatchQueue::main()->async([weak, cmd] {
        auto page = weak.lock();
        if (!page) return;
        if (cmd == "j2a_hide_plugin") {
            if (!page->hasRenderPlugin()) return;
            page->unloadRenderPlugin(true, false);
            page->setCurrentMode(kRenderModeWeb);
            if (page->webView_) page->webView_->becomeFirstResponder();
        } else if (cmd == "j2a_show_plugin") {
            page->loadDravonPlugin(page->webView_ ? page->webView_->mainURL : std::nullopt, true, true);
            page->changeMenuBarButton(page->site);
        } else if (cmd == "j2a_enable_user") {
            page->maskHeader(false);
            page->maskToolbar(false);
        } else if (cmd == "j2a_disable_user") {
            page->maskHeader(true);
            page->maskToolbar(true);
        } else if (cmd == "j2a_pull_refresh") {
            if (page->webView_) page->webView_->evaluateJavaScript("window.scrollTo(0, document.documentElement.scrollHeight);");
        } else if (cmd == "j2a_append_data") {
            page->renderAppendData();
        }
    });
    return zero;
}

void WebViewController::maskToolbar(bool mask) {
    if (mask) {
        ++toolbarMaskCount;
        toolbarUserInteraction = false;
        return;
    }
    if (toolbarMaskCount > 0) --toolbarMaskCount;
    toolbarUserInteraction = true;
}

void WebViewController::renderAppendData() {
    if (!webView_ || !renderPlugin()) return;
    webView_->js_document([weak = weakPage()](std::optional<std::string> html) {
        auto page = weak.lock();
        if (!page || !html) return;
        if (auto* plugin = page->renderPlugin()) plugin->appendData(*html);
    });
}

}  // namespace lunvex::browser
