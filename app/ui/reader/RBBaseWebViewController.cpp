#include "app/ui/reader/RBBaseWebViewController.h"

#include "app/settings/Settings.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceManager.h"
#include "foundation/notification/NotificationCenter.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/common/theme/CKUtils.h"
#include "app/ui/framework/feedback/QXMessageHelpers.h"
#include "app/ui/reader/RBHtmlSanitizer.h"
#include "app/ui/reader/RBPageTemplate.h"
#include "app/ui/reader/RBReaderScheme.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/value/JSON.h"
#include "ui/MainThread.h"
#include "web/WebView.h"
#include "ui/AlertController.h"
#include "ui/Application.h"
#include "foundation/url/URL.h"

namespace lunvex::reader {

RBBaseWebViewController::RBBaseWebViewController() {
    installMenuAndBrowserRoutes();
    // The browser shows images on its own page.
    showImage = [this](const std::string& url) {
        if (openInBrowser) openInBrowser(url);
    };
    // Another application opens the address only after the user agrees.
    askOpenExternal = [this](const std::string& url) {
        if (!isViewLoaded() || !view()->window()) return;
        auto alert = pf::ui::AlertController::create(yw::localized("Open in another application?"), url,
                                                     pf::ui::AlertStyle::Alert);
        alert->addAction(std::make_shared<pf::ui::AlertAction>(yw::localized("Cancel"), pf::ui::AlertActionStyle::Cancel));
        alert->addAction(std::make_shared<pf::ui::AlertAction>(
            yw::localized("Open"), pf::ui::AlertActionStyle::Default,
            [url](pf::ui::AlertAction&) { pf::ui::Application::shared().openURL(url); }));
        present(alert, true);
    };
}

bool RBBaseWebViewController::isImageLink(const std::string& url) {
    auto parsed = pf::URL::parse(url);
    if (!parsed) return false;
    const std::string name = parsed->lastPathComponent();
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* kinds[] = {"gif", "jpeg", "png", "svg", "bmp", "webp", "pdf", "apng", "heic"};
    for (const char* kind : kinds)
        if (ext == kind) return true;
    return false;
}

RBBaseWebViewController::~RBBaseWebViewController() {
    if (deleteObserver_) pf::NotificationCenter::defaultCenter().removeObserver(*deleteObserver_);
    if (keyObserver_) pf::NotificationCenter::defaultCenter().removeObserver(*keyObserver_);
    if (auto model = readMode()) model->setReadyDataFinished(nullptr);
}

void RBBaseWebViewController::viewDidLoad() {
    PABaseViewController::viewDidLoad();
    InitVCBottomMenu();
    if (deleteObserver_) return;
    deleteObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        kRSMUserSourceDelNotification, nullptr, pf::DispatchQueue::main(),
        [weak = weakReader()](const pf::Notification& n) {
            if (auto self = weak.lock()) self->sourceDeleted(n.object);
        });
}

void RBBaseWebViewController::sourceDeleted(const pf::ObjectPtr& source) {
    auto model = readMode();
    if (!source || !model || model->sourceObject() != source) return;
    setQx_acp_closeVc(true);
    if (closeReader) closeReader();
}

void RBBaseWebViewController::loadWebView() {
    // Before the first load: the page's scripts come from the scheme.
    RBReaderScheme::registerScheme();
    PABaseViewController::loadWebView();
}

std::weak_ptr<RBBaseWebViewController> RBBaseWebViewController::weakReader() {
    return pf::ui::sharedFrom(this);
}

RBReadModelPtr RBBaseWebViewController::readMode() const {
    std::lock_guard lock(modelMutex_);
    return currentModel_;
}

bool RBBaseWebViewController::isLoadingFlag() const { return webView() && webView()->isLoading(); }

// ---- sources

void RBBaseWebViewController::setSource(browser::QXPSourcePtr source) {
    if (source == this->source()) return;
    if (auto old = readMode()) old->setReadyDataFinished(nullptr);
    {
        std::lock_guard lock(modelMutex_);
        currentModel_ = std::dynamic_pointer_cast<RBReadModel>(shell::lastReadMode(source));
    }
    // The base keeps the source and hands over to sourceChanged.
    PABaseViewController::setSource(std::move(source));
}

void RBBaseWebViewController::resetToSource(browser::QXPSourcePtr source) {
    cleanTempSource();
    setSource(std::move(source));
}

void RBBaseWebViewController::showTempSource(browser::QXPSourcePtr source) {
    if (source == this->source()) return;
    extensionSource_ = source;
    bkOrginSource_ = this->source();
    tempSourceModel_.store(source ? 1 : 0);
    setSource(std::move(source));
}

void RBBaseWebViewController::endTempSource() {
    if (tempSourceModel_.load() <= 0) return;
    if (extensionSource_ && bkOrginSource_) {
        auto back = bkOrginSource_;
        bkOrginSource_ = nullptr;
        extensionSource_ = nullptr;
        setSource(back);
        pf::DispatchQueue::main()->after(1.0, [weak = weakReader()] {
            if (auto self = weak.lock()) self->ShowSourceChangedAlert();
        });
    } else {
        extensionSource_ = nullptr;
    }
    tempSourceModel_.store(0);
}

void RBBaseWebViewController::ShowSourceChangedAlert() {
    auto model = readMode();
    if (model && !model->siteTitle().empty())
        ui::SBRGtext(yw::localized("Automatic switching") + " · " + yw::localized("Feed switching"));
}

void RBBaseWebViewController::cleanTempSource() {
    if (tempSourceModel_.load() <= 0) return;
    bkOrginSource_ = nullptr;
    extensionSource_ = nullptr;
    tempSourceModel_.store(0);
}

void RBBaseWebViewController::resetReadiness() {
    std::lock_guard lock(injectMutex_);
    webHtmlExtractResult_.store(0);
    webHtmlReady_.store(0);
    extractReady_.store(0);
    injections_.store(0);
}

// ---- loading order

void RBBaseWebViewController::listenAndAsk(const RBReadModelPtr& model) {
    // Reports of a model the reader no longer shows are not heard.
    model->setReadyDataFinished([weak = weakReader()](const RBReadModelPtr& from, std::int64_t part, bool success,
                                                      const pf::Dictionary& info) {
        if (auto self = weak.lock(); self && from == self->readMode())
            self->currentSourceResponseData(static_cast<long>(part), std::nullopt, success, pf::Value(info));
    });
    askData(model, 0);
}

void RBBaseWebViewController::askData(const RBReadModelPtr& model, long part) {
    // The source answers for the model it works with.
    const auto& src = source();
    if (src && shell::lastReadMode(src) == model)
        src->asyn(true, part);
    else
        model->asynReadyData(true, part);
}

bool RBBaseWebViewController::dataReady(const RBReadModelPtr& model, long part) const {
    const auto& src = source();
    if (src && shell::lastReadMode(src) == model) return src->readyDataFinished(part);
    return model->readyDataFinishedFor(part);
}

void RBBaseWebViewController::sourceChanged() {
    resetReadiness();
    ++sourceGeneration_;
    pendingOpen_ = false;
    if (auto model = readMode()) listenAndAsk(model);
    const bool loading = webView() && webView()->isLoading();
    if (loading) webView()->stopLoading();
    if (!isViewLoaded() || !webReadyFinished()) {
        pendingOpen_ = true;
        return;
    }
    if (loading) {
        auto weak = weakReader();
        const auto generation = sourceGeneration_;
        pf::DispatchQueue::main()->after(1.0, [weak, generation] {
            if (auto self = weak.lock(); self && self->sourceGeneration_ == generation) self->updateSource();
        });
    } else {
        updateSource();
    }
}

void RBBaseWebViewController::viewDidAppear(bool animated) {
    // Not the base's: a page still loading is the reader's own, not one to open again.
    WebViewController::viewDidAppear(animated);
    if (pendingOpen_) updateSource();
    std::int64_t due = 1;
    if (tempSourceModel_.compare_exchange_strong(due, 2)) {
        pf::DispatchQueue::main()->after(0.7, [weak = weakReader()] {
            if (auto self = weak.lock()) self->ShowSourceChangedAlert();
        });
    }
}

void RBBaseWebViewController::updateSource() {
    auto model = readMode();
    if (!model || !webReadyFinished() || !dataReady(model, 0)) {
        pendingOpen_ = true;
        return;
    }
    pendingOpen_ = false;
    auto weak = weakReader();
    const auto generation = sourceGeneration_;
    // The page is built off the main thread and handed back to the web view.
    corvik::QXDispatch::ASYN_UIBg([weak, model, generation] {
        auto page = model->pageHtml();
        corvik::QXDispatch::ASYN_Main([weak, model, generation, page] {
            auto self = weak.lock();
            if (!self || self->sourceGeneration_ != generation || self->readMode() != model) return;
            self->openPage(model, page);
        });
    });
}

void RBBaseWebViewController::openPage(const RBReadModelPtr& model, const OptText& page) {
    if (page) {
        generatedPage_.store(true);
        gotoURL(pf::URL::parse(kReaderPageURL), model->title(), page, model->isWebHistory(), nullptr);
        return;
    }
    // Nothing to build: the article's own address, when it is a web one.
    const std::string url = model->webURL();
    if (RBHtmlSanitizer::isWebAddress(url)) openOrginalURL(url);
}

void RBBaseWebViewController::openOrginalURL(const std::string& url) {
    if (!RBHtmlSanitizer::isWebAddress(url)) return;
    {
        std::lock_guard lock(ownLoadMutex_);
        ownLoadURL_ = url;
    }
    generatedPage_.store(false);
    gotoURL(pf::URL::parse(url), std::nullopt, std::nullopt, false, nullptr);
}

void RBBaseWebViewController::currentSourceResponseData(long type, const std::optional<std::string>&, bool success,
                                                        const pf::Value&) {
    if (type == 0) {
        extractReady_.store(1);
        // Off the main thread possibly, where the source's fields are not read: the model itself.
        if (auto model = readMode()) model->asynReadyData(true, 2);
        corvik::QXDispatch::ASYN_Main([weak = weakReader()] {
            if (auto self = weak.lock(); self && self->pendingOpen_ && self->isViewLoaded()) self->updateSource();
        });
        return;
    }
    if (type != 2) return;
    if (!success) {
        extractReady_.store(2);
        return;
    }
    auto model = readMode();
    if (model && model->shouldUseOptionData(2)) {
        extractReady_.store(4);
        readyUpdateExtractToHtmPage();
    } else {
        extractReady_.store(3);
    }
}

void RBBaseWebViewController::web_start() {
    PABaseViewController::web_start();
    std::lock_guard lock(injectMutex_);
    webHtmlReady_.store(0);
    webHtmlExtractResult_.store(0);
}

void RBBaseWebViewController::webPageLoadingLevel(long level) {
    if (level == 0) webHtmlReady_.store(0);
    webHtmlReady_.store(level + 1);
    if (level > 0) readyUpdateExtractToHtmPage();
}

void RBBaseWebViewController::readyUpdateExtractToHtmPage() {
    RBReadModelPtr model;
    std::string html;
    {
        // The check and the mark are one step against the other reporter.
        std::lock_guard lock(injectMutex_);
        if (webHtmlExtractResult_.load() == 1 || webHtmlReady_.load() <= 1 || extractReady_.load() <= 3) return;
        model = readMode();
        if (!model || !model->shouldUseOptionData(2)) return;
        if (webHtmlExtractResult_.load() == 2) return;
        auto text = model->pageExtractHtml();
        if (!text || text->size() < 10) return;
        html = std::move(*text);
        webHtmlExtractResult_.store(1);
        injections_.fetch_add(1);
    }
    auto json = pf::jsonSerialize(pf::Value(pf::Dictionary{{"content", html}}));
    if (!json) {
        webHtmlExtractResult_.store(-999);
        return;
    }
    const std::string script = "app_addExtractContent(" + *json + ");";
    corvik::QXDispatch::ASYN_Main([weak = weakReader(), script, model] {
        auto self = weak.lock();
        if (!self || !self->webView() || self->readMode() != model) return;
        self->webView()->evaluateJavaScript(script, [weak](std::optional<pf::Value> value, std::optional<pf::Error> error) {
            auto reader = weak.lock();
            if (!reader) return;
            if (error) {
                reader->webHtmlExtractResult_.store(-999);
                return;
            }
            if (!value || !value->isNumber()) return;
            const auto n = static_cast<std::int64_t>(value->doubleValue());
            if (n == -2 || n == -1) reader->webHtmlExtractResult_.store(n);
            else if (n == 0 || n == 1) reader->webHtmlExtractResult_.store(2);
        });
    });
}

// ---- page commands and menu

std::optional<std::string> RBBaseWebViewController::web_call_app_syn_command_handle(const std::string& cmd,
                                                                                     const std::string&) {
    // Only the generated page hears answers; any other page gets the empty text.
    const bool ours = generatedPage_.load() && webView() && webView()->realWebView() &&
                      webView()->realWebView()->url().rfind(kReaderPageURL, 0) == 0;
    if (!ours) return std::string();
    std::int64_t size = Settings::set()->rssWebContentFontSize();
    if (size < Settings::rssWebContentFontMinSize()) size = Settings::rssWebContentFontMinSize();
    if (cmd == "getFontSize") return std::to_string(size);
    if (cmd == "getLineHeight") return std::string("1.8");
    if (cmd == "getAlign") return std::string("left");
    if (cmd == "getFont") return std::string("Noto Sans CJK SC Light");
    if (cmd == "disableThemeDefaultCss") return std::string("1");
    static const std::pair<const char*, const char*> colours[] = {
        {"--main-tint-color", "$main-tint-color"}, {"--bg-color", "$main-bg-color"},
        {"--sub-bg-color", "$sub-bg-color"},       {"--grandson-bg-color", "$grandson-bg-color"},
        {"--main-color", "$main-text-color"},      {"--sub-color", "$sub-text-color"},
        {"--tw-divisionline-color", "$tw-divisionline-color"}};
    for (const auto& [command, variable] : colours) {
        if (cmd != command) continue;
        const auto vars = CKUtils::AA_CSAVariables();
        const pf::Value* v = vars.find(variable);
        return v && v->isString() && isCSSColourText(v->asString()) ? v->asString() : std::string();
    }
    return std::nullopt;
}

pf::Value RBBaseWebViewController::jsb_command_handleWindow(bool mainWindow, const std::string& cmd,
                                                           const pf::Value& param, bool wantsReturn, bool& handled) {
    if (!generatedPage_.load()) {
        handled = false;
        return pf::Value();
    }
    return PABaseViewController::jsb_command_handleWindow(mainWindow, cmd, param, wantsReturn, handled);
}

pf::Dictionary RBBaseWebViewController::_handlePopMenuAddFontAction(bool larger) {
    auto settings = Settings::set();
    const std::int64_t size = settings->rssWebContentFontSize();
    std::optional<std::int64_t> next;
    if (larger && size < Settings::rssWebContentFontMaxSize()) next = size + 1;
    if (!larger && size > Settings::rssWebContentFontMinSize()) next = size - 1;
    if (!next) return pf::Dictionary{{"close", 1}, {"sindex", 0}, {"vindex", 0}};
    if (webView()) webView()->evaluateJavaScript("BJA_setHtmlFontSize(" + std::to_string(*next) + ");");
    settings->setRssWebContentFontSize(*next);
    return pf::Dictionary{{"close", 0}, {"sindex", 0}, {"vindex", 0}};
}

// ---- reloading

bool RBBaseWebViewController::reloadCurrentSource() {
    if (!readMode()) return false;
    ++sourceGeneration_;
    resetReadiness();
    listenAndAsk(readMode());
    updateSource();
    return true;
}

void RBBaseWebViewController::_webViewNeedReload(double delay) {
    const auto generation = ++reloadGeneration_;
    if (delay < 0.1) {
        reloadCurrentSource();
        return;
    }
    // A burst of requests ends in one reload: each cancels the one before.
    pf::DispatchQueue::main()->after(delay, [weak = weakReader(), generation] {
        if (auto self = weak.lock(); self && self->reloadGeneration_ == generation) self->reloadCurrentSource();
    });
}

void RBBaseWebViewController::updateBackground() {
    PABaseViewController::updateBackground();
    // The theme's colours are written into the page: a new theme needs a new page.
    if (generatedPage_.load() && webView()) _webViewNeedReload(0.25);
}

// ---- links

int RBBaseWebViewController::linkDecision(const std::string& url, bool mainFrame, bool linkClicked,
                                          std::string& address) const {
    address.clear();
    auto prefixed = [&](const char* prefix) {
        const std::string p(prefix);
        if (url.rfind(p, 0) != 0) return false;
        address = url.substr(p.size());
        return true;
    };
    if (url.rfind("safarifeedlunvex:", 0) == 0) return 3;
    if (prefixed("safarib") || prefixed("readercomment")) return RBHtmlSanitizer::isWebAddress(address) ? 1 : 4;
    if (prefixed("safari")) return RBHtmlSanitizer::isWebAddress(address) ? 2 : 4;
    if (url.rfind(kReaderPageURL, 0) == 0) return 0;
    const std::string scheme = RBHtmlSanitizer::schemeOf(url);
    if (scheme == kReaderScheme || scheme == "about" || scheme == "data" || scheme == "blob") return mainFrame ? 3 : 0;
    if (scheme == "javascript") return 3;
    if (scheme == "mailto") return 3;
    if (scheme == "http" || scheme == "https") {
        {
            std::lock_guard lock(ownLoadMutex_);
            if (url == ownLoadURL_) return 0;
        }
        if (!mainFrame) return 0;
        // A web page the reader opened goes on as a browser page does.
        const bool generated = generatedPage_.load();
        if (!generated && !linkClicked) return 0;
        address = url;
        if (generated && linkClicked && isImageLink(url)) return 5;
        return generated ? (linkClicked ? 1 : 3) : 0;
    }
    address = url;
    return mainFrame && linkClicked ? 4 : 3;
}

std::optional<bool> RBBaseWebViewController::webViewDecidePolicyForNavigationAction(
    QXWebKitView& view, const pf::web::PolicyDecisionPtr& decision) {
    if (!decision) return std::nullopt;
    const bool linkClicked = decision->navigationType == pf::web::NavigationType::LinkClicked;
    std::string address;
    const int kind = linkDecision(decision->url, decision->mainFrame, linkClicked, address);
    if (kind == 0) return PABaseViewController::webViewDecidePolicyForNavigationAction(view, decision);
    // Answered here, on the main thread, where the WebKit objects live.
    corvik::QXDispatch::ASYN_Main([weak = weakReader(), decision, kind, address] {
        if (!decision->answered()) decision->ignore();
        auto self = weak.lock();
        if (!self) return;
        switch (kind) {
        case 1:
            if (decision->url.rfind("readercomment", 0) == 0)
                self->_routerWebBrowserUrl(address);
            else if (self->openInBrowser)
                self->openInBrowser(address);
            break;
        case 2:
            pf::DispatchQueue::main()->after(0.2, [weak, address] {
                if (auto reader = weak.lock()) reader->openOrginalURL(address);
            });
            break;
        case 4:
            if (self->askOpenExternal) self->askOpenExternal(address);
            break;
        case 5:
            if (self->showImage) self->showImage(address);
            break;
        default: break;
        }
    });
    return true;
}

}  // namespace lunvex::reader
