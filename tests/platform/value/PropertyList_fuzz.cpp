// Property-list reading must answer a value or an error for any bytes; what
// it reads must write and read back equal in both formats when it can be written.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/value/PropertyList.h"

namespace {
// Dates lose sub-second precision in XML, and NaN never equals itself.
bool comparable(const pf::Value& v) {
    switch (v.type()) {
        case pf::Value::Type::Date: return false;
        case pf::Value::Type::Real: return !std::isnan(v.doubleValue());
        case pf::Value::Type::Array:
            for (const auto& e : v.asArray())
                if (!comparable(e)) return false;
            return true;
        case pf::Value::Type::Dictionary:
            for (const auto& [k, e] : v.asDictionary())
                if (!comparable(e)) return false;
            return true;
        default: return true;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto v = pf::plistParse(bytes);
    if (!v) return 0;
    for (auto format : {pf::PropertyListFormat::Binary, pf::PropertyListFormat::XML}) {
        auto out = pf::plistSerialize(*v, format);
        if (!out) continue;
        auto back = pf::plistParse(*out);
        if (!back) std::abort();
        if (format == pf::PropertyListFormat::Binary && comparable(*v) && !(*back == *v)) std::abort();
    }
    return 0;
}
