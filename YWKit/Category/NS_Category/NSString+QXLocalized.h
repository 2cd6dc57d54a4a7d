#pragma once
// Localised texts: the receiver is a key looked up, when called, in the
// tables of the current language. A key missing from the tables comes back
// as itself.
//
// Tables are JSON objects of key → text: the default table of a language is
// resources/localization/<lang>.json, a named table <name> is
// resources/localization/<lang>/<name>.json. The language is the first of
// LANGUAGE (a colon-separated list), LC_ALL, LC_MESSAGES and LANG that has a
// table ("zh_CN.UTF-8" → "zh-Hans", "zh_TW" → "zh-Hant", "en_GB" → "en"),
// else "en". The resources folder is the main bundle's (LUNVEX_RESOURCES,
// LUNVEX_SOURCE_DIR/resources, or beside the program).
#include <string>
#include <string_view>

namespace yw {

std::string localized(std::string_view key);
std::string l(std::string_view key);
std::string localizedFromTable(std::string_view key, std::string_view table);

// The language the lookups use now.
std::string currentLocalizationLanguage();

}  // namespace yw
