#include "web/WebView.h"

#include <webkit/webkit.h>

#include "foundation/log/Log.h"
#include "ui/ViewPeer.h"
#include "web/WebError.h"

namespace pf::web {

namespace web_view_detail {

template <class F>
struct Pending {
    F f;
};

// The peer is the web view's own widget, which outlives it.
class WebWidgetPeer : public ui::ViewPeer {
public:
    WebWidgetPeer(ui::View& view, GtkWidget* widget) : view_(view), widget_(widget) {
        g_object_ref(widget_);
        sync();
    }
    ~WebWidgetPeer() override {
        if (gtk_widget_get_parent(widget_)) gtk_widget_unparent(widget_);
        g_object_unref(widget_);
    }
    void* widget() override { return widget_; }
    void update(ui::ViewChange change) override {
        if (change == ui::ViewChange::Frame) {
            if (GtkWidget* parent = gtk_widget_get_parent(widget_)) gtk_widget_queue_allocate(parent);
        } else {
            sync();
        }
    }
    void addChild(ui::View&, std::size_t) override {}
    void removeChild(ui::View&) override {}

private:
    void sync() {
        gtk_widget_set_visible(widget_, !view_.isHidden());
        gtk_widget_set_opacity(widget_, view_.alpha());
        gtk_widget_set_can_target(widget_, view_.isUserInteractionEnabled());
    }
    ui::View& view_;
    GtkWidget* widget_;
};

NavigationType navigationTypeOf(WebKitNavigationType type) {
    switch (type) {
        case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return NavigationType::LinkClicked;
        case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return NavigationType::FormSubmitted;
        case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return NavigationType::BackForward;
        case WEBKIT_NAVIGATION_TYPE_RELOAD: return NavigationType::Reload;
        case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return NavigationType::FormResubmitted;
        default: return NavigationType::Other;
    }
}

BackForwardItem itemOf(WebKitBackForwardListItem* item) {
    BackForwardItem out;
    if (const char* u = webkit_back_forward_list_item_get_uri(item)) out.url = u;
    if (const char* o = webkit_back_forward_list_item_get_original_uri(item)) out.originalURL = o;
    if (const char* t = webkit_back_forward_list_item_get_title(item)) out.title = t;
    return out;
}

std::vector<BackForwardItem> itemsOf(GList* list) {
    std::vector<BackForwardItem> out;
    for (GList* l = list; l; l = l->next) out.push_back(itemOf(WEBKIT_BACK_FORWARD_LIST_ITEM(l->data)));
    g_list_free(list);
    return out;
}

graphics::Image imageOfTexture(GdkTexture* texture) {
    int w = gdk_texture_get_width(texture), h = gdk_texture_get_height(texture);
    std::vector<std::uint8_t> argb(static_cast<std::size_t>(w) * h * 4);
    gdk_texture_download(texture, argb.data(), static_cast<gsize>(w) * 4);
    // Cairo's premultiplied native-endian ARGB to straight RGBA.
    std::vector<std::uint8_t> rgba(argb.size());
    for (std::size_t i = 0; i < argb.size(); i += 4) {
        std::uint32_t px = static_cast<std::uint32_t>(argb[i]) | (static_cast<std::uint32_t>(argb[i + 1]) << 8) |
                           (static_cast<std::uint32_t>(argb[i + 2]) << 16) | (static_cast<std::uint32_t>(argb[i + 3]) << 24);
        std::uint8_t a = px >> 24, r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
        if (a && a != 255) {
            r = static_cast<std::uint8_t>(std::min(255, r * 255 / a));
            g = static_cast<std::uint8_t>(std::min(255, g * 255 / a));
            b = static_cast<std::uint8_t>(std::min(255, b * 255 / a));
        }
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
    return graphics::Image(w, h, std::move(rgba));
}

void applySettings(WebKitSettings* s, const WebSettings& settings) {
    if (!settings.userAgent.empty()) webkit_settings_set_user_agent(s, settings.userAgent.c_str());
    webkit_settings_set_minimum_font_size(s, static_cast<guint32>(settings.minimumFontSize));
    webkit_settings_set_javascript_can_open_windows_automatically(s, settings.javaScriptCanOpenWindowsAutomatically);
    webkit_settings_set_media_playback_requires_user_gesture(s, settings.mediaPlaybackRequiresUserGesture);
    webkit_settings_set_enable_javascript(s, settings.enableJavaScript);
    webkit_settings_set_enable_developer_extras(s, settings.enableDeveloperExtras);
    // Pages never read local files.
    webkit_settings_set_allow_file_access_from_file_urls(s, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(s, FALSE);
    webkit_settings_set_javascript_can_access_clipboard(s, FALSE);
}

}  // namespace web_view_detail

namespace wvd = web_view_detail;

// PolicyDecision ------------------------------------------------------------

PolicyDecision::PolicyDecision(void* decision, Kind kind) : decision_(g_object_ref(decision)), kind_(kind) {}

PolicyDecision::~PolicyDecision() {
    if (!answered_) webkit_policy_decision_use(WEBKIT_POLICY_DECISION(decision_));
    g_object_unref(decision_);
}

void PolicyDecision::use() {
    if (answered_) return;
    answered_ = true;
    webkit_policy_decision_use(WEBKIT_POLICY_DECISION(decision_));
}

void PolicyDecision::ignore() {
    if (answered_) return;
    answered_ = true;
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision_));
}

void PolicyDecision::download() {
    if (answered_) return;
    answered_ = true;
    webkit_policy_decision_download(WEBKIT_POLICY_DECISION(decision_));
}

// ScriptDialog ----------------------------------------------------------------

ScriptDialog::ScriptDialog(void* dialog) : dialog_(webkit_script_dialog_ref(static_cast<WebKitScriptDialog*>(dialog))) {
    auto* d = static_cast<WebKitScriptDialog*>(dialog_);
    switch (webkit_script_dialog_get_dialog_type(d)) {
        case WEBKIT_SCRIPT_DIALOG_ALERT: type_ = Type::Alert; break;
        case WEBKIT_SCRIPT_DIALOG_CONFIRM: type_ = Type::Confirm; break;
        case WEBKIT_SCRIPT_DIALOG_PROMPT: type_ = Type::Prompt; break;
        default: type_ = Type::BeforeUnload; break;
    }
    if (const char* m = webkit_script_dialog_get_message(d)) message_ = m;
    if (type_ == Type::Prompt) {
        if (const char* t = webkit_script_dialog_prompt_get_default_text(d)) defaultText_ = t;
    }
}

ScriptDialog::~ScriptDialog() {
    close();
    webkit_script_dialog_unref(static_cast<WebKitScriptDialog*>(dialog_));
}

void ScriptDialog::confirm(bool confirmed) {
    if (closed_) return;
    if (type_ == Type::Confirm || type_ == Type::BeforeUnload) {
        webkit_script_dialog_confirm_set_confirmed(static_cast<WebKitScriptDialog*>(dialog_), confirmed);
    }
    close();
}

void ScriptDialog::prompt(const std::optional<std::string>& text) {
    if (closed_) return;
    // Without a text the prompt answers null, as a cancelled one does.
    if (type_ == Type::Prompt && text) webkit_script_dialog_prompt_set_text(static_cast<WebKitScriptDialog*>(dialog_), text->c_str());
    close();
}

void ScriptDialog::close() {
    if (closed_) return;
    closed_ = true;
    if (!inSignal_) webkit_script_dialog_close(static_cast<WebKitScriptDialog*>(dialog_));
}

// WebView -----------------------------------------------------------------------

std::shared_ptr<WebView> WebView::create(Rect frame, WebViewConfiguration configuration) {
    auto content = configuration.userContent ? configuration.userContent : std::make_shared<UserContentController>();
    auto& context = WebContext::shared();
    auto* session = configuration.session ? configuration.session->native() : context.defaultSession().native();
    auto* widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.native(), "network-session",
                                           session, "user-content-manager", content->native(), nullptr));
    g_object_ref_sink(widget);
    std::shared_ptr<WebView> view(new WebView(frame, widget, std::move(content), std::move(configuration.session)));
    view->setSettings(configuration.settings);
    return view;
}

std::shared_ptr<WebView> WebView::createRelated(Rect frame, WebView& related) {
    auto* widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related.webView_, nullptr));
    g_object_ref_sink(widget);
    std::shared_ptr<WebView> view(new WebView(frame, widget, related.userContent_, related.session_));
    view->setSettings(related.settings_);
    return view;
}

WebView::WebView(Rect frame, void* webView, UserContentControllerPtr content, std::shared_ptr<NetworkSession> session)
    : ui::View(frame), webView_(webView), userContent_(std::move(content)), session_(std::move(session)),
      alive_(std::make_shared<bool>(true)) {
    connectSignals();
}

WebView::~WebView() {
    *alive_ = false;
    client_ = nullptr;
    g_signal_handlers_disconnect_by_data(webView_, this);
    webkit_web_view_stop_loading(WEBKIT_WEB_VIEW(webView_));
    detachPeers();
    // Closing ends the page's process share; the widget goes with its last reference.
    webkit_web_view_try_close(WEBKIT_WEB_VIEW(webView_));
    g_object_unref(webView_);
}

NetworkSession& WebView::session() const { return session_ ? *session_ : WebContext::shared().defaultSession(); }

bool WebView::isEphemeral() const { return session().isEphemeral(); }

std::unique_ptr<ui::ViewPeer> WebView::makePeer() {
    return std::make_unique<wvd::WebWidgetPeer>(*this, GTK_WIDGET(webView_));
}

void WebView::setSettings(const WebSettings& settings) {
    settings_ = settings;
    auto* s = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(webView_));
    wvd::applySettings(s, settings_);
}

void WebView::connectSignals() {
    auto* wv = WEBKIT_WEB_VIEW(webView_);
    g_signal_connect(wv, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                         auto* self = static_cast<WebView*>(data);
                         if (event == WEBKIT_LOAD_STARTED) self->loadFailed_ = false;
                         if (event == WEBKIT_LOAD_FINISHED && self->loadFailed_) return;
                         if (!self->client_) return;
                         LoadEvent e = LoadEvent::Started;
                         switch (event) {
                             case WEBKIT_LOAD_STARTED: e = LoadEvent::Started; break;
                             case WEBKIT_LOAD_REDIRECTED: e = LoadEvent::Redirected; break;
                             case WEBKIT_LOAD_COMMITTED: e = LoadEvent::Committed; break;
                             case WEBKIT_LOAD_FINISHED: e = LoadEvent::Finished; break;
                         }
                         self->client_->webViewLoadChanged(*self, e);
                     }),
                     this);
    g_signal_connect(wv, "load-failed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, char* uri, GError* error, gpointer data) -> gboolean {
                         auto* self = static_cast<WebView*>(data);
                         self->loadFailed_ = true;
                         std::string url = uri ? uri : "";
                         if (self->client_) self->client_->webViewLoadFailed(*self, url, urlErrorFromWebError(error, url), false, nullptr);
                         return TRUE;
                     }),
                     this);
    g_signal_connect(wv, "load-failed-with-tls-errors",
                     G_CALLBACK(+[](WebKitWebView*, char* uri, GTlsCertificate* cert, GTlsCertificateFlags, gpointer data) -> gboolean {
                         auto* self = static_cast<WebView*>(data);
                         self->loadFailed_ = true;
                         std::string url = uri ? uri : "";
                         Error e = makeURLError(URLErrorServerCertificateUntrusted, "The certificate for this server is invalid.", url);
                         if (self->client_) self->client_->webViewLoadFailed(*self, url, e, true, cert);
                         return TRUE;
                     }),
                     this);
    for (const char* prop : {"notify::estimated-load-progress", "notify::title", "notify::uri", "notify::is-loading",
                             "notify::is-web-process-responsive"}) {
        g_signal_connect(wv, prop, G_CALLBACK(+[](WebKitWebView*, GParamSpec* spec, gpointer data) {
                             auto* self = static_cast<WebView*>(data);
                             if (self->client_) self->client_->webViewPropertyChanged(*self, g_param_spec_get_name(spec));
                         }),
                         this);
    }
    g_signal_connect(wv, "decide-policy",
                     G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) -> gboolean {
                         auto* self = static_cast<WebView*>(data);
                         if (!self->client_) return FALSE;
                         PolicyDecision::Kind kind = type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION ? PolicyDecision::Kind::Navigation
                                                     : type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ? PolicyDecision::Kind::NewWindow
                                                                                                             : PolicyDecision::Kind::Response;
                         auto d = std::make_shared<PolicyDecision>(decision, kind);
                         if (kind == PolicyDecision::Kind::Response) {
                             auto* rd = WEBKIT_RESPONSE_POLICY_DECISION(decision);
                             auto* response = webkit_response_policy_decision_get_response(rd);
                             if (const char* u = webkit_uri_response_get_uri(response)) d->url = u;
                             d->statusCode = static_cast<int>(webkit_uri_response_get_status_code(response));
                             if (const char* m = webkit_uri_response_get_mime_type(response)) d->mimeType = m;
                             d->canShowMimeType = webkit_response_policy_decision_is_mime_type_supported(rd);
                             d->mainFrame = webkit_response_policy_decision_is_main_frame_main_resource(rd);
                             if (auto* headers = webkit_uri_response_get_http_headers(response)) {
                                 SoupMessageHeadersIter it;
                                 soup_message_headers_iter_init(&it, headers);
                                 const char* name = nullptr;
                                 const char* value = nullptr;
                                 while (soup_message_headers_iter_next(&it, &name, &value)) d->responseHeaders.emplace_back(name, value);
                             }
                         } else {
                             auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
                             auto* request = webkit_navigation_action_get_request(action);
                             if (const char* u = webkit_uri_request_get_uri(request)) d->url = u;
                             if (const char* m = webkit_uri_request_get_http_method(request)) d->method = m;
                             d->userGesture = webkit_navigation_action_is_user_gesture(action);
                             d->redirect = webkit_navigation_action_is_redirect(action);
                             d->navigationType = wvd::navigationTypeOf(webkit_navigation_action_get_navigation_type(action));
                             if (const char* f = webkit_navigation_action_get_frame_name(action)) d->frameName = f;
                             d->mainFrame = d->frameName.empty();
                         }
                         self->client_->webViewDecidePolicy(*self, d);
                         return TRUE;
                     }),
                     this);
    g_signal_connect(wv, "script-dialog", G_CALLBACK(+[](WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) -> gboolean {
                         auto* self = static_cast<WebView*>(data);
                         if (!self->client_) return FALSE;
                         auto d = std::make_shared<ScriptDialog>(dialog);
                         bool handled = self->client_->webViewScriptDialog(*self, d);
                         d->inSignal_ = false;
                         return handled ? TRUE : FALSE;
                     }),
                     this);
    g_signal_connect(wv, "create", G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction* action, gpointer data) -> GtkWidget* {
                         auto* self = static_cast<WebView*>(data);
                         if (!self->client_) return nullptr;
                         auto* request = webkit_navigation_action_get_request(action);
                         const char* u = webkit_uri_request_get_uri(request);
                         auto view = self->client_->webViewCreate(*self, u ? u : "");
                         return view ? GTK_WIDGET(view->native()) : nullptr;
                     }),
                     this);
    g_signal_connect(wv, "authenticate", G_CALLBACK(+[](WebKitWebView*, WebKitAuthenticationRequest* request, gpointer data) -> gboolean {
                         auto* self = static_cast<WebView*>(data);
                         if (!self->client_) return FALSE;
                         auto challenge = std::make_shared<AuthenticationChallenge>(request);
                         return self->client_->webViewAuthenticate(*self, challenge) ? TRUE : FALSE;
                     }),
                     this);
    g_signal_connect(wv, "web-process-terminated", G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
                         auto* self = static_cast<WebView*>(data);
                         if (self->client_) self->client_->webViewProcessTerminated(*self);
                     }),
                     this);
}

std::vector<Data> WebView::peerCertificateChain() const {
    std::vector<Data> chain;
    GTlsCertificate* certificate = nullptr;
    GTlsCertificateFlags errors = G_TLS_CERTIFICATE_NO_FLAGS;
    if (!webkit_web_view_get_tls_info(static_cast<WebKitWebView*>(webView_), &certificate, &errors)) return chain;
    for (GTlsCertificate* c = certificate; c; c = g_tls_certificate_get_issuer(c)) {
        GByteArray* der = nullptr;
        g_object_get(c, "certificate", &der, nullptr);
        if (!der) break;
        chain.emplace_back(std::vector<std::uint8_t>(der->data, der->data + der->len));
        g_byte_array_unref(der);
        if (chain.size() > 16) break;  // a chain that loops
    }
    return chain;
}

void WebView::load(const URLRequest& request) {
    auto* r = webkit_uri_request_new(request.url.absoluteString().c_str());
    if (auto* headers = webkit_uri_request_get_http_headers(r)) {
        for (const auto& [name, value] : request.headers.fields()) soup_message_headers_replace(headers, name.c_str(), value.c_str());
    }
    webkit_web_view_load_request(WEBKIT_WEB_VIEW(webView_), r);
    g_object_unref(r);
}

void WebView::loadHTML(const std::string& html, const std::string& baseURI) {
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(webView_), html.c_str(), baseURI.empty() ? nullptr : baseURI.c_str());
}

void WebView::loadBytes(const Data& bytes, const std::string& mimeType, const std::string& encoding, const std::string& baseURI) {
    GBytes* b = g_bytes_new(bytes.data(), bytes.size());
    webkit_web_view_load_bytes(WEBKIT_WEB_VIEW(webView_), b, mimeType.empty() ? nullptr : mimeType.c_str(),
                               encoding.empty() ? nullptr : encoding.c_str(), baseURI.empty() ? nullptr : baseURI.c_str());
    g_bytes_unref(b);
}

void WebView::loadAlternateHTML(const std::string& html, const std::string& contentURI, const std::string& baseURI) {
    webkit_web_view_load_alternate_html(WEBKIT_WEB_VIEW(webView_), html.c_str(), contentURI.c_str(),
                                        baseURI.empty() ? nullptr : baseURI.c_str());
}

void WebView::reload() { webkit_web_view_reload(WEBKIT_WEB_VIEW(webView_)); }
void WebView::reloadFromOrigin() { webkit_web_view_reload_bypass_cache(WEBKIT_WEB_VIEW(webView_)); }
void WebView::stopLoading() { webkit_web_view_stop_loading(WEBKIT_WEB_VIEW(webView_)); }
bool WebView::canGoBack() const { return webkit_web_view_can_go_back(WEBKIT_WEB_VIEW(webView_)); }
bool WebView::canGoForward() const { return webkit_web_view_can_go_forward(WEBKIT_WEB_VIEW(webView_)); }
void WebView::goBack() { webkit_web_view_go_back(WEBKIT_WEB_VIEW(webView_)); }
void WebView::goForward() { webkit_web_view_go_forward(WEBKIT_WEB_VIEW(webView_)); }

std::optional<BackForwardItem> WebView::itemAt(int offset) const {
    auto* list = webkit_web_view_get_back_forward_list(WEBKIT_WEB_VIEW(webView_));
    auto* item = webkit_back_forward_list_get_nth_item(list, offset);
    if (!item) return std::nullopt;
    return wvd::itemOf(item);
}

std::optional<BackForwardItem> WebView::currentItem() const { return itemAt(0); }

std::vector<BackForwardItem> WebView::backList() const {
    return wvd::itemsOf(webkit_back_forward_list_get_back_list(webkit_web_view_get_back_forward_list(WEBKIT_WEB_VIEW(webView_))));
}

std::vector<BackForwardItem> WebView::forwardList() const {
    return wvd::itemsOf(webkit_back_forward_list_get_forward_list(webkit_web_view_get_back_forward_list(WEBKIT_WEB_VIEW(webView_))));
}

bool WebView::goTo(int offset) {
    auto* list = webkit_web_view_get_back_forward_list(WEBKIT_WEB_VIEW(webView_));
    auto* item = webkit_back_forward_list_get_nth_item(list, offset);
    if (!item || offset == 0) return false;
    webkit_web_view_go_to_back_forward_list_item(WEBKIT_WEB_VIEW(webView_), item);
    return true;
}

std::string WebView::url() const {
    const char* u = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(webView_));
    return u ? u : "";
}

std::string WebView::title() const {
    const char* t = webkit_web_view_get_title(WEBKIT_WEB_VIEW(webView_));
    return t ? t : "";
}

double WebView::estimatedProgress() const { return webkit_web_view_get_estimated_load_progress(WEBKIT_WEB_VIEW(webView_)); }
bool WebView::isLoading() const { return webkit_web_view_is_loading(WEBKIT_WEB_VIEW(webView_)); }
bool WebView::isWebProcessResponsive() const { return webkit_web_view_get_is_web_process_responsive(WEBKIT_WEB_VIEW(webView_)); }

void WebView::evaluate(const std::string& script, const std::string& world, std::function<void(EvaluationResult)> completion,
                       const std::string& sourceURI) {
    struct Call {
        std::function<void(EvaluationResult)> done;
        std::weak_ptr<bool> alive;
    };
    auto* call = new Call{std::move(completion), alive_};
    webkit_web_view_evaluate_javascript(
        WEBKIT_WEB_VIEW(webView_), script.c_str(), static_cast<gssize>(script.size()), world.empty() ? nullptr : world.c_str(),
        sourceURI.empty() ? nullptr : sourceURI.c_str(), nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call> c(static_cast<Call*>(data));
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
            EvaluationResult r;
            if (value) {
                r.ok = true;
                if (jsc_value_is_undefined(value)) {
                    r.json = "null";
                } else {
                    char* json = jsc_value_to_json(value, 0);
                    r.json = json ? json : "null";
                    g_free(json);
                }
                g_object_unref(value);
            } else {
                r.error = Error::make("WKErrorDomain", 4, error && error->message ? error->message : "A JavaScript exception occurred");
            }
            if (error) g_error_free(error);
            auto alive = c->alive.lock();
            if (alive && *alive && c->done) c->done(std::move(r));
        },
        call);
}

void WebView::setZoomLevel(double level) { webkit_web_view_set_zoom_level(WEBKIT_WEB_VIEW(webView_), level); }
double WebView::zoomLevel() const { return webkit_web_view_get_zoom_level(WEBKIT_WEB_VIEW(webView_)); }

void WebView::setPageBackgroundColor(const graphics::Color& color) {
    GdkRGBA rgba{float(color.red()), float(color.green()), float(color.blue()), float(color.alpha())};
    webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(webView_), &rgba);
}

void WebView::snapshot(bool fullDocument, std::function<void(std::optional<graphics::Image>, std::optional<Error>)> completion) {
    using Done = std::function<void(std::optional<graphics::Image>, std::optional<Error>)>;
    struct Call {
        Done done;
        std::weak_ptr<bool> alive;
    };
    auto* call = new Call{std::move(completion), alive_};
    webkit_web_view_get_snapshot(
        WEBKIT_WEB_VIEW(webView_), fullDocument ? WEBKIT_SNAPSHOT_REGION_FULL_DOCUMENT : WEBKIT_SNAPSHOT_REGION_VISIBLE,
        WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call> c(static_cast<Call*>(data));
            GError* error = nullptr;
            GdkTexture* texture = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
            std::optional<graphics::Image> image;
            std::optional<Error> err;
            if (texture) {
                image = wvd::imageOfTexture(texture);
                g_object_unref(texture);
            } else {
                err = Error::make("WKErrorDomain", 1, error && error->message ? error->message : "snapshot failed");
            }
            if (error) g_error_free(error);
            auto alive = c->alive.lock();
            if (alive && *alive && c->done) c->done(std::move(image), std::move(err));
        },
        call);
}

void WebView::printToPDF(const std::string& path, std::function<void(std::optional<Error>)> completion) {
    struct Call {
        std::function<void(std::optional<Error>)> done;
        std::weak_ptr<bool> alive;
        bool failed = false;
        std::string message;
    };
    auto* op = webkit_print_operation_new(WEBKIT_WEB_VIEW(webView_));
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri ? uri : "");
    g_free(uri);
    webkit_print_operation_set_print_settings(op, settings);
    g_object_unref(settings);
    auto* call = new Call{std::move(completion), alive_, false, {}};
    g_signal_connect(op, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer data) {
                         auto* c = static_cast<Call*>(data);
                         c->failed = true;
                         c->message = error && error->message ? error->message : "print failed";
                     }),
                     call);
    g_signal_connect_data(
        op, "finished", G_CALLBACK(+[](WebKitPrintOperation* o, gpointer data) {
            auto* c = static_cast<Call*>(data);
            auto alive = c->alive.lock();
            std::optional<Error> err;
            if (c->failed) err = Error::make("WKErrorDomain", 1, c->message);
            auto done = std::move(c->done);
            if (alive && *alive && done) done(std::move(err));
            g_object_unref(o);
        }),
        call, +[](gpointer data, GClosure*) { delete static_cast<Call*>(data); }, GConnectFlags(0));
    webkit_print_operation_print(op);
}

}  // namespace pf::web
