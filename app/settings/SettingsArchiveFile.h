#pragma once
// The settings archive on disk: whole-file reads, atomic replacement, and
// keeping an unreadable archive aside instead of overwriting it.
#include <optional>
#include <string>

#include "foundation/value/Data.h"

namespace lunvex::settings_file {

// The file's bytes; nothing when it does not exist or cannot be read.
std::optional<pf::Data> read(const std::string& path, bool* exists = nullptr);
// Writes to a temporary file beside path, flushes it, then renames it over path.
bool writeAtomically(const std::string& path, const pf::Data& bytes);
// Renames path to "<path>.corrupt-<time>" (a free name); answers the new path, or empty.
std::string moveAside(const std::string& path);

}  // namespace lunvex::settings_file
