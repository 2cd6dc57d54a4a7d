#pragma once
// pf::DateFormatter: the pattern- or style-based date formatter (Unicode
// TR 35 patterns) over ICU. Parsing is strict: the whole text must match.
// A formatter is not safe to reconfigure while another thread uses it;
// parse and format alone may run concurrently (they are serialised inside).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/date/TimeZone.h"
#include "foundation/value/Date.h"

namespace pf {

class DateFormatter {
public:
    enum class Style { None = 0, Short = 1, Medium = 2, Long = 3, Full = 4 };

    // An empty locale identifier means the device's default locale. The zone
    // starts as the system zone at construction.
    explicit DateFormatter(std::string localeId = {});
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    void setPattern(const std::string& pattern);
    const std::string& pattern() const { return pattern_; }
    // Replaces the pattern by the locale's pattern for the two styles.
    void setStyles(Style date, Style time);
    void setTimeZone(const TimeZone& zone);
    const TimeZone& timeZone() const { return zone_; }
    void setAMSymbol(const std::string& s);
    void setPMSymbol(const std::string& s);

    std::optional<Date> parse(std::string_view text) const;
    std::string format(Date date) const;

private:
    void rebuild();
    std::string localeId_;
    std::string pattern_;
    TimeZone zone_;
    std::string am_, pm_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
