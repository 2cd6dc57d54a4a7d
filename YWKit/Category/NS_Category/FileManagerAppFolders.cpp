#include "YWKit/Category/NS_Category/FileManagerAppFolders.h"

#include <vector>

#include "YWKit/QXUtils/QXFileUtil.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/Path.h"
#include "foundation/log/Log.h"

namespace yw {

namespace {

constexpr int kMaxTries = 100000;

std::string first(pf::FileManager& fm, pf::SearchPathDirectory d) {
    auto list = fm.searchPaths(d, pf::UserDomainMask);
    return list.empty() ? std::string() : pf::path::expandTilde(list.front());
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return {};
    return pf::path::joinInside(folder, name).value_or(std::string());
}

std::string made(const std::string& path) {
    if (!path.empty()) QXFileUtil::createDirectoryIfNecessary(path);
    return path;
}

std::string bundleIdentifier() { return pf::Bundle::main().bundleIdentifier(); }

std::string ruleListsPath(const std::string& folder, const std::string& name) {
    if (name.empty()) return folder;
    // The name becomes part of one file name and must not reach outside the folder.
    return join(folder, "ContentRuleList-" + name);
}

// Finds "_(digits)" at pos; answers its length or 0.
std::size_t numberedSuffixAt(const std::string& s, std::size_t pos) {
    if (s.compare(pos, 2, "_(") != 0) return 0;
    std::size_t i = pos + 2;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == pos + 2 || i >= s.size() || s[i] != ')') return 0;
    return i + 1 - pos;
}

// Every "_(digits)" of the stem replaced by the suffix, or the suffix appended.
std::string nextStem(const std::string& stem, const std::string& suffix) {
    std::string out;
    bool replaced = false;
    for (std::size_t i = 0; i < stem.size();) {
        if (std::size_t n = numberedSuffixAt(stem, i)) {
            out += suffix;
            i += n;
            replaced = true;
        } else {
            out += stem[i++];
        }
    }
    return replaced ? out : stem + suffix;
}

}  // namespace

std::string appBundleDir(pf::FileManager&) { return pf::Bundle::main().bundlePath(); }
std::string appDocDir(pf::FileManager& fm) { return first(fm, pf::SearchPathDirectory::Documents); }
std::string appCacheDir(pf::FileManager& fm) { return first(fm, pf::SearchPathDirectory::Caches); }
std::string appLibraryDir(pf::FileManager& fm) { return first(fm, pf::SearchPathDirectory::Library); }
std::string appTmpDir(pf::FileManager& fm) { return fm.temporaryDirectory(); }

std::string appLibraryConfig(pf::FileManager& fm) { return made(join(appLibraryDir(fm), "com.qx.appconfigs")); }
std::string appLibraryConfigWebModal(pf::FileManager& fm) {
    return pf::path::appendComponent(pf::path::appendComponent(appLibraryDir(fm), "com.qx.appconfigs"), "Web");
}
std::string appLibraryAppDataCache(pf::FileManager& fm) { return made(join(appLibraryDir(fm), "com.qx.appDataCaches")); }
std::string appDocUserDownloadDir(pf::FileManager& fm) { return join(appDocDir(fm), "Downloads"); }
std::string appDocHTTPUploadDir(pf::FileManager& fm) { return join(appDocDir(fm), "user_uploader"); }
std::string appDocUserWifiDir(pf::FileManager& fm) { return appDocDir(fm); }
std::string appDocCloudDirName(pf::FileManager&) { return "BK_" + bundleIdentifier(); }
std::string appDocCloudDirPath(pf::FileManager& fm) { return made(join(appDocDir(fm), appDocCloudDirName(fm))); }

std::string appLibraryWebKitContentRuleListsFile(pf::FileManager& fm, const std::string& name) {
    std::string folder = pf::path::appendComponent(
        pf::path::appendComponent(pf::path::appendComponent(appLibraryDir(fm), "WebKit"), bundleIdentifier()),
        "ContentRuleLists");
    return ruleListsPath(folder, name);
}

std::string deviceAppLibraryWebKitContentRuleListsFile(pf::FileManager& fm, const std::string& name) {
    std::string folder =
        pf::path::appendComponent(pf::path::appendComponent(appLibraryDir(fm), "WebKit"), "ContentRuleLists");
    return ruleListsPath(folder, name);
}

std::string appDocDir(pf::FileManager& fm, const std::string& name) { return join(appDocDir(fm), name); }
std::string appLibraryConfig(pf::FileManager& fm, const std::string& name) { return join(appLibraryConfig(fm), name); }
std::string appLibraryAppDataCache(pf::FileManager& fm, const std::string& name) {
    return join(appLibraryAppDataCache(fm), name);
}
std::string appLibraryConfigWebModal(pf::FileManager& fm, const std::string& name) {
    return join(appLibraryConfigWebModal(fm), name);
}
std::string appDocCloudDirPath(pf::FileManager& fm, const std::string& name) { return join(appDocCloudDirPath(fm), name); }

void appLuanchCreateFolders(pf::FileManager& fm, const LaunchFolderCompletion& completion) {
    std::vector<std::string> list;
    if (std::string c = appLibraryConfig(fm); !c.empty()) list.push_back(c);
    if (std::string w = appLibraryConfigWebModal(fm); !w.empty()) list.push_back(w);
    std::string cache = appLibraryAppDataCache(fm);
    if (!cache.empty()) list.push_back(cache);
    if (list.empty()) {
        if (completion) completion(0, 0, std::string(), false, true);
    } else {
        for (std::size_t i = 0; i < list.size(); ++i) {
            bool created = QXFileUtil::createDirectoryIfNecessary(list[i]);
            if (completion) completion(list.size(), i, list[i], created, i + 1 == list.size());
        }
    }
    skipBackupItemAtPath(fm, cache);
}

bool skipBackupItemAtPath(pf::FileManager& fm, const std::string& path) {
    return !path.empty() && fm.fileExistsAtPath(path);
}

std::string getNotExistPathInDirectory(pf::FileManager& fm, const std::string& folder, const std::string& name) {
    return getNotExistPathInDirectory(fm, folder, name, 0, nullptr);
}

std::string getNotExistPathInDirectory(pf::FileManager& fm, const std::string& folder, const std::string& name,
                                       const NotUseBlock& notUse) {
    return getNotExistPathInDirectory(fm, folder, name, 0, notUse);
}

std::string getNotExistPathInDirectory(pf::FileManager& fm, const std::string& folder, const std::string& name,
                                       std::int64_t fromIndex, const NotUseBlock& notUse) {
    std::string candidate = join(folder, name);
    if (candidate.empty() || name.empty()) return "";
    // The number goes into the last component only; a sub-folder in the name stays as it is.
    const std::string parent = pf::path::deletingLastComponent(candidate);
    const std::string last = pf::path::lastComponent(candidate);
    std::size_t dot = last.rfind('.');
    std::string stem = last, ext;
    if (dot != std::string::npos) {
        stem = last.substr(0, dot);
        ext = last.substr(dot + 1);
    }
    std::int64_t counter = fromIndex;
    for (int tries = 0; tries < kMaxTries; ++tries) {
        bool exists = fm.fileExistsAtPath(candidate);
        bool reject = notUse ? notUse(candidate, counter, exists) : exists;
        if (!reject) return candidate;
        stem = nextStem(stem, "_(" + std::to_string(counter) + ")");
        ++counter;
        candidate = pf::path::appendComponent(parent, ext.empty() ? stem : stem + "." + ext);
    }
    return "";
}

std::string getMatchIndexNotExistPathInDirectory(pf::FileManager& fm, const std::string& folder,
                                                 const std::string& name, const NotUseBlock& notUse) {
    std::string last = pf::path::lastComponent(name);
    std::size_t dot = last.rfind('.');
    std::string stem = dot != std::string::npos ? last.substr(0, dot) : last;
    std::int64_t from = 0;
    // "name_(7)" continues with 8.
    std::size_t open = stem.rfind("_(");
    if (open != std::string::npos && numberedSuffixAt(stem, open) == stem.size() - open) {
        std::string digits = stem.substr(open + 2, stem.size() - open - 3);
        if (digits.size() < 18) from = std::stoll(digits) + 1;
    }
    return getNotExistPathInDirectory(fm, folder, name, from, notUse);
}

bool setupFromMainBundle(pf::FileManager& fm, const std::string& fileName, const std::string& targetFolder) {
    std::string source = join(appBundleDir(fm), fileName);
    std::string target = join(targetFolder, fileName);
    if (fileName.empty() || source.empty() || target.empty()) {
        pf::log::write("setupFromMainBundle failed!");
        return false;
    }
    if (QXFileUtil::isFileExist(target)) return true;
    QXFileUtil::createDirectoryIfNecessary(targetFolder);
    if (!QXFileUtil::CpFileToPath(source, target, true)) {
        pf::log::write("setupFromMainBundle failed!");
        return false;
    }
    return true;
}

bool setupFromMainBundleToibraryConfig(pf::FileManager& fm, const std::string& fileName) {
    return setupFromMainBundle(fm, fileName, appLibraryConfig(fm));
}

bool setupFromMainBundleToibraryConfig(pf::FileManager& fm, const std::string& fileName, const std::string& subFolder) {
    std::string folder = appLibraryConfig(fm, subFolder);
    if (folder.empty()) return false;
    return setupFromMainBundle(fm, fileName, folder);
}

}  // namespace yw
