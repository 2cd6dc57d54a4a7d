#pragma once
// Chinese numerals ↔ Arabic numbers, Chinese weekday names and pinyin.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/value/Value.h"

namespace yw {

// The Chinese reading of 0 <= n < 10^13 ("一百零五"); 0 gives "".
std::string translationArabicNum(std::int64_t n);
// The reading of a text of decimal digits; nullopt when it holds anything else.
std::optional<std::string> numberToCNnumber(std::string_view s);
// The number spelled out by the spell-out formatter of the current locale.
std::string outCNNumberFromArabicNumber(const pf::Value& number);
// The value of a Chinese numeral (digits, financial forms, 十百千万亿) read by
// value in any locale; other text is read back by the spell-out formatter.
// Null when neither reads the whole text.
pf::Value outArabicNumberFromCNNumber(std::string_view s);
// Positional reading of Chinese numerals: an integer, a real when the text
// holds "."; null when nothing was read.
pf::Value outArabicCommonFromCNNumber(std::string_view s);

// 1 = Monday … 7 = Sunday; "" otherwise.
std::string stringCHWeekFromInt(std::int64_t day);
std::string stringCNZHOUWeekFromInt(std::int64_t day);
// 1-7 for the first weekday named in the text (long or short name), -1 when none.
std::int64_t cnWeekNumber(std::string_view s);

std::string pinyinWithTone(std::string_view s, bool tone);
std::string pinyin(std::string_view s);
std::string pinyinAndTone(std::string_view s);

}  // namespace yw
