// ctest-labels: unit
#include <gtest/gtest.h>

#include "../ImportFixture.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/add/RBSelecteSourceViewController.h"
#include "app/ui/sources/opml/RBImportOPMLScreens.h"

namespace lunvex::ui {

namespace {
namespace opml_batch_test_detail {

std::string outline(const std::string& name, const std::string& url) {
    return "<outline text=\"" + name + "\" title=\"" + name + "\" type=\"rss\" xmlUrl=\"" + url + "\"/>";
}

TEST(RBImportOPMLBatch, TheBatchOptionsSubscribeOnlyTheSelectedCandidates) {
    import_test::ImportHome home("opml-batch");
    home.load();
    const auto path = test::makeTempDir("opml-batch") / "batch.opml";
    import_test::writeFile(path, "<?xml version=\"1.0\"?><opml version=\"1.0\"><head><title>t</title></head><body>" +
                                     outline("One", "https://batch.example/1.xml") +
                                     outline("Two", "https://batch.example/2.xml") +
                                     outline("Three", "https://batch.example/3.xml") + "</body></opml>");
    auto controller = RBImportOPMLFileController::NewImportOPMLFileController(path.string(), home.mg);
    ASSERT_TRUE(test::waitFor([&] { return controller->dataSource().size() == 3; }, 20));
    RBImportOPMLFileScreen screen(controller, {}, home.mg);

    auto batch = screen.batchScreen();
    ASSERT_TRUE(batch);
    auto& selection = batch->controller();
    EXPECT_TRUE(selection.isEditing()) << "opens in batch mode";
    ASSERT_EQ(selection.numberOfRows(0), 3);
    selection.didSelectRow(pf::ui::IndexPath::make(0, 0));
    selection.didSelectRow(pf::ui::IndexPath::make(2, 0));
    std::optional<bool> done;
    selection.subscriteAllSelectedItem([&](bool ok) { done = ok; });
    ASSERT_TRUE(test::waitFor([&] { return done.has_value(); }, 20));
    EXPECT_TRUE(*done);
    EXPECT_TRUE(home.mg->isSubscribeForUrl("https://batch.example/1.xml"));
    EXPECT_FALSE(home.mg->isSubscribeForUrl("https://batch.example/2.xml"));
    EXPECT_TRUE(home.mg->isSubscribeForUrl("https://batch.example/3.xml"));

    // An empty file offers no batch.
    const auto empty = test::makeTempDir("opml-batch-empty") / "empty.opml";
    import_test::writeFile(empty, "");
    auto none = RBImportOPMLFileController::NewImportOPMLFileController(empty.string(), home.mg);
    ASSERT_TRUE(test::waitFor([&] { return none->emptyShown(); }, 20));
    EXPECT_FALSE(RBImportOPMLFileScreen(none, {}, home.mg).batchScreen());
}

}  // namespace opml_batch_test_detail
}  // namespace

}  // namespace lunvex::ui
