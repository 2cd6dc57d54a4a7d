#pragma once
// QXEStringEncoding: bytes to text and back for any alphabet whose size is a
// power of two from 2 to 128 (binary, hex, base 32, base 64...). An encoder
// may be shared between threads once configured.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/error/Error.h"
#include "foundation/value/Data.h"

namespace yw {

inline constexpr const char* kQXEStringEncodingErrorDomain = "cn.qx.QXEStringEncodingErrorDomain";
inline constexpr const char* kQXEStringEncodingBadCharacterIndexKey = "QXEStringEncodingBadCharacterIndexKey";
enum QXEStringEncodingError : std::int64_t {
    kQXEStringEncodingErrorUnableToConverToAscii = 1024,
    kQXEStringEncodingErrorUnableToConverToUTF8 = 1025,
    kQXEStringEncodingErrorUnknownCharacter = 1026,
    kQXEStringEncodingErrorExpectedPadding = 1027,
    kQXEStringEncodingErrorIncompleteTrailingData = 1028,
};

class QXEStringEncoding;
using QXEStringEncodingPtr = std::shared_ptr<QXEStringEncoding>;

class QXEStringEncoding {
public:
    static QXEStringEncodingPtr binaryStringEncoding();
    static QXEStringEncodingPtr hexStringEncoding();
    static QXEStringEncodingPtr rfc4648Base32StringEncoding();
    static QXEStringEncodingPtr rfc4648Base32HexStringEncoding();
    static QXEStringEncodingPtr crockfordBase32StringEncoding();
    static QXEStringEncodingPtr rfc4648Base64StringEncoding();
    static QXEStringEncodingPtr rfc4648Base64WebsafeStringEncoding();

    // nullptr when the alphabet is not ASCII, its length is not a power of
    // two from 2 to 128, or a character repeats.
    static QXEStringEncodingPtr stringEncodingWithString(std::string_view alphabet);
    static QXEStringEncodingPtr initWithString(std::string_view alphabet) { return stringEncodingWithString(alphabet); }

    // Each synonym follows the character it stands for ("AaBb": a reads as A).
    void addDecodeSynonyms(std::string_view synonyms);
    // Characters skipped when decoding.
    void ignoreCharacters(std::string_view chars);
    bool doPad() const { return doPad_; }
    void setDoPad(bool pad) { doPad_ = pad; }
    void setPaddingChar(char c);

    std::optional<std::string> encode(const pf::Data& data, pf::ErrorOut error = nullptr) const;
    // The encoding of the text's UTF-8 bytes; error 1025 for text that is not UTF-8.
    std::optional<std::string> encodeString(std::string_view text, pf::ErrorOut error = nullptr) const;
    std::optional<pf::Data> decode(std::string_view text, pf::ErrorOut error = nullptr) const;
    // The decoded bytes read as UTF-8; nullopt when they are not.
    std::optional<std::string> stringByDecoding(std::string_view text, pf::ErrorOut error = nullptr) const;

    // "<Base%d StringEncoder: %@>".
    std::string description() const;

private:
    QXEStringEncoding() = default;

    static constexpr int kUnknownChar = -1;
    static constexpr int kPaddingChar = -2;
    static constexpr int kIgnoreChar = -3;

    pf::Data charMapData_;
    std::array<std::int32_t, 128> reverseCharMap_{};
    std::int32_t shift_ = 0;
    std::int32_t mask_ = 0;
    bool doPad_ = false;
    char paddingChar_ = 0;
    std::int32_t padLen_ = 0;
};

}  // namespace yw
