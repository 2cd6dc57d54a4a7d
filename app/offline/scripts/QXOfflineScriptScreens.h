#pragma once
// The screen models of the offline-script editors: the script editor (name,
// description, parsers), the parser editor (link expression, wraps) and the
// wrap editor (XPath, index, exclusions). Each works on a copy and hands its
// result back through a block; only the script editor's Save leads to a file
// write (by the selection screen). What they show or open goes to the
// presenter (texts are keys, localised by the presenter). Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/offline/scripts/QXOfflineScriptEditing.h"
#include "app/settings/screens/BSSettingVCModel.h"

namespace lunvex {

class QXOfflineScriptPresenter {
public:
    virtual ~QXOfflineScriptPresenter() = default;
    // A text-input alert; nothing when cancelled.
    virtual void inputText(const std::string& titleKey, std::function<void(std::optional<std::string>)> done) = 0;
    // An alert with a single "Cancel" button.
    virtual void alert(const std::string& key) = 0;
    // A short info message.
    virtual void info(const std::string& key) = 0;
    // An action sheet with "Cancel"; the chosen title, or nothing.
    virtual void sheet(const std::optional<std::string>& titleKey, const std::vector<std::string>& choices,
                       const std::optional<std::string>& destructive,
                       std::function<void(std::optional<std::string>)> chosen) = 0;
    virtual void confirm(const std::string& key, std::function<void()> confirmed) = 0;
    // The single-line edit page; its result is the edited text.
    virtual void editPage(const std::optional<std::string>& titleKey, const std::string& value,
                          const std::string& placeholderKey, const std::string& descKey,
                          std::function<void(const std::string&)> result) = 0;
    virtual void push(const settings::BSSettingVCModelPtr& model) = 0;
    virtual void close(settings::BSSettingVCModel& model) = 0;
    virtual void help() = 0;
    // The busy indicator; done shows the result key and hides 0.7 s later.
    virtual void showBusy() {}
    virtual void busyDone(const std::string& key) { (void)key; }
    // Lets the user pick JSON files and copies them into the folder.
    virtual void importJSON(const std::string& folder, std::function<void()> completed) {
        (void)folder;
        completed();
    }
    virtual void deleteButtonEnabled(bool enabled) { (void)enabled; }
};
using QXOfflineScriptPresenterPtr = std::shared_ptr<QXOfflineScriptPresenter>;

// Opens the extraction test: script, parser and wrap, each may be absent.
using QXOfflineScriptTest = std::function<void(const std::optional<QXEItOfflineScript>&,
                                               const std::optional<QXEIOSItem>&, const std::optional<QXEIOSWrap>&)>;

// The descriptions of the exclusion edit pages.
std::string PT_XPATH();
std::string PT_TEXT();

// Toolbar tags of the editors.
enum QXOfflineScriptToolbarTag : long { kScriptToolbarAdd = 10, kScriptToolbarTest = 11, kScriptToolbarDelete = 12,
                                        kScriptToolbarHelp = 13 };

// What the wrap and parser editors share: a copy of one item, handed back
// through the save block on Save (only when it changed) or on Delete.
template <class Item>
class QXOfflineItemEditor : public settings::BSSettingVCModel {
public:
    using SaveBlock = std::function<void(const Item& working, bool deleted)>;
    Item& working() { return working_; }
    // Asks first; the editor may be gone by the answer.
    void toolbarDelete();
    void save();

protected:
    // The page is "Editing" and its right button "Save" saves.
    void setUp(const Item& item, SaveBlock save, QXOfflineScriptTest test, QXOfflineScriptPresenterPtr presenter);
    Item original_, working_;
    SaveBlock saveBlock_;
    QXOfflineScriptTest test_;
    QXOfflineScriptPresenterPtr presenter_;
};
extern template class QXOfflineItemEditor<QXEIOSWrap>;
extern template class QXOfflineItemEditor<QXEIOSItem>;

class QXOfflineWrapEditor : public QXOfflineItemEditor<QXEIOSWrap> {
public:
    static std::shared_ptr<QXOfflineWrapEditor> make(const QXEIOSWrap& wrap, SaveBlock save, QXOfflineScriptTest test,
                                                     QXOfflineScriptPresenterPtr presenter);
    std::string className() const override { return "QXOfflineWrapEditor"; }
    void build(bool rebuild) override;
    // The index row's answer: a number (negative gives 0) is stored; others are refused.
    bool setIndexValue(const pf::Value& value);
    void toolbarAdd();
    void toolbarTest();
    // The two exclusion sections: "Exclude XPath", then "Exclude Text".
    std::vector<settings::BSSettingSectionDataPtr> ConfigScriptParsersExcludeSetData();

private:
    void addExclusion(bool xpath, const std::string& text);
    void editExclusion(bool xpath, const std::string& old, const std::string& text);
};

class QXOfflineParserEditor : public QXOfflineItemEditor<QXEIOSItem> {
public:
    static std::shared_ptr<QXOfflineParserEditor> make(const QXEIOSItem& parser, SaveBlock save,
                                                       QXOfflineScriptTest test, QXOfflineScriptPresenterPtr presenter);
    std::string className() const override { return "QXOfflineParserEditor"; }
    void build(bool rebuild) override;
    void toolbarAdd();
    void toolbarTest();
    // The wrap rows; a row is grey when its XPath is not legal.
    settings::BSSettingSectionDataPtr ConfigScriptParserWrapsSetData();
};

class QXOfflineScriptEditor : public settings::BSSettingVCModel {
public:
    using Changed = std::function<void(QXOfflineScriptReport)>;
    // Options 0 adding, 1 editing (on a deep copy of the script).
    static std::shared_ptr<QXOfflineScriptEditor> make(const QXEItOfflineScript& script, long options,
                                                       QXOfflineScriptEditorModel::NameUsed nameUsed, Changed changed,
                                                       QXOfflineScriptTest test, QXOfflineScriptPresenterPtr presenter);
    std::string className() const override { return "QXOfflineScriptEditor"; }
    void build(bool rebuild) override;
    QXEItOfflineScript& working() { return editor_->working(); }
    void toolbarAdd();
    void toolbarHelp() { presenter_->help(); }
    void save();
    // The parser rows; a row is grey when the parser is not valid.
    settings::BSSettingSectionDataPtr ConfigScriptParsersSetData();

private:
    void report(QXOfflineScriptReport report, bool fromUtilityQueue);
    std::unique_ptr<QXOfflineScriptEditorModel> editor_;
    bool adding_ = false;
    Changed changed_;
    QXOfflineScriptTest test_;
    QXOfflineScriptPresenterPtr presenter_;
};

// The offline-script selection screen of one source: one check row per
// script file, the chosen one is the style's script. The style is changed
// in memory; the caller saves it when told through the change block.
class QXOfflineScriptSelection : public settings::BSSettingVCModel {
public:
    // (style, script changed, other change), on the main queue.
    using Changed = std::function<void(QXEItOfflineStyle&, bool scriptChanged, bool otherChange)>;
    static std::shared_ptr<QXOfflineScriptSelection> make(std::shared_ptr<QXEItOfflineStyle> style, Changed changed,
                                                          QXOfflineScriptTest test,
                                                          QXOfflineScriptPresenterPtr presenter);
    std::string className() const override { return "QXOfflineScriptSelection"; }
    void build(bool rebuild) override;
    QXEItOfflineStyle& style() { return *style_; }
    bool deleteEnabled() const { return style_->script && !style_->script->empty(); }

    // The list section: single choice, none allowed, the style's script chosen.
    settings::BSSettingSectionDataPtr _selecteScriptListFrom(const std::optional<std::string>& chosen);
    // The selection block: the style takes the name (nothing clears it).
    void selectScript(const std::optional<std::string>& name);
    void toolbarAdd();
    void toolbarDelete();
    void toolbarImport();
    // The right button "Edit": loads the chosen script (a missing file gives
    // an empty script of that name), then opens the editor on a copy.
    void editScript();

private:
    void openEditor(const QXEItOfflineScript& loaded);
    // Back on the main queue after a script file write: a failure is told, else then runs.
    static void afterWrite(std::weak_ptr<QXOfflineScriptSelection> weak, bool ok,
                           std::function<void(QXOfflineScriptSelection&)> then);
    void rebuildList();
    std::shared_ptr<QXEItOfflineStyle> style_;
    Changed changed_;
    QXOfflineScriptTest test_;
    QXOfflineScriptPresenterPtr presenter_;
};

}  // namespace lunvex
