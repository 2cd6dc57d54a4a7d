#pragma once
// The application's folders, as extensions of the file manager. Every path is
// computed anew on each call; see pf::folders for where they live on disk.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/files/FileManager.h"

namespace yw {

// Base folders.
std::string appBundleDir(pf::FileManager& fm);
std::string appDocDir(pf::FileManager& fm);
std::string appCacheDir(pf::FileManager& fm);
std::string appLibraryDir(pf::FileManager& fm);
std::string appTmpDir(pf::FileManager& fm);

// Folders of the application. appLibraryConfig, appLibraryAppDataCache and
// appDocCloudDirPath create their folder on every call.
std::string appLibraryConfig(pf::FileManager& fm);
std::string appLibraryConfigWebModal(pf::FileManager& fm);
std::string appLibraryAppDataCache(pf::FileManager& fm);
std::string appDocUserDownloadDir(pf::FileManager& fm);
std::string appDocHTTPUploadDir(pf::FileManager& fm);
std::string appDocUserWifiDir(pf::FileManager& fm);
std::string appDocCloudDirName(pf::FileManager& fm);
std::string appDocCloudDirPath(pf::FileManager& fm);
std::string appLibraryWebKitContentRuleListsFile(pf::FileManager& fm, const std::string& name);
std::string deviceAppLibraryWebKitContentRuleListsFile(pf::FileManager& fm, const std::string& name);

// Child paths (nothing is created below the folder); empty when the name would leave it.
std::string appDocDir(pf::FileManager& fm, const std::string& name);
std::string appLibraryConfig(pf::FileManager& fm, const std::string& name);
std::string appLibraryAppDataCache(pf::FileManager& fm, const std::string& name);
std::string appLibraryConfigWebModal(pf::FileManager& fm, const std::string& name);
std::string appDocCloudDirPath(pf::FileManager& fm, const std::string& name);

// (total, index, folder path, created, last)
using LaunchFolderCompletion =
    std::function<void(std::uint64_t total, std::uint64_t index, const std::string& path, bool created, bool last)>;
// Run on every launch: makes the configuration, web and data-cache folders.
void appLuanchCreateFolders(pf::FileManager& fm, const LaunchFolderCompletion& completion);

// Linux keeps no backup flag: answers whether the item exists.
bool skipBackupItemAtPath(pf::FileManager& fm, const std::string& path);

// (candidate, counter, exists) → true when the candidate must not be used.
using NotUseBlock = std::function<bool(const std::string& candidate, std::int64_t counter, bool exists)>;
// A free numbered path "stem_(n).ext" in the folder; empty when the name leaves
// the folder or no candidate was accepted after 100000 tries.
std::string getNotExistPathInDirectory(pf::FileManager& fm, const std::string& folder, const std::string& name);
std::string getNotExistPathInDirectory(pf::FileManager& fm, const std::string& folder, const std::string& name,
                                       const NotUseBlock& notUse);
std::string getNotExistPathInDirectory(pf::FileManager& fm, const std::string& folder, const std::string& name,
                                       std::int64_t fromIndex, const NotUseBlock& notUse);
// As above; a name that already ends in "_(n)" is tried as it is and then
// continued from n + 1.
std::string getMatchIndexNotExistPathInDirectory(pf::FileManager& fm, const std::string& folder,
                                                 const std::string& name, const NotUseBlock& notUse);

// Copies a shipped file into a folder unless something is already there.
bool setupFromMainBundle(pf::FileManager& fm, const std::string& fileName, const std::string& targetFolder);
bool setupFromMainBundleToibraryConfig(pf::FileManager& fm, const std::string& fileName);
bool setupFromMainBundleToibraryConfig(pf::FileManager& fm, const std::string& fileName, const std::string& subFolder);

}  // namespace yw
