#include "app/ui/common/foundation/TextEditing.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include "foundation/text/Regex.h"

namespace lunvex {

namespace text_editing_detail {

std::u16string sub(const std::u16string& w, pf::Range r) {
    return w.substr(static_cast<std::size_t>(r.location), static_cast<std::size_t>(r.length));
}

std::optional<pf::Range> clip(std::int64_t length, pf::Range range) {
    if (!range.found() || range.location < 0) return std::nullopt;
    if (range.location >= length) return std::nullopt;
    std::int64_t end = std::min<std::int64_t>(length, range.location + std::max<std::int64_t>(range.length, 0));
    if (end <= range.location) return std::nullopt;
    return pf::Range{range.location, end - range.location};
}

// Converts strictly: any illegal or unmappable byte fails the whole text.
std::optional<std::string> decodeStrict(const std::string& bytes, const char* charset) {
    UErrorCode st = U_ZERO_ERROR;
    UConverter* conv = ucnv_open(charset, &st);
    if (U_FAILURE(st) || !conv) return std::nullopt;
    ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &st);
    std::u16string out(bytes.size() * 2 + 2, u'\0');
    st = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(conv, out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                              static_cast<int32_t>(bytes.size()), &st);
    ucnv_close(conv);
    if (U_FAILURE(st)) return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return pf::text::toUtf8(out);
}

}  // namespace text_editing_detail

pf::Range ft_range(std::string_view s) { return {0, pf::text::length(s)}; }

std::optional<std::string> ft_safeSubstringWithRange(std::string_view s, pf::Range range) {
    std::u16string w = pf::text::toUtf16(s);
    auto r = text_editing_detail::clip(static_cast<std::int64_t>(w.size()), range);
    if (!r) return std::nullopt;
    return pf::text::toUtf8(text_editing_detail::sub(w, *r));
}

std::string safe_substringToIndex(std::string_view s, std::int64_t index) {
    std::int64_t n = pf::text::length(s);
    if (index >= 0 && index < n) return pf::text::substringTo(s, index);
    return std::string(s);
}

pf::Range firstParagraphRang(std::string_view s) {
    std::u16string w = pf::text::toUtf16(s);
    for (std::size_t i = 0; i < w.size(); ++i) {
        char16_t c = w[i];
        if (c == u'\n' || c == u'\r' || c == 0x2029 || c == 0x0085)
            return {0, static_cast<std::int64_t>(i)};
    }
    return {0, static_cast<std::int64_t>(w.size())};
}

std::optional<std::string> ft_regex(std::string_view pattern, const std::optional<std::string>& text, pf::Range range,
                                    const FTRegexBlock& block, const std::function<void(std::int64_t)>& completion) {
    namespace d = text_editing_detail;
    auto regex = pf::Regex::compile(pattern, pf::kRegexCaseInsensitive);
    if (!regex) return std::nullopt;
    if (!text || !block) return text;
    std::u16string w = pf::text::toUtf16(*text);
    std::int64_t len = static_cast<std::int64_t>(w.size());
    auto safe = [&](pf::Range r) -> std::string {
        auto c = d::clip(len, r);
        return c ? pf::text::toUtf8(d::sub(w, *c)) : std::string();
    };
    std::vector<std::pair<pf::Range, std::string>> changes;
    regex->enumerate(w, 0, range, [&](const pf::RegexMatch& m, bool& stop) {
        std::string matchText = safe(m.range(0));
        std::vector<std::string> texts;
        std::vector<pf::Range> ranges;
        for (std::size_t i = 0; i < m.numberOfRanges(); ++i) {
            pf::Range r = m.range(i);
            texts.push_back(r.found() ? safe(r) : std::string());
            ranges.push_back(r);
        }
        std::string replacement = block(m.numberOfRanges(), texts, ranges, stop).value_or("");
        if (replacement != matchText) changes.emplace_back(m.range(0), replacement);
    });
    std::int64_t applied = 0;
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        const pf::Range& r = it->first;
        if (!r.found() || r.location < 0 || r.location > static_cast<std::int64_t>(w.size())) continue;
        std::u16string rep = pf::text::toUtf16(it->second);
        std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(r.length), w.size() - r.location);
        w.replace(static_cast<std::size_t>(r.location), count, rep);
        ++applied;
    }
    if (completion) completion(applied);
    return pf::text::toUtf8(w);
}

std::optional<std::string> FTString(std::string_view s, const std::optional<std::string>& pattern) {
    if (!pattern) return std::nullopt;
    auto regex = pf::Regex::compile(*pattern);
    if (!regex) return std::string(s);
    return regex->replace(s, "");
}

std::string replaceCharactersAtIndexes(std::string_view s, const std::optional<std::vector<pf::Range>>& ranges,
                                       const std::optional<std::string>& replacement) {
    if (!ranges || !replacement) return std::string(s);
    std::u16string w = pf::text::toUtf16(s);
    std::u16string rep = pf::text::toUtf16(*replacement);
    std::int64_t shift = 0;
    for (const auto& r : *ranges) {
        std::int64_t at = r.location + shift;
        if (!r.found() || at < 0 || at > static_cast<std::int64_t>(w.size())) continue;
        std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max<std::int64_t>(r.length, 0)),
                                                  w.size() - static_cast<std::size_t>(at));
        w.replace(static_cast<std::size_t>(at), count, rep);
        shift += static_cast<std::int64_t>(rep.size()) - static_cast<std::int64_t>(count);
    }
    return pf::text::toUtf8(w);
}

std::optional<std::vector<std::string>> itemsForPattern(std::string_view s, const std::optional<std::string>& pattern,
                                                        std::int64_t captureGroupIndex) {
    if (!pattern) return std::nullopt;
    auto regex = pf::Regex::compile(*pattern, pf::kRegexCaseInsensitive);
    if (!regex) return std::nullopt;
    std::u16string w = pf::text::toUtf16(s);
    std::vector<std::string> out;
    for (const auto& m : regex->allMatches(w, 0, pf::Range{0, static_cast<std::int64_t>(w.size())})) {
        // A group beyond the pattern's, or one that took no part, gives "".
        pf::Range r = captureGroupIndex >= 0 ? m.range(static_cast<std::size_t>(captureGroupIndex)) : pf::Range{};
        out.push_back(r.found() ? pf::text::toUtf8(text_editing_detail::sub(w, r)) : std::string());
    }
    return out;
}

std::optional<std::string> StringFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    // GB 18030 maps almost every byte sequence, UTF-8 included, so strict
    // UTF-8 is tried first.
    std::string_view body = bytes;
    if (body.size() >= 3 && static_cast<unsigned char>(body[0]) == 0xEF &&
        static_cast<unsigned char>(body[1]) == 0xBB && static_cast<unsigned char>(body[2]) == 0xBF)
        body.remove_prefix(3);
    if (pf::text::isValidUtf8(body)) return std::string(body);
    if (auto gb = text_editing_detail::decodeStrict(bytes, "GB18030")) return gb;
    if (auto gbk = text_editing_detail::decodeStrict(bytes, "GBK")) return gbk;
    return std::nullopt;
}

std::int64_t doRandomLength(std::int64_t position, bool pre, std::int64_t length) {
    static thread_local std::mt19937 rng{std::random_device{}()};
    std::uint32_t r = static_cast<std::uint32_t>(rng());
    if (pre) {
        std::int64_t v = position - static_cast<std::int64_t>(r % 13) - 5;
        return v < 0 ? position : v;
    }
    std::int64_t add = static_cast<std::int64_t>(r % 20) + 20;
    return position + add < length ? add : 0;
}

void stringsSearchRanges(std::string_view s, const std::optional<std::string>& key, std::int64_t contextLength,
                         std::int64_t begin, const SearchResultBlock& result) {
    if (!key || key->empty() || !result) return;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    icu::UnicodeString k = icu::UnicodeString::fromUTF8(icu::StringPiece(key->data(), static_cast<int32_t>(key->size())));
    std::int64_t len = text.length();
    if (begin < 0 || begin >= len) return;
    auto findFrom = [&](std::int64_t from) -> std::int64_t {
        for (std::int64_t i = from; i + k.length() <= len; ++i)
            if (text.caseCompare(static_cast<int32_t>(i), k.length(), k, U_FOLD_CASE_DEFAULT) == 0) return i;
        return -1;
    };
    UErrorCode st = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> sentences(icu::BreakIterator::createSentenceInstance(icu::Locale::getDefault(), st));
    std::int64_t f = findFrom(begin);
    std::int64_t g = k.length();
    while (f >= 0) {
        std::int64_t ws = std::max<std::int64_t>(0, f - contextLength);
        std::int64_t we = std::min<std::int64_t>(len, f + g + contextLength);
        icu::UnicodeString window(text, static_cast<int32_t>(ws), static_cast<int32_t>(we - ws));
        icu::UnicodeString before, match, after;
        bool haveMatch = false, anySentence = false;
        if (U_SUCCESS(st) && sentences) {
            sentences->setText(window);
            int32_t start = sentences->first();
            for (int32_t end = sentences->next(); end != icu::BreakIterator::DONE; start = end, end = sentences->next()) {
                anySentence = true;
                std::int64_t a = ws + start, b = ws + end;
                icu::UnicodeString sentence(window, start, end - start);
                if (a < f + g && b > f) {
                    match = sentence;
                    haveMatch = true;
                } else if (!haveMatch) {
                    before = sentence;
                } else {
                    after = sentence;
                }
            }
        }
        std::string snippet;
        if (anySentence) {
            icu::UnicodeString joined = before;
            joined += match;
            joined += after;
            joined.toUTF8String(snippet);
        } else {
            std::int64_t pieceLength = doRandomLength(f, false, len);
            if (pieceLength == 0) pieceLength = g;
            std::int64_t from = std::max<std::int64_t>(0, f - 5);
            std::int64_t to = std::min<std::int64_t>(len, from + pieceLength);
            icu::UnicodeString piece(text, static_cast<int32_t>(from), static_cast<int32_t>(to - from));
            piece.toUTF8String(snippet);
        }
        bool stop = false;
        result(f, g, snippet, stop);
        if (stop) return;
        f = findFrom(f + g);
    }
}

}  // namespace lunvex
