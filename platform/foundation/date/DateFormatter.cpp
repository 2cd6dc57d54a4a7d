#include "foundation/date/DateFormatter.h"

#include <mutex>

#include <unicode/dtfmtsym.h>
#include <unicode/smpdtfmt.h>

#include "foundation/date/IcuDate.h"

namespace pf {

// ICU's date formats are not safe for concurrent format calls on one
// instance (their cached number formatters keep per-call state), so parse
// and format take the formatter's own lock.
struct DateFormatter::Impl {
    std::unique_ptr<icu::SimpleDateFormat> fmt;
    std::mutex mutex;
};

namespace {
icu::Locale localeFor(const std::string& id) {
    return id.empty() ? icu::Locale::getDefault() : icu::Locale::createCanonical(id.c_str());
}
}  // namespace

DateFormatter::DateFormatter(std::string localeId)
    : localeId_(std::move(localeId)), zone_(TimeZone::system()), impl_(std::make_unique<Impl>()) {
    rebuild();
}

DateFormatter::~DateFormatter() = default;

void DateFormatter::rebuild() {
    UErrorCode st = U_ZERO_ERROR;
    auto f = std::make_unique<icu::SimpleDateFormat>(icudate::u(pattern_), localeFor(localeId_), st);
    if (U_FAILURE(st)) {
        st = U_ZERO_ERROR;
        f = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), localeFor(localeId_), st);
    }
    f->setLenient(false);
    f->adoptTimeZone(icudate::makeZone(zone_).release());
    if (!am_.empty() || !pm_.empty()) {
        icu::DateFormatSymbols syms(*f->getDateFormatSymbols());
        int32_t n = 0;
        const icu::UnicodeString* cur = syms.getAmPmStrings(n);
        icu::UnicodeString ampm[2] = {n > 0 ? cur[0] : icu::UnicodeString("AM"), n > 1 ? cur[1] : icu::UnicodeString("PM")};
        if (!am_.empty()) ampm[0] = icudate::u(am_);
        if (!pm_.empty()) ampm[1] = icudate::u(pm_);
        syms.setAmPmStrings(ampm, 2);
        f->setDateFormatSymbols(syms);
    }
    impl_->fmt = std::move(f);
}

void DateFormatter::setPattern(const std::string& pattern) {
    pattern_ = pattern;
    impl_->fmt->applyPattern(icudate::u(pattern));
}

void DateFormatter::setStyles(Style date, Style time) {
    auto icuStyle = [](Style s) {
        switch (s) {
            case Style::None: return icu::DateFormat::kNone;
            case Style::Short: return icu::DateFormat::kShort;
            case Style::Medium: return icu::DateFormat::kMedium;
            case Style::Long: return icu::DateFormat::kLong;
            case Style::Full: return icu::DateFormat::kFull;
        }
        return icu::DateFormat::kNone;
    };
    if (date == Style::None && time == Style::None) {
        setPattern("");
        return;
    }
    std::unique_ptr<icu::DateFormat> df(
        icu::DateFormat::createDateTimeInstance(icuStyle(date), icuStyle(time), localeFor(localeId_)));
    if (auto* sdf = dynamic_cast<icu::SimpleDateFormat*>(df.get())) {
        icu::UnicodeString p;
        sdf->toPattern(p);
        setPattern(icudate::utf8(p));
    }
}

void DateFormatter::setTimeZone(const TimeZone& zone) {
    zone_ = zone;
    impl_->fmt->adoptTimeZone(icudate::makeZone(zone_).release());
}

void DateFormatter::setAMSymbol(const std::string& s) {
    am_ = s;
    rebuild();
}

void DateFormatter::setPMSymbol(const std::string& s) {
    pm_ = s;
    rebuild();
}

std::optional<Date> DateFormatter::parse(std::string_view text) const {
    if (pattern_.empty() || text.empty()) return std::nullopt;
    icu::UnicodeString t = icudate::u(text);
    icu::ParsePosition pos(0);
    std::lock_guard lock(impl_->mutex);
    UDate d = impl_->fmt->parse(t, pos);
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != t.length()) return std::nullopt;
    return icudate::fromUDate(d);
}

std::string DateFormatter::format(Date date) const {
    icu::UnicodeString out;
    std::lock_guard lock(impl_->mutex);
    impl_->fmt->format(icudate::toUDate(date), out);
    return icudate::utf8(out);
}

}  // namespace pf
