#pragma once
// Outline attribute lookups of the account's OPML reader: the exact key,
// else the first key equal to it without regard to case.
#include <optional>
#include <string>

#include "foundation/value/Value.h"

namespace lunvex {

namespace opml_keys {
inline const std::string text = "text";
inline const std::string title = "title";
inline const std::string description = "description";
inline const std::string type = "type";
inline const std::string version = "version";
inline const std::string htmlUrl = "htmlUrl";
inline const std::string xmlUrl = "xmlUrl";
}  // namespace opml_keys

// The value under key, else under the first string key equal to it ignoring case; nullptr when none.
const pf::Value* fp_objectForCaseInsensitiveKey(const pf::Dictionary& attributes, const std::string& key);

// The string value of a lookup (nullopt when missing or not a string).
std::optional<std::string> opml_text(const pf::Dictionary& attributes);
std::optional<std::string> opml_title(const pf::Dictionary& attributes);
std::optional<std::string> opml_description(const pf::Dictionary& attributes);
std::optional<std::string> opml_type(const pf::Dictionary& attributes);
std::optional<std::string> opml_version(const pf::Dictionary& attributes);
std::optional<std::string> opml_htmlUrl(const pf::Dictionary& attributes);
std::optional<std::string> opml_xmlUrl(const pf::Dictionary& attributes);

}  // namespace lunvex
