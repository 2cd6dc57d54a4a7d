#pragma once
// USDHeader: charset detection over bytes, charset names to encodings, and
// the per-process map of every charset name this machine can convert.
#include <optional>
#include <string>
#include <string_view>

#include "YWKit/Utils/UCSD/USDResult.h"
#include "foundation/error/Error.h"
#include "foundation/value/Data.h"
#include "foundation/value/Value.h"

namespace yw {

class USDHeader {
public:
    USDHeader() = delete;

    // Detects anew on every call; never fails (encoding 0 when nothing found).
    static USDResult YWStringEncodingForData(const pf::Data& data);
    // IANA name → [string encoding, CF encoding, display name]; built once.
    static const pf::Dictionary& DeviceIANACharSetNameMap();
    static std::optional<pf::Array> IANAInfos(const pf::Value& name);
    static pf::CFStringEncoding CFEncodingValueFromName(std::optional<std::string_view> name);
    static pf::StringEncoding NSEncodingValueFromName(std::optional<std::string_view> name);
    static pf::StringEncoding NSEncodingInMapWithEncodingString(std::optional<std::string_view> name);
    static pf::StringEncoding AutoNSEncodingInMapWithEncodingString(std::optional<std::string_view> name);
};

// A fresh device charset map.
pf::Dictionary getVDeviceIANACharSetNameMap();

// String constructors that prefer the detected encoding over a hint.
std::optional<std::string> StringWithContentsOfFile(const std::string& path, pf::StringEncoding hintEncoding,
                                                    pf::ErrorOut error = nullptr);
std::optional<std::string> StringWithData(const pf::Data& data, pf::StringEncoding hintEncoding);
// Detection of the file at a path; nullopt when there is no file.
std::optional<USDResult> ywusdResult(const std::string& path);
std::optional<std::string> fileToYWUSDUTF8String(const std::string& path);

}  // namespace yw
