#pragma once
// A fixture that runs a test with a fixed process zone and locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/date/Calendar.h"
#include "foundation/date/Locale.h"
#include "foundation/date/TimeZone.h"

namespace lunvex::test {

class DateZoneFixture : public ::testing::Test {
protected:
    void useZone(const char* tz, const char* locale) {
        const char* old = std::getenv("TZ");
        hadTZ_ = old != nullptr;
        if (old) oldTZ_ = old;
        setenv("TZ", tz, 1);
        pf::TimeZone::resetSystemZone();
        savedLocale_ = pf::locale::defaultIdentifier();
        pf::locale::setDefaultIdentifier(locale);
        active_ = true;
    }
    void TearDown() override {
        if (!active_) return;
        if (hadTZ_) {
            setenv("TZ", oldTZ_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        pf::TimeZone::resetSystemZone();
        pf::locale::setDefaultIdentifier(savedLocale_);
    }
    // A wall-clock time in the process zone.
    static pf::Date local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        pf::DateComponents c;
        c.year = y;
        c.month = mo;
        c.day = d;
        c.hour = h;
        c.minute = mi;
        c.second = s;
        return *pf::Calendar::gregorian().dateFromComponents(c);
    }

private:
    bool active_ = false, hadTZ_ = false;
    std::string oldTZ_, savedLocale_;
};

}  // namespace lunvex::test
