#pragma once
// QXOfflineTestModel: the screen model of the extraction test: it tests an
// article address against a script parser's link pattern and what one wrap
// finds in the page under test, writing the found HTML and text to
// "<md5 of the XPath>.html" and ".txt" in the temporary folder. It builds
// the screen's rows; the messages, sheets, files and progress it asks for
// go to its presenter (texts are keys, localised by the presenter). Main
// thread, except checkItemWrap, which the Test button runs on the task queue.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/offline/extract/QXCheckInfo.h"
#include "app/settings/screens/BSSettingVCModel.h"

namespace lunvex {

// What the screen shows for the model. Sheet answers: the chosen action's
// index, or -1 when cancelled.
class QXOfflineTestPresenter {
public:
    virtual ~QXOfflineTestPresenter() = default;
    virtual void toast(const std::string& key) = 0;
    // A text-only progress message (the summary of a test).
    virtual void message(const std::string& text) = 0;
    virtual void sheet(const std::vector<std::string>& actions, std::function<void(long index)> chosen) = 0;
    virtual void confirm(const std::string& key, std::function<void()> confirmed) = 0;
    virtual void openFile(const std::string& path) = 0;
    // The download's progress view; its cancel action cancels the check.
    virtual void showProgress(std::function<void()> cancel) = 0;
    virtual void progress(float fraction) = 0;
    virtual void hideProgress(const std::string& key) = 0;
};

class QXOfflineTestModel : public settings::BSSettingVCModel {
public:
    enum TestType : int { kNothing = 0, kScriptItem = 1, kWrap = 2 };
    static constexpr unsigned long kAddressRowTag = 153;
    using TestObject = std::variant<std::monostate, QXEIOSItem, QXEIOSWrap>;

    // What a wrap test shows: a toast, or a summary and the sheet's actions
    // ("View HTML", "View TEXT"; none gives "Failed to save test results").
    struct WrapCheck {
        std::optional<std::string> toast;
        std::optional<std::string> summary;
        std::vector<std::string> actions;
        std::optional<std::string> htmlPath, textPath;
    };

    QXOfflineTestModel() = default;
    QXOfflineTestModel(const QXOfflineTestModel&) = delete;
    QXOfflineTestModel& operator=(const QXOfflineTestModel&) = delete;
    // The check info may outlive the model: its callbacks are taken back.
    ~QXOfflineTestModel() override;
    std::string className() const override { return "QXOfflineTestModel"; }

    // Title "Test" when none, grouped, editing ends on scroll, right button "Download".
    void initBuild() override;
    // The rows of the test type, then the base build.
    void build(bool rebuild) override;
    std::vector<settings::BSSettingSectionDataPtr> itemBuild(const QXEIOSItem& item);
    std::vector<settings::BSSettingSectionDataPtr> wrapBuild(const QXEIOSWrap& wrap);
    void setPresenter(std::shared_ptr<QXOfflineTestPresenter> presenter) { presenter_ = std::move(presenter); }

    // The script item and the wrap, kept for the caller.
    std::optional<QXEIOSItem> cParser;
    std::optional<QXEIOSWrap> cWrap;

    // The Test button of a wrap: a message, or the "XPath"/"All" sheet whose
    // choice runs checkItemWrap on the task queue and shows its outcome.
    void testWrapPressed(const QXEIOSWrap& wrap);
    // Shows a wrap check: the summary, 0.5 s later the actions sheet (or
    // "Failed to save test results"); the first action opens the HTML file
    // when there is one, else the text.
    void showWrapCheck(const WrapCheck& check);
    // The right button: "Invalid link", the page, or the download prompt.
    void gotoOriginDoc();
    void gotoShowData();
    void gotoDownloadData();
    void pv_gotoDownloadData();

    void setTestModel(TestObject object);
    int testType() const { return testType_; }
    const TestObject& testModel() const { return testModel_; }
    // Installs the address callback (it fills the address row) and loads the page.
    void setCheck(std::shared_ptr<QXCheckInfo> check);
    const std::shared_ptr<QXCheckInfo>& check() const { return check_; }
    const std::string& addressRow() const { return addressRow_; }

    // "Match", "Mismatch", or "Invalid link" for an address of 3 characters or fewer.
    std::string testLinkPattern(const std::string& match) const;
    // Before the sheet: "Invalid link", "Invalid document", or nothing (the sheet may open).
    std::optional<std::string> testButtonPressed() const;
    WrapCheck checkItemWrap(const QXEIOSWrap& wrap, bool onlyXPath) const;

private:
    std::weak_ptr<QXOfflineTestModel> weakSelf();
    std::vector<settings::BSSettingSectionDataPtr> addressSection();
    // The XPath section of a wrap: none without an XPath.
    settings::BSSettingSectionDataPtr wrapRows(const QXEIOSWrap& wrap);

    std::shared_ptr<QXOfflineTestPresenter> presenter_;
    TestObject testModel_;
    int testType_ = kNothing;
    std::shared_ptr<QXCheckInfo> check_;
    std::string addressRow_;
};

}  // namespace lunvex
