#include "YWKit/QXUtils/QXUtility.h"

#include <glib.h>
#include <sys/random.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>

#include "YWKit/QXUtils/QXFileUtil.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/date/DateFormatter.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/Path.h"
#include "foundation/log/Log.h"

namespace yw {

namespace {

std::string printf1(const char* format, double value) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

std::uint32_t randomU32() {
    std::uint32_t v = 0;
    while (::getrandom(&v, sizeof v, 0) != sizeof v) {
    }
    return v;
}

std::string upperUuid() {
    gchar* u = g_uuid_string_random();
    std::string s = u;
    g_free(u);
    for (char& c : s) c = char(g_ascii_toupper(c));
    return s;
}

}  // namespace

std::string QXUtility::appResourceDir() { return QXFileUtil::appResourceDir(); }
std::string QXUtility::appResourceFile(const std::string& n) { return QXFileUtil::appResourceFile(n); }
std::string QXUtility::appResourceURLFilePath(const std::string& n) { return QXFileUtil::appResourceURLFilePath(n); }
std::string QXUtility::appDocumentsDir() { return QXFileUtil::appDocumentsDir(); }
std::string QXUtility::appDocumentsFile(const std::string& n) { return QXFileUtil::appDocumentsFile(n); }
std::string QXUtility::appTempDirFile(const std::string& n) { return QXFileUtil::appTempDirFile(n); }
bool QXUtility::FileIsExist(const std::string& p) { return QXFileUtil::FileIsExist(p); }
void QXUtility::ClearDirectoryAllFile(const std::string& f) { QXFileUtil::ClearDirectoryAllFile(f); }
std::optional<pf::Date> QXUtility::getLastupdate(const std::string& p) { return QXFileUtil::getModificationDate(p); }

bool QXUtility::CreaterFolder(const std::string& path) {
    if (QXFileUtil::isFolder(path)) return true;
    std::optional<pf::Error> error;
    bool ok = !path.empty() && pf::FileManager::defaultManager().createDirectoryAtPath(path, true, nullptr, &error);
    if (!ok || error) {
        pf::log::write("Create " + path + " failed!");
        return false;
    }
    return true;
}

bool QXUtility::DeleteFile(const std::string& path) {
    if (path.empty() || !pf::FileManager::defaultManager().attributesOfItemAtPath(path)) return true;
    std::optional<pf::Error> error;
    return pf::FileManager::defaultManager().removeItemAtPath(path, &error) && !error;
}

bool QXUtility::CpFile(const std::string& src, const std::string& folder) {
    if (src.empty() || folder.empty() || !QXFileUtil::isFileExist(src)) return false;
    auto target = pf::path::joinInside(folder, pf::path::lastComponent(src));
    if (!target) return false;
    DeleteFile(*target);
    return pf::FileManager::defaultManager().copyItemAtPath(src, *target);
}

bool QXUtility::MVFile(const std::string& src, const std::string& folder) {
    if (src.empty() || folder.empty() || !QXFileUtil::isFileExist(src)) return false;
    auto target = pf::path::joinInside(folder, pf::path::lastComponent(src));
    if (!target) return false;
    DeleteFile(*target);
    return pf::FileManager::defaultManager().moveItemAtPath(src, *target);
}

void QXUtility::CleanDirectorySubFile(const std::string& folder, std::optional<pf::Date> filterDate) {
    if (folder.empty()) return;
    QXFileUtil::CleanDirectorySubFile(folder, filterDate);
}

std::string QXUtility::UUID() { return upperUuid(); }
std::string QXUtility::OPENUUID() { return upperUuid(); }

std::string QXUtility::StringFromFrequency(std::uint64_t f) {
    double v = double(f);
    const char* unit = "Hz";
    if (f < 1000ULL) {
    } else if (f < 1000000ULL) v /= 1e3, unit = "KHz";
    else if (f < 1000000000ULL) v /= 1e6, unit = "MHz";
    else if (f < 1000000000000ULL) v /= 1e9, unit = "GHz";
    else if (f < 1000000000000000ULL) v /= 1e12, unit = "THz";
    else if (f < 1000000000000000000ULL) v /= 1e15, unit = "PHz";
    return printf1("%.0f", v) + " " + unit;
}

std::string QXUtility::StringFromDiskSize(std::uint64_t n) {
    if (n == 1) return "1 byte";
    if (n <= 1024ULL) return printf1("%.0f bytes", double(n));
    if (n <= 1048576ULL) return printf1("%.0f KB", double(n) / 1024.0);
    if (n <= 1073741824ULL) return printf1("%.0f MB", double(n) / 1048576.0);
    return printf1("%.1f GB", double(n) / 1073741824.0);
}

std::optional<std::uint64_t> QXUtility::DreeDiskSpace() {
    struct statvfs s {};
    std::string home = pf::FileManager::defaultManager().homeDirectory();
    if (::statvfs(home.c_str(), &s) != 0) {
        pf::log::write(std::string("Error Obtaining File System Info: Domain = ") + pf::kPOSIXErrorDomain +
                       ", Code = " + std::to_string(errno));
        return std::nullopt;
    }
    return std::uint64_t(s.f_bavail) * std::uint64_t(s.f_frsize);
}

std::string QXUtility::DreeDiskSpaceString() {
    auto n = DreeDiskSpace();
    return n ? StringFromDiskSize(*n) : std::string();
}

pf::Value QXUtility::GetUserDefaults(const std::string& key) {
    if (key.empty()) return pf::Value();
    return pf::UserDefaults::standard()->objectForKey(key);
}

void QXUtility::SetUserDefaults(const std::string& key, const pf::Value& object) {
    if (key.empty() || object.isNull()) return;
    auto defaults = pf::UserDefaults::standard();
    defaults->setObject(object, key);
    defaults->synchronize();
}

std::string QXUtility::MathRandom() { return printf1("%.16f", double(randomU32()) / 1000000000000.0); }

std::int32_t QXUtility::randomZeroTo(std::int32_t n) {
    if (n < 1) return 0;
    return std::int32_t(randomU32() % std::uint32_t(n));
}

pf::Data QXUtility::ArchivedDataFromArray(const pf::Value& object) { return pf::KeyedArchiver::archivedData(object); }

pf::Value QXUtility::ArrayFromUnArchivedData(const pf::Data& data) {
    return ArrayFromUnArchivedData(data, pf::propertyListClasses());
}

pf::Value QXUtility::ArrayFromUnArchivedData(const pf::Data& data, const pf::ClassSet& allowedClasses) {
    return pf::KeyedUnarchiver::unarchivedObject(allowedClasses, data);
}

void QXUtility::EncodeArray(const pf::Array& array, pf::Coder& coder, const std::string& key) {
    coder.encodeData(ArchivedDataFromArray(pf::Value(array)), key);
}

std::optional<pf::Array> QXUtility::DecodeArrayWithCoder(pf::Coder& coder, const std::string& key) {
    pf::Value v = coder.decodeObject(key);
    if (v.isData()) {
        pf::ClassSet allowed = coder.allowedClasses();
        allowed.insert(pf::propertyListClasses().begin(), pf::propertyListClasses().end());
        v = ArrayFromUnArchivedData(v.asData(), allowed);
    }
    if (!v.isArray()) return std::nullopt;
    return v.asArray();
}

std::optional<pf::Array> QXUtility::DecodeMutableArrayWithCoder(pf::Coder& coder, const std::string& key) {
    return DecodeArrayWithCoder(coder, key);
}

pf::Date QXUtility::DateFromTime_t(std::int64_t seconds) { return pf::Date{double(seconds)}; }

std::string QXUtility::StringFromTime_t(std::int64_t seconds) {
    static std::unique_ptr<pf::DateFormatter> formatter;
    if (!formatter) {
        formatter = std::make_unique<pf::DateFormatter>();
        formatter->setStyles(pf::DateFormatter::Style::Short, pf::DateFormatter::Style::Short);
    }
    return formatter->format(DateFromTime_t(seconds));
}

}  // namespace yw

extern "C" double doubleGetDistance(double lat1, double lng1, double lat2, double lng2) {
    constexpr double kEarthRadius = 6378.137;
    auto rad = [](double d) { return d * M_PI / 180.0; };
    double a = rad(lat1), b = rad(lat2);
    double dphi = a - b, dlambda = rad(lng1) - rad(lng2);
    double s = 2 * std::asin(std::sqrt(std::pow(std::sin(dphi / 2), 2) +
                                       std::cos(a) * std::cos(b) * std::pow(std::sin(dlambda / 2), 2)));
    s *= kEarthRadius;
    return std::round(s * 10000) / 10000;
}
