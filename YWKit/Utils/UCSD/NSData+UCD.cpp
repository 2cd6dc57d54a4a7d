#include "YWKit/Utils/UCSD/NSData+UCD.h"

#include "YWKit/Utils/UCSD/USDHeader.h"

namespace yw {

USDResult ywusdResult(const pf::Data& data) { return USDHeader::YWStringEncodingForData(data); }

std::optional<std::string> ucharset(const pf::Data& data) { return ywusdResult(data).ucharset(); }

std::optional<std::string> ucharsetBlock(const pf::Data& data, const std::function<void(const std::string&)>&) {
    return ucharset(data);
}

pf::CFStringEncoding ucharsetCFStringEncoding(const pf::Data& data) { return ywusdResult(data).ucfcharset(); }

pf::StringEncoding ucharsetNSStringEncoding(const pf::Data& data) {
    USDResult r = ywusdResult(data);
    return r.encodingValid() ? r.encoding : pf::kStringEncodingInvalid;
}

std::optional<std::string> YWUSDUTF8String(const pf::Data& data) { return ywusdResult(data).outString; }

std::optional<std::string> YWUSDUTF8String(const pf::Data& data, bool* lossy) {
    USDResult r = ywusdResult(data);
    if (lossy) *lossy = r.lossyConversion;
    return r.outString;
}

std::optional<std::string> YWUSDUTF8Block(const pf::Data& data, const YWUSDBlock& block) {
    USDResult r = ywusdResult(data);
    if (block) block(r.lossyConversion, r.encoding, r.ucharset());
    return r.outString;
}

}  // namespace yw
