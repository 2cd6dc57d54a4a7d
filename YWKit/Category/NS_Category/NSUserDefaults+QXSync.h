#pragma once
// User-defaults shortcut: store and write through at once.
#include <string>

#include "foundation/defaults/UserDefaults.h"

namespace yw {

// Stores the value under the key in these defaults and writes them to disk
// at once. False when the value was refused or the write failed.
bool syn_setObject(pf::UserDefaults& defaults, const pf::Value& value, const std::string& key);

}  // namespace yw
