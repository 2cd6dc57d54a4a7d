#pragma once
// What the web view suites serve and ask: HTML and image responses of the
// loopback server, a script evaluated with a wait, and a host shown in a window.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/webview/QXWebKitView.h"
#include "graphics/Image.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace lunvex::test::web {

inline LoopbackServer::Response html(const std::string& body, std::vector<std::pair<std::string, std::string>> extra = {}) {
    LoopbackServer::Response r;
    r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    for (auto& h : extra) r.headers.push_back(std::move(h));
    r.body = body;
    return r;
}

// A page whose title and text are both `name`.
inline LoopbackServer::Response titledPage(const std::string& name) {
    return html("<html><head><title>" + name + "</title></head><body>" + name + "</body></html>");
}

// A 16×16 opaque red PNG.
inline LoopbackServer::Response redPNG() {
    std::vector<std::uint8_t> px(16 * 16 * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = 255;
        px[i + 3] = 255;
    }
    LoopbackServer::Response r;
    r.headers = {{"Content-Type", "image/png"}};
    r.body = pf::graphics::Image(16, 16, px).encode(pf::graphics::ImageFormat::Png).toString();
    return r;
}

// The script's result in our script world or the page's, waited for up to 10 s.
inline std::optional<pf::Value> evalNow(lunvex::QXWebKitView& view, const std::string& script, bool sdkWorld) {
    std::optional<pf::Value> out;
    bool done = false;
    auto cb = [&](std::optional<pf::Value> v, std::optional<pf::Error>) {
        out = std::move(v);
        done = true;
    };
    if (sdkWorld) {
        view.evaluateInSDKWorld(script, cb);
    } else {
        view.evaluateJavaScript(script, cb);
    }
    waitFor([&] { return done; }, 10);
    return out;
}

// A host on the root screen of a shown window of the same frame.
struct HostWindow {
    std::shared_ptr<pf::ui::ViewController> root;
    std::shared_ptr<pf::ui::Window> window;
};

inline HostWindow showInWindow(const std::shared_ptr<lunvex::QXWebKitView>& view, pf::Rect frame) {
    HostWindow shown{std::make_shared<pf::ui::ViewController>(), pf::ui::Window::create(frame)};
    shown.root->view()->addSubview(view);
    shown.window->setRootViewController(shown.root);
    shown.window->makeKeyAndVisible();
    return shown;
}

}  // namespace lunvex::test::web
