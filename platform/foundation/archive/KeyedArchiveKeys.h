#pragma once
// The keys and names of the keyed-archive layout, shared by the archiver and
// the unarchiver.
#include <cstdint>
#include <string>

namespace pf::archive {

inline constexpr const char* kArchiverKey = "$archiver";
inline constexpr const char* kArchiverName = "NSKeyedArchiver";
inline constexpr const char* kVersionKey = "$version";
inline constexpr std::int64_t kVersion = 100000;
inline constexpr const char* kTopKey = "$top";
inline constexpr const char* kRootKey = "root";
inline constexpr const char* kObjectsTableKey = "$objects";
inline constexpr const char* kNull = "$null";
inline constexpr const char* kClassKey = "$class";
inline constexpr const char* kClassNameKey = "$classname";
inline constexpr const char* kClassesKey = "$classes";
inline constexpr const char* kKeysKey = "NS.keys";
inline constexpr const char* kObjectsKey = "NS.objects";
inline constexpr const char* kTimeKey = "NS.time";
inline constexpr const char* kStringKey = "NS.string";
inline constexpr const char* kBytesKey = "NS.bytes";

// Keys of the caller that begin with "$" get one more "$", so they never
// meet the layout's own keys.
inline std::string escapeKey(const std::string& key) { return !key.empty() && key[0] == '$' ? "$" + key : key; }

}  // namespace pf::archive
