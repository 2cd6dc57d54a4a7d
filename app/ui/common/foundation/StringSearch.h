#pragma once
// Search vocabulary of the list screens: simple containment, fuzzy matching
// of a Latin key against the pinyin and pinyin initials of a Chinese title
// (the pairs cached by the MD5 of the title), character-class tests, the
// index letter, locale case conversions and the index record IASModel.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lunvex {

struct IASModel {
    std::string name;
    std::string namePinYin;
    std::string nameFirstLetter;
};

bool ias_isLetter(std::string_view s);
bool ias_isNumber(std::string_view s);
bool ias_isChinese(std::string_view s);
std::string ias_getOrginFirstLetter(std::string_view s);
std::function<std::string()> ias_uppercaseStringWithLocale(std::string_view s);
std::function<std::string()> ias_lowercaseStringWithLocale(std::string_view s);
std::function<std::string()> ias_capitalizedStringWithLocale(std::string_view s);
std::string ias_deleteWhitespaceAndNewlineCharacter(std::string_view s);

// [full pinyin, initials].
using PinyinPair = std::array<std::string, 2>;
PinyinPair ias_safeTransformToPinyinOrFirstLetter(std::string_view s, bool separate);
std::string ias_safeTransformToPinyin(std::string_view s);
std::string ias_safeTransformToPinyinFirstLetter(std::string_view s);
std::string ias_transformToPinyi(std::string_view s);
std::optional<std::string> ias_transformToPinyiNoDia(std::string_view s);
std::function<std::string()> ias_toPinyin(std::string_view s);
std::function<std::optional<std::string>()> ias_toPinyinNoDia(std::string_view s);
std::string convertToPinyin(std::string_view s);

bool _simpleMatch(std::string_view text, std::string_view key);
bool ias_fuzzyMatch(std::string_view text, std::string_view key);
bool _simpleMatch2(std::string_view text, std::string_view key, bool useFuzzy);
std::function<bool(const std::string& key)> rsearchMatch(std::string_view text);
std::function<bool(const std::string& key)> rsearchFuzzyMatch(std::string_view text);
std::function<bool(const std::string& key)> rsearchSampleMatch(std::string_view text);

// Where fuzzy matching keeps its pinyin pairs (the browser's web
// information cache installs itself here; an in-process map otherwise).
// Keys are "QXQX_web_fuzzysearch_result_<md5 of the text>".
struct FuzzySearchPinyinCache {
    std::function<std::optional<PinyinPair>(const std::string& key)> get;
    std::function<void(const std::string& key, const PinyinPair& pair)> save;
};
void setFuzzySearchPinyinCache(FuzzySearchPinyinCache cache);
std::string fuzzySearchCacheKey(std::string_view text);

}  // namespace lunvex
