#pragma once
// The device's default locale as ICU sees it (formatters, calendars and
// spell-out numbers made without a locale use it).
#include <string>

namespace pf::locale {

std::string defaultIdentifier();
// Changes the process's default locale ("en_US", "zh_CN"); for tests and
// for following a changed user preference.
void setDefaultIdentifier(const std::string& identifier);

}  // namespace pf::locale
