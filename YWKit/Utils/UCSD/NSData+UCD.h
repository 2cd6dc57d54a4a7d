#pragma once
// Charset detection extensions of the data type. Each call detects anew;
// callers that need several findings use YWUSDUTF8Block.
#include <functional>
#include <optional>
#include <string>

#include "YWKit/Utils/UCSD/USDResult.h"
#include "foundation/value/Data.h"

namespace yw {

USDResult ywusdResult(const pf::Data& data);
std::optional<std::string> ucharset(const pf::Data& data);
// The block is not called.
std::optional<std::string> ucharsetBlock(const pf::Data& data, const std::function<void(const std::string&)>& block);
pf::CFStringEncoding ucharsetCFStringEncoding(const pf::Data& data);
pf::StringEncoding ucharsetNSStringEncoding(const pf::Data& data);
std::optional<std::string> YWUSDUTF8String(const pf::Data& data);
std::optional<std::string> YWUSDUTF8String(const pf::Data& data, bool* lossy);
// The block, when given, is called once before returning with
// (lossy flag, string encoding, IANA name or nullopt).
using YWUSDBlock = std::function<void(bool lossy, pf::StringEncoding encoding, const std::optional<std::string>& name)>;
std::optional<std::string> YWUSDUTF8Block(const pf::Data& data, const YWUSDBlock& block);

}  // namespace yw
