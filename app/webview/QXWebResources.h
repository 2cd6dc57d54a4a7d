#pragma once
// QXWebResources: the web view's resource bundle "QXWebKitView.bundle" (page
// scripts, templates, inner pages, viewer assets), read by folder and name and
// cached in memory, and served to pages through the bundle scheme.
#include <optional>
#include <string>
#include <vector>

#include "foundation/value/Data.h"

namespace lunvex {

class QXWebResources {
public:
    // The bundle's folder ("" when it is missing).
    static std::string bundlePath();
    // "<bundle>/<folder>/<file>".
    static std::string wvb_path_folder(const std::string& folder, const std::string& file);
    // The file's bytes, or nothing when missing or (enciphered) undecipherable;
    // cached under the MD5 of the full path when `cache`.
    static std::optional<pf::Data> wvb_folderData(const std::string& folder, const std::string& file, bool encrypt, bool cache);
    static std::optional<std::string> wvb_folderStr(const std::string& folder, bool encrypt, const std::string& file, bool cache);
    static void wvb_clean_cache_folder(const std::string& folder, const std::string& file);
    // Names of the files of "javascript" whose name ends in ".<type>", sorted.
    static std::vector<std::string> javascriptFilesOfType(const std::string& type);
    // Registers the bundle scheme with the shared web context (once).
    static void registerScheme();
};

// Named accessors of the resource folders.
std::optional<std::string> wvbECJavascriptFolder(const std::string& file);
std::optional<std::string> wvbCJavascriptFolder(const std::string& file);
std::optional<std::string> wvbECPluginTempleteFolder(const std::string& file);

// The enciphered-file reader: the built-in public key deciphers PKCS #1
// type-1 blocks of the key's size.
class YWRSAClient {
public:
    static std::string PUKey();
    static std::optional<pf::Data> decryptData(const pf::Data& data);
};

}  // namespace lunvex
