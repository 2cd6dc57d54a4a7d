// JSON reading must answer a value or an error for any bytes; what it reads
// must write and read back equal.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/value/JSON.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto v = pf::jsonParse(text);
    if (!v) return 0;
    for (bool pretty : {false, true}) {
        auto out = pf::jsonSerialize(*v, {pretty, pretty});
        if (!out) return 0;  // e.g. a number too large for a double reads as infinity
        auto back = pf::jsonParse(*out);
        if (!back || !(*back == *v)) std::abort();
    }
    return 0;
}
