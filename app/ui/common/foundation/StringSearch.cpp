#include "app/ui/common/foundation/StringSearch.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <mutex>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "app/ui/common/foundation/DataDigest.h"
#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

namespace string_search_detail {

icu::UnicodeString u(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}
std::string utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Transliterators are costly to build and not meant for concurrent use.
struct Transforms {
    std::mutex mutex;
    std::unique_ptr<icu::Transliterator> toLatin, mandarin, strip;
};
Transforms& transforms() {
    static Transforms t;
    return t;
}

std::string transform(std::string_view s, bool mandarin, bool latin, bool removeMarks) {
    auto& t = transforms();
    std::lock_guard lk(t.mutex);
    UErrorCode st = U_ZERO_ERROR;
    if (!t.toLatin) t.toLatin.reset(icu::Transliterator::createInstance("Han-Latin", UTRANS_FORWARD, st));
    st = U_ZERO_ERROR;
    if (!t.mandarin) t.mandarin.reset(icu::Transliterator::createInstance("Han-Latin/Names", UTRANS_FORWARD, st));
    st = U_ZERO_ERROR;
    if (!t.strip)
        t.strip.reset(icu::Transliterator::createInstance("NFD; [:Nonspacing Mark:] Remove; NFC", UTRANS_FORWARD, st));
    icu::UnicodeString text = u(s);
    if (latin && t.toLatin) t.toLatin->transliterate(text);
    if (mandarin) {
        if (t.mandarin) t.mandarin->transliterate(text);
        else if (t.toLatin) t.toLatin->transliterate(text);
    }
    if (removeMarks && t.strip) t.strip->transliterate(text);
    return utf8(text);
}

bool isWhitespaceOrNewline(char16_t c) { return u_isUWhiteSpace(c) || c == u'\n' || c == u'\r'; }

std::string lowerPlain(std::string_view s) {
    icu::UnicodeString t = u(s);
    t.toLower(icu::Locale::getRoot());
    return utf8(t);
}
std::string lowerLocale(std::string_view s) {
    icu::UnicodeString t = u(s);
    t.toLower(icu::Locale::getDefault());
    return utf8(t);
}

struct DefaultCache {
    std::mutex mutex;
    std::map<std::string, PinyinPair> pairs;
};
DefaultCache& defaultCache() {
    static DefaultCache c;
    return c;
}

FuzzySearchPinyinCache makeDefaultCache() {
    FuzzySearchPinyinCache c;
    c.get = [](const std::string& key) -> std::optional<PinyinPair> {
        auto& d = defaultCache();
        std::lock_guard lk(d.mutex);
        auto it = d.pairs.find(key);
        if (it == d.pairs.end()) return std::nullopt;
        return it->second;
    };
    c.save = [](const std::string& key, const PinyinPair& pair) {
        auto& d = defaultCache();
        std::lock_guard lk(d.mutex);
        if (d.pairs.size() > 20000) d.pairs.clear();  // a crude bound; titles repeat
        d.pairs[key] = pair;
    };
    return c;
}

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}
FuzzySearchPinyinCache& cache() {
    static FuzzySearchPinyinCache c = makeDefaultCache();
    return c;
}

}  // namespace string_search_detail

bool ias_isLetter(std::string_view s) {
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

bool ias_isNumber(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool ias_isChinese(std::string_view s) {
    std::u16string w = pf::text::toUtf16(s);
    if (w.empty()) return false;
    for (char16_t c : w)
        if (c < 0x4E00 || c > 0x9FA5) return false;
    return true;
}

std::string ias_getOrginFirstLetter(std::string_view s) {
    if (!s.empty() && ias_isLetter(s.substr(0, 1))) return std::string(s.substr(0, 1));
    return "~";
}

std::function<std::string()> ias_uppercaseStringWithLocale(std::string_view s) {
    return [t = std::string(s)] {
        icu::UnicodeString x = string_search_detail::u(t);
        x.toUpper(icu::Locale::getDefault());
        return string_search_detail::utf8(x);
    };
}

std::function<std::string()> ias_lowercaseStringWithLocale(std::string_view s) {
    return [t = std::string(s)] { return string_search_detail::lowerLocale(t); };
}

std::function<std::string()> ias_capitalizedStringWithLocale(std::string_view s) {
    return [t = std::string(s)] {
        icu::UnicodeString x = string_search_detail::u(t);
        UErrorCode st = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale::getDefault(), st));
        x.toTitle(U_SUCCESS(st) ? words.get() : nullptr, icu::Locale::getDefault());
        return string_search_detail::utf8(x);
    };
}

std::string ias_deleteWhitespaceAndNewlineCharacter(std::string_view s) { return yw::trim(s); }

PinyinPair ias_safeTransformToPinyinOrFirstLetter(std::string_view s, bool separate) {
    namespace d = string_search_detail;
    std::u16string w = pf::text::toUtf16(s);
    std::u16string full, initials;
    bool inRun = false;
    for (char16_t c : w) {
        if (c >= 0x4E00 && c <= 0x9FA5) {
            std::string one = pf::text::toUtf8(std::u16string(1, c));
            std::u16string syllable = pf::text::toUtf16(d::transform(one, false, true, true));
            if (!syllable.empty()) {
                if (!inRun && separate) initials += u' ';
                full += syllable;
                initials += syllable[0];
                inRun = true;
            }
            continue;
        }
        if (separate || !d::isWhitespaceOrNewline(c)) {
            initials += c;
            full += c;
        }
        inRun = false;
    }
    return {pf::text::toUtf8(full), pf::text::toUtf8(initials)};
}

std::string ias_safeTransformToPinyin(std::string_view s) {
    return string_search_detail::lowerPlain(ias_safeTransformToPinyinOrFirstLetter(s, false)[0]);
}

std::string ias_safeTransformToPinyinFirstLetter(std::string_view s) {
    return string_search_detail::lowerPlain(ias_safeTransformToPinyinOrFirstLetter(s, false)[1]);
}

std::string ias_transformToPinyi(std::string_view s) {
    std::string t = string_search_detail::transform(s, false, true, true);
    std::string out;
    for (char c : t)
        if (c != ' ') out += c;
    return string_search_detail::lowerPlain(out);
}

std::optional<std::string> ias_transformToPinyiNoDia(std::string_view s) {
    std::string trimmed = yw::trim(s);
    if (trimmed.empty()) return std::nullopt;
    return string_search_detail::transform(trimmed, true, false, true);
}

std::function<std::string()> ias_toPinyin(std::string_view s) {
    return [t = std::string(s)] { return ias_transformToPinyi(t); };
}

std::function<std::optional<std::string>()> ias_toPinyinNoDia(std::string_view s) {
    return [t = std::string(s)] { return ias_transformToPinyiNoDia(t); };
}

std::string convertToPinyin(std::string_view s) {
    std::string latin = string_search_detail::transform(s, true, false, false);
    pf::log::write("pinyin: " + latin);
    std::string plain = string_search_detail::transform(latin, false, false, true);
    pf::log::write("pinyin: " + plain);
    return plain;
}

bool _simpleMatch(std::string_view text, std::string_view key) {
    namespace d = string_search_detail;
    if (key.empty() || text.empty()) return false;
    std::string t = d::lowerPlain(text), k = d::lowerPlain(key);
    if (k.find(t) != std::string::npos || t.find(k) != std::string::npos) return true;
    std::string tl = d::lowerLocale(text), kl = d::lowerLocale(key);
    return kl.find(tl) != std::string::npos;
}

std::string fuzzySearchCacheKey(std::string_view text) { return "QXQX_web_fuzzysearch_result_" + _ml_md5String(text); }

void setFuzzySearchPinyinCache(FuzzySearchPinyinCache cache) {
    std::lock_guard lk(string_search_detail::cacheMutex());
    if (!cache.get || !cache.save) cache = string_search_detail::makeDefaultCache();
    string_search_detail::cache() = std::move(cache);
}

bool ias_fuzzyMatch(std::string_view text, std::string_view key) {
    if (key.empty()) return false;
    if (!yw::qx_stringByMatching(key, "[a-zA-Z]+")) return false;
    if (yw::isRegxChinese(key)) return false;
    FuzzySearchPinyinCache c;
    {
        std::lock_guard lk(string_search_detail::cacheMutex());
        c = string_search_detail::cache();
    }
    std::string cacheKey = fuzzySearchCacheKey(text);
    std::optional<PinyinPair> pair = c.get(cacheKey);
    if (!pair) {
        pair = ias_safeTransformToPinyinOrFirstLetter(text, false);
        c.save(cacheKey, *pair);
    }
    return _simpleMatch((*pair)[0], key) || _simpleMatch((*pair)[1], key);
}

bool _simpleMatch2(std::string_view text, std::string_view key, bool useFuzzy) {
    if (_simpleMatch(text, key)) return true;
    return useFuzzy && ias_fuzzyMatch(text, key);
}

std::function<bool(const std::string& key)> rsearchMatch(std::string_view text) {
    return [t = std::string(text)](const std::string& key) { return !key.empty() && _simpleMatch2(t, key, true); };
}

std::function<bool(const std::string& key)> rsearchFuzzyMatch(std::string_view text) {
    return [t = std::string(text)](const std::string& key) { return !key.empty() && ias_fuzzyMatch(t, key); };
}

std::function<bool(const std::string& key)> rsearchSampleMatch(std::string_view text) {
    return [t = std::string(text)](const std::string& key) { return !key.empty() && _simpleMatch(t, key); };
}

}  // namespace lunvex
