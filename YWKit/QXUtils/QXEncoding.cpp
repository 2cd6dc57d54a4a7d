#include "YWKit/QXUtils/QXEncoding.h"

#include "foundation/text/StringOps.h"

#include <spdlog/spdlog.h>

#include "foundation/charset/Converter.h"

namespace yw {

namespace cs = pf::charset;

std::optional<std::string> QXEncoding::UTF8ToUnicode(const char* utf8) {
    if (!utf8) return std::nullopt;
    return cs::decode(utf8, pf::kCFStringEncodingUTF8);
}

std::optional<std::string> QXEncoding::GB18030ToUnicode(const char* gb18030) {
    if (!gb18030) return std::nullopt;
    return cs::decode(gb18030, pf::kCFStringEncodingGB_18030_2000);
}

std::optional<std::string> QXEncoding::UnicodeToGB18030(std::string_view text) {
    return cs::encode(text, pf::kCFStringEncodingGB_18030_2000);
}

std::optional<std::string> QXEncoding::GB18030ToUTF8(const char* gb18030) { return GB18030ToUnicode(gb18030); }

std::optional<std::string> QXEncoding::UTF8ToGB18030(const char* utf8) {
    auto text = UTF8ToUnicode(utf8);
    if (!text) return std::nullopt;
    return UnicodeToGB18030(*text);
}

std::optional<std::string> QXEncoding::UnicodeToISO88591(std::string_view text) {
    return cs::encode(text, pf::kCFStringEncodingISOLatin1);
}

std::optional<std::string> QXEncoding::UnicodeCStrToUnicode(const char* bytes, std::uint32_t len) {
    if (!bytes) return std::nullopt;
    return cs::decodeWithStringEncoding(std::string_view(bytes, len), pf::kUnicodeStringEncoding);
}

std::string QXEncoding::UrlEncode(std::string_view text) {
    return pf::text::percentEscapeBytes(text, "!*'\"();:@&=+$,/?%#[] ");
}

void QXEncoding::logAllEncodings() {
    for (pf::StringEncoding e : cs::availableStringEncodings())
        spdlog::info("{} is {:x}\n", cs::displayNameOfStringEncoding(e).value_or("(null)"), e);
    spdlog::info("str is {}", "");
    spdlog::info("defaultCStringEncoding is {}", pf::kUTF8StringEncoding);
}

}  // namespace yw
