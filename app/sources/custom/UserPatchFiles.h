#pragma once
// The user script files of custom feeds: the "ParserScript" folder under the
// documents folder, the script list, and adding, importing and reading
// scripts. Every name from outside is checked to stay inside the folder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"

namespace lunvex {

inline constexpr const char* kUserPatchErrorDomain = "UserPatch";
enum UserPatchErrorCode : std::int64_t {
    kUserPatchBadName = 1,
    kUserPatchTooLarge = 2,
    kUserPatchNotScript = 3,
    kUserPatchIO = 4,
};
// Script files above this size are refused.
inline constexpr std::uintmax_t kUserPatchMaxBytes = 2u * 1024 * 1024;

// A path, or the error that refused it.
struct UserPatchPath {
    std::string path;
    std::optional<pf::Error> error;
    explicit operator bool() const { return !error && !path.empty(); }
};

// The script folder, created when missing.
std::string AppDocLocalPatchFolder();
// The file of the script named name (name + ".xml"); an error for a name that
// is empty, absolute, holds "..", NUL or control characters, or leaves the folder.
UserPatchPath AppDocLocalPatchParserFilePath(const std::string& name);
// "file://..." of that path, none when it is refused.
std::optional<std::string> AppDocLocalPatchParserFilePathURL(const std::string& name);

struct UserPatchEntry {
    std::string name;  // relative path without ".xml"
    std::string path;
    bool operator==(const UserPatchEntry& o) const { return name == o.name && path == o.path; }
};
// Every ".xml" file below the folder, subfolders included, sorted by name.
std::vector<UserPatchEntry> UserPatchList();

// Not empty and holding at least one tag.
bool isUserPatchScriptText(const std::string& text);
// A typed or pasted script: "uScript-<yyyy-MM-dd HH:mm:ss>.xml" (local time of
// now, seconds since 1970) at the first free path, written as UTF-8 with a
// byte-order mark.
UserPatchPath addUserPatchScript(const std::string& text, double now);
// An imported file under its own last path component, at the first free path,
// byte for byte.
UserPatchPath importUserPatchScript(const std::string& sourcePath);
// Rewrites the named script (UTF-8 with a byte-order mark).
UserPatchPath writeUserPatchScript(const std::string& name, const std::string& text);
// The named script's text (byte-order mark removed), none when missing,
// unreadable or too large.
std::optional<std::string> readUserPatchScript(const std::string& name);

}  // namespace lunvex
