#include "YWKit/Network/QXQueryStringPair.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "foundation/url/PercentEncoding.h"

namespace yw {

namespace {

constexpr pf::StringEncoding kUTF8 = 4;
constexpr int32_t kPieceLength = 50;  // UTF-16 units per escaping step

// Letters, digits, "-", ".", "_", "~", "/" and "?": what a query allows
// without the general and sub-delimiters.
const pf::url::AllowedSet& queryValueAllowed() {
    static const pf::url::AllowedSet set = [] {
        pf::url::AllowedSet s = pf::url::AllowedSet::queryAllowed();
        s.remove(":#[]@");
        s.remove("!$&'()*+,;=");
        return s;
    }();
    return set;
}

std::optional<std::string> escapePiece(const std::string& piece, pf::StringEncoding encoding) {
    if (encoding == kUTF8) return pf::url::addingPercentEncoding(piece, queryValueAllowed());
    pf::CFStringEncoding cf = pf::charset::cfEncodingFromStringEncoding(encoding);
    if (cf == pf::kCFStringEncodingInvalidId) return std::nullopt;
    // Only the URI characters of RFC 2396 stay: "#" would cut the query short
    // and brackets are not URI characters, though a whole-URL escaper keeps them.
    return pf::url::addingPercentEscapes(piece, cf, "#[]");
}

}  // namespace

std::string QXQueryStringTextForm(const pf::Value& value) {
    if (value.isString()) return value.asString();
    if (value.isObject()) {
        if (auto set = value.asObjectOf<QXQueryStringSet>()) return pf::Value(set->elements).description();
    }
    return value.description();
}

std::string QXPercentEscapedStringFromString(const std::string& string, pf::StringEncoding encoding) {
    if (string.empty()) return {};
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(string);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> chars(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status)) chars->setText(text);
    else chars.reset();

    std::string out;
    int32_t length = text.length();
    int32_t index = 0;
    while (index < length) {
        int32_t end = std::min(length, index + kPieceLength);
        // Never split a letter from its marks or a surrogate pair.
        if (end < length) {
            if (chars) {
                if (!chars->isBoundary(end)) {
                    int32_t next = chars->following(end);
                    end = next == icu::BreakIterator::DONE ? length : next;
                }
            } else if (U16_IS_TRAIL(text.charAt(end))) {
                ++end;
            }
        }
        std::string piece;
        text.tempSubStringBetween(index, end).toUTF8String(piece);
        if (auto escaped = escapePiece(piece, encoding)) out += *escaped;
        index = end;
    }
    return out;
}

std::string QXQueryStringPair::URLEncodedStringValue() const {
    std::string f = QXPercentEscapedStringFromString(QXQueryStringTextForm(field), encoding);
    if (value.isNull()) return f;
    return f + "=" + QXPercentEscapedStringFromString(QXQueryStringTextForm(value), encoding);
}

namespace {

void sortByTextForm(std::vector<pf::Value>& values) {
    std::stable_sort(values.begin(), values.end(), [](const pf::Value& a, const pf::Value& b) {
        return QXQueryStringTextForm(a) < QXQueryStringTextForm(b);
    });
}

void flatten(const std::optional<pf::Value>& key, const pf::Value& value, pf::StringEncoding encoding,
             std::vector<QXQueryStringPair>& out) {
    if (value.isDictionary()) {
        const pf::Dictionary& dict = value.asDictionary();
        std::vector<std::string> keys = dict.keys();
        std::sort(keys.begin(), keys.end());
        for (const std::string& k : keys) {
            const pf::Value& nested = dict.get(k);
            pf::Value nestedKey = key ? pf::Value(QXQueryStringTextForm(*key) + "[" + k + "]") : pf::Value(k);
            flatten(nestedKey, nested, encoding, out);
        }
        return;
    }
    if (value.isArray()) {
        pf::Value listKey(key ? QXQueryStringTextForm(*key) + "[]" : std::string("[]"));
        for (const pf::Value& element : value.asArray()) flatten(listKey, element, encoding, out);
        return;
    }
    if (value.isObject()) {
        if (auto set = value.asObjectOf<QXQueryStringSet>()) {
            std::vector<pf::Value> elements = set->elements;
            sortByTextForm(elements);
            for (const pf::Value& element : elements) flatten(key, element, encoding, out);
            return;
        }
    }
    out.emplace_back(key.value_or(pf::Value()), value, encoding);
}

std::string joinPairs(const std::vector<QXQueryStringPair>& pairs) {
    std::string out;
    for (const auto& pair : pairs) {
        if (!out.empty()) out += '&';
        out += pair.URLEncodedStringValue();
    }
    return out;
}

}  // namespace

std::vector<QXQueryStringPair> QXQueryStringPairsFromKeyAndValue(const std::optional<pf::Value>& key,
                                                                 const pf::Value& value, pf::StringEncoding encoding) {
    std::vector<QXQueryStringPair> out;
    flatten(key, value, encoding, out);
    return out;
}

std::vector<QXQueryStringPair> QXQueryStringPairsFromDictionary(const pf::Dictionary& dictionary,
                                                                pf::StringEncoding encoding) {
    return QXQueryStringPairsFromKeyAndValue(std::nullopt, pf::Value(dictionary), encoding);
}

std::optional<std::string> QXQueryStringFromParameters(const pf::Value& parameters, pf::StringEncoding encoding) {
    if (parameters.isDictionary()) return joinPairs(QXQueryStringPairsFromDictionary(parameters.asDictionary(), encoding));
    if (!parameters.isArray()) return std::nullopt;
    std::string out;
    bool any = false;
    for (const pf::Value& element : parameters.asArray()) {
        if (!element.isDictionary()) continue;
        std::string part = joinPairs(QXQueryStringPairsFromDictionary(element.asDictionary(), encoding));
        if (part.empty()) continue;
        if (any) out += '&';
        out += part;
        any = true;
    }
    if (!any) return std::nullopt;
    return out;
}

}  // namespace yw
