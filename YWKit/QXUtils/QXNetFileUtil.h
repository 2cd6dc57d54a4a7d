#pragma once
// QXNetFileUtil: the network layer's copy of the file toolbox. The same
// operations as QXFileUtil, with its own rules where noted.
#include "YWKit/QXUtils/QXFileUtil.h"

namespace yw {

class QXNetFileUtil {
public:
    static std::string getDocFolder() { return QXFileUtil::getDocFolder(); }
    static std::string appDocumentsDir() { return QXFileUtil::appDocumentsDir(); }
    static std::string getFileFullPathInDocument(const std::string& n) { return QXFileUtil::getFileFullPathInDocument(n); }
    static std::string appDocumentsFile(const std::string& n) { return QXFileUtil::appDocumentsFile(n); }
    static std::string getLibFolder() { return QXFileUtil::getLibFolder(); }
    static std::string getFileFullPathInLibFolder(const std::string& n) { return QXFileUtil::getFileFullPathInLibFolder(n); }
    static std::string getBundleFolder() { return QXFileUtil::getBundleFolder(); }
    static std::string getFileFullPathInBundlePath(const std::string& n) { return QXFileUtil::getFileFullPathInBundlePath(n); }
    static std::string appResourceDir() { return QXFileUtil::appResourceDir(); }
    static std::string bundlePathWithName(const std::string& n) { return QXFileUtil::bundlePathWithName(n); }
    static std::string appResourceFile(const std::string& n) { return QXFileUtil::appResourceFile(n); }
    static std::string appResourceURLFilePath(const std::string& n) { return QXFileUtil::appResourceURLFilePath(n); }
    static std::string appTempDirFile(const std::string& n) { return QXFileUtil::appTempDirFile(n); }
    static std::string appCacheDirectory() { return QXFileUtil::appCacheDirectory(); }
    static std::string appCacheDirectoryFile(const std::string& n) { return QXFileUtil::appCacheDirectoryFile(n); }
    static std::string documentDirectoryPathWithName(const std::string& n) { return QXFileUtil::documentDirectoryPathWithName(n); }
    static std::string cacheDirectoryPathWithName(const std::string& n) { return QXFileUtil::cacheDirectoryPathWithName(n); }
    static std::string cacheDirectoryPathWithName(const std::string& n, bool create) {
        return QXFileUtil::cacheDirectoryPathWithName(n, create);
    }
    static std::string getHomeDir() { return QXFileUtil::getHomeDir(); }
    static std::string getCurrentDirectory() { return QXFileUtil::getCurrentDirectory(); }
    static bool changeCurrentDirectoryToDirectory(const std::string& p) { return QXFileUtil::changeCurrentDirectoryToDirectory(p); }
    static std::string systemLibraryPath(const std::string& n) { return QXFileUtil::systemLibraryPath(n); }
    static bool isAbsolutePath(const std::string& p) { return QXFileUtil::isAbsolutePath(p); }

    static bool isFileExist(const std::string& p) { return QXFileUtil::isFileExist(p); }
    static bool FileIsExist(const std::string& p) { return QXFileUtil::isFileExist(p); }
    static bool isFolder(const std::string& p) { return QXFileUtil::isFolder(p); }
    static bool FolderIsExist(const std::string& p) { return QXFileUtil::isFolder(p); }
    static std::optional<std::vector<std::string>> getAllFilesAtFolder(const std::string& f) { return QXFileUtil::getAllFilesAtFolder(f); }
    static std::vector<std::string> enumAllFilesInFolder(const std::string& f) { return QXFileUtil::enumAllFilesInFolder(f); }
    static std::optional<pf::Date> getModificationDate(const std::string& p) { return QXFileUtil::getModificationDate(p); }
    static std::optional<pf::Date> getFileLastDate(const std::string& p) { return QXFileUtil::getFileLastDate(p); }
    static std::string FileMIMEType(const std::string& p) { return QXFileUtil::FileMIMEType(p); }

    static bool createDirectoryIfNecessary(const std::string& p, bool intermediates, const pf::Dictionary* attributes,
                                           pf::ErrorOut error) {
        return QXFileUtil::createDirectoryIfNecessary(p, intermediates, attributes, error);
    }
    static bool createDirectoryIfNecessary(const std::string& p) { return QXFileUtil::createDirectoryIfNecessary(p); }
    static bool CreaterFolder(const std::string& p) { return QXFileUtil::CreaterFolder(p); }
    static bool createFilePathIfNecessary(const std::string& p, const pf::Data* c, const pf::Dictionary* a) {
        return QXFileUtil::createFilePathIfNecessary(p, c, a);
    }
    static bool createFilePathIfNecessary(const std::string& p) { return QXFileUtil::createFilePathIfNecessary(p); }
    // The network copy takes the path as given (no control-character clean-up).
    static bool createFullDirectoryIfNecessary(const std::string& p, bool intermediates,
                                               const pf::Dictionary* attributes, pf::ErrorOut error) {
        return fileutil_detail::createFullDirectory(p, intermediates, attributes, error);
    }
    static bool createFullDirectoryIfNecessary(const std::string& p) {
        return createFullDirectoryIfNecessary(p, true, nullptr, nullptr);
    }
    static bool createFullPathIfNecessary(const std::string& p, const pf::Data* c, const pf::Dictionary* a) {
        return fileutil_detail::createFullFile(p, c, a);
    }
    static bool createFullPathIfNecessary(const std::string& p, const pf::Data* c) { return createFullPathIfNecessary(p, c, nullptr); }
    static bool createFullPathIfNecessary(const std::string& p) { return createFullPathIfNecessary(p, nullptr, nullptr); }
    static std::string generateNewFile(const std::string& folder);
    static std::string createNewFileInFolder(const std::string& folder) { return QXFileUtil::createNewFileInFolder(folder); }

    static bool DeleteFile(const std::string& p) { return QXFileUtil::DeleteFile(p); }
    static bool deleteFileInFolder(const std::string& f, const std::string& n) { return QXFileUtil::deleteFileInFolder(f, n); }
    static bool deleteFileInDocFolder(const std::string& n) { return QXFileUtil::deleteFileInDocFolder(n); }
    static bool deleteFolder(const std::string& f) { return QXFileUtil::deleteFolder(f); }
    static bool deleteAllFilesInFolder(const std::string& f) { return QXFileUtil::deleteAllFilesInFolder(f); }
    static void ClearDirectoryAllFile(const std::string& f) { QXFileUtil::ClearDirectoryAllFile(f); }
    // Removes items modified strictly before the date (all of them for no date).
    static void CleanDirectorySubFile(const std::string& f, std::optional<pf::Date> date) {
        fileutil_detail::cleanDirectory(f, date, fileutil_detail::CleanRule::EarlierThan);
    }

    static bool CpFileToFolder(const std::string& s, const std::string& f, bool a) { return QXFileUtil::CpFileToFolder(s, f, a); }
    static bool CpFileToPath(const std::string& s, const std::string& t, bool a) { return QXFileUtil::CpFileToPath(s, t, a); }
    static bool MVFileToFolder(const std::string& s, const std::string& f, bool a) { return QXFileUtil::MVFileToFolder(s, f, a); }
    static bool MVFileToPath(const std::string& src, const std::string& target, bool atomically);
    static bool CpFile(const std::string& s, const std::string& f) { return CpFileToFolder(s, f, true); }
    static bool MVFile(const std::string& s, const std::string& f) { return MVFileToFolder(s, f, true); }
    static bool copyFileToDocumentFolderIfNotExist(const std::string& n) { return QXFileUtil::copyFileToDocumentFolderIfNotExist(n); }
    static bool copyFileToDocumentFolder(const std::string& n) { return QXFileUtil::copyFileToDocumentFolder(n); }
    static bool rename(const std::string& sf, const std::string& sn, const std::string& df, const std::string& dn) {
        return QXFileUtil::rename(sf, sn, df, dn);
    }
    static bool rename(const std::string& f, const std::string& s, const std::string& t) { return QXFileUtil::rename(f, s, t); }

    static std::string sanitizeFileNameString(const std::string& n) { return QXFileUtil::sanitizeFileNameString(n); }
    static std::string getParentFolder(const std::string& p) { return QXFileUtil::getParentFolder(p); }
    // Also logs the three paths.
    static std::string RelativePathTo(const std::string& to, const std::string& from);

    static std::int64_t fileSizeAtPath1(const std::string& p) { return QXFileUtil::fileSizeAtPath1(p); }
    static std::int64_t fileSizeAtPath2(const std::string& p) { return QXFileUtil::fileSizeAtPath2(p); }
    static std::int64_t folderSizeAtPath1(const std::string& p) { return QXFileUtil::folderSizeAtPath1(p); }
    static std::int64_t folderSizeAtPath2(const std::string& p) { return QXFileUtil::folderSizeAtPath2(p); }
    static std::int64_t folderSizeAtPath3(const std::string& p) { return QXFileUtil::folderSizeAtPath3(p); }
    static std::int64_t commonSizeAtPath(const std::string& p) { return QXFileUtil::commonSizeAtPath(p); }
    static std::string FileMD5String(const std::string& path);

    // The paths directly inside the folder whose names do not contain the filter
    // (every name for an empty filter), oldest first; nothing when none remain.
    static std::optional<std::vector<std::string>> SubFilesAtPath(const std::string& folder, const std::string& filter);
};

std::optional<std::string> GFileMD5HashCreateWithPath(const std::string& path, std::size_t chunkSize);

}  // namespace yw
