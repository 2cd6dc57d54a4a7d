#pragma once
// What the log never keeps: URLs lose their user information, the values of
// their query and their fragment; Cookie, Set-Cookie and (Proxy-)Authorization
// values are replaced. Applied to every line before it reaches any receiver.
// Thread-safe (no state).
#include <string>
#include <string_view>

namespace pf::log {

std::string redact(std::string_view line);

}  // namespace pf::log
