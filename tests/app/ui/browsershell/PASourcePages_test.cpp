// ctest-labels: unit
// The source pages' controller logic without a display: switches, toolbars,
// pop menus, the agreement answers, pop-menu links and the network reload.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/browsershell/PA_SMAgreementViewController.h"
#include "app/ui/browsershell/PA_SMViewController.h"
#include "app/ui/browsershell/QXMainSiteNavController.h"
#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "ui/NavigationController.h"

using namespace lunvex::browser;
using lunvex::QXURL;
using lunvex::QXWebKitView;

namespace {
namespace pa_source_pages_test {

std::vector<long> tags(const std::vector<pf::ui::BarButtonItemPtr>& items) {
    std::vector<long> out;
    for (const auto& item : items) out.push_back(item ? item->tag : -1);
    return out;
}

std::vector<std::string> actions(const std::optional<pf::Array>& items) {
    std::vector<std::string> out;
    if (!items) return out;
    // Every state of an item carries the same action.
    for (const auto& item : *items) {
        const auto& action = item["states"][0]["action"];
        out.push_back(action.isString() ? action.asString() : "?");
    }
    return out;
}

struct Opened {
    QXURL url;
    std::optional<std::string> title, doc;
    bool history = false, animated = false, hadInfo = false;
};

class RecordingOpener : public QXOpenWebProtocol {
public:
    std::vector<Opened> opened;
    bool answer = true;
    bool pushNewWebViewController(QXWebKitView*, const QXURL& url, const std::optional<std::string>& title,
                                  const std::optional<std::string>& doc, bool history, const pf::Dictionary* useInfo,
                                  const PageConfig&, bool animated) override {
        opened.push_back({url, title, doc, history, animated, useInfo && useInfo->find("k")});
        return answer;
    }
    bool pushNewWebViewController(const QXOpenURLWebTaskPtr&) override { return false; }
    bool pushWebPlugViewController(const std::shared_ptr<WebViewController>&, bool) override { return false; }
};

}  // namespace pa_source_pages_test
}  // namespace

namespace past = pa_source_pages_test;

TEST(PASourcePages, RuleListAndPageSwitchesPerKind) {
    auto base = PABaseViewController::NewViewController(pf::URL::parse("http://127.0.0.1:1/a"));
    auto plain = PA_SMViewController::NewViewController(pf::URL::parse("http://127.0.0.1:1/a"));
    auto sites = QXMainSiteNavController::NewViewController(pf::URL::parse("http://127.0.0.1:1/a"));
    struct Row {
        const char* name;
        PABaseViewController* page;
        bool shouldLoad, adBlock, content;
    } rows[] = {{"base", base.get(), true, true, true},
                {"plain", plain.get(), false, false, false},
                {"sites", sites.get(), false, true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.page->shouldLoadWebRuleList(), row.shouldLoad);
        EXPECT_EQ(row.page->loadAdBlockRuleList(), row.adBlock);
        EXPECT_EQ(row.page->loadContentBlockRuleList(), row.content);
        EXPECT_FALSE(row.page->loadNotImageRuleList());
        EXPECT_FALSE(row.page->handleKVORuleListEvent());
        EXPECT_FALSE(row.page->siteEnable());
        EXPECT_FALSE(row.page->enableImagePlugin());
        EXPECT_FALSE(row.page->enableCustomMIMEPlugin());
        EXPECT_TRUE(row.page->enableNetworkChangedNotification());
        EXPECT_TRUE(row.page->customRuleListArray().empty());
    }
    EXPECT_TRUE(base->enableDravonPlugin());
    EXPECT_FALSE(plain->enableDravonPlugin());
    // The subclasses' factories make their own kind.
    EXPECT_EQ(plain->className(), "PA_SMViewController");
    EXPECT_EQ(sites->className(), "QXMainSiteNavController");

    // A plug-in page's own rule list is the one custom list.
    auto list = std::make_shared<lunvex::QXWContentRuleList>("plug", "uuid", nullptr);
    base->source()->plugRuleList = list;
    ASSERT_EQ(base->customRuleListArray().size(), 1u);
    EXPECT_EQ(base->customRuleListArray().front(), list);
}

TEST(PASourcePages, PlainPageMenuAndToolbarFollowSimpleMode) {
    using lunvex::ui::kQXTagMenu;
    using lunvex::ui::kQXTagNext;
    using lunvex::ui::kQXTagPrev;
    auto page = PA_SMViewController::NewViewController(pf::URL::parse("http://127.0.0.1:1/a"), std::string("A"));
    EXPECT_TRUE(page->shouldShowPopMenu());
    EXPECT_EQ(past::actions(page->basePopMenuItems()),
              (std::vector<std::string>{"MENU_DAY_NIGHT", "MENU_FONT_ADD", "MENU_FONT_SUB", "MENU_SETTINGS"}));
    auto items = page->bottomToolBarItems();
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[1]->tag, kQXTagPrev);
    EXPECT_EQ(items[3]->tag, kQXTagMenu);
    EXPECT_EQ(items[5]->tag, kQXTagNext);

    // A local file can be saved.
    auto file = PA_SMViewController::NewViewController(pf::URL::parse("file:///tmp/notes.md"));
    EXPECT_TRUE(file->isFileLoad());
    EXPECT_EQ(past::actions(file->basePopMenuItems()),
              (std::vector<std::string>{"MENU_DAY_NIGHT", "MENU_FONT_ADD", "MENU_FONT_SUB", "MENU_SAVE_PAGE",
                                        "MENU_SETTINGS"}));

    page->simpleModal = true;
    EXPECT_FALSE(page->shouldShowPopMenu());
    EXPECT_FALSE(page->basePopMenuItems());
    items = page->bottomToolBarItems();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1]->tag, kQXTagPrev);
    EXPECT_EQ(items[3]->tag, kQXTagNext);
}

TEST(PASourcePages, AgreementReportsOnceAndClosesThePage) {
    using lunvex::ui::kQXTagAgree;
    using lunvex::ui::kQXTagDisagree;
    // (what is pressed, the answer); -1 the back action.
    const std::vector<std::pair<long, bool>> cases = {
        {kQXTagAgree, true}, {kQXTagDisagree, false}, {lunvex::ui::kQXTagPrev, false}, {-1, false}};
    for (const auto& [pressed, expected] : cases) {
        SCOPED_TRACE(pressed);
        auto page = PA_SMAgreementViewController::SMAgreetment(pf::URL::parse("http://127.0.0.1:1/terms"),
                                                                std::string("Terms"));
        EXPECT_TRUE(page->simpleModal);
        EXPECT_EQ(page->source()->workWebSource()->title(), "Terms");
        auto nav = std::make_shared<pf::ui::NavigationController>(std::make_shared<pf::ui::ViewController>());
        nav->push(page, false);
        ASSERT_EQ(nav->viewControllers().size(), 2u);
        std::vector<bool> answers;
        page->agreementStateBlock = [&](bool agreed) { answers.push_back(agreed); };
        auto items = page->bottomToolBarItems();
        EXPECT_EQ(past::tags(items), (std::vector<long>{0, kQXTagDisagree, 0, kQXTagAgree, 0}));
        if (pressed == -1) {
            page->headerViewBackAction();
            page->headerViewBackAction();
        } else if (pressed == kQXTagAgree || pressed == kQXTagDisagree) {
            // Through the item itself, as a tap reaches it.
            for (const auto& item : items) {
                if (item->tag == pressed) {
                    item->sendAction();
                    item->sendAction();
                }
            }
        } else {
            EXPECT_TRUE(page->toolBarActions(pressed));
            page->toolBarActions(kQXTagAgree);
        }
        EXPECT_EQ(answers, std::vector<bool>{expected});
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
    // Popped from elsewhere: the answer is no, still once.
    auto page = PA_SMAgreementViewController::SMAgreetment(std::nullopt, std::string("T"));
    std::vector<bool> answers;
    page->agreementStateBlock = [&](bool agreed) { answers.push_back(agreed); };
    page->willPopViewControllerAnimated(true);
    page->headerViewBackAction();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST(PASourcePages, PopMenuLinksGoThroughTheOpenerUnlessBarred) {
    auto page = PABaseViewController::NewViewController(pf::URL::parse("http://127.0.0.1:1/a"));
    auto url = pf::URL::parse("http://127.0.0.1:1/b");
    pf::Dictionary info;
    info.set("k", 1);
    // No opener: nothing opens.
    EXPECT_FALSE(page->popMenuAction_GotoURL(url, std::string("B"), true, &info, nullptr));

    auto opener = std::make_shared<past::RecordingOpener>();
    page->openWebController = opener;
    EXPECT_TRUE(page->popMenuAction_GotoURL(url, std::string("B"), true, &info, nullptr));
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0].url, url);
    EXPECT_EQ(opener->opened[0].title, "B");
    EXPECT_FALSE(opener->opened[0].doc);
    EXPECT_TRUE(opener->opened[0].history);
    EXPECT_TRUE(opener->opened[0].animated);
    EXPECT_TRUE(opener->opened[0].hadInfo);
    // The opener's answer is the result.
    opener->answer = false;
    EXPECT_FALSE(page->popMenuAction_GotoURL(url, std::nullopt, false, nullptr, nullptr));
    EXPECT_EQ(opener->opened.size(), 2u);

    page->cannotOpenOther = true;
    opener->answer = true;
    EXPECT_FALSE(page->popMenuAction_GotoURL(url, std::nullopt, false, nullptr, nullptr));
    EXPECT_EQ(opener->opened.size(), 2u);

    // The plain page bars them once its view has loaded.
    auto plain = PA_SMViewController::NewViewController(url);
    plain->openWebController = opener;
    plain->loadViewIfNeeded();
    EXPECT_TRUE(plain->cannotOpenOther);
    EXPECT_FALSE(plain->popMenuAction_GotoURL(url, std::nullopt, false, nullptr, nullptr));
    EXPECT_EQ(opener->opened.size(), 2u);
}

TEST(PASourcePages, UsableNetworkReloadsTheSource) {
    auto url = pf::URL::parse("http://127.0.0.1:1/a");
    auto page = PABaseViewController::NewViewController(url, std::string("A"));
    page->startURL.reset();
    // Not reachable: nothing.
    page->netStateChangedTo(0);
    EXPECT_FALSE(page->startURL);
    // Cellular and Wi-Fi: the source's page again, with its information.
    for (long status : {1L, 2L}) {
        SCOPED_TRACE(status);
        page->startURL.reset();
        page->startURLInfo = pf::Dictionary{};
        page->netStateChangedTo(status);
        EXPECT_EQ(page->startURL, url);
        EXPECT_TRUE(page->startURLInfo.find("url"));
    }

    // Without a source nothing reloads.
    auto empty = PABaseViewController::NewViewController();
    empty->netStateChangedTo(2);
    EXPECT_FALSE(empty->startURL);
}

TEST(PASourcePages, SiteDirectoryOpensLinksInNewTabsExceptFromFiles) {
    auto page = QXMainSiteNavController::NewViewController(pf::URL::parse("http://127.0.0.1:1/nav"));
    EXPECT_EQ(page->source()->workWebSource()->title(), yw::localized("大全"));
    EXPECT_EQ(page->defaultWebTabType(), 1);
    auto main = pf::URL::parse("http://127.0.0.1:1/nav");
    EXPECT_TRUE(page->newOpenTabMainURL(main, pf::URL::parse("http://127.0.0.1:1/x"), 0));
    EXPECT_TRUE(page->newOpenTabMainURL(main, std::nullopt, 0));
    EXPECT_FALSE(page->newOpenTabMainURL(main, pf::URL::parse("file:///tmp/index.html"), 0));
    EXPECT_EQ(past::actions(page->basePopMenuItems()), past::actions(page->app_webPluginSitesControllerPopMenuItems()));
}

TEST(PASourcePages, ProgressBarLivesUnderAVisibleNavigationBar) {
    auto page = PABaseViewController::NewViewController(pf::URL::parse("http://127.0.0.1:1/a"));
    page->loadViewIfNeeded();
    // Alone: no bar.
    EXPECT_FALSE(page->shouldNavigationProgressView());
    page->_setupNavigationProgressView();
    EXPECT_FALSE(page->navigationProgressView());

    auto nav = std::make_shared<pf::ui::NavigationController>(std::make_shared<pf::ui::ViewController>());
    nav->push(page, false);
    ASSERT_TRUE(page->shouldNavigationProgressView());
    page->_setupNavigationProgressView();
    auto bar = page->navigationProgressView();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->frame().size.height, 1.0);

    page->updateNavProgress(0.4);
    EXPECT_EQ(bar->superview(), page->view());
    EXPECT_DOUBLE_EQ(bar->progress(), 0.4);
    EXPECT_EQ(bar->frame().origin.y, 0.0);
    EXPECT_EQ(bar->frame().size.width, page->view()->bounds().size.width);
    EXPECT_EQ(page->view()->subviews().back(), bar);

    // The bar goes when the navigation bar does.
    nav->setNavigationBarHidden(true);
    page->updateNavProgress(0.8);
    EXPECT_FALSE(page->navigationProgressView());
    EXPECT_FALSE(bar->superview());
}

TEST(PASourcePages, ToolbarTapsReachThePage) {
    auto page = PABaseViewController::NewViewController(pf::URL::parse("http://127.0.0.1:1/a"));
    auto nav = std::make_shared<pf::ui::NavigationController>(std::make_shared<pf::ui::ViewController>());
    nav->push(page, false);
    auto items = page->bottomToolBarItems();
    ASSERT_EQ(past::tags(items), (std::vector<long>{0, lunvex::ui::kQXTagPrev, 0, lunvex::ui::kQXTagMenu, 0,
                                                     lunvex::ui::kQXTagNext, 0}));
    // Next and the menu keep the page; an unknown tag is not the page's.
    EXPECT_TRUE(page->toolBarActions(lunvex::ui::kQXTagNext));
    EXPECT_TRUE(page->toolBarActions(lunvex::ui::kQXTagMenu));
    EXPECT_FALSE(page->toolBarActions(12345));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // Back with no page history to go back to leaves the page, through the item itself.
    items[1]->sendAction();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}
