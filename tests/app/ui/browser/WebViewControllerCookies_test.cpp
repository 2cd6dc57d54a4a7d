// ctest-labels: gui
#include <gtest/gtest.h>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/site/center/DUZSiteCookieKey.h"
#include "app/site/center/QXSite.h"
#include "app/site/plugins/SiteItem.h"
#include "app/ui/browser/WebViewController.h"
#include "tests/app/webview/WebViewTestFixture.h"
#include "tests/app/webview/WebViewTestSupport.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using namespace lunvex::browser;

namespace {
namespace web_view_controller_cookies_test {

std::shared_ptr<lunvex::QXSite> pageSite(const std::string& id) {
    auto item = std::make_shared<lunvex::SiteItem>();
    item->pname = "pagesite";
    item->stype = 0;
    item->sid = id;
    return lunvex::QXSite::siteWithItem(item);
}

bool holds(lunvex::QXSite& site, const std::string& name, const std::string& value) {
    for (const auto& c : site.getTempCookie())
        if (c.isDictionary() && c.asDictionary().get(yw::kQXCookieName).asString() == name &&
            c.asDictionary().get(yw::kQXCookieValue).asString() == value)
            return true;
    return false;
}

}  // namespace web_view_controller_cookies_test
}  // namespace

namespace wvcc = web_view_controller_cookies_test;

class WebViewControllerCookies : public lunvex::test::WebViewTest {};

TEST_F(WebViewControllerCookies, ResponseCookiesReachTheBoundSiteOnly) {
    lunvex::DUZSiteCookieKey::setUseSecretService(false);
    lunvex::test::LoopbackServer server;
    server.handle("/login", [](const auto&) {
        auto r = lunvex::test::web::titledPage("Signed in");
        r.headers.emplace_back("Set-Cookie", "sid=harbour-42; Path=/");
        return r;
    });
    server.handle("/other", [](const auto&) {
        auto r = lunvex::test::web::titledPage("Other");
        r.headers.emplace_back("Set-Cookie", "other=1; Path=/");
        return r;
    });

    auto bound = std::make_shared<WebViewController>();
    bound->site = wvcc::pageSite("b1");
    bound->startURL = pf::URL::parse(server.url("/login"));
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 800, 600));
    window->setRootViewController(bound);
    window->makeKeyAndVisible();
    ASSERT_TRUE(lunvex::test::waitFor(
        [&] {
            WebViewController::waitSiteCookies();
            return wvcc::holds(*bound->site, "sid", "harbour-42");
        },
        20))
        << "the response cookie went into the site's temporary cookies";

    // A page without a site keeps its cookies to itself.
    auto unbound = std::make_shared<WebViewController>();
    unbound->startURL = pf::URL::parse(server.url("/other"));
    auto second = pf::ui::Window::create(pf::makeRect(0, 0, 800, 600));
    second->setRootViewController(unbound);
    second->makeKeyAndVisible();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return unbound->navTitle == "Other"; }, 20));
    WebViewController::waitSiteCookies();
    EXPECT_FALSE(wvcc::holds(*bound->site, "other", "1"));
}
