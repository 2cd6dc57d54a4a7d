#pragma once
// Text editing by UTF-16 ranges and regular expressions, reading text files
// in Chinese encodings, and the in-book search with sentence snippets.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/Utf16.h"

namespace lunvex {

pf::Range ft_range(std::string_view s);
std::optional<std::string> ft_safeSubstringWithRange(std::string_view s, pf::Range range);
std::string safe_substringToIndex(std::string_view s, std::int64_t index);
pf::Range firstParagraphRang(std::string_view s);

// (number of ranges, capture texts, capture ranges, stop) → replacement
// (nullopt deletes the match).
using FTRegexBlock = std::function<std::optional<std::string>(std::size_t count, const std::vector<std::string>& texts,
                                                              const std::vector<pf::Range>& ranges, bool& stop)>;
std::optional<std::string> ft_regex(std::string_view pattern, const std::optional<std::string>& text, pf::Range range,
                                    const FTRegexBlock& block, const std::function<void(std::int64_t)>& completion);
std::optional<std::string> FTString(std::string_view s, const std::optional<std::string>& pattern);
std::string replaceCharactersAtIndexes(std::string_view s, const std::optional<std::vector<pf::Range>>& ranges,
                                       const std::optional<std::string>& replacement);
std::optional<std::vector<std::string>> itemsForPattern(std::string_view s, const std::optional<std::string>& pattern,
                                                        std::int64_t captureGroupIndex);

// The text of the file: strictly valid UTF-8 (with or without a byte-order
// mark) first, then GB 18030, then GBK; nullopt when none reads it.
std::optional<std::string> StringFromFile(const std::string& path);

std::int64_t doRandomLength(std::int64_t position, bool pre, std::int64_t length);
using SearchResultBlock =
    std::function<void(std::int64_t location, std::int64_t length, const std::string& snippet, bool& stop)>;
void stringsSearchRanges(std::string_view s, const std::optional<std::string>& key, std::int64_t contextLength,
                         std::int64_t begin, const SearchResultBlock& result);

}  // namespace lunvex
