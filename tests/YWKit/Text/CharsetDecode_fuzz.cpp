// Untrusted bodies and links: every decoder answers valid UTF-8 or nothing,
// and the sniffing, punycode and link code never fault.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "YWKit/Category/NS_Category/NSString+QXURL.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "YWKit/Text/QXCharsetConvert.h"
#include "foundation/charset/Converter.h"
#include "foundation/text/Utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    pf::Data body(bytes);
    auto check = [](const std::optional<std::string>& s) {
        if (s && !pf::text::isValidUtf8(*s)) std::abort();
    };
    for (pf::CFStringEncoding cf : {pf::kCFStringEncodingUTF8, pf::kCFStringEncodingDOSChineseSimplif,
                                    pf::kCFStringEncodingGB_18030_2000, pf::kCFStringEncodingBig5,
                                    pf::kCFStringEncodingUTF16LE, pf::kCFStringEncodingISO_2022_JP,
                                    pf::kCFStringEncodingNonLossyASCII}) {
        check(pf::charset::decode(bytes, cf, true));
        check(pf::charset::decodeLossy(bytes, cf));
    }
    pf::CFStringEncoding used = pf::kCFStringEncodingInvalidId;
    check(yw::QXCharsetConvert::CommonAllCNEncodingConvertStringFromData(body, &used));
    check(yw::QXCharsetConvert::IANANameFromScanHTMLData(body));
    check(yw::punycodeDecodedString(bytes));
    std::string text = pf::text::repairUtf8(bytes);
    check(yw::addURLStr("http://h/list/index.html", size % 2 == 0, 4, text));
    yw::URLParts(text);
    yw::URLWithCommonString(text);
    return 0;
}
