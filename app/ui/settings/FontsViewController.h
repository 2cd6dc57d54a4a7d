#pragma once
// FontsViewController: the reader font chooser, two fonts a row. An
// installed font is chosen with one tap; one that is not installed is
// downloaded on tap with a progress ring in its column. Fonts and tasks come
// from FontsManager. "FontStory" names the factory. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/settings/RFontInterfaces.h"
#include "app/ui/tables/RBTableCommonViewController.h"
#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class FontsViewController;

// One column of a FontCell.
struct FontColumn {
    RFontPtr font;
    RFontDownloadPtr task;
    std::shared_ptr<pf::ui::View> container = std::make_shared<pf::ui::View>();
    std::shared_ptr<pf::ui::Label> title = std::make_shared<pf::ui::Label>();
    std::shared_ptr<pf::ui::ImageView> thumbnail = std::make_shared<pf::ui::ImageView>();
    std::shared_ptr<pf::ui::Label> sample = std::make_shared<pf::ui::Label>();
    std::shared_ptr<pf::ui::View> selectionMask = std::make_shared<pf::ui::View>();
    std::shared_ptr<pf::ui::View> downloadMask = std::make_shared<pf::ui::View>();
    std::shared_ptr<pf::ui::Label> progress = std::make_shared<pf::ui::Label>();
    double progressValue = 0;
};

class FontCell : public pf::ui::TableViewCell {
public:
    explicit FontCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default, std::string identifier = {});
    std::string className() const override { return "FontCell"; }
    static constexpr double kRowHeight = 130;
    // "%d%%" of the fraction × 100, truncated.
    static std::string ProgressText(double fraction);

    FontColumn left, right;
    std::function<void(const RFontPtr&)> selctedBlock;
    std::weak_ptr<FontsViewController> vc;

    void setLeftFont(const RFontPtr& font) { setFont(left, font); }
    void setRightFont(const RFontPtr& font) { setFont(right, font); }
    void leftButtonAction() { buttonAction(left, true); }
    void rightButtonAction() { buttonAction(right, false); }
    void setTask1(const RFontDownloadPtr& task) { setTask(left, task); }
    void setTask2(const RFontDownloadPtr& task) { setTask(right, task); }
    void layoutSubviews() override;

private:
    void setFont(FontColumn& column, const RFontPtr& font);
    void buttonAction(FontColumn& column, bool isLeft);
    void setTask(FontColumn& column, const RFontDownloadPtr& task);
    void updateState(FontColumn& column, int state, bool failed);
    void updateProgress(FontColumn& column, double fraction);
    static void setProgressHide(FontColumn& column, bool hide) { column.progress->setHidden(hide); }
    FontColumn& columnOf(bool isLeft) { return isLeft ? left : right; }
};

class FontsViewController : public RBTableCommonViewController {
public:
    std::string className() const override { return "FontsViewController"; }
    static constexpr const char* kStoryboardName = "FontStory";
    static std::shared_ptr<FontsViewController> StoryBoardLoad();

    std::vector<RFontPtr> fontDataSources;
    RFontPtr rfont;
    std::vector<RFontPtr> dataSources() const;
    bool isChanged() const;
    // Messages of finished downloads (shown as success or failure).
    std::function<void(bool success, const std::string& message)> hudMessage;

    void viewDidLoad() override;
    long numberOfSections(pf::ui::TableView&) override { return 1; }
    long numberOfRows(pf::ui::TableView& table, long section) override;
    double heightForRow(pf::ui::TableView&, pf::ui::IndexPath) override { return FontCell::kRowHeight; }
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) override;
};

}  // namespace lunvex::ui
