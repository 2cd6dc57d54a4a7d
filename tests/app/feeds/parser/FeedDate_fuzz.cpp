// Random text to both feed date readers: neither may crash or read outside
// its input, and the strict reader must refuse what its length rule refuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/feeds/parser/FeedDate.h"
#include "app/feeds/parser/RBFeedDate.h"
#include "foundation/text/Utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy so that any read past the end is caught.
    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(data[i]);
    auto strict = lunvex::RBFeedDateFromUTF8(bytes.get(), size);
    if (strict && (size < 6 || size > 150)) std::abort();

    // Feed texts reach the tolerant reader as decoded, valid UTF-8.
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (size <= 256 && pf::text::isValidUtf8(text)) {
        (void)lunvex::feeddate::eg_commonDate(text);
        (void)lunvex::feeddate::eg_dateFormat(text);
    }
    return 0;
}
