#pragma once
// The account folders inside the accounts folder: "<type>_<account ID>" for
// each account, and ".deleted-…" for accounts whose removal is unfinished.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lunvex::accounts {

inline constexpr std::int64_t kAccountTypeFeedbin = 17;

struct RBAccountSpecifier {
    std::int64_t type = 0;
    std::string accountID;
    std::string folderPath;
    std::string folderName;
    std::string accountFilePath;  // the folder joined with "AccountData.plist"
};

// "<type>_<accountID>".
std::string accountFolderName(std::int64_t type, const std::string& accountID);
// The specifier of a folder that names an account; nothing for anything else.
std::optional<RBAccountSpecifier> accountSpecifier(const std::string& path);
// Every account folder directly inside the folder whose type is 16 to 20,
// by account ID (a later folder of the same ID replaces an earlier one).
std::vector<RBAccountSpecifier> scanAccountsFolder(const std::string& accountsFolder, std::string* error = nullptr);

// Deleting: the folder is first renamed to a hidden ".deleted-" name (so it
// never loads again), then removed. Answers false when the rename failed.
bool removeAccountFolder(const std::string& folderPath);
// Removes what earlier deletions left behind (called at start-up).
void removeLeftoverDeletedFolders(const std::string& accountsFolder);

}  // namespace lunvex::accounts
