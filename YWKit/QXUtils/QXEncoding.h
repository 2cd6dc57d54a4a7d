#pragma once
// QXEncoding: conversions of NUL-terminated byte strings between UTF-8,
// GB 18030, UTF-16 and ISO Latin 1, and a URL escape. Class operations only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yw {

class QXEncoding {
public:
    QXEncoding() = delete;

    // The text's NUL-terminated UTF-8 bytes, valid as long as the text lives.
    static const char* UnicodeToUTF8(const std::string& text) { return text.c_str(); }
    // nullopt for a null pointer or bytes that are not UTF-8.
    static std::optional<std::string> UTF8ToUnicode(const char* utf8);
    static std::optional<std::string> GB18030ToUnicode(const char* gb18030);
    // The GB 18030 bytes (a std::string keeps them NUL-terminated).
    static std::optional<std::string> UnicodeToGB18030(std::string_view text);
    static std::optional<std::string> GB18030ToUTF8(const char* gb18030);
    static std::optional<std::string> UTF8ToGB18030(const char* utf8);
    // nullopt when a character has no Latin 1 form.
    static std::optional<std::string> UnicodeToISO88591(std::string_view text);
    // UTF-16 bytes; a byte-order mark decides the order, big-endian without one.
    static std::optional<std::string> UnicodeCStrToUnicode(const char* bytes, std::uint32_t len);
    static std::string UrlEncode(std::string_view text);
    static void logAllEncodings();
};

}  // namespace yw
