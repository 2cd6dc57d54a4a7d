#include "foundation/url/Punycode.h"

#include <unicode/uidna.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace pf::punycode {

namespace {

constexpr std::uint32_t kBase = 36, kTMin = 1, kTMax = 26, kSkew = 38, kDamp = 700, kInitialBias = 72,
                        kInitialN = 128;
constexpr char kDelimiter = '-';
constexpr std::uint32_t kMaxInt = std::numeric_limits<std::uint32_t>::max();

char encodeDigit(std::uint32_t d) { return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26)); }

std::uint32_t decodeDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0' + 26);
    if (c >= 'A' && c <= 'Z') return static_cast<std::uint32_t>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(c - 'a');
    return kBase;
}

std::uint32_t adapt(std::uint32_t delta, std::uint32_t numPoints, bool firstTime) {
    delta = firstTime ? delta / kDamp : delta >> 1;
    delta += delta / numPoints;
    std::uint32_t k = 0;
    while (delta > ((kBase - kTMin) * kTMax) / 2) {
        delta /= kBase - kTMin;
        k += kBase;
    }
    return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

}  // namespace

std::optional<std::string> encode(std::u32string_view input) {
    std::string out;
    for (char32_t c : input)
        if (c < 0x80) out += static_cast<char>(c);
    std::uint32_t b = static_cast<std::uint32_t>(out.size());
    std::uint32_t h = b;
    if (b > 0) out += kDelimiter;
    std::uint32_t n = kInitialN, delta = 0, bias = kInitialBias;
    const auto total = static_cast<std::uint32_t>(input.size());
    while (h < total) {
        std::uint32_t m = kMaxInt;
        for (char32_t c : input)
            if (c >= n && c < m) m = c;
        if (m - n > (kMaxInt - delta) / (h + 1)) return std::nullopt;
        delta += (m - n) * (h + 1);
        n = m;
        for (char32_t c : input) {
            if (c < n && ++delta == 0) return std::nullopt;
            if (c == n) {
                std::uint32_t q = delta;
                for (std::uint32_t k = kBase;; k += kBase) {
                    std::uint32_t t = k <= bias ? kTMin : k >= bias + kTMax ? kTMax : k - bias;
                    if (q < t) break;
                    out += encodeDigit(t + (q - t) % (kBase - t));
                    q = (q - t) / (kBase - t);
                }
                out += encodeDigit(q);
                bias = adapt(delta, h + 1, h == b);
                delta = 0;
                ++h;
            }
        }
        ++delta;
        ++n;
    }
    return out;
}

std::optional<std::u32string> decode(std::string_view input) {
    std::u32string out;
    std::size_t b = 0;
    auto last = input.rfind(kDelimiter);
    if (last != std::string_view::npos && last > 0) {
        for (std::size_t j = 0; j < last; ++j) {
            if (static_cast<unsigned char>(input[j]) >= 0x80) return std::nullopt;
            out += static_cast<char32_t>(input[j]);
        }
        b = last + 1;
    }
    std::uint32_t n = kInitialN, i = 0, bias = kInitialBias;
    for (std::size_t in = b; in < input.size();) {
        std::uint32_t oldi = i, w = 1;
        for (std::uint32_t k = kBase;; k += kBase) {
            if (in >= input.size()) return std::nullopt;
            std::uint32_t digit = decodeDigit(input[in++]);
            if (digit >= kBase) return std::nullopt;
            if (digit > (kMaxInt - i) / w) return std::nullopt;
            i += digit * w;
            std::uint32_t t = k <= bias ? kTMin : k >= bias + kTMax ? kTMax : k - bias;
            if (digit < t) break;
            if (w > kMaxInt / (kBase - t)) return std::nullopt;
            w *= kBase - t;
        }
        auto count = static_cast<std::uint32_t>(out.size() + 1);
        bias = adapt(i - oldi, count, oldi == 0);
        if (i / count > kMaxInt - n) return std::nullopt;
        n += i / count;
        i %= count;
        out.insert(out.begin() + i, static_cast<char32_t>(n));
        ++i;
    }
    for (char32_t c : out)
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return out;
}

}  // namespace pf::punycode

namespace pf::idna {

namespace {

struct IdnaCloser {
    void operator()(UIDNA* p) const { uidna_close(p); }
};

std::optional<std::string> process(std::string_view domain, bool toAscii) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UIDNA, IdnaCloser> idna(
        uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE, &status));
    if (U_FAILURE(status)) return std::nullopt;
    std::string out(domain.size() * 4 + 64, '\0');
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    auto len = static_cast<int32_t>(domain.size());
    int32_t n = toAscii ? uidna_nameToASCII_UTF8(idna.get(), domain.data(), len, out.data(),
                                                  static_cast<int32_t>(out.size()), &info, &status)
                        : uidna_nameToUnicodeUTF8(idna.get(), domain.data(), len, out.data(),
                                                  static_cast<int32_t>(out.size()), &info, &status);
    if (U_FAILURE(status) || info.errors != 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace

std::optional<std::string> toASCII(std::string_view domain) { return process(domain, true); }
std::optional<std::string> toUnicode(std::string_view domain) { return process(domain, false); }

}  // namespace pf::idna
