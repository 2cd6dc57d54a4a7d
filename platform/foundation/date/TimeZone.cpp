#include "foundation/date/TimeZone.h"

#include <cstdio>
#include <ctime>

#include "foundation/date/IcuDate.h"

namespace pf {

TimeZone TimeZone::system() {
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    tz->getID(id);
    TimeZone z;
    z.id_ = icudate::utf8(id);
    z.fixed_ = false;
    return z;
}

std::optional<TimeZone> TimeZone::named(const std::string& identifier) {
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(icudate::u(identifier)));
    if (!tz || *tz == icu::TimeZone::getUnknown()) return std::nullopt;
    TimeZone z;
    z.id_ = identifier;
    z.fixed_ = false;
    return z;
}

TimeZone TimeZone::forOffset(int secondsFromGMT) {
    TimeZone z;
    z.fixed_ = true;
    z.offset_ = secondsFromGMT;
    if (secondsFromGMT == 0) {
        z.id_ = "GMT";
    } else {
        int a = secondsFromGMT < 0 ? -secondsFromGMT : secondsFromGMT;
        char buf[32];
        std::snprintf(buf, sizeof buf, "GMT%c%02d%02d", secondsFromGMT < 0 ? '-' : '+', a / 3600, a / 60 % 60);
        z.id_ = buf;
    }
    return z;
}

void TimeZone::resetSystemZone() {
    tzset();
    icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
}

int TimeZone::secondsFromGMT(Date at) const {
    if (fixed_) return offset_;
    auto tz = icudate::makeZone(*this);
    int32_t raw = 0, dst = 0;
    UErrorCode st = U_ZERO_ERROR;
    tz->getOffset(icudate::toUDate(at), false, raw, dst, st);
    return U_SUCCESS(st) ? (raw + dst) / 1000 : 0;
}

namespace icudate {
std::unique_ptr<icu::TimeZone> makeZone(const TimeZone& zone) {
    if (zone.isFixedOffset()) {
        return std::make_unique<icu::SimpleTimeZone>(zone.fixedOffset() * 1000, u(zone.identifier()));
    }
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(u(zone.identifier())));
}
}  // namespace icudate

}  // namespace pf
