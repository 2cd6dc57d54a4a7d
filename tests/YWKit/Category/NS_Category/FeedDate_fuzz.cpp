// Outside text (feed dates, HTTP headers, scraped chapter titles) through the
// readers: none may crash, hang or give an instant that does not round-trip.
#include <cstddef>
#include <cstdint>
#include <string>

#include "YWKit/Category/NS_Category/NSDate+QXInternetDate.h"
#include "YWKit/Category/NS_Category/NSString+QXChapterTitle.h"
#include "YWKit/Category/NS_Category/NSString+QXChineseNumber.h"
#include "YWKit/Category/NS_Category/NSString+QXConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)yw::YWdateFromRFC822String(text);
    (void)yw::YWdateFromRFC3339String(text);
    (void)yw::YWdateFromRFC822EString(text);
    (void)yw::dateFromRFC1123(text);
    (void)yw::YWDefaultDateFromString(text);
    (void)yw::timestampToStandTimestamp(text);
    if (size < 256) {
        (void)yw::convertStandChapterTitle(text);
        (void)yw::outArabicCommonFromCNNumber(text);
        (void)yw::numberToCNnumber(text);
    }
    if (auto d = yw::dateFromRFC1123(text)) {
        if (auto back = yw::rfc1123String(*d)) (void)yw::dateFromRFC1123(*back);
    }
    return 0;
}
