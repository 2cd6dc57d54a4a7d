// ctest-labels: gui
#include "app/ui/offline/QXOfflineTestScreen.h"

#include <gtest/gtest.h>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/ui/offline/QXOfflineModelController.h"
#include "ui/AlertController.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace lunvex::test {
namespace {

using ui::QXOfflineModelController;

struct TestScreen {
    std::shared_ptr<pf::ui::ViewController> root = std::make_shared<pf::ui::ViewController>();
    std::shared_ptr<pf::ui::Window> window;
    std::shared_ptr<QXOfflineTestModel> model;
    std::shared_ptr<pf::ui::NavigationController> nav;
    std::shared_ptr<QXOfflineModelController> vc;

    void open(QXOfflineTestModel::TestObject object, const std::string& url) {
        window = pf::ui::Window::create(pf::makeRect(0, 0, 480, 640));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
        auto source = std::make_shared<QXEOfflineSource>();
        source->rid = 5401;
        model = ui::PushOfflineTest(std::move(object), std::nullopt, std::nullopt, std::nullopt, source, *root,
                                    [url](const QXEOfflineSource&) {
                                        return std::optional<pf::Dictionary>(pf::Dictionary{{"url", url}});
                                    });
        pf::ui::test::finishTransitions();
        nav = std::dynamic_pointer_cast<pf::ui::NavigationController>(root->presentedViewController());
        ASSERT_TRUE(nav);
        vc = std::dynamic_pointer_cast<QXOfflineModelController>(nav->topViewController());
        ASSERT_TRUE(vc);
    }
    std::shared_ptr<pf::ui::AlertController> alert() {
        pf::ui::test::finishTransitions();
        for (std::shared_ptr<pf::ui::ViewController> from : {std::shared_ptr<pf::ui::ViewController>(vc),
                                                             std::shared_ptr<pf::ui::ViewController>(nav)}) {
            while (from && from->presentedViewController()) from = from->presentedViewController();
            if (auto a = std::dynamic_pointer_cast<pf::ui::AlertController>(from)) return a;
        }
        return nullptr;
    }
    ~TestScreen() {
        window.reset();
        pf::ui::Application::shared().resetForTesting();
    }
};

std::vector<std::string> titles(const pf::ui::AlertController& alert) {
    std::vector<std::string> out;
    for (const auto& a : alert.actions()) out.push_back(a->title());
    return out;
}

TEST(ExtractionTestScreenGtk, ShowsTheRowsAndAsksBeforeTesting) {
    pf::ui::test::startGtk();
    LoopbackServer server;
    server.handle("/story", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        r.body = "<html><body><div class='c'><p>Only part.</p></div></body></html>";
        return r;
    });
    QXEIOSWrap wrap;
    wrap.xpath = "//div[@class='c']";
    TestScreen s;
    s.open(wrap, server.url("/story"));
    EXPECT_EQ(s.vc->title(), "Test");
    EXPECT_EQ(s.vc->rightNavButtonTitle(), "Download");
    EXPECT_EQ(s.vc->numberOfSections(*s.vc->tableView()), 2);
    ASSERT_TRUE(waitFor([&] { return s.model->check()->url() == server.url("/story"); }));

    // The page shows: rows drawn in the presented window.
    auto presented = s.nav->presentationWindow();
    ASSERT_TRUE(presented);
    ASSERT_TRUE(pf::ui::test::waitForFrame(*presented));
    waitFor([] { return false; }, 0.3);
    auto pixels = pf::ui::test::snapshot(*presented, ::testing::TempDir() + "offline-test-screen.png");
    ASSERT_FALSE(pixels.isEmpty());
    EXPECT_GT(pixels.inkCount(pf::makeRect(0, 46, pixels.width(), std::min(300, pixels.height() - 46))), 100)
        << "the address and XPath rows";

    // The right button asks for the page, and the download's end is shown.
    s.vc->rightNavButtonAction(nullptr, nullptr);
    auto prompt = s.alert();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->title(), "Download the original text?");
    prompt->press(1);
    ASSERT_TRUE(waitFor([&] { return s.model->check()->document() != nullptr; }, 10));

    // With the page, the wrap's Test offers the two kinds of test.
    settings::BSSettingDataPtr button;
    for (const auto& row : s.model->dataSource.back()->items)
        if (row->isCenterButton()) button = row;
    ASSERT_TRUE(button);
    pf::ui::test::finishTransitions();
    waitFor([&] { return !s.alert(); }, 2);
    button->buttonActionBlock(s.vc.get(), *button, nullptr, nullptr);
    auto sheet = s.alert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(titles(*sheet), (std::vector<std::string>{"Cancel", "XPath", "All"}));
    sheet->press(0);
    pf::ui::test::finishTransitions();
}

}  // namespace
}  // namespace lunvex::test
