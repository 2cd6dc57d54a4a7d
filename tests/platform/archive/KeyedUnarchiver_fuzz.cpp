// Unarchiving arbitrary bytes must answer a value or an error, never crash;
// what it accepts must archive and read back the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace {
bool hasNaN(const pf::Value& v) {
    if (v.isReal()) return std::isnan(v.doubleValue());
    for (const auto& e : v.asArray())
        if (hasNaN(e)) return true;
    for (const auto& [k, e] : v.asDictionary())
        if (hasNaN(e)) return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pf::Data bytes(data, data + size);
    std::optional<pf::Error> err;
    pf::Value v = pf::KeyedUnarchiver::unarchivedObject(pf::propertyListClasses(), bytes, &err);
    if (err) return 0;
    pf::Data again = pf::KeyedArchiver::archivedData(v, &err);
    if (again.empty()) return 0;  // e.g. nesting that only the reader allows
    std::optional<pf::Error> err2;
    pf::Value back = pf::KeyedUnarchiver::unarchivedObject(pf::propertyListClasses(), again, &err2);
    if (err2 || (!hasNaN(v) && !(back == v))) std::abort();
    return 0;
}
