#pragma once
// Value matching of the rule language: match and mismatch rules, combined
// patterns, positional regex replacement, alternative paths, filter tags,
// node self predicates, equality helpers and the paid-chapter word tests.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "YWKit/HTML/HTMLNode.h"
#include "foundation/value/Value.h"

namespace lunvex {

// The accepted value or null; *notMatch tells whether the value was rejected.
pf::Value QXEValueString(const pf::Value& value, const std::string& match, const std::string& mismatch, bool* notMatch);
// A plain pattern, "(a)|(b)" (any part) or "(a)&&(b)" (every part).
bool qx_isMultiMatchedByRegex(std::string_view text, std::string_view pattern);
// Position 0 rewrites every match; position N only the N-th (the others stay).
// In a rewritten match every occurrence of group `capture`'s text becomes the
// replacement; a match without that group stays. nullopt for a bad pattern or a failed search.
std::optional<std::string> qx_stringByReplacingOccurrencesOfRegex(std::string_view text, std::string_view pattern,
                                                                  std::int64_t capture, std::int64_t position,
                                                                  std::string_view replacement);

bool isQXESelfXpath(std::string_view text);
bool qxSelfXPathMatchForNode(std::string_view predicate, const yw::HTMLNode& node);
std::vector<std::string> outQXXPathList(std::string_view text, bool keepSingle = false);
std::vector<std::string> qxAndList(std::string_view text);
// One-entry dictionaries from a depth text to a tag.
pf::Array qxFilterTagsAndList(std::string_view text);
bool isMatchQXFiltersTags(std::string_view tag, const pf::Array& list, std::int64_t depth);

bool QXEOBJEqual(const std::optional<std::string>& a, const std::optional<std::string>& b, bool nocase = false);
inline bool QXEOBJEqualNoCase(const std::optional<std::string>& a, const std::optional<std::string>& b) { return QXEOBJEqual(a, b, true); }
inline bool QXEOBJNotEqual(const std::optional<std::string>& a, const std::optional<std::string>& b) { return !QXEOBJEqual(a, b, true); }
bool QXEOBJEqualNumber(const pf::Value& a, const pf::Value& b);
bool QXEOBJEqualDictionary(const std::optional<pf::Dictionary>& a, const std::optional<pf::Dictionary>& b, bool nocase = false);
bool ShouldUpdateFrom(const pf::Value& newValue, const std::optional<std::string>& old);
bool isEqualIgnoreSchemeUrl(std::string_view text, const pf::Value& other);
// Equal hosts, or one below the other on a dot boundary; never across a public suffix.
bool isSameHTTPDomain(std::string_view host, const std::optional<std::string>& other);
std::optional<std::string> validStringRange(std::string_view text);
std::optional<std::string> validStringRange(std::string_view text, std::string_view pattern);

std::int64_t isQXEVip(std::string_view title);
using QXEVipMapBlock = std::function<void(const std::string& key, const std::string& value, bool& stop)>;
pf::Array getVIPFreeMap(std::string_view map, const QXEVipMapBlock& block = nullptr);
std::int64_t isQXEVipForVipMap(std::string_view title, std::string_view vipMap, std::string_view freeMap);
std::int64_t isQXEVipForOthers(std::string_view title, const std::optional<pf::Dictionary>& config);
std::optional<std::string> QXBookVipFrom(const pf::Value& value);
std::int64_t qxeIntegerValue(std::string_view text);
std::int64_t qxeStatus(std::string_view text);

}  // namespace lunvex
