#include "foundation/date/Locale.h"

#include <unicode/locid.h>

namespace pf::locale {

std::string defaultIdentifier() { return icu::Locale::getDefault().getName(); }

void setDefaultIdentifier(const std::string& identifier) {
    UErrorCode st = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale::createCanonical(identifier.c_str()), st);
}

}  // namespace pf::locale
