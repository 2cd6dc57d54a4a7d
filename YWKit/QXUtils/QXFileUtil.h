#pragma once
// QXFileUtil: the kit's toolbox for file work. Class operations only, no state.
//
// Paths are UTF-8 strings; an empty string stands for "no path" both in
// arguments and in answers. Every operation that joins a name given by a
// caller into a folder refuses (answers empty / false) a name that would
// leave that folder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/value/Data.h"
#include "foundation/value/Date.h"
#include "foundation/value/Dictionary.h"

namespace yw {

class QXFileUtil {
public:
    // Folder and file paths.
    static std::string getDocFolder();
    static std::string appDocumentsDir();
    static std::string getFileFullPathInDocument(const std::string& name);
    static std::string appDocumentsFile(const std::string& name);
    static std::string getLibFolder();
    static std::string getFileFullPathInLibFolder(const std::string& name);
    static std::string getBundleFolder();
    static std::string getFileFullPathInBundlePath(const std::string& name);
    static std::string appResourceDir();
    static std::string bundlePathWithName(const std::string& name);
    static std::string appResourceFile(const std::string& name);
    static std::string appResourceURLFilePath(const std::string& name);
    static std::string appTempDirFile(const std::string& name);
    static std::string appCacheDirectory();
    static std::string appCacheDirectoryFile(const std::string& name);
    static std::string documentDirectoryPathWithName(const std::string& name);
    static std::string cacheDirectoryPathWithName(const std::string& name);
    static std::string cacheDirectoryPathWithName(const std::string& name, bool createPathIfNecessary);
    static std::string getHomeDir();
    static std::string getCurrentDirectory();
    static bool changeCurrentDirectoryToDirectory(const std::string& path);
    static std::string systemLibraryPath(const std::string& name);
    static bool isAbsolutePath(const std::string& path);
    static std::string appBundleIdentifierCacheDirectory();
    static std::string appCacheDirectoryBundleFile(const std::string& name);
    static std::string applicationSupportDir();
    static std::string applicationSupportFolder(const std::string& name);
    static std::string appBundleIdentifierSupportDirectory();
    static std::string appName();
    static std::string appShortVersion();
    static std::string appSupportFolderName();
    static std::string applicationSupportFolderPath();
    static std::string applicationLogsDir();

    // Tests and listings.
    static bool isFileExist(const std::string& path);
    static bool FileIsExist(const std::string& path) { return isFileExist(path); }
    static bool isFolder(const std::string& path);
    static bool FolderIsExist(const std::string& path) { return isFolder(path); }
    static std::optional<std::vector<std::string>> getAllFilesAtFolder(const std::string& folder);
    static std::vector<std::string> enumAllFilesInFolder(const std::string& folder);
    static std::optional<pf::Date> getModificationDate(const std::string& path);
    static std::optional<pf::Date> getFileLastDate(const std::string& path);
    static std::string FileMIMEType(const std::string& path);

    // Creation.
    static bool createDirectoryIfNecessary(const std::string& path, bool withIntermediateDirectories,
                                           const pf::Dictionary* attributes, pf::ErrorOut error);
    static bool createDirectoryIfNecessary(const std::string& path);
    static bool createFullDirectoryIfNecessary(const std::string& path);
    static bool CreaterFolder(const std::string& path);
    static bool createFilePathIfNecessary(const std::string& path, const pf::Data* contents,
                                          const pf::Dictionary* attributes);
    static bool createFilePathIfNecessary(const std::string& path);
    static bool createFullDirectoryIfNecessary(const std::string& path, bool withIntermediateDirectories,
                                               const pf::Dictionary* attributes, pf::ErrorOut error);
    static bool createFullPathIfNecessary(const std::string& path, const pf::Data* contents,
                                          const pf::Dictionary* attributes);
    static bool createFullPathIfNecessary(const std::string& path, const pf::Data* contents);
    static bool createFullPathIfNecessary(const std::string& path);
    // A free random file name (digits only) in the folder; empty when none was found.
    static std::string generateNewFile(const std::string& folder);
    // Creates a new empty file with a random name (never one another caller got); answers the name.
    static std::string createNewFileInFolder(const std::string& folder);
    static std::string OnlyOnePathFrom(const std::string& name, bool isFile, const std::string& folder);

    // Deletion and cleaning.
    static bool DeleteFile(const std::string& path);
    static bool DeleteFile(const std::string& path, pf::ErrorOut error);
    static bool deleteFileInFolder(const std::string& folder, const std::string& name);
    static bool deleteFileInDocFolder(const std::string& name);
    static bool deleteFolder(const std::string& folder);
    static bool deleteAllFilesInFolder(const std::string& folder);
    static void ClearDirectoryAllFile(const std::string& folder);
    static void CleanDirectorySubFile(const std::string& folder, std::optional<pf::Date> filterDate);

    // Copying, moving, renaming. atomically = YES replaces an existing target,
    // NO keeps it and answers YES without copying.
    static bool CpFileToFolder(const std::string& src, const std::string& folder, bool atomically);
    static bool CpFileToPath(const std::string& src, const std::string& target, bool atomically);
    static bool MVFileToFolder(const std::string& src, const std::string& folder, bool atomically);
    static bool MVFileToPath(const std::string& src, const std::string& target, bool atomically);
    static bool CpFile(const std::string& src, const std::string& folder) { return CpFileToFolder(src, folder, true); }
    static bool MVFile(const std::string& src, const std::string& folder) { return MVFileToFolder(src, folder, true); }
    static bool copyFileToDocumentFolderIfNotExist(const std::string& name);
    static bool copyFileToDocumentFolder(const std::string& name);
    static bool rename(const std::string& srcFolder, const std::string& srcFileName, const std::string& destFolder,
                       const std::string& destFileName);
    static bool rename(const std::string& folder, const std::string& srcFileName, const std::string& toFileName);

    // Paths and names.
    // Removes / \ ? % * | " < > and control characters, turns "." and ".."
    // into "_" and caps the name at 255 bytes.
    static std::string sanitizeFileNameString(const std::string& name);
    static std::string getParentFolder(const std::string& path);
    static std::string RelativePathTo(const std::string& to, const std::string& from);

    // Sizes in bytes; 0 when nothing exists.
    static std::int64_t fileSizeAtPath1(const std::string& path);
    static std::int64_t fileSizeAtPath2(const std::string& path);
    static std::int64_t folderSizeAtPath1(const std::string& folder);
    static std::int64_t folderSizeAtPath2(const std::string& folder);
    static std::int64_t folderSizeAtPath3(const std::string& folder);
    static std::int64_t commonSizeAtPath(const std::string& path);

    // 32 lower-case hex digits of the file's MD5; empty for a missing or unreadable file.
    static std::string FileMD5String(const std::string& path);
};

// The MD5 of a file read in chunks of chunkSize bytes (0 means 4096); nothing when it cannot be read.
std::optional<std::string> FileMD5HashCreateWithPath(const std::string& path, std::size_t chunkSize);

namespace fileutil_detail {
// Carriage returns, tabs and line feeds removed; control characters and white space trimmed.
std::string filterControlString(const std::string& path);
enum class CleanRule { NotLaterThan, EarlierThan };
void cleanDirectory(const std::string& folder, std::optional<pf::Date> filterDate, CleanRule rule);
bool createFullDirectory(const std::string& path, bool intermediates, const pf::Dictionary* attributes,
                         pf::ErrorOut error);
bool createFullFile(const std::string& path, const pf::Data* contents, const pf::Dictionary* attributes);
std::string generateNewFile(const std::string& folder, std::string (*digits)(std::int32_t));
std::string relativePath(const std::string& to, const std::string& from);
}  // namespace fileutil_detail

}  // namespace yw
