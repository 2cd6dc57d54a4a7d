#include "foundation/charset/Detector.h"

#include <uchardet/uchardet.h>
#include <unicode/ucsdet.h>

#include "foundation/charset/Converter.h"

namespace pf::charset {

namespace {

// Names the engines report that the IANA lookup does not take as they are.
CFStringEncoding encodingOfDetectedName(const std::string& name) {
    if (name.empty()) return kCFStringEncodingInvalidId;
    CFStringEncoding cf = cfEncodingFromIANAName(name);
    if (cf != kCFStringEncodingInvalidId) return cf;
    if (name == "MAC-CENTRALEUROPE") return kCFStringEncodingMacCentralEurRoman;
    if (name == "ISO-2022-CN") return kCFStringEncodingISO_2022_CN;
    if (name == "WINDOWS-874") return kCFStringEncodingDOSThai;
    return kCFStringEncodingInvalidId;
}

}  // namespace

std::string uchardetName(std::string_view bytes) {
    uchardet_t ud = uchardet_new();
    if (!ud) return {};
    std::string name;
    if (uchardet_handle_data(ud, bytes.data(), bytes.size()) == 0) {
        uchardet_data_end(ud);
        const char* n = uchardet_get_charset(ud);
        if (n) name = n;
    }
    uchardet_delete(ud);
    return name;
}

std::string icuDetectorName(std::string_view bytes) {
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector* d = ucsdet_open(&status);
    if (U_FAILURE(status)) return {};
    std::string name;
    ucsdet_setText(d, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    const UCharsetMatch* m = U_SUCCESS(status) ? ucsdet_detect(d, &status) : nullptr;
    if (m && U_SUCCESS(status)) {
        const char* n = ucsdet_getName(m, &status);
        if (n && U_SUCCESS(status)) name = n;
    }
    ucsdet_close(d);
    return name;
}

Detection detectEncoding(std::string_view bytes) {
    Detection result;
    if (bytes.empty()) return result;
    CFStringEncoding cf = encodingOfDetectedName(uchardetName(bytes));
    if (cf == kCFStringEncodingInvalidId || !isCFEncodingAvailable(cf))
        cf = encodingOfDetectedName(icuDetectorName(bytes));
    if (cf == kCFStringEncodingInvalidId || !isCFEncodingAvailable(cf)) return result;
    result.encoding = stringEncodingFromCF(cf);
    result.text = decode(bytes, cf, true);
    if (!result.text) result.text = decodeLossy(bytes, cf, &result.lossy);
    return result;
}

}  // namespace pf::charset
