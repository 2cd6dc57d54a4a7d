#pragma once
// Chapter titles scraped from novel sites brought to one form, "第N章 title"
// with N in Arabic digits; chapter numbers alone; vote and update notes removed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/value/Value.h"

namespace yw {

// Group k of the first match; nullopt without a match, for a pattern that
// does not compile or one with fewer than k groups.
std::optional<std::string> unSafeMatchedByRegex(std::string_view s, std::string_view pattern, std::int64_t k);
// unSafeMatchedByRegex when it gives a non-empty text, else the receiver.
std::string safeMatchedByRegex(std::string_view s, std::string_view pattern, std::int64_t k);
// One dictionary {"capture", "value"} per listed group; nullopt without a
// match or for an empty list.
std::optional<pf::Array> safeMatchedListByRegex(std::string_view s, std::string_view pattern,
                                                const std::vector<std::int64_t>& captures);

// The chapter number of a title fragment in Arabic digits where it converts.
std::string chapterPrefixNumber(std::string_view s);
// The title without a parenthesised vote or update note at its end.
std::string chapterSuffixFilter(std::string_view s);
// The title part without site decorations.
std::string chapterSuffixHandle(std::string_view s);
std::string safeChapterSuffixHandle(std::string_view s);
// "第N章 title" (or a special section's own form); nullopt when the text
// cannot be read as a chapter title.
std::optional<std::string> convertStandChapterTitle(std::string_view s);
std::optional<std::string> convertStandChapterTitlePrefix(std::string_view s);
std::optional<std::string> standChapterTitlePrefix(std::string_view s);
std::optional<std::string> convertChapterTitleSuffix(std::string_view s);
bool isStandChapterTitle(std::string_view s);

}  // namespace yw
