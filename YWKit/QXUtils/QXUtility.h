#pragma once
// QXUtility: a general toolbox of paths, texts, random values, archives and dates.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/archive/Coder.h"
#include "foundation/value/Value.h"

namespace yw {

class QXUtility {
public:
    // Paths and files (as QXFileUtil).
    static std::string appResourceDir();
    static std::string appResourceFile(const std::string& name);
    static std::string appResourceURLFilePath(const std::string& name);
    static std::string appDocumentsDir();
    static std::string appDocumentsFile(const std::string& name);
    static std::string appTempDirFile(const std::string& name);
    static bool FileIsExist(const std::string& path);
    static void ClearDirectoryAllFile(const std::string& folder);
    static std::optional<pf::Date> getLastupdate(const std::string& path);
    // A file occupying the path gives false (and a log line).
    static bool CreaterFolder(const std::string& path);
    static bool DeleteFile(const std::string& path);
    // An existing target is replaced; the folder itself is not checked.
    static bool CpFile(const std::string& src, const std::string& folder);
    static bool MVFile(const std::string& src, const std::string& folder);
    static void CleanDirectorySubFile(const std::string& folder, std::optional<pf::Date> filterDate);

    // Values and texts.
    static std::string UUID();
    static std::string OPENUUID();
    static std::string StringFromFrequency(std::uint64_t hertz);
    static std::string StringFromDiskSize(std::uint64_t bytes);
    // Free bytes of the file system holding the home folder.
    static std::optional<std::uint64_t> DreeDiskSpace();
    static std::string DreeDiskSpaceString();
    static pf::Value GetUserDefaults(const std::string& key);
    static void SetUserDefaults(const std::string& key, const pf::Value& object);
    static std::string MathRandom();
    static std::int32_t randomZeroTo(std::int32_t n);

    // Keyed archives of arrays.
    static pf::Data ArchivedDataFromArray(const pf::Value& object);
    // Only property-list values come back unless other classes are allowed.
    static pf::Value ArrayFromUnArchivedData(const pf::Data& data);
    static pf::Value ArrayFromUnArchivedData(const pf::Data& data, const pf::ClassSet& allowedClasses);
    static void EncodeArray(const pf::Array& array, pf::Coder& coder, const std::string& key);
    static std::optional<pf::Array> DecodeArrayWithCoder(pf::Coder& coder, const std::string& key);
    static std::optional<pf::Array> DecodeMutableArrayWithCoder(pf::Coder& coder, const std::string& key);

    // Dates from Unix times.
    static pf::Date DateFromTime_t(std::int64_t seconds);
    // Short date and short time of the current locale; one caller at a time.
    static std::string StringFromTime_t(std::int64_t seconds);
};

}  // namespace yw

// Great-circle distance in kilometres (haversine, radius 6378.137 km), to four decimals.
extern "C" double doubleGetDistance(double lat1, double lng1, double lat2, double lng2);
