// The display texts of filter conditions: titles, left keys, operators and
// values as the filter screens show them.
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <cmath>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/model/RBFilter.h"
#include "foundation/date/DateFormatter.h"

namespace lunvex {

namespace rb_filter_display_detail {

const std::vector<std::string> kDateLeft{"_FILTER_LEFT_DDATE", "_FILTER_LEFT_PTIME", "_FILTER_LEFT_UPTIME"};
const std::vector<std::string> kCompareOps{"_FILTER_MORE_THAN", "_FILTER_LESS_THAN", "_FILTER_EQUAL",
                                           "_FILTER_MORE_THAN_OR_EQUAL", "_FILTER_LESS_THAN_OR_EQUAL"};

const std::vector<std::string>& leftKeys(std::int64_t code) {
    static const std::vector<std::string> none;
    static const std::vector<std::string> keyword{"_FILTER_LEFT_URL", "_FILTER_LEFT_TITLE", "Description"};
    static const std::vector<std::string> flag{"_FILTER_LEFT_FLAG_DEL", "_FILTER_LEFT_FLAG_LIKE",
                                               "_FILTER_LEFT_FLAG_ACCESS", "_FILTER_LEFT_FLAG_READED",
                                               "_FILTER_LEFT_FLAG_SUBSCRIBE"};
    static const std::vector<std::string> number{"_FILTER_LEFT_CONTENTLEN"};
    switch (code) {
        case 1: return keyword;
        case 2:
        case 3: return kDateLeft;
        case 4: return flag;
        case 5: return number;
        default: return none;
    }
}

const std::vector<std::string>& operators(std::int64_t code) {
    static const std::vector<std::string> none;
    static const std::vector<std::string> keyword{"_FILTER_CONTAINS", "_FILTER_PREFIX", "_FILTER_SUFFIX",
                                                  "_FILTER_EQUAL", "_FILTER_EXCLUDE"};
    static const std::vector<std::string> nowDate{"_FILTER_MORE_THAN_OR_EQUAL"};
    static const std::vector<std::string> flag{"_FILTER_EQUAL", "_FILTER_NOT_EQUAL"};
    switch (code) {
        case 1: return keyword;
        case 2:
        case 5: return kCompareOps;
        case 3: return nowDate;
        case 4: return flag;
        default: return none;
    }
}

std::vector<std::string> lookedUp(const std::vector<std::string>& keys) {
    std::vector<std::string> out;
    out.reserve(keys.size());
    for (const auto& k : keys) out.push_back(yw::localized(k));
    return out;
}

OptText at(const std::vector<std::string>& list, std::int64_t i) {
    if (i < 0 || i >= static_cast<std::int64_t>(list.size())) return std::nullopt;
    return yw::localized(list[static_cast<std::size_t>(i)]);
}

// "3 hours ago" for a moment seconds before now, in the default locale.
std::string relativeAgo(double seconds) {
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter fmt(icu::Locale::getDefault(), status);
    if (U_FAILURE(status)) return {};
    double s = std::fabs(seconds);
    UDateRelativeUnit unit = UDAT_RELATIVE_SECONDS;
    double amount = s;
    if (s >= 86400) unit = UDAT_RELATIVE_DAYS, amount = std::floor(s / 86400);
    else if (s >= 3600) unit = UDAT_RELATIVE_HOURS, amount = std::floor(s / 3600);
    else if (s >= 60) unit = UDAT_RELATIVE_MINUTES, amount = std::floor(s / 60);
    icu::UnicodeString out;
    fmt.format(amount, seconds >= 0 ? UDAT_DIRECTION_LAST : UDAT_DIRECTION_NEXT, unit, out, status);
    if (U_FAILURE(status)) return {};
    std::string text;
    out.toUTF8String(text);
    return text;
}

std::string numberText(const pf::Value& v) {
    if (v.isBool() || v.isInteger()) return std::to_string(v.integerValue());
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%.15g", v.doubleValue());
    return std::string(buf, static_cast<std::size_t>(n > 0 ? n : 0));
}

}  // namespace rb_filter_display_detail

std::string RBBaseFilter::Title() const {
    switch (FilterClass()) {
        case 1: return yw::localized("关键字");
        case 2: return yw::localized("起始时间");
        case 3: return yw::localized("偏移时间");
        case 4: return yw::localized("标志");
        case 5: return yw::localized("字符数");
        default: return {};
    }
}

std::vector<std::string> RBBaseFilter::LeftKeysListDescription() const {
    return rb_filter_display_detail::lookedUp(rb_filter_display_detail::leftKeys(FilterClass()));
}

std::vector<std::string> RBBaseFilter::FOperatorLocalizedDescription() const {
    return rb_filter_display_detail::lookedUp(rb_filter_display_detail::operators(FilterClass()));
}

OptText RBBaseFilter::lkeyValueLocalizedAtIndex(std::int64_t index) const {
    return rb_filter_display_detail::at(rb_filter_display_detail::leftKeys(FilterClass()), index);
}

OptText RBBaseFilter::foperatorLocalDesc() const {
    return rb_filter_display_detail::at(rb_filter_display_detail::operators(FilterClass()), foperator);
}

OptText RBBaseFilter::foperatorDesc() const {
    auto op = foperatorAtIndex(foperator);
    if (!op) return std::nullopt;
    return yw::localized(*op);
}

OptText RBBaseFilter::leftLocalDesc() const {
    std::string text;
    bool any = false;
    for (auto k : leftSets)
        if (auto t = lkeyValueLocalizedAtIndex(k)) {
            text += (any ? "," : "") + *t;
            any = true;
        }
    return any ? OptText(text) : std::nullopt;
}

std::string RBBaseFilter::valueLocalDesc() const {
    namespace d = rb_filter_display_detail;
    switch (FilterClass()) {
        case 1: return value.isString() ? value.asString() : std::string();
        case 2: {
            if (!value.isNumber()) return {};
            pf::DateFormatter f;
            f.setStyles(pf::DateFormatter::Style::Long, pf::DateFormatter::Style::Medium);
            return f.format(pf::Date{value.doubleValue()});
        }
        case 3: return value.isNumber() ? d::relativeAgo(std::trunc(value.doubleValue())) : std::string();
        case 4: return value.isNumber() ? (value.boolValue() ? "true" : "false") : std::string();
        case 5: return value.isNumber() && value.doubleValue() >= 0 ? d::numberText(value) : std::string();
        default: return value.isString() ? value.asString() : value.isNumber() ? d::numberText(value) : std::string();
    }
}

std::string RBBaseFilter::allValueLocalDesc() const {
    return FilterClass() == 4 ? yw::localized("布尔值") : std::string();
}

OptText RBBaseFilter::groupLocalDesc() const {
    auto left = leftLocalDesc();
    auto op = foperatorLocalDesc();
    if (FilterClass() == 0 || !left || !op) return std::nullopt;
    std::string head = *left + " " + *op + " ";
    switch (FilterClass()) {
        case 1: return head + "\"" + (value.isString() ? value.asString() : std::string()) + "\"";
        case 4: return head + valueLocalDesc();
        default: return head + "\"" + valueLocalDesc() + "\"";
    }
}

}  // namespace lunvex
