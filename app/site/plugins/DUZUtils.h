#pragma once
// DUZUtils: the vocabulary of site plug-in files: where a plug-in's rule and
// version files lie (bundle, user patches, web service), how they are read,
// their versions, and the identifier strings derived from name and type.
// Class operations only, no state; safe on any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/charset/Encoding.h"
#include "foundation/error/Error.h"
#include "foundation/value/Data.h"
#include "foundation/url/URL.h"
#include "foundation/value/Dictionary.h"

namespace lunvex {

inline constexpr float kDUZVersionMissing = -999.0F;
inline constexpr float kDUZVersionTooLarge = -998.0F;
inline constexpr std::int64_t kQXSiteTypeSitePatch = 20;
inline constexpr std::int64_t kQXSiteTypeUserPatch = 21;
inline constexpr const char* kDUZBundleRoot = "encsite_v4";
inline constexpr const char* kDUZUserPatchFolder = "ParserScript";
inline constexpr const char* kDUZRuleFileName = "site.xml";
inline constexpr const char* kDUZVersionFileName = "version.xml";

using OptString = std::optional<std::string>;

class DUZUtils {
public:
    static std::string FolderForQXSiteType(std::int64_t type);

    // ---- files and folders
    static std::string AppDocFolder();
    // Made when missing.
    static std::string AppDocLocalPatchFolder();
    // A user-patch name is refused when it holds "/", "\\", "..", NUL or starts with ".".
    static bool IsSafeUserPatchName(const std::string& name);
    // The user patch file of a name; nothing for a refused name or one whose real
    // path would leave the patch folder (a link pointing out, say).
    static OptString AppDocLocalPatchParserFilePath(const OptString& name);
    static OptString AppDocLocalPatchParserFilePathURL(const OptString& name);
    static bool saveAppDocLocalPatchParser(const std::optional<pf::Data>& data, const OptString& name);
    static bool isExistAppDocLocalPatchParser(const OptString& name);
    // {"name", "path"} for every ".xml" below the patch folder, sub-folders included.
    static std::vector<pf::Dictionary> UserPatchList();

    static OptString AppBundleEncsiteSiteFolderPathWithType(std::int64_t type);
    static OptString AppBundleEncsiteSiteFilePath(const OptString& name, std::int64_t type, bool parser);
    static OptString AppBundleEncsiteSiteParserFilePath(const OptString& name, std::int64_t type) {
        return AppBundleEncsiteSiteFilePath(name, type, true);
    }
    static OptString AppBundleEncsiteSiteParserVersionFilePath(const OptString& name, std::int64_t type) {
        return AppBundleEncsiteSiteFilePath(name, type, false);
    }
    static OptString AppBundlePatchFolder(const OptString& name, bool parser);
    static std::vector<pf::Dictionary> AppBundlePatchList();

    static OptString ServerEncsiteSiteURLString(const OptString& name, std::int64_t type, bool parser);
    static OptString ServerEncsiteSiteParserURLString(const OptString& name, std::int64_t type) {
        return ServerEncsiteSiteURLString(name, type, true);
    }
    static OptString ServerEncsiteSiteParserVersionURLString(const OptString& name, std::int64_t type) {
        return ServerEncsiteSiteURLString(name, type, false);
    }
    static OptString AppServerSiteParserURLString(const OptString& name, std::int64_t type, const OptString& file);
    static OptString AppServerSiteParserURLString(const OptString& name, std::int64_t type, bool parser) {
        return AppServerSiteParserURLString(name, type, OptString(parser ? kDUZRuleFileName : kDUZVersionFileName));
    }
    // The engine root with "sites/browser" appended.
    static std::string AppServerURLString();
    static std::optional<pf::URL> AppServerURL();

    // ---- a download that waits for its answer (never on the main thread, whose
    // loop delivers it: there it answers nothing at once)
    // The body of a 200 answer, else nothing; a time-out of 0 or less means 20 s.
    static std::optional<pf::Data> CommonGetContentDataFromURL(const std::optional<pf::URL>& url, double timeout = 20.0);

    // ---- reading and versions
    // Deciphered with the kit's data cipher when that works, else the bytes as UTF-8.
    static OptString ParserXMLContentFromData(const std::optional<pf::Data>& data);
    static float VersionFromParserVersionContent(const OptString& text);
    static float VersionFromParserVersionData(const std::optional<pf::Data>& data);
    static float VersionFromParserVersionFile(const OptString& path);
    static float VersionFromParserContent(const OptString& text);
    static float VersionFromParserData(const std::optional<pf::Data>& data);
    static float VersionFromParserFile(const OptString& path);
    static bool IsValidVersion(float version) { return version > 0 && version < 9999; }
    static bool ValidParserFile(const OptString& path) { return IsValidVersion(VersionFromParserFile(path)); }
    static bool ValidParserVersionFile(const OptString& path) { return IsValidVersion(VersionFromParserVersionFile(path)); }
    static int compareVersion(float a, float b);
    static bool IsEqualVersion(float a, float b) { return compareVersion(a, b) == 0; }

    // ---- identifiers and names
    static OptString IdentifierForParser(const OptString& name, std::int64_t type);
    static OptString SiteIdentifierForParser(const OptString& name, std::int64_t type, const OptString& sid);
    static OptString CacheKeyForParser(const OptString& name, std::int64_t type);
    static OptString CacheDataKeyForParser(const OptString& name, std::int64_t type);
    static OptString SiteAdRuleIdForPlugName(const OptString& name, std::int64_t type);
    static OptString SiteContentRuleIdForPlugName(const OptString& name, std::int64_t type);
    static OptString SiteRuleMessageForPlugName(const OptString& name, std::int64_t type);
    static OptString SiteIconMessageForId(const OptString& sid);
    static std::string UUID();
    static std::vector<pf::Dictionary> RulesFromJSONString(const OptString& json);

    static std::string PARSERTypeString(std::int64_t type);
    static std::string PARSERTypeDefaultString(std::int64_t type);
    static std::int64_t PARSERTypeFromString(const OptString& text);
    static bool ValidPARSERTypeString(const OptString& text);
    static OptString EGSTypeStringFor(std::int64_t type);
    static std::int64_t EGSTypeForString(const OptString& text);

    static pf::CFStringEncoding QXCFEncodingValueFromName(const OptString& name);
    static pf::StringEncoding QXNSEncodingValueFromName(const OptString& name);

    static std::int64_t autofitIndexFrom(const std::vector<std::int64_t>& numbers, std::int64_t start);

    // The number at the start of a text (leading white space skipped), 0 when there is none.
    static float leadingNumber(const std::string& text);
};

}  // namespace lunvex
