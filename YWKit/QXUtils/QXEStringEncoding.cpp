#include "YWKit/QXUtils/QXEStringEncoding.h"

#include <numeric>

#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"

namespace yw {

namespace {

bool isAscii(std::string_view s) {
    for (unsigned char c : s) {
        if (c >= 0x80) return false;
    }
    return true;
}

void fail(pf::ErrorOut error, std::int64_t code, std::optional<std::size_t> index = std::nullopt) {
    if (!error) return;
    pf::Dictionary info;
    if (index) info.set(kQXEStringEncodingBadCharacterIndexKey, pf::Value(static_cast<std::uint64_t>(*index)));
    *error = pf::Error(kQXEStringEncodingErrorDomain, code, std::move(info));
}

QXEStringEncodingPtr padded(QXEStringEncodingPtr e) {
    e->setPaddingChar('=');
    e->setDoPad(true);
    return e;
}

}  // namespace

QXEStringEncodingPtr QXEStringEncoding::binaryStringEncoding() { return stringEncodingWithString("01"); }

QXEStringEncodingPtr QXEStringEncoding::hexStringEncoding() {
    auto e = stringEncodingWithString("0123456789ABCDEF");
    e->addDecodeSynonyms("AaBbCcDdEeFf");
    return e;
}

QXEStringEncodingPtr QXEStringEncoding::rfc4648Base32StringEncoding() {
    return padded(stringEncodingWithString("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"));
}

QXEStringEncodingPtr QXEStringEncoding::rfc4648Base32HexStringEncoding() {
    return padded(stringEncodingWithString("0123456789ABCDEFGHIJKLMNOPQRSTUV"));
}

QXEStringEncodingPtr QXEStringEncoding::crockfordBase32StringEncoding() {
    auto e = stringEncodingWithString("0123456789ABCDEFGHJKMNPQRSTVWXYZ");
    e->addDecodeSynonyms("0oO1iIlLAaBbCcDdEeFfGgHhJjKkMmNnPpQqRrSsTtVvWwXxYyZz");
    return e;
}

QXEStringEncodingPtr QXEStringEncoding::rfc4648Base64StringEncoding() {
    return padded(stringEncodingWithString("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"));
}

QXEStringEncodingPtr QXEStringEncoding::rfc4648Base64WebsafeStringEncoding() {
    return padded(stringEncodingWithString("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"));
}

QXEStringEncodingPtr QXEStringEncoding::stringEncodingWithString(std::string_view alphabet) {
    const std::size_t length = alphabet.size();
    if (!isAscii(alphabet) || length < 2 || length > 128 || (length & (length - 1)) != 0) return nullptr;
    QXEStringEncodingPtr e(new QXEStringEncoding());
    e->charMapData_ = pf::Data(alphabet);
    e->reverseCharMap_.fill(kUnknownChar);
    for (std::size_t i = 0; i < length; ++i) {
        auto c = static_cast<unsigned char>(alphabet[i]);
        if (e->reverseCharMap_[c] != kUnknownChar) {
            pf::log::write("Duplicate character at pos " + std::to_string(i));
            return nullptr;
        }
        e->reverseCharMap_[c] = static_cast<std::int32_t>(i);
    }
    while ((1u << e->shift_) < length) ++e->shift_;
    e->mask_ = (1 << e->shift_) - 1;
    e->padLen_ = std::lcm(8, e->shift_) / e->shift_;
    return e;
}

void QXEStringEncoding::addDecodeSynonyms(std::string_view synonyms) {
    std::int32_t last = kUnknownChar;
    for (unsigned char c : synonyms) {
        if (c >= 0x80) continue;
        if (reverseCharMap_[c] >= 0)
            last = reverseCharMap_[c];
        else
            reverseCharMap_[c] = last;
    }
}

void QXEStringEncoding::ignoreCharacters(std::string_view chars) {
    for (unsigned char c : chars) {
        if (c < 0x80) reverseCharMap_[c] = kIgnoreChar;
    }
}

void QXEStringEncoding::setPaddingChar(char c) {
    paddingChar_ = c;
    auto u = static_cast<unsigned char>(c);
    if (u < 0x80) reverseCharMap_[u] = kPaddingChar;
}

std::optional<std::string> QXEStringEncoding::encode(const pf::Data& data, pf::ErrorOut) const {
    const std::size_t n = data.size();
    if (n == 0) return std::string();
    std::size_t outLen = (n * 8 + static_cast<std::size_t>(shift_) - 1) / static_cast<std::size_t>(shift_);
    if (doPad_) outLen = (outLen + static_cast<std::size_t>(padLen_) - 1) / padLen_ * padLen_;
    std::string out;
    out.reserve(outLen);
    std::uint32_t buffer = 0;
    int bitsLeft = 0;
    std::size_t i = 0;
    while (bitsLeft > 0 || i < n) {
        if (bitsLeft < shift_) {
            if (i < n) {
                buffer = (buffer << 8) | data[i++];
                bitsLeft += 8;
                continue;
            }
            buffer <<= (shift_ - bitsLeft);
            bitsLeft = shift_;
        }
        bitsLeft -= shift_;
        out += static_cast<char>(charMapData_[(buffer >> bitsLeft) & static_cast<std::uint32_t>(mask_)]);
        buffer &= (1u << bitsLeft) - 1;
    }
    while (doPad_ && out.size() < outLen) out += paddingChar_;
    return out;  // the alphabet is ASCII, so the text always is
}

std::optional<std::string> QXEStringEncoding::encodeString(std::string_view text, pf::ErrorOut error) const {
    if (!pf::text::isValidUtf8(text)) {
        fail(error, kQXEStringEncodingErrorUnableToConverToUTF8);
        return std::nullopt;
    }
    return encode(pf::Data(text), error);
}

std::optional<pf::Data> QXEStringEncoding::decode(std::string_view text, pf::ErrorOut error) const {
    if (!isAscii(text)) {
        fail(error, kQXEStringEncodingErrorUnableToConverToAscii);
        return std::nullopt;
    }
    pf::Data out;
    std::uint32_t buffer = 0;
    int bitsLeft = 0;
    bool paddingSeen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::int32_t value = reverseCharMap_[static_cast<unsigned char>(text[i])];
        if (value == kIgnoreChar) continue;
        if (value == kPaddingChar) {
            paddingSeen = true;
            continue;
        }
        if (value == kUnknownChar) {
            fail(error, kQXEStringEncodingErrorUnknownCharacter, i);
            return std::nullopt;
        }
        if (paddingSeen) {
            fail(error, kQXEStringEncodingErrorExpectedPadding, i);
            return std::nullopt;
        }
        buffer = (buffer << shift_) | (static_cast<std::uint32_t>(value) & static_cast<std::uint32_t>(mask_));
        bitsLeft += shift_;
        if (bitsLeft >= 8) {
            bitsLeft -= 8;
            out.push_back(static_cast<std::uint8_t>(buffer >> bitsLeft));
            buffer &= (1u << bitsLeft) - 1;
        }
    }
    if (bitsLeft > 0 && buffer != 0) {
        fail(error, kQXEStringEncodingErrorIncompleteTrailingData);
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> QXEStringEncoding::stringByDecoding(std::string_view text, pf::ErrorOut error) const {
    auto bytes = decode(text, error);
    if (!bytes) return std::nullopt;
    std::string s = bytes->toString();
    if (!pf::text::isValidUtf8(s)) return std::nullopt;
    return s;
}

std::string QXEStringEncoding::description() const {
    static const char* hex = "0123456789abcdef";
    std::string bytes = "<";
    for (std::size_t i = 0; i < charMapData_.size(); ++i) {
        if (i > 0 && i % 4 == 0) bytes += ' ';
        bytes += hex[charMapData_[i] >> 4];
        bytes += hex[charMapData_[i] & 0xF];
    }
    bytes += '>';
    return "<Base" + std::to_string(charMapData_.size()) + " StringEncoder: " + bytes + ">";
}

}  // namespace yw
