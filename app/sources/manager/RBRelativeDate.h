#pragma once
// RBRelativeDate: the "how long ago" text of a date in the rows of the
// source lists, in the default locale.
#include <optional>
#include <string>

namespace lunvex {

class RBRelativeDate {
public:
    RBRelativeDate() = delete;
    // The text for a date (seconds since 1970) seen at now; the empty text
    // without a date.
    static std::string text(const std::optional<double>& secondsSince1970, double now);
    static std::string text(const std::optional<double>& secondsSince1970);
};

}  // namespace lunvex
