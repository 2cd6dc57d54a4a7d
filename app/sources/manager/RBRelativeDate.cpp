#include "app/sources/manager/RBRelativeDate.h"

#include <cmath>

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>

#include "foundation/value/Date.h"

namespace lunvex {

std::string RBRelativeDate::text(const std::optional<double>& secondsSince1970) {
    return text(secondsSince1970, pf::Date::now().secondsSince1970);
}

std::string RBRelativeDate::text(const std::optional<double>& secondsSince1970, double now) {
    if (!secondsSince1970 || !std::isfinite(*secondsSince1970)) return {};
    const double age = now - *secondsSince1970;
    const double span = std::fabs(age);
    UErrorCode status = U_ZERO_ERROR;
    // A formatter per call: they are cheap next to a list row and the
    // default locale may change while the application runs.
    icu::RelativeDateTimeFormatter formatter(icu::Locale::getDefault(), status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString out;
    if (span < 60) {
        formatter.format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, out, status);
    } else {
        struct Step {
            double seconds;
            UDateRelativeUnit unit;
        };
        static constexpr Step kSteps[] = {{60, UDAT_RELATIVE_MINUTES},      {3600, UDAT_RELATIVE_HOURS},
                                          {86400, UDAT_RELATIVE_DAYS},      {7 * 86400, UDAT_RELATIVE_WEEKS},
                                          {30 * 86400, UDAT_RELATIVE_MONTHS}, {365 * 86400, UDAT_RELATIVE_YEARS}};
        static constexpr double kLimits[] = {3600, 86400, 7 * 86400, 30 * 86400, 365 * 86400, 1e300};
        std::size_t i = 0;
        while (span >= kLimits[i]) ++i;
        const double count = std::floor(span / kSteps[i].seconds);
        formatter.format(count, age >= 0 ? UDAT_DIRECTION_LAST : UDAT_DIRECTION_NEXT, kSteps[i].unit, out, status);
    }
    if (U_FAILURE(status)) return {};
    std::string text;
    out.toUTF8String(text);
    return text;
}

}  // namespace lunvex
