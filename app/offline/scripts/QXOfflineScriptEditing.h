#pragma once
// The models of the offline-script screens: the script editor's Save (on a
// deep copy; a change is reported only when the MD5 of the JSON forms
// differs; a new name asks "Override" or "Adding"), the parser and wrap
// editors' Save, and what the selection screen does with a report (writing,
// renaming, keeping both, deleting) and its list of scripts. Headless; the
// screens call these on the main thread, file work on a utility queue.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEItOfflineStyle.h"
#include "app/offline/scripts/QXEItOfflineScript.h"

namespace lunvex {

// The lower-case hexadecimal MD5 of a JSON text.
std::string jsonDigest(const std::string& json);

struct QXOfflineScriptReport {
    QXEItOfflineScript script;  // as given to the editor
    QXEItOfflineScript copy;    // the edited working copy
    bool nameChanged = false;
    bool contentChanged = false;
    bool keep = false;  // "Adding": the old script stays beside the new one
};

class QXOfflineScriptEditorModel {
public:
    enum class Mode { Editing, Adding };
    enum class SaveAnswer { InvalidName, DuplicateName, NothingChanged, Reported, ChooseOverrideOrAdding };
    using NameUsed = std::function<bool(const std::string&)>;

    QXOfflineScriptEditorModel(QXEItOfflineScript script, Mode mode, NameUsed nameUsed);
    QXEItOfflineScript& working() { return working_; }
    // "Invalid name", "Duplicate name, please re-enter", or the outcome.
    SaveAnswer save();
    // After ChooseOverrideOrAdding: "Override" (keep false) or "Adding" (keep true).
    void choose(bool adding);
    const std::optional<QXOfflineScriptReport>& report() const { return report_; }
    // Adding a parser: refused ("Duplicate name, please re-enter") when its match exists.
    bool addParser(const std::string& match);

private:
    QXEItOfflineScript script_;
    QXEItOfflineScript working_;
    Mode mode_;
    NameUsed nameUsed_;
    std::optional<QXOfflineScriptReport> report_;
};

// The parser and wrap editors: the original takes the copy over when their
// JSON forms differ; answers whether it changed.
bool saveEditedParser(QXEIOSItem& parser, const QXEIOSItem& copy);
bool saveEditedWrap(QXEIOSWrap& wrap, const QXEIOSWrap& copy);

// The selection screen.
struct QXOfflineScriptRow {
    std::string name;
    bool chosen = false;
};
std::vector<QXOfflineScriptRow> offlineScriptRows(const QXEItOfflineStyle& style);
// Writes an edit's copy; "Override" removes the old file, "Adding" keeps it;
// the style then names the new script. false (nothing changed) when writing fails.
bool applyScriptEditReport(QXEItOfflineStyle& style, QXOfflineScriptReport& report);
// Writes a new script; a source without a script takes it.
bool applyScriptAdd(QXEItOfflineStyle& style, const QXEItOfflineScript& script);
// Deletes the chosen script (a file already gone counts as deleted) and clears the choice.
bool deleteChosenScript(QXEItOfflineStyle& style);

}  // namespace lunvex
