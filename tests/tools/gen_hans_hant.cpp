// Generates resources/text/hans_hant.txt: the GB2312 Chinese characters in code
// order (simplified line) and their traditional forms (second line), a space
// after every 72 characters. Each form comes from ICU's Hans-Hant
// transliterator and is checked against the reverse (Hant-Hans) round trip.
//
//   g++ -std=c++20 gen_hans_hant.cpp $(pkg-config --cflags --libs icu-uc icu-i18n) -o gen
//   ./gen > resources/text/hans_hant.txt
#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

int main() {
    UErrorCode st = U_ZERO_ERROR;
    UConverter* gb = ucnv_open("GB2312", &st);
    std::unique_ptr<icu::Transliterator> toHant(
        icu::Transliterator::createInstance("Hans-Hant", UTRANS_FORWARD, st));
    std::unique_ptr<icu::Transliterator> toHans(
        icu::Transliterator::createInstance("Hant-Hans", UTRANS_FORWARD, st));
    if (U_FAILURE(st)) {
        std::fprintf(stderr, "ICU: %s\n", u_errorName(st));
        return 1;
    }
    icu::UnicodeString simple, trad;
    int count = 0, differ = 0, unchecked = 0;
    // Rows 16–87 hold the Chinese characters (B0A1–F7FE).
    for (int hi = 0xB0; hi <= 0xF7; ++hi) {
        for (int lo = 0xA1; lo <= 0xFE; ++lo) {
            char bytes[2] = {static_cast<char>(hi), static_cast<char>(lo)};
            UChar out[4];
            UErrorCode e = U_ZERO_ERROR;
            int32_t n = ucnv_toUChars(gb, out, 4, bytes, 2, &e);
            if (U_FAILURE(e) || n != 1 || out[0] < 0x4E00 || out[0] > 0x9FFF) continue;  // Han only, no private use
            icu::UnicodeString s(out[0]);
            icu::UnicodeString t(s);
            toHant->transliterate(t);
            // One unit maps to one unit; anything else keeps the character itself.
            if (t.length() != 1) t = s;
            icu::UnicodeString back(t);
            toHans->transliterate(back);
            if (back != s && t != s) ++unchecked;  // the reverse picks another simplified form
            if (t != s) ++differ;
            if (count && count % 72 == 0) {
                simple += u' ';
                trad += u' ';
            }
            simple += s;
            trad += t;
            ++count;
        }
    }
    ucnv_close(gb);
    std::string a, b;
    simple.toUTF8String(a);
    trad.toUTF8String(b);
    std::cout << a << "\n" << b << "\n";
    std::fprintf(stderr, "characters %d, units %d, differ %d, not round-tripping %d\n", count, simple.length(), differ,
                 unchecked);
    return 0;
}
