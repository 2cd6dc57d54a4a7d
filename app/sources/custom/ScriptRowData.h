#pragma once
// The row of one user script in the script lists: a check row named after the
// script whose user info holds the file path.
#include <string>

#include "app/sources/custom/UserPatchFiles.h"
#include "foundation/value/Value.h"

namespace lunvex {

struct ScriptRowData {
    std::string name;
    std::string type = "checkmark";
    pf::Value value = pf::Value(0);  // not ticked
    pf::Dictionary userInfo;
};

// An unticked check row of a script-list entry.
ScriptRowData ScriptCMSettingData(const UserPatchEntry& entry);
// The stored path when it has 2 characters or more, else the folder path of
// the row's name (empty when the name is refused).
std::string scriptPath(const ScriptRowData& row);
void updateScriptPath(ScriptRowData& row, const std::string& path);
// Renames the row and points it at the folder path of the new name.
void updateScript(ScriptRowData& row, const std::string& name);

}  // namespace lunvex
