// ctest-labels: gui
// A full unwind lets LeakSanitizer see the library frame of the 16 KiB
// buffer that a GTK library initialiser keeps (the fast unwind stops in GLib).
#include "app/ui/settings/QXReportViewController.h"

#include <gtest/gtest.h>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/plugins/QXWebStation.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/url/PercentEncoding.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using ui::QXReportViewController;

namespace {

struct ReportWindow {
    std::shared_ptr<QXReportViewController> vc = QXReportViewController::NewViewController();
    std::shared_ptr<pf::ui::Window> window;
    void show() {
        window = pf::ui::Window::create(pf::makeRect(0, 0, 420, 600));
        window->setRootViewController(vc);
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    }
    void fill(const std::string& title, const std::string& email, const std::string& text) {
        auto section = vc->sectionAt(0);
        section->itemAt(0)->set_string(title);
        section->itemAt(1)->set_string(email);
        section->itemAt(2)->set_string(text);
    }
    ~ReportWindow() {
        window.reset();
        pf::ui::Application::shared().resetForTesting();
    }
};

std::vector<std::pair<std::string, std::string>> formFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t at = 0;
    while (at <= body.size()) {
        std::size_t end = body.find('&', at);
        std::string part = body.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::size_t eq = part.find('=');
        std::string value = part.substr(eq + 1);
        for (auto& c : value)
            if (c == '+') c = ' ';
        out.emplace_back(part.substr(0, eq), pf::url::removingPercentEncoding(value).value_or(value));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

}  // namespace

TEST(QXReportViewController, AddressesRepliesAndBody) {
    struct Case {
        std::string base;
        bool allowed;
    } cases[] = {{"https://service.example", true},   {"https://service.example/", true},
                 {"http://service.example", false},   {"http://127.0.0.1:8080", true},
                 {"http://localhost:1", true},        {"ftp://127.0.0.1", false},
                 {"not a url", false}};
    for (const auto& c : cases) {
        auto url = QXReportViewController::ReportURL(c.base);
        EXPECT_EQ(url.has_value(), c.allowed) << c.base;
        if (url) {
            EXPECT_EQ(url->substr(url->size() - 31), "/rssappcommon/report/report.php");
        }
    }
    EXPECT_EQ(QXReportViewController::ReplyMessage(std::nullopt), "反馈问题,提交失败,请检查您的网络！");
    EXPECT_EQ(QXReportViewController::ReplyMessage(pf::Data(std::string_view("\xff\xfe"))), "反馈问题,提交失败,服务器异常,请稍后！");
    EXPECT_EQ(QXReportViewController::ReplyMessage(pf::Data(std::string_view("0"))), "反馈问题,提交成功！");
    EXPECT_EQ(QXReportViewController::ReplyMessage(pf::Data(std::string_view("ok"))), "反馈问题,提交成功！");
    EXPECT_EQ(QXReportViewController::ReplyMessage(pf::Data(std::string_view("2"))), "反馈问题,提交失败！");
    auto fields = formFields(QXReportViewController::ReportBody("a&b=c", "S", "T", "x@y"));
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"INFO", "a&b=c"}));
    EXPECT_EQ(fields[4], (std::pair<std::string, std::string>{"SUBMIT", "1"}));
}

TEST(QXReportViewController, ASubmittedReportReachesTheServiceInOrder) {
    pf::ui::test::startGtk();
    LoopbackServer server;
    server.handle("/rssappcommon/report/report.php", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.body = "0";
        return r;
    });
    std::string base = server.url("");
    pf::UserDefaults::standard()->setObject(pf::Value(base), kQXWebStationBaseServerKey);

    ReportWindow w;
    w.show();
    EXPECT_EQ(w.vc->title(), "意见反馈");
    EXPECT_EQ(w.vc->rightNavButtonTitle(), std::optional<std::string>("提交"));
    auto pixels = pf::ui::test::snapshot(*w.window, ::testing::TempDir() + "report-form.png");
    EXPECT_GT(pixels.inkCount(pf::makeRect(0, 0, 420, 300)), 20) << "the form's fields are drawn";

    // Empty (or blank) fields send nothing.
    w.fill("   ", "a@b", "text");
    EXPECT_FALSE(w.vc->private_submit());
    EXPECT_EQ(w.vc->lastMessage(), "请输入有效标题!");
    w.fill("Title", "", "text");
    EXPECT_FALSE(w.vc->private_submit());
    EXPECT_EQ(w.vc->lastMessage(), "请输入合法邮箱地址!");
    w.fill("Title", "no-at-sign", " ");
    EXPECT_FALSE(w.vc->private_submit());
    EXPECT_EQ(w.vc->lastMessage(), "请输入反馈内容!");
    EXPECT_TRUE(server.requests().empty());

    std::string shown;
    w.vc->onReplyShown = [&](const std::string& m) { shown = m; };
    w.fill(" Broken feed ", "no-at-sign", " It fails & stops \n");
    ASSERT_TRUE(w.vc->private_submit());
    ASSERT_TRUE(waitFor([&] { return !shown.empty(); }, 10));
    EXPECT_EQ(shown, "反馈问题,提交成功！");
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    auto fields = formFields(seen[0].body);
    std::vector<std::string> names;
    for (const auto& f : fields) names.push_back(f.first);
    EXPECT_EQ(names, (std::vector<std::string>{"INFO", "SOURCE", "TITLE", "ADDRESS", "SUBMIT"}));
    EXPECT_EQ(fields[0].second, "It fails & stops");
    EXPECT_EQ(fields[2].second, "Broken feed");
    EXPECT_EQ(fields[3].second, "no-at-sign");
    EXPECT_EQ(fields[4].second, "1");
    EXPECT_NE(fields[1].second.find(")("), std::string::npos) << fields[1].second;

    // Typed texts stay for the run: a new form shows what editing stored.
    DUZCenter::Center().plugsDataCache_setMMObject(pf::Value(std::string("Kept title")), QXReportViewController::kTitleKey);
    ReportWindow again;
    again.show();
    EXPECT_EQ(again.vc->sectionAt(0)->itemAt(0)->get_string(), std::optional<std::string>("Kept title"));
    pf::UserDefaults::standard()->removeObjectForKey(kQXWebStationBaseServerKey);
}

}  // namespace lunvex::test
