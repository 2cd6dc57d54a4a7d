// ctest-labels: gui
#include "app/ui/settings/RBModelBaseViewController.h"

#include <gtest/gtest.h>

#include "app/sources/custom/SVMViewModelUserPatch.h"
#include "app/ui/framework/controllers/QXStoryboard.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using settings::BSSettingData;
using settings::BSSettingSectionData;
using settings::BSSettingVCModel;
using ui::RBModelBaseNVC;
using ui::RBModelBaseViewController;
using ui::RBModelNav;

namespace {
namespace rb_model_base_test_detail {

class AccountsModel : public BSSettingVCModel {
public:
    std::string className() const override { return "AccountsModelTest"; }
    void initBuild() override { ++builds; }
    int builds = 0;
};

class AccountsScreen : public RBModelBaseViewController {
public:
    std::string className() const override { return "AccountsScreenTest"; }
};

}  // namespace rb_model_base_test_detail
}  // namespace

using namespace rb_model_base_test_detail;

TEST(RBModelBaseViewController, MadeFromItsSceneWithAConfiguredModel) {
    pf::ui::test::startHeadless();
    // A screen class with no scene makes nothing.
    EXPECT_FALSE(RBModelBaseViewController::NewViewController<AccountsScreen>());
    RBModelBaseViewController::registerScene<AccountsScreen>();

    int configured = 0;
    auto screen = RBModelBaseViewController::NewViewControllerFromModelClass<AccountsScreen, AccountsModel>(
        [&](AccountsModel& model) {
            ++configured;
            EXPECT_EQ(model.builds, 1);  // configured after its own set-up
            model.title = "Accounts";
        });
    ASSERT_TRUE(screen);
    EXPECT_EQ(configured, 1);
    auto model = std::dynamic_pointer_cast<AccountsModel>(screen->vcModel());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->title, "Accounts");
    EXPECT_TRUE(screen->enableAutoNavigationView());

    // No block still gives a plain model of the class.
    auto bare = RBModelBaseViewController::NewViewControllerFromModelClass<AccountsScreen, AccountsModel>(nullptr);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(std::dynamic_pointer_cast<AccountsModel>(bare->vcModel()));
    EXPECT_NE(bare->vcModel(), screen->vcModel());

    auto plain = RBModelBaseViewController::NewViewControllerFromDefaultConfig({});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->vcModel()->className(), "BSSettingVCModel");

    // A scene that makes another class is refused.
    ui::QXStoryboard::registerScene(RBModelBaseViewController::StoryboardWithName(), "AccountsScreenTest",
                                    [] { return std::make_shared<RBModelBaseViewController>(); });
    EXPECT_FALSE(RBModelBaseViewController::NewViewController<AccountsScreen>());
    RBModelBaseViewController::registerScene<AccountsScreen>();
}

TEST(RBModelNav, TheRootGetsItsModelAtTheFirstAppearance) {
    pf::ui::test::startGtk();
    int configured = 0;
    auto navigation = RBModelNav::NavViewControllerFromClass<AccountsModel>([&](AccountsModel& model) {
        ++configured;
        model.title = "Accounts";
        auto section = BSSettingSectionData::make("Signed in");
        section->items.push_back(BSSettingData::SettingDetail("reader@example.org", nullptr));
        section->items.push_back(BSSettingData::SettingDetail("Add an account", nullptr));
        model.dataSource.push_back(section);
    });
    ASSERT_TRUE(navigation);
    auto root = RBModelNav::mbvc(*navigation);
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->vcModel()) << "the model is made only when first shown";
    EXPECT_EQ(configured, 0);

    {
        auto window = pf::ui::Window::create(pf::makeRect(0, 0, 420, 600));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
        EXPECT_EQ(configured, 1);
        ASSERT_TRUE(std::dynamic_pointer_cast<AccountsModel>(root->vcModel()));
        EXPECT_EQ(root->vcModel()->title, "Accounts");
        root->tableView()->reloadData();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
        auto pixels = pf::ui::test::snapshot(*window, ::testing::TempDir() + "model-nav.png");
        EXPECT_GT(pixels.inkCount(pf::makeRect(0, 0, 420, 300)), 20) << "the rows are drawn";
        // Shown again, the block has already run and been released.
        navigation->viewWillAppear(false);
        EXPECT_EQ(configured, 1);
        EXPECT_FALSE(navigation->rootViewLoadedBlock);
    }
    pf::ui::Application::shared().resetForTesting();
}

TEST(RBModelNav, AnotherRootIsLeftAlone) {
    pf::ui::test::startHeadless();
    ui::QXStoryboard::registerScene(RBModelBaseNVC::kStoryboardName, "PlainNavTest", [] {
        return std::make_shared<RBModelBaseNVC>(std::make_shared<pf::ui::ViewController>());
    });
    bool configured = false;
    auto navigation = RBModelNav::NavViewControllerFromClass<BSSettingVCModel>(
        [&](BSSettingVCModel&) { configured = true; }, "PlainNavTest");
    ASSERT_TRUE(navigation);
    EXPECT_FALSE(RBModelNav::mbvc(*navigation));
    auto root = navigation->rootViewController();
    navigation->viewWillAppear(false);
    EXPECT_FALSE(configured);
    EXPECT_EQ(navigation->rootViewController(), root);
    EXPECT_FALSE(RBModelNav::NavViewControllerFromClass<BSSettingVCModel>(nullptr, "NoSuchNavTest"));
}

TEST(RBModelNav, TheCustomFeedBuilderStartsEmpty) {
    pf::ui::test::startHeadless();
    auto navigation = RBModelNav::NavViewControllerForUserPatch();
    ASSERT_TRUE(navigation);
    auto root = RBModelNav::mbvc(*navigation);
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->vcModel());
    navigation->viewWillAppear(false);
    auto model = std::dynamic_pointer_cast<SVMViewModelUserPatch>(root->vcModel());
    ASSERT_TRUE(model) << "the builder's own model class";
    EXPECT_TRUE(model->dataSource.empty());
    EXPECT_TRUE(model->title.empty());
    navigation->viewDidAppear(false);
    ASSERT_EQ(root->navigationItem().leftBarButtonItems.size(), 1u) << "it closes itself";

    // Alone, the screen has its model at once; each call makes a new one.
    auto screen = RBModelNav::UserPatchViewController();
    ASSERT_TRUE(screen);
    auto own = std::dynamic_pointer_cast<SVMViewModelUserPatch>(screen->vcModel());
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->dataSource.empty());
    EXPECT_FALSE(screen->navigationController());
    auto other = RBModelNav::UserPatchViewController();
    ASSERT_TRUE(other);
    EXPECT_NE(other, screen);
    EXPECT_NE(other->vcModel(), screen->vcModel());
}

}  // namespace lunvex::test
