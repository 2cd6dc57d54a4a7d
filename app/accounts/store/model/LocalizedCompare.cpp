#include "app/accounts/store/model/LocalizedCompare.h"

#include <unicode/ucol.h>

#include <mutex>
#include <string>

namespace lunvex {

namespace localized_compare_detail {

struct Collator {
    UCollator* collator = nullptr;
    std::mutex mutex;  // a collator is not to be used by two threads at once
    Collator() {
        UErrorCode status = U_ZERO_ERROR;
        collator = ucol_open("", &status);
        if (U_FAILURE(status)) {
            collator = nullptr;
            return;
        }
        ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        ucol_setStrength(collator, UCOL_TERTIARY);
    }
    ~Collator() {
        if (collator) ucol_close(collator);
    }
};

Collator& shared() {
    static Collator c;
    return c;
}

}  // namespace localized_compare_detail

int localizedStandardCompare(std::string_view a, std::string_view b) {
    auto& c = localized_compare_detail::shared();
    if (!c.collator) return std::string(a).compare(std::string(b));
    std::lock_guard lk(c.mutex);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r = ucol_strcollUTF8(c.collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                          static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status)) return std::string(a).compare(std::string(b));
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

}  // namespace lunvex
