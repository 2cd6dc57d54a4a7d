#pragma once
// Public-suffix tests over libpsl's list (the system's latest list when
// installed, else the built-in one). Cookies never match a public suffix.
#include <string_view>

namespace pf::http {

// A registrable-domain boundary: "com", "co.uk", "github.io" and, by the
// list's default rule, any unlisted top-level name such as "test".
bool isPublicSuffix(std::string_view domain);
// The same without the default rule: only names the list names explicitly.
bool isListedPublicSuffix(std::string_view domain);

}  // namespace pf::http
