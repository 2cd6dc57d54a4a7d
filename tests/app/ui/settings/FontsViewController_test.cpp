// ctest-labels: unit
#include "app/ui/settings/FontsViewController.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ui/TableView.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using ui::FontCell;
using ui::FontsManager;
using ui::FontsViewController;
using ui::RFont;
using ui::RFontDownload;
using ui::RFontPtr;

namespace {

struct FakeManager;

struct FakeFont : RFont {
    std::string n;
    bool installed = true;
    FakeManager* manager = nullptr;
    pf::graphics::Image thumb;
    std::string name() const override { return n; }
    bool isInstalled() const override { return installed; }
    bool isSelected() const override;
    bool setSelected() override;
    pf::graphics::Image fontThumbnailImag() const override { return thumb; }
    std::optional<pf::graphics::Font> fontForSize(double size) const override {
        return pf::graphics::Font::systemFont(size);
    }
};

struct FakeTask : RFontDownload {
    int s = 2;
    bool downloading = false, suspended = false;
    int starts = 0, resumes = 0;
    int state() const override { return s; }
    std::optional<pf::Error> error() const override { return std::nullopt; }
    bool isDownloading() const override { return downloading; }
    bool isSuspended() const override { return suspended; }
    void resume() override { ++resumes; }
    void startDownload() override { ++starts, downloading = true; }
};

struct FakeManager : FontsManager {
    std::vector<RFontPtr> fonts;
    RFontPtr current;
    std::map<const RFont*, std::shared_ptr<FakeTask>> tasks;
    int selections = 0;
    std::vector<RFontPtr> allFonts() override { return fonts; }
    RFontPtr currentFont() override { return current; }
    ui::RFontDownloadPtr downloadFont(const RFontPtr& f) override {
        auto it = tasks.find(f.get());
        return it == tasks.end() ? nullptr : it->second;
    }
};

bool FakeFont::isSelected() const { return manager && manager->current.get() == this; }
bool FakeFont::setSelected() {
    if (!installed || n.empty()) return false;
    ++manager->selections;
    for (auto& f : manager->fonts)
        if (f.get() == this) manager->current = f;
    return true;
}

struct Chooser {
    std::shared_ptr<FakeManager> manager = std::make_shared<FakeManager>();
    std::shared_ptr<FontsViewController> vc;
    Chooser(int count) {
        for (int i = 0; i < count; ++i) {
            auto f = std::make_shared<FakeFont>();
            f->n = "Font " + std::to_string(i);
            f->manager = manager.get();
            manager->fonts.push_back(f);
        }
        FontsManager::setShared(manager);
    }
    void load() {
        vc = FontsViewController::StoryBoardLoad();
        vc->loadViewIfNeeded();
    }
    std::shared_ptr<FontCell> cell(long row) {
        return std::dynamic_pointer_cast<FontCell>(vc->cellForRow(*vc->tableView(), {0, row}));
    }
    FakeFont& font(int i) { return static_cast<FakeFont&>(*manager->fonts[std::size_t(i)]); }
    ~Chooser() { FontsManager::setShared(nullptr); }
};

}  // namespace

TEST(FontsViewController, TwoFontsARowAndChoosing) {
    pf::ui::test::startHeadless();
    Chooser c(5);
    c.font(1).thumb = pf::graphics::Image(2, 2, std::vector<std::uint8_t>(16, 1));
    c.manager->current = c.manager->fonts[0];
    c.load();
    EXPECT_EQ(c.vc->title(), "选择字体");
    EXPECT_EQ(c.vc->numberOfRows(*c.vc->tableView(), 0), 3);
    EXPECT_EQ(c.vc->heightForRow(*c.vc->tableView(), {0, 0}), 130);
    auto last = c.cell(2);
    EXPECT_FALSE(last->left.container->isHidden());
    EXPECT_TRUE(last->right.container->isHidden()) << "an odd count leaves the last right column empty";

    auto first = c.cell(0);
    EXPECT_EQ(first->left.title->text(), "Font 0");
    EXPECT_FALSE(first->left.selectionMask->isHidden()) << "the current font is marked";
    EXPECT_TRUE(first->right.selectionMask->isHidden());
    EXPECT_FALSE(first->right.thumbnail->isHidden()) << "a thumbnail replaces the sample";
    EXPECT_TRUE(first->right.sample->isHidden());
    EXPECT_FALSE(first->left.sample->isHidden());
    EXPECT_EQ(first->left.sample->text(), "读");
    EXPECT_EQ(first->left.sample->font().pointSize(), 46);

    first->rightButtonAction();
    EXPECT_EQ(c.manager->current, c.manager->fonts[1]);
    EXPECT_TRUE(c.vc->isChanged());
    // The left column does nothing while the cell is selected; the right still chooses.
    first->setSelected(true);
    int before = c.manager->selections;
    first->leftButtonAction();
    EXPECT_EQ(c.manager->selections, before);
    first->rightButtonAction();
    EXPECT_EQ(c.manager->selections, before + 1);
}

TEST(FontsViewController, DownloadsReportToTheirOwnColumnOnly) {
    pf::ui::test::startHeadless();
    Chooser c(2);
    c.font(0).installed = false;
    auto task = std::make_shared<FakeTask>();
    c.manager->tasks[&c.font(0)] = task;
    c.load();
    std::vector<std::pair<bool, std::string>> messages;
    c.vc->hudMessage = [&](bool ok, const std::string& m) { messages.emplace_back(ok, m); };
    auto cell = c.cell(0);
    EXPECT_FALSE(cell->left.downloadMask->isHidden());
    cell->leftButtonAction();
    EXPECT_EQ(task->starts, 1);
    EXPECT_FALSE(cell->left.progress->isHidden());
    task->s = 1;
    task->willStart(*task);
    task->progress(*task, 0.999);
    ASSERT_TRUE(waitFor([&] { return cell->left.progress->text() == "99%"; }, 2));
    EXPECT_TRUE(cell->left.downloadMask->isHidden());
    cell->leftButtonAction();
    EXPECT_EQ(task->starts, 1) << "a running download is not started again";

    // A reload binds another task: the first one's events are dropped.
    auto second = std::make_shared<FakeTask>();
    c.manager->tasks[&c.font(0)] = second;
    cell->setLeftFont(c.manager->fonts[0]);
    task->progress(*task, 0.5);
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(cell->left.progress->text(), "99%");

    c.font(0).installed = true;
    second->s = 0;
    second->finished(*second, true, "成功");
    ASSERT_TRUE(waitFor([&] { return !messages.empty(); }, 2));
    EXPECT_EQ(messages[0], (std::pair<bool, std::string>{true, "成功"}));
    EXPECT_TRUE(cell->left.progress->isHidden());
    EXPECT_TRUE(cell->left.downloadMask->isHidden());
    EXPECT_EQ(FontCell::ProgressText(0.999), "99%");
}

}  // namespace lunvex::test
