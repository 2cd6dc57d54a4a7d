// ctest-labels: unit
#include "app/ui/articles/cells/RBArticleRowActions.h"

#include <gtest/gtest.h>

#include "../../../sources/manager/SourceManagerTestSupport.h"
#include "ArticleCellsTestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/model/QXEModelDb.h"
#include "app/shell/ListMenu.h"
#include "app/shell/ShortcutsWindowBuilder.h"
#include "app/ui/articles/cells/RBListSectionMiddle.h"
#include "app/ui/articles/cells/RBModelCellAdapter.h"
#include "ui/Application.h"
#include "ui/test/UITest.h"

using namespace lunvex;
using namespace lunvex::ui;
using namespace lunvex::ui::article_cells_test;
using namespace lunvex::source_manager_test;

namespace {
namespace row_actions_test_detail {

struct StoredArticle {
    std::int64_t nid = 0;
    std::shared_ptr<QXEModel> model;
};

StoredArticle storeArticle(Fixture& fx, std::int64_t rid, const std::string& title) {
    StoredArticle a;
    fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
        db.execute("insert into manews (url,title,ifid,readed,liked,subscribe) values (?,?,?,0,0,1)",
                   {std::string("https://rows.example/") + title, title, rid});
        a.nid = db.lastInsertRowId();
    });
    a.model = QXEModel::make();
    auto row = QXEModelDb::make();
    row->setDbNid(a.nid);
    row->setDbIfid(rid);
    row->setDbTitle(title);
    a.model->setCacheDBObject(row);
    return a;
}

std::int64_t column(Fixture& fx, const char* sql, std::int64_t nid) {
    std::int64_t value = -1;
    fx.news->dataDB()->inDatabase(
        [&](pf::sql::Database& db) { value = db.longForQuery(sql, {pf::Value(nid)}).value_or(-1); });
    return value;
}

std::shared_ptr<pf::ui::MenuAction> actionFor(const pf::ui::Menu& menu, const std::string& identifier) {
    for (const auto& element : menu.children)
        if (auto action = std::get_if<std::shared_ptr<pf::ui::MenuAction>>(&element))
            if ((*action)->propertyList.asString() == identifier) return *action;
    return nullptr;
}

}  // namespace row_actions_test_detail
}  // namespace

using namespace row_actions_test_detail;

class ArticleRowActions : public ::testing::Test {
protected:
    void SetUp() override { pf::ui::test::startHeadless(); }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
};

TEST_F(ArticleRowActions, StarFromTheContextMenuStoresLikedAndRedrawsTheRow) {
    Fixture fx(freshHome("cells-star"));
    const auto rid = addFeed(fx.news, "https://rows.example/feed");
    fx.mg->loadDataFromDB(true, false);
    auto article = storeArticle(fx, rid, "Starred row");

    HostWindow host;
    auto cell = std::make_shared<RBListSectionMiddle>();
    cell->setFrame(pf::makeRect(0, 0, 375, RBListSectionMiddle::CellHeightFor(article.model, false, false, false, 375)));
    host.root->view()->addSubview(cell);
    cell->layoutIfNeeded();
    cell->setItem(article.model);
    cell->layoutIfNeeded();
    ASSERT_EQ(cell->objectView()->topTitle()->text(), "Starred row");
    EXPECT_TRUE(cell->objectView()->favorMarkImageView()->isHidden());

    auto actions = RBArticleRowActions::make(fx.mg);
    int flagAnswers = 0;
    actions->flagChanged = [&](const std::shared_ptr<QXEModel>& m, bool ok) {
        EXPECT_EQ(m, article.model);
        EXPECT_TRUE(ok);
        ++flagAnswers;
    };
    auto adapter = cell->itemAdapter();
    adapter->customMenuItemsHandlerBlock = actions->menuHandler(cell);
    auto menu = adapter->buildMenu();
    ASSERT_TRUE(menu);
    auto star = actionFor(*menu, "favor");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->title, yw::localized("Favorites"));
    star->perform();

    ASSERT_TRUE(lunvex::test::waitFor([&] { return flagAnswers == 1; }, 20));
    EXPECT_EQ(column(fx, "select liked from manews where nid=?", article.nid), 1);
    EXPECT_TRUE(article.model->favored());
    EXPECT_FALSE(cell->objectView()->favorMarkImageView()->isHidden()) << "the row shows its star";
    // The menu now offers the way back.
    menu = adapter->buildMenu();
    EXPECT_EQ(actionFor(*menu, "favor")->title, yw::localized("取消收藏"));
    actionFor(*menu, "favor")->perform();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return flagAnswers == 2; }, 20));
    EXPECT_EQ(column(fx, "select liked from manews where nid=?", article.nid), 0);
    EXPECT_TRUE(cell->objectView()->favorMarkImageView()->isHidden());
}

TEST_F(ArticleRowActions, KeysMarkReadAndDeleteThroughTheSourceManager) {
    Fixture fx(freshHome("cells-keys"));
    const auto rid = addFeed(fx.news, "https://rows.example/keys");
    fx.mg->loadDataFromDB(true, false);
    auto article = storeArticle(fx, rid, "Keyed row");
    auto cell = std::make_shared<RBListSectionMiddle>();
    cell->setItem(article.model);

    auto actions = RBArticleRowActions::make(fx.mg);
    int flagAnswers = 0, deletions = 0;
    std::shared_ptr<QXEModel> opened;
    actions->flagChanged = [&](const std::shared_ptr<QXEModel>&, bool) { ++flagAnswers; };
    actions->deleted = [&](const std::shared_ptr<QXEModel>& m, bool ok) {
        EXPECT_EQ(m, article.model);
        EXPECT_TRUE(ok);
        ++deletions;
    };
    struct Case {
        const char* key;
        std::optional<std::string> identifier;
    };
    for (const Case& c : {Case{"s", "favor"}, {"m", "mark"}, {"Delete", "del"}, {"Return", "open"}, {"x", std::nullopt}})
        EXPECT_EQ(RBArticleRowKeyIdentifier(c.key), c.identifier) << c.key;
    const std::string shortcuts = shell::shortcutsWindowDescription();
    EXPECT_NE(shortcuts.find(">Article<"), std::string::npos);
    for (const auto& key : shell::articleRowKeyTable())
        EXPECT_NE(shortcuts.find(">" + key.accelerator + "<"), std::string::npos) << key.title;

    EXPECT_FALSE(actions->perform(*RBArticleRowKeyIdentifier("Return"), cell)) << "no list to open it";
    actions->open = [&](const std::shared_ptr<QXEModel>& m) { opened = m; };
    EXPECT_TRUE(actions->perform(*RBArticleRowKeyIdentifier("Return"), cell));
    EXPECT_EQ(opened, article.model);

    ASSERT_TRUE(actions->perform(*RBArticleRowKeyIdentifier("m"), cell));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return flagAnswers == 1; }, 20));
    EXPECT_EQ(column(fx, "select readed from manews where nid=?", article.nid), 1);

    ASSERT_TRUE(actions->perform(*RBArticleRowKeyIdentifier("Delete"), cell));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return deletions == 1; }, 20));
    EXPECT_EQ(column(fx, "select del from manews where nid=?", article.nid), 1);

    EXPECT_FALSE(actions->perform("unknown", cell));
    EXPECT_FALSE(actions->perform("favor", std::make_shared<RBListSectionMiddle>())) << "a row without an article";
}
