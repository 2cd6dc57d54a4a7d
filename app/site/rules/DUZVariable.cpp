#include "app/site/rules/DUZVariable.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "app/site/center/DUZCenter.h"
#include "foundation/date/DateFormatter.h"
#include "foundation/system/Random.h"

namespace lunvex {

namespace {
namespace duz_variable_detail {
// (random modulo span) plus base: the top of each range is never drawn.
unsigned draw(unsigned base, unsigned span) { return pf::randomUInt32() % span + base; }
std::string fmt(const char* f, unsigned a) {
    char b[32];
    std::snprintf(b, sizeof b, f, a);
    return b;
}
double now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
std::uint64_t seconds() { return static_cast<std::uint64_t>(now()); }
// A floating number with at most sixteen significant digits, as a plain text.
std::string sixteenDigits(double v) {
    std::ostringstream s;
    s.precision(16);
    s << v;
    return s.str();
}
}  // namespace duz_variable_detail
}  // namespace

std::shared_ptr<DUZVariable> DUZVariable::share() {
    // Never destroyed: workers may still reach it during exit.
    static const auto* shared = new std::shared_ptr<DUZVariable>(std::make_shared<DUZVariable>());
    return *shared;
}

std::string DUZVariable::randomText() const { return duz_variable_detail::fmt("%05u", duz_variable_detail::draw(10000, 89999)); }
std::string DUZVariable::randomText7() const {
    return duz_variable_detail::fmt("%07u", duz_variable_detail::draw(1000000, 8999999));
}
std::string DUZVariable::randomZeroToTen() const { return std::to_string(pf::randomUInt32() % 10); }
std::string DUZVariable::random2Text() const { return duz_variable_detail::fmt("%02u", duz_variable_detail::draw(10, 89)); }
std::string DUZVariable::random3Text() const { return duz_variable_detail::fmt("%03u", duz_variable_detail::draw(100, 899)); }
std::string DUZVariable::randomText15() const {
    return randomText7() + duz_variable_detail::fmt("%08u", duz_variable_detail::draw(10000000, 89999999));
}
std::string DUZVariable::randomText16() const {
    using duz_variable_detail::draw;
    return duz_variable_detail::fmt("%08u", draw(10000000, 89999999)) + duz_variable_detail::fmt("%08u", draw(10000000, 89999999));
}
std::string DUZVariable::randomText20() const {
    return randomText16() + duz_variable_detail::fmt("%04u", duz_variable_detail::draw(1000, 8999));
}
std::string DUZVariable::datetime() const { return std::to_string(duz_variable_detail::seconds()); }

std::string DUZVariable::datetime10() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (timestamp_) return *timestamp_;
    std::string t = datetime();
    if (t.size() <= 9) t = datetime13();
    if (t.size() > 10) t = t.substr(0, 10);
    timestamp_ = t;
    return t;
}

std::string DUZVariable::resettimestamp() {
    setTimestamp(std::nullopt);
    return datetime10();
}

std::string DUZVariable::datetime12() const {
    std::string t = std::to_string(static_cast<std::uint64_t>(duz_variable_detail::now() * 100));
    if (t.size() != 12) t = datetime() + "00";
    return t;
}
std::string DUZVariable::datetime13() const {
    std::string t = std::to_string(static_cast<std::uint64_t>(duz_variable_detail::now() * 1000));
    if (t.size() != 13) t = datetime() + random3Text();
    return t;
}
std::string DUZVariable::datetime15() const {
    std::string t = duz_variable_detail::sixteenDigits(duz_variable_detail::now() * 100000);
    if (t.size() != 15) t = datetime() + randomText();
    return t;
}
std::string DUZVariable::datetime17() const {
    std::string t = duz_variable_detail::sixteenDigits(duz_variable_detail::now() * 10000000);
    if (t.size() != 17) t = datetime() + randomText7();
    return t;
}

std::string DUZVariable::currentDateFormater() const {
    pf::DateFormatter f("en_US_POSIX");
    f.setPattern("EEE MMM d yyyy HH:mm:ss zzz(GGG)");
    return f.format(pf::Date::now());
}

std::string DUZVariable::signature() const { return DUZCenter::shared().signatureValue(); }

std::optional<std::string> DUZVariable::timestamp() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return timestamp_;
}
void DUZVariable::setTimestamp(std::optional<std::string> t) {
    std::lock_guard<std::mutex> lock(mutex_);
    timestamp_ = std::move(t);
}

pf::Value DUZVariable::valueForKey(const std::string& key) const {
    auto* self = const_cast<DUZVariable*>(this);
    if (key == "randomText") return randomText();
    if (key == "randomText7") return randomText7();
    if (key == "randomZeroToTen") return randomZeroToTen();
    if (key == "random2Text") return random2Text();
    if (key == "random3Text") return random3Text();
    if (key == "randomText15") return randomText15();
    if (key == "randomText16") return randomText16();
    if (key == "randomText20") return randomText20();
    if (key == "datetime") return datetime();
    if (key == "datetime10") return self->datetime10();
    if (key == "resettimestamp") return self->resettimestamp();
    if (key == "datetime12") return datetime12();
    if (key == "datetime13") return datetime13();
    if (key == "datetime15") return datetime15();
    if (key == "datetime17") return datetime17();
    if (key == "currentDateFormater") return currentDateFormater();
    if (key == "signature") return signature();
    if (key == "timestamp") {
        auto t = timestamp();
        return t ? pf::Value(*t) : pf::Value();
    }
    return pf::Value();
}

}  // namespace lunvex
