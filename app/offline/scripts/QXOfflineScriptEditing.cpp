#include "app/offline/scripts/QXOfflineScriptEditing.h"

#include "foundation/crypto/Digest.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace {

std::string dictDigest(const pf::Dictionary& d) {
    return jsonDigest(d.empty() ? "" : pf::jsonSerialize(pf::Value(d)).value_or(""));
}

}  // namespace

std::string jsonDigest(const std::string& json) { return pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, json)); }

QXOfflineScriptEditorModel::QXOfflineScriptEditorModel(QXEItOfflineScript script, Mode mode, NameUsed nameUsed)
    : script_(script), working_(std::move(script)), mode_(mode), nameUsed_(std::move(nameUsed)) {}

QXOfflineScriptEditorModel::SaveAnswer QXOfflineScriptEditorModel::save() {
    report_.reset();
    if (!working_.valid()) return SaveAnswer::InvalidName;
    const bool used = nameUsed_ && nameUsed_(working_.name);
    if (mode_ == Mode::Adding) {
        if (used) return SaveAnswer::DuplicateName;
        report_ = QXOfflineScriptReport{script_, working_, true, true, true};
        // The editor stays open; what it wrote is the new starting point.
        script_ = working_;
        return SaveAnswer::Reported;
    }
    const bool contentChanged = jsonDigest(script_.jsonString()) != jsonDigest(working_.jsonString());
    if (script_.name == working_.name) {
        if (!contentChanged) return SaveAnswer::NothingChanged;
        report_ = QXOfflineScriptReport{script_, working_, false, true, false};
        return SaveAnswer::Reported;
    }
    if (used) return SaveAnswer::DuplicateName;
    return SaveAnswer::ChooseOverrideOrAdding;
}

void QXOfflineScriptEditorModel::choose(bool adding) {
    const bool contentChanged = jsonDigest(script_.jsonString()) != jsonDigest(working_.jsonString());
    report_ = QXOfflineScriptReport{script_, working_, true, contentChanged, adding};
}

bool QXOfflineScriptEditorModel::addParser(const std::string& match) {
    if (match.empty() || working_.parserNameExist(match)) return false;
    QXEIOSItem item;
    item.match = match;
    working_.parsers.push_back(std::move(item));
    return true;
}

bool saveEditedParser(QXEIOSItem& parser, const QXEIOSItem& copy) {
    if (dictDigest(parser.dict()) == dictDigest(copy.dict())) return false;
    parser = copy;
    return true;
}

bool saveEditedWrap(QXEIOSWrap& wrap, const QXEIOSWrap& copy) {
    if (dictDigest(wrap.dict()) == dictDigest(copy.dict())) return false;
    wrap = copy;
    return true;
}

std::vector<QXOfflineScriptRow> offlineScriptRows(const QXEItOfflineStyle& style) {
    std::vector<QXOfflineScriptRow> rows;
    for (const auto& name : QXEItOfflineScript::UserOfflineScriptNames())
        rows.push_back({name, style.script && *style.script == name});
    return rows;
}

bool applyScriptEditReport(QXEItOfflineStyle& style, QXOfflineScriptReport& report) {
    if (!report.nameChanged && !report.contentChanged) return true;
    if (!report.copy.save()) return false;
    const std::string oldName = report.script.name;
    if (report.contentChanged) {
        report.script.desc = report.copy.desc;
        report.script.parsers = report.copy.parsers;
    }
    if (report.nameChanged) {
        if (!report.keep) QXEItOfflineScript::RemoveUserOfflineScriptName(oldName);
        report.script.name = report.copy.name;
        style.script = report.copy.name;
    }
    return true;
}

bool applyScriptAdd(QXEItOfflineStyle& style, const QXEItOfflineScript& script) {
    if (!script.save()) return false;
    if (!style.script || style.script->empty()) style.script = script.name;
    return true;
}

bool deleteChosenScript(QXEItOfflineStyle& style) {
    if (!style.script || style.script->empty()) return false;
    const bool existed = QXEItOfflineScript::UserOfflineScriptExist(*style.script);
    if (existed && !QXEItOfflineScript::RemoveUserOfflineScriptName(*style.script)) return false;
    style.script.reset();
    return true;
}

}  // namespace lunvex
