#include "foundation/date/Calendar.h"

#include <unicode/gregocal.h>

#include "foundation/date/IcuDate.h"

namespace pf {

struct Calendar::Impl {
    std::unique_ptr<icu::Calendar> cal;
};

Calendar::Calendar(void* cal, TimeZone zone) : impl_(std::make_unique<Impl>()), zone_(std::move(zone)) {
    impl_->cal.reset(static_cast<icu::Calendar*>(cal));
    impl_->cal->setLenient(true);
    impl_->cal->adoptTimeZone(icudate::makeZone(zone_).release());
}

Calendar::Calendar(const Calendar& o) : impl_(std::make_unique<Impl>()), zone_(o.zone_) {
    impl_->cal.reset(o.impl_->cal->clone());
}

Calendar& Calendar::operator=(const Calendar& o) {
    if (this != &o) {
        impl_->cal.reset(o.impl_->cal->clone());
        zone_ = o.zone_;
    }
    return *this;
}

Calendar::~Calendar() = default;

Calendar Calendar::current() {
    UErrorCode st = U_ZERO_ERROR;
    icu::Calendar* c = icu::Calendar::createInstance(icu::Locale::getDefault(), st);
    if (U_FAILURE(st) || !c) {
        st = U_ZERO_ERROR;
        c = new icu::GregorianCalendar(st);
    }
    return Calendar(c, TimeZone::system());
}

Calendar Calendar::gregorian() {
    UErrorCode st = U_ZERO_ERROR;
    return Calendar(new icu::GregorianCalendar(icu::Locale::getDefault(), st), TimeZone::system());
}

std::optional<Calendar> Calendar::withIdentifier(const std::string& identifier) {
    static const char* const known[] = {"gregorian", "chinese", "buddhist", "japanese", "islamic",
                                        "islamic-civil", "islamic-umalqura", "islamic-tbla", "hebrew",
                                        "persian", "indian", "coptic", "ethiopic", "roc", "dangi",
                                        "iso8601"};
    bool ok = false;
    for (const char* k : known) ok = ok || identifier == k;
    if (!ok) return std::nullopt;
    std::string loc = std::string("en@calendar=") + identifier;
    UErrorCode st = U_ZERO_ERROR;
    icu::Calendar* c = icu::Calendar::createInstance(icu::Locale(loc.c_str()), st);
    if (U_FAILURE(st) || !c) return std::nullopt;
    return Calendar(c, TimeZone::system());
}

std::string Calendar::identifier() const { return impl_->cal->getType(); }

void Calendar::setTimeZone(const TimeZone& zone) {
    zone_ = zone;
    impl_->cal->adoptTimeZone(icudate::makeZone(zone).release());
}

int Calendar::firstWeekday() const { return impl_->cal->getFirstDayOfWeek(); }

DateComponents Calendar::components(unsigned units, Date date) const {
    std::unique_ptr<icu::Calendar> c(impl_->cal->clone());
    UErrorCode st = U_ZERO_ERROR;
    c->setTime(icudate::toUDate(date), st);
    DateComponents r;
    auto get = [&](UCalendarDateFields f) { return std::int64_t{c->get(f, st)}; };
    if (units & Era) r.era = get(UCAL_ERA);
    if (units & Year) r.year = get(UCAL_YEAR);
    if (units & Month) {
        r.month = get(UCAL_MONTH) + 1;
        r.leapMonth = get(UCAL_IS_LEAP_MONTH) != 0;
    }
    if (units & Day) r.day = get(UCAL_DATE);
    if (units & Hour) r.hour = get(UCAL_HOUR_OF_DAY);
    if (units & Minute) r.minute = get(UCAL_MINUTE);
    if (units & Second) r.second = get(UCAL_SECOND);
    if (units & Weekday) r.weekday = get(UCAL_DAY_OF_WEEK);
    if (units & WeekdayOrdinal) r.weekdayOrdinal = get(UCAL_DAY_OF_WEEK_IN_MONTH);
    if (units & WeekOfYear) r.weekOfYear = get(UCAL_WEEK_OF_YEAR);
    if (units & WeekOfMonth) r.weekOfMonth = get(UCAL_WEEK_OF_MONTH);
    return r;
}

std::int64_t Calendar::component(Unit unit, Date date) const {
    DateComponents c = components(unit, date);
    for (const auto* f : {&c.era, &c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second, &c.weekday,
                          &c.weekdayOrdinal, &c.weekOfYear, &c.weekOfMonth}) {
        if (*f) return **f;
    }
    return 0;
}

std::optional<Date> Calendar::dateFromComponents(const DateComponents& c) const {
    std::unique_ptr<icu::Calendar> cal(impl_->cal->clone());
    cal->clear();
    auto set = [&](UCalendarDateFields f, std::int64_t v) { cal->set(f, static_cast<int32_t>(v)); };
    if (c.era) set(UCAL_ERA, *c.era);
    if (c.year) set(UCAL_YEAR, *c.year);
    if (c.month) set(UCAL_MONTH, *c.month - 1);
    if (c.leapMonth) set(UCAL_IS_LEAP_MONTH, *c.leapMonth ? 1 : 0);
    if (c.day) set(UCAL_DATE, *c.day);
    set(UCAL_HOUR_OF_DAY, c.hour.value_or(0));
    set(UCAL_MINUTE, c.minute.value_or(0));
    set(UCAL_SECOND, c.second.value_or(0));
    set(UCAL_MILLISECOND, 0);
    UErrorCode st = U_ZERO_ERROR;
    UDate d = cal->getTime(st);
    if (U_FAILURE(st)) return std::nullopt;
    return icudate::fromUDate(d);
}

Date Calendar::dateByAdding(const DateComponents& c, Date date) const {
    std::unique_ptr<icu::Calendar> cal(impl_->cal->clone());
    UErrorCode st = U_ZERO_ERROR;
    cal->setTime(icudate::toUDate(date), st);
    auto add = [&](UCalendarDateFields f, const std::optional<std::int64_t>& v) {
        if (v && *v) cal->add(f, static_cast<int32_t>(*v), st);
    };
    add(UCAL_ERA, c.era);
    add(UCAL_YEAR, c.year);
    add(UCAL_MONTH, c.month);
    add(UCAL_WEEK_OF_YEAR, c.weekOfYear);
    add(UCAL_DATE, c.day);
    add(UCAL_HOUR_OF_DAY, c.hour);
    add(UCAL_MINUTE, c.minute);
    add(UCAL_SECOND, c.second);
    UDate d = cal->getTime(st);
    return U_SUCCESS(st) ? icudate::fromUDate(d) : date;
}

Date Calendar::dateByAddingUnit(Unit unit, std::int64_t value, Date date) const {
    DateComponents c;
    switch (unit) {
        case Era: c.era = value; break;
        case Year: c.year = value; break;
        case Month: c.month = value; break;
        case Day: c.day = value; break;
        case Hour: c.hour = value; break;
        case Minute: c.minute = value; break;
        case Second: c.second = value; break;
        case WeekOfYear: case WeekOfMonth: c.weekOfYear = value; break;
        default: c.day = value; break;
    }
    return dateByAdding(c, date);
}

DateComponents Calendar::difference(unsigned units, Date from, Date to) const {
    std::unique_ptr<icu::Calendar> cal(impl_->cal->clone());
    UErrorCode st = U_ZERO_ERROR;
    cal->setTime(icudate::toUDate(from), st);
    UDate target = icudate::toUDate(to);
    DateComponents r;
    auto diff = [&](Unit u, UCalendarDateFields f, std::optional<std::int64_t>& out) {
        if (units & u) out = cal->fieldDifference(target, f, st);
    };
    diff(Era, UCAL_ERA, r.era);
    diff(Year, UCAL_YEAR, r.year);
    diff(Month, UCAL_MONTH, r.month);
    diff(WeekOfYear, UCAL_WEEK_OF_YEAR, r.weekOfYear);
    diff(Day, UCAL_DATE, r.day);
    diff(Hour, UCAL_HOUR_OF_DAY, r.hour);
    diff(Minute, UCAL_MINUTE, r.minute);
    diff(Second, UCAL_SECOND, r.second);
    return r;
}

Date Calendar::startOfDay(Date date) const {
    std::unique_ptr<icu::Calendar> cal(impl_->cal->clone());
    UErrorCode st = U_ZERO_ERROR;
    cal->setTime(icudate::toUDate(date), st);
    cal->set(UCAL_HOUR_OF_DAY, 0);
    cal->set(UCAL_MINUTE, 0);
    cal->set(UCAL_SECOND, 0);
    cal->set(UCAL_MILLISECOND, 0);
    UDate d = cal->getTime(st);
    return U_SUCCESS(st) ? icudate::fromUDate(d) : date;
}

std::optional<Date> Calendar::startOfWeek(Date date) const {
    std::unique_ptr<icu::Calendar> cal(impl_->cal->clone());
    UErrorCode st = U_ZERO_ERROR;
    cal->setTime(icudate::toUDate(startOfDay(date)), st);
    int back = (cal->get(UCAL_DAY_OF_WEEK, st) - cal->getFirstDayOfWeek() + 7) % 7;
    cal->add(UCAL_DATE, -back, st);
    UDate d = cal->getTime(st);
    if (U_FAILURE(st)) return std::nullopt;
    return startOfDay(icudate::fromUDate(d));
}

std::int64_t Calendar::daysBetween(Date from, Date to) const {
    std::unique_ptr<icu::Calendar> cal(impl_->cal->clone());
    UErrorCode st = U_ZERO_ERROR;
    cal->setTime(icudate::toUDate(startOfDay(from)), st);
    return cal->fieldDifference(icudate::toUDate(startOfDay(to)), UCAL_DATE, st);
}

}  // namespace pf
