#pragma once
// pf::safeFileName: the one way outside text (a server's suggested name, a
// URL's last component, an identifier) becomes a single file name. Joining a
// name or relative path under a folder is pf::path::joinInside.
#include <cstddef>
#include <string>
#include <string_view>

namespace pf {

// What an input that leaves nothing becomes.
inline constexpr const char* kFallbackFileName = "unnamed";
inline constexpr std::size_t kMaxFileNameBytes = 255;

// One plain file name for `name`: "/", "\\", control characters, the
// characters other systems refuse (? * | " < > and "%", the escape itself),
// bytes that are not UTF-8 and leading dots are written as "%XX", so the
// result is never "." or "..", never hidden, never leaves its folder, and
// different names stay different (up to the length cut). At most `maxBytes`
// bytes, cut between characters; never empty.
std::string safeFileName(std::string_view name, std::size_t maxBytes = kMaxFileNameBytes);

}  // namespace pf
