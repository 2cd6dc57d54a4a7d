#pragma once
// QXOfflineTestModel: the model of the extraction test screen: it tests an
// article address against a script parser's link pattern and what one wrap
// finds in the page under test, writing the found HTML and text to
// "<md5 of the XPath>.html" and ".txt" in the temporary folder. Headless:
// the screen shows the messages and sheets it answers. Main thread, except
// checkItemWrap, which the screen runs on a task queue.
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/offline/extract/QXCheckInfo.h"

namespace lunvex {

class QXOfflineTestModel {
public:
    enum TestType : int { kNothing = 0, kScriptItem = 1, kWrap = 2 };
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
    ~QXOfflineTestModel();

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
    TestObject testModel_;
    int testType_ = kNothing;
    std::shared_ptr<QXCheckInfo> check_;
    std::string addressRow_;
};

}  // namespace lunvex
