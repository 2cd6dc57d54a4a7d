#include "app/sources/custom/ScriptRowData.h"

namespace lunvex {

ScriptRowData ScriptCMSettingData(const UserPatchEntry& entry) {
    ScriptRowData row;
    row.name = entry.name;
    row.userInfo = pf::Dictionary{{"path", pf::Value(entry.path)}};
    return row;
}

std::string scriptPath(const ScriptRowData& row) {
    const pf::Value& p = row.userInfo.get("path");
    if (p.isString() && p.asString().size() >= 2) return p.asString();
    return AppDocLocalPatchParserFilePath(row.name).path;
}

void updateScriptPath(ScriptRowData& row, const std::string& path) {
    pf::Dictionary info = row.userInfo;
    info.set("path", pf::Value(path));
    row.userInfo = std::move(info);
}

void updateScript(ScriptRowData& row, const std::string& name) {
    row.name = name;
    updateScriptPath(row, AppDocLocalPatchParserFilePath(name).path);
}

}  // namespace lunvex
