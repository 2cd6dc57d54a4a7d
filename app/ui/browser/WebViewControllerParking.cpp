// Parking a page whose tab leaves the screen, emptying one outside any tab,
// and letting go of a kept page.
#include "app/settings/Settings.h"
#include "app/ui/browser/WebViewController.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace lunvex::browser {

void WebViewController::plugin_viewDidDisappear(bool) {
    if (isBackgroundModal) return;
    if (auto* nav = navigationController()) {
        if (nav->view()->window()) return;
        if (hideModal == 1) {
            cleanPlugin();
            showWebOverView(false, webView_, false);
        }
        if (Settings::set()->webBgStopPlay()) cacheModalPauseVideo();
    } else if (browserTabRootNavigationController.load()) {
        isBackgroundModal = true;
        if (Settings::set()->webBgStopPlay()) cacheModalPauseVideo();
    } else {
        cleanPlugin();
        isBackgroundModal = false;
        _unloadRenderPlugin(false, true);
        setAllModes(kRenderModeWeb);
        setCurrentMode(kRenderModeWeb);
        site.reset();
        startPara = pf::Value();
    }
}

void WebViewController::cacheModalPauseVideo() {
    auto* nav = navigationController();
    bool top = nav && !nav->viewControllers().empty() && nav->viewControllers().back().get() == this;
    if (!top && !(nav == nullptr && browserTabRootNavigationController.load())) return;
    if (auto* plugin = renderPlugin()) plugin->willTobackground();
    if (!webView_) return;
    if (webView_->isLoading()) {
        webView_->stopLoading();
        return;
    }
    if (webView_->isNullPage() || webView_->isLoadingNullPage) return;
    if (!webView_->currentMainPageFinished && !navURL && !webView_->URL()) return;
    auto weak = weakPage();
    _stopWebVideoAndAudio([weak](bool playing, std::optional<pf::Error> error) {
        auto page = weak.lock();
        // Media paused keeps the page; a quiet finished page goes back to the null page.
        if (page && !playing && !error) page->reset();
    });
}

void WebViewController::_stopWebVideoAndAudio(std::function<void(bool, std::optional<pf::Error>)> completion) {
    if (!webView_) {
        if (completion) completion(false, pf::Error("WebViewController", -1, {}));
        return;
    }
    webView_->qx_js_BackgroundHandle([completion = std::move(completion)](bool playing, std::optional<pf::Error> error) {
        if (completion) completion(playing, std::move(error));
    });
}

void WebViewController::cancelBackgroundKeep() {
    if (!isViewLoaded() || !view()->window()) manualRelease();
}

void WebViewController::manualRelease() {
    isBackgroundModal = false;
    _unloadRenderPlugin(false, true);
    cleanRichTextPluginCache();
    cleanPlugin();
    _unloadRenderPlugin(false, true);
    setAllModes(kRenderModeWeb);
    setCurrentMode(kRenderModeWeb);
    if (webView_) {
        webView_->cancelAll_a2jsGetImage();
        webView_->stopLoading();
        webView_->endQXEJSBSDK();
    }
    site.reset();
    startPara = pf::Value();
}

}  // namespace lunvex::browser
