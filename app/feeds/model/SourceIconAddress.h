#pragma once
// The icon address a stored source row is read with: the application site's
// favicon once lived in its theme folder, and rows saved then still name that
// address; they are read with the favicon at the site's root instead.
#include <optional>
#include <string>

namespace lunvex {

inline constexpr const char* kThemeFolderFaviconAddress = "https://lunvex.app/themes/default/favicon.ico";
inline constexpr const char* kRootFaviconAddress = "https://lunvex.app/favicon.ico";

// The stored address, or the root favicon in place of the theme-folder one.
std::optional<std::string> sourceIconFromStoredAddress(const std::optional<std::string>& stored);

}  // namespace lunvex
