#include "YWKit/Utils/UCSD/USDResult.h"

namespace yw {

bool USDResult::encodingValid() const { return encoding != 0 && encoding != pf::kStringEncodingInvalid; }

std::optional<std::string> USDResult::ucharset() const {
    if (!encodingValid()) return std::nullopt;
    return pf::charset::ianaNameOfCFEncoding(pf::charset::cfEncodingFromStringEncoding(encoding));
}

pf::CFStringEncoding USDResult::ucfcharset() const {
    if (!encodingValid()) return pf::kCFStringEncodingInvalidId;
    return pf::charset::cfEncodingFromStringEncoding(encoding);
}

}  // namespace yw
