#pragma once
// pf::HTTPCookie: one cookie of the session's cookie store.
#include <optional>
#include <string>

#include "foundation/value/Date.h"

namespace pf {

struct HTTPCookie {
    std::string name;
    std::string value;
    std::string domain;  // a leading "." means the domain and its subdomains
    std::string path = "/";
    std::optional<Date> expiresDate;  // none for a session cookie
    bool secure = false;
    bool httpOnly = false;
    std::string sameSite;  // "Lax", "Strict", "None" or empty
};

}  // namespace pf
